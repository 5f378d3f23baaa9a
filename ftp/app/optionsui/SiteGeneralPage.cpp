/*
 * Puts the site form on a property page and that page on a sheet. The form is filled from the
 * record in OnInitPage and read back in OnOK; in between, a change by the user marks the page
 * modified.
 */
#include "ftp/app/optionsui/SiteGeneralPage.h"

#include "framework/help/HelpTopics.h"
#include "ftp/app/optionsui/OptionsTexts.h"

#include <QVBoxLayout>

namespace ftp_options {

CSiteGeneralPage::CSiteGeneralPage(SiteSettings& site)
    : CBasePropertyPage(tr("General")), site_(site),
      form_(new CSiteFieldsForm(CSiteFieldsForm::Kind::GeneralPage, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(form_);
  form_->SetChanged([this] { SetModified(true); });
}

void CSiteGeneralPage::OnInitPage() { form_->Show(site_); }

void CSiteGeneralPage::OnOK() { form_->TakeBack(site_); }

// The page keeps a reference to copy, so the record must outlive the sheet.
CSitePropertiesSheet::CSitePropertiesSheet(SiteSettings& copy, QWidget* parent)
    : CBasePropertySheet(OptionsText(text::kPropertiesCaption), parent),
      page_(new CSiteGeneralPage(copy)) {
  AddPage(page_);
  framework::SetHelpTopic(this, QStringLiteral("ftp/new-site.html#properties"));
}

}  // namespace ftp_options
