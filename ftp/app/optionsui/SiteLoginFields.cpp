#include "ftp/app/optionsui/SiteLoginFields.h"

namespace ftp_options {

void SiteLoginFields::Show(const SiteSettings& site) {
  anonymous_ = site.anonymous;
  siteUserName_ = site.userName;
  sitePassword_ = site.password;
  // The site's own login is what switching Anonymous off brings back; the anonymous login
  // is never kept aside as if the user had typed it.
  stashedUserName_ = site.userName;
  stashedPassword_ = site.password;
  userName_ = anonymous_ ? site.anonymousUserName : site.userName;
  password_ = anonymous_ ? site.anonymousPassword : site.password;
}

void SiteLoginFields::SetAnonymous(bool on, const std::string& emailAddress) {
  if (on == anonymous_) return;
  anonymous_ = on;
  if (on) {
    if (!userName_.empty()) stashedUserName_ = userName_;
    if (!password_.empty()) stashedPassword_ = password_;
    userName_ = "anonymous";
    password_ = emailAddress;
    return;
  }
  userName_ = !stashedUserName_.empty() ? stashedUserName_ : siteUserName_;
  password_ = !stashedPassword_.empty() ? stashedPassword_ : sitePassword_;
}

void SiteLoginFields::Typed(const std::string& userName, const std::string& password) {
  anonymous_ = false;
  userName_ = userName;
  password_ = password;
}

void SiteLoginFields::TakeBack(SiteSettings& site) const {
  site.anonymous = anonymous_;
  if (anonymous_) {
    site.anonymousUserName = userName_;
    site.anonymousPassword = password_;
  } else {
    site.userName = userName_;
    site.password = password_;
  }
}

}  // namespace ftp_options
