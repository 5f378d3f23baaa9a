/*
 * Builds the tip window in code, lets the user step through the tips and keeps two settings
 * between runs. The constructor loads the tips, lays out the widgets, then reads the stored
 * start-up choice and tip index. The Next and Previous handlers move the index inside the tip list
 * and then call ShowCurrent, which copies the current tip to the screen. Run refuses to open an
 * empty list. Only accept writes the settings, so the close box is routed there too.
 */
#include "framework/tips/TipDialog.h"

#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"
#include "resources/images/SuiteImages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 32;

// TipCount is kept under this key and TipOfTheDay under the General one; reads and writes must
// agree on that.
CSettingsKey ProgramSettings() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("\\Settings");
  return key;
}

CSettingsKey General() { return CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral); }

}  // namespace

// panel_ must exist before the labels that take it as parent. That order comes from the member
// declarations in the class, not from this list. Qt parents delete their children, so the raw
// pointers need no delete.
CTipDialog::CTipDialog(const TipSource& source, ResTextTable programTexts,
                       const std::string& productTitle, QWidget* parent)
    : QDialog(parent),
      tips_(source, programTexts),
      panel_(new QFrame(this)),
      heading_(new QLabel(panel_)),
      label_(new QLabel(QStringLiteral("Did you know..."), panel_)),
      tipText_(new QLabel(panel_)),
      showAtStartup_(new QCheckBox(QStringLiteral("&Show tips at startup"), this)),
      next_(new QPushButton(QStringLiteral("&Next Tip"), this)),
      previous_(new QPushButton(QStringLiteral("&Previous Tip"), this)) {
  setWindowTitle(QStringLiteral("Tip of the Day"));
  heading_->setText(QString::fromStdString(FormatResText(29, {productTitle})));
  QFont headingFont(QStringLiteral("Serif"));
  headingFont.setPointSize(18);
  headingFont.setBold(true);
  heading_->setFont(headingFont);
  QFont labelFont = label_->font();
  labelFont.setBold(true);
  label_->setFont(labelFont);
  tipText_->setWordWrap(true);
  // Plain text shows a character such as < in a tip as it is, where the default format could read
  // it as markup.
  tipText_->setTextFormat(Qt::PlainText);
  tipText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  tipText_->setMinimumSize(320, 90);
  tipText_->setAccessibleName(QStringLiteral("Tip"));
  tipText_->setFocusPolicy(Qt::TabFocus);  // so a screen reader can reach the tip
  showAtStartup_->setAccessibleName(QStringLiteral("Show tips at startup"));
  next_->setAccessibleName(QStringLiteral("Next Tip"));
  previous_->setAccessibleName(QStringLiteral("Previous Tip"));
  showAtStartup_->setWhatsThis(QStringLiteral("Shows a tip each time the program starts. Tip of the "
                                              "Day on the Help menu shows one at any time."));
  next_->setWhatsThis(QStringLiteral("Shows the next tip."));
  previous_->setWhatsThis(QStringLiteral("Shows the tip before this one."));

  // The tip sits on a panel in the tool tip colours, the bulb at its top left.
  panel_->setAutoFillBackground(true);
  QPalette palette = panel_->palette();
  // Child labels inherit the panel's palette, so the heading and the tip take these colours too.
  palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
  panel_->setPalette(palette);
  panel_->setFrameShape(QFrame::Panel);
  panel_->setFrameShadow(QFrame::Sunken);
  auto* icon = new QLabel(panel_);
  icon->setPixmap(SuitePixmap("app/tip", QSize(kIconSize, kIconSize), devicePixelRatioF()));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QVBoxLayout;
  text->addWidget(heading_);
  auto* line = new QFrame(panel_);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  text->addWidget(line);
  text->addWidget(label_);
  text->addWidget(tipText_, 1);
  auto* panelLayout = new QHBoxLayout(panel_);
  panelLayout->addWidget(icon, 0, Qt::AlignTop);
  panelLayout->addLayout(text, 1);

  auto* close = new QPushButton(QStringLiteral("Close"), this);
  // Enter presses the default button, so it also stores the settings through accept.
  close->setDefault(true);
  close->setAccessibleName(QStringLiteral("Close"));
  close->setWhatsThis(QStringLiteral("Closes the tips; the next showing starts with the following tip."));
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(close);
  buttons->addWidget(next_);
  buttons->addWidget(previous_);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(panel_, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(showAtStartup_);

  connect(close, &QPushButton::clicked, this, &CTipDialog::accept);
  connect(next_, &QPushButton::clicked, this, [this] {
    tips_.Next();
    ShowCurrent();
  });
  connect(previous_, &QPushButton::clicked, this, [this] {
    tips_.Previous();
    ShowCurrent();
  });

  CSettingsKey general = General();
  // A missing value counts as on; only a stored 0 clears the box.
  showAtStartup_->setChecked(!general.ValueExists("TipOfTheDay") || general.GetDword("TipOfTheDay") != 0);
  // With 10 tips, a stored 4 opens on index 5, and a stored 9 steps to 10 and wraps to 0.
  tips_.SetIndex(static_cast<int>(ProgramSettings().GetDword("TipCount")));
  // The first tip shown is the one after the remembered one.
  tips_.Next();
  ShowCurrent();
}

int CTipDialog::Run() {
  // Callers get Rejected both here and after Esc; HasTips tells the two apart.
  if (!HasTips()) return QDialog::Rejected;
  return exec();
}

void CTipDialog::ShowCurrent() {
  const QString tip = QString::fromStdString(tips_.Current());
  tipText_->setText(tip);
  // The label is named "Tip"; a screen reader reads the tip itself as its description.
  tipText_->setAccessibleDescription(tip);
}

void CTipDialog::accept() {
  General().SetDword("TipOfTheDay", showAtStartup_->isChecked() ? 1 : 0);
  // Stores the index of the tip on screen, not the following one; the constructor adds that step
  // at the next opening.
  ProgramSettings().SetDword("TipCount", static_cast<std::uint32_t>(tips_.Index()));
  QDialog::accept();
}

void CTipDialog::closeEvent(QCloseEvent* event) {
  // The close box counts as OK; only Cancel (Esc) leaves the settings alone.
  event->accept();
  // This runs the override above, so the settings are stored. QDialog's own closeEvent would
  // reject the dialog instead.
  accept();
}

