/*
 * Lets the user fill in a new site, by hand or from a recent one, and hands it back through the
 * caller's record only when OK is accepted. Recent sites come and go through two callbacks, either
 * of which may be empty; StoredRecentSites supplies a pair that works on the stored list.
 */
#include "ftp/app/optionsui/NewSiteDialog.h"

#include "ftp/app/options/RecentLists.h"
#include "ftp/app/optionsui/OptionsTexts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ftp_options {

// Both callbacks hold the protector by reference, so it must outlive the returned object.
RecentSites StoredRecentSites(platform::CPasswordProtector& protector) {
  RecentSites recent;
  // A recent site whose password cannot be unsealed is still offered; the login asks.
  recent.load = [&protector](const SiteSettings& base) {
    std::vector<SiteSettings> sites;
    std::vector<std::string> notices;
    // Positions count from 1 and reading stops at the first gap: with entries at 1, 2 and 4, two
    // sites are returned.
    for (int position = 1; position <= kRecentSiteCount; ++position) {
      std::optional<SiteSettings> site = ReadRecentSite(position, base, protector, notices);
      if (!site) break;
      sites.push_back(std::move(*site));
    }
    return sites;
  };
  recent.add = [&protector](const SiteSettings& site) {
    std::vector<std::string> notices;
    AddRecentSite(site, protector, notices);
  };
  return recent;
}

CNewSiteDialog::CNewSiteDialog(SiteSettings& site, RecentSites recent, QWidget* parent,
                               framework::CMessagePrompter& prompter)
    : CHelpDialog(parent), site_(site), recent_(std::move(recent)), prompter_(prompter),
      form_(new CSiteFieldsForm(CSiteFieldsForm::Kind::NewSiteDialog, this)) {
  SetHelpTopic(QStringLiteral("ftp/new-site.html"));
  setWindowTitle(tr("New FTP Site"));
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QDialogButtonBox::Ok);
  buttons->addButton(QDialogButtonBox::Cancel);
  wizard_ = buttons->addButton(tr("&Wizard"), QDialogButtonBox::ActionRole);
  framework::ContextHelp::SetHelp(
      {{wizard_, tr("Leaves this dialog for the FTP Connect Wizard, which leads you to a site "
                    "step by step.")}});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(form_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CNewSiteDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CNewSiteDialog::reject);
  // Ends the dialog without going through accept(), so the caller's site stays unchanged and
  // nothing is added to the recent list.
  connect(wizard_, &QPushButton::clicked, this, [this] { done(kWizardWanted); });

  form_->Show(site_);
  if (recent_.load) recentSites_ = recent_.load(site_);
  QStringList hosts;
  // The names keep the order of recentSites_, because the picked index is used directly on that
  // list.
  for (const SiteSettings& recentSite : recentSites_) hosts << QString::fromStdString(recentSite.hostName);
  form_->SetRecentHosts(hosts);
  form_->SetRecentPicked([this](int index) { RecentPicked(index); });
  form_->HostEdit()->setFocus();
}

void CNewSiteDialog::RecentPicked(int index) {
  if (index < 0 || index >= static_cast<int>(recentSites_.size())) return;
  // Only the form changes; the caller's record waits for OK.
  form_->Show(recentSites_[index]);
}

void CNewSiteDialog::accept() {
  // The form is read into a copy, so an OK refused for lack of a host name leaves the caller's
  // site as it was.
  SiteSettings site = site_;
  form_->TakeBack(site);
  if (site.hostName.empty()) {
    prompter_.Exclaim(this, OptionsText(text::kPleaseSelectSite));
    // Returning before the base accept() keeps the dialog open for another try.
    return;
  }
  site_ = site;
  if (recent_.add) recent_.add(site_);
  CHelpDialog::accept();
}

}  // namespace ftp_options
