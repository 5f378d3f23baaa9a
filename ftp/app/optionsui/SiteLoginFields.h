#pragma once
// The login part of a site page: the Anonymous switch over the user name and password
// fields. With Anonymous on, the fields show the anonymous login; switching it off brings
// back what the user had typed (or the site's own login), switching it on again keeps the
// typed login aside. Typing in either field means a login of one's own: Anonymous goes off
// and the text stays as typed. Plain C++; the page mirrors it into its controls.

#include "ftp/engine/site/SiteSettings.h"

#include <string>

namespace ftp_options {

class SiteLoginFields {
 public:
  // The fields of `site`: its anonymous login while anonymous, else its own login.
  void Show(const SiteSettings& site);
  // The user ticked or unticked Anonymous; `emailAddress` is the current EmailAddress.
  void SetAnonymous(bool on, const std::string& emailAddress);
  // The user typed in the user name or password field, which now holds these texts.
  void Typed(const std::string& userName, const std::string& password);
  // The fields back into `site`.
  void TakeBack(SiteSettings& site) const;

  bool Anonymous() const { return anonymous_; }
  const std::string& UserName() const { return userName_; }
  const std::string& Password() const { return password_; }
  // The password is masked, and Remember password offered, only for a login of one's own.
  bool PasswordMasked() const { return !anonymous_; }
  bool RememberEnabled() const { return !anonymous_; }

 private:
  bool anonymous_ = true;
  std::string userName_;
  std::string password_;
  std::string stashedUserName_;
  std::string stashedPassword_;
  std::string siteUserName_;
  std::string sitePassword_;
};

}  // namespace ftp_options
