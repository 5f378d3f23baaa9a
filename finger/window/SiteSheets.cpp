/*
 * Supplies two property sheets: one that shows a finger site without letting it be changed, and
 * one that customizes the tool bars. Each Make function creates a sheet and adds a single page,
 * whose constructor merely stores its data; the widgets come into being in OnInitPage(). Until
 * then the pages' widget pointers are null, which callers of the accessors and OnOK() must reckon
 * with. The site page works on its own copy of the data, whereas the tool bar page refers to the
 * caller's array.
 */
#include "finger/window/SiteSheets.h"

#include "finger/texts/FingerTexts.h"
#include "framework/frame/ToolbarCustomizePage.h"
#include "framework/help/HelpTopics.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace finger {
namespace {

// A string_view need not end in a zero byte, so the length is passed along.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The site cannot be changed here: the fields are drawn on the dialog's own colour, so that
// they do not look like boxes to type into, and can still be selected and copied.
void LookReadOnly(QWidget* field) {
  // Base is the colour behind the text in entry fields and Window the one behind the dialog. Only
  // this field's copy of the palette is changed.
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  field->setPalette(palette);
}

QLineEdit* ReadOnlyBox(const QString& text, const QString& name) {
  auto* box = new QLineEdit(text);
  box->setReadOnly(true);
  box->setAccessibleName(name);
  LookReadOnly(box);
  return box;
}

}  // namespace

CGeneralPage::CGeneralPage(FingerSite site, std::string leftover)
    : CBasePropertyPage(QObject::tr("General")), siteData_(std::move(site)), leftover_(std::move(leftover)) {}

void CGeneralPage::OnInitPage() {
  site_ = ReadOnlyBox(QString::fromStdString(siteData_.host), tr("Site name"));
  user_ = ReadOnlyBox(QString::fromStdString(siteData_.user), tr("User name"));
  port_ = ReadOnlyBox(QString::number(siteData_.port), tr("Port number"));
  // Room for seven digits plus 24 pixels, while the longest port, 65535, has five.
  port_->setFixedWidth(port_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 24);

  auto* siteGroup = new QGroupBox(tr("Finger site"));
  auto* form = new QFormLayout(siteGroup);
  const auto label = [](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
  };
  form->addRow(label(tr("&Site name:"), site_), site_);
  form->addRow(label(tr("&User name:"), user_), user_);
  auto* portRow = new QHBoxLayout;
  portRow->addWidget(port_);
  portRow->addWidget(new QLabel(tr("(Default = 79)")));
  portRow->addStretch();
  form->addRow(label(tr("&Port number:"), port_), portRow);

  auto* miscGroup = new QGroupBox(tr("&Miscellaneous"));
  misc_ = new QPlainTextEdit(QString::fromUtf8(leftover_));
  misc_->setReadOnly(true);
  LookReadOnly(misc_);
  misc_->setAccessibleName(tr("Miscellaneous"));
  // Lines of the listing stay whole and scroll sideways, so text set in columns is not broken up.
  misc_->setLineWrapMode(QPlainTextEdit::NoWrap);
  (new QVBoxLayout(miscGroup))->addWidget(misc_);

  setMinimumWidth(380);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(siteGroup);
  // The stretch of 1 gives extra height to the text, not to the three site fields.
  layout->addWidget(miscGroup, 1);
}

std::unique_ptr<framework::CBasePropertySheet> MakePropertiesSheet(const FingerSite& site,
                                                                   const std::string& leftover,
                                                                   QWidget* parent) {
  auto sheet = std::make_unique<framework::CBasePropertySheet>(FromView(texts::kPropertiesTitle), parent);
  sheet->SetOkOnly(true);
  sheet->AddPage(new CGeneralPage(site, leftover));
  framework::SetHelpTopic(sheet.get(), QStringLiteral("finger/sites.html#properties"));
  return sheet;
}

// bars_ is a reference, so the array must live at least as long as the page.
CToolbarsPage::CToolbarsPage(CToolBarArray& bars, std::function<std::string(int)> textOf)
    : CBasePropertyPage(QObject::tr("Toolbars")), bars_(bars), textOf_(std::move(textOf)) {
  framework::SetHelpTopic(this, QStringLiteral("common/tools.html#toolbars"));
}

void CToolbarsPage::OnInitPage() {
  // The customizer gets the caller's array itself, and textOf_ to turn a number into its text.
  customizer_ = new MOCompl(bars_, textOf_, this);
  setMinimumWidth(480);
  (new QVBoxLayout(this))->addWidget(customizer_);
}

void CToolbarsPage::OnOK() {
  // Without OnInitPage() there is no customizer, and so nothing to apply.
  if (customizer_) customizer_->Apply();
}

std::unique_ptr<framework::CBasePropertySheet> MakeOptionsSheet(CToolBarArray& bars,
                                                                std::function<std::string(int)> textOf,
                                                                QWidget* parent) {
  auto sheet = std::make_unique<framework::CBasePropertySheet>(FromView(texts::kOptionsTitle), parent);
  sheet->AddPage(new CToolbarsPage(bars, std::move(textOf)));
  return sheet;
}

}  // namespace finger
