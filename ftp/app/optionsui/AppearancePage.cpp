/*
 * The Options sheet's page for the session log's fonts and colours. The item list decides which
 * item the controls show; each choice goes into the appearance state first, then the preview is
 * repainted and the page marked as changed. Stored values are read when the page is initialised
 * and written only on OK. Selecting an item, from the list or by a click in the preview, refills
 * all controls from the state.
 */
#include "ftp/app/optionsui/AppearancePage.h"

#include "framework/dialogs/DialogControls.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/optionsui/AppearancePreview.h"
#include "ftp/app/optionsui/ColourPalette.h"
#include "ftp/app/optionsui/OptionsTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ftp_options {
namespace {

QColor FromRgb(uint32_t rgb) { return QColor::fromRgb(QRgb(rgb) | 0xFF000000u); }

// Fixed-pitch families that write Latin text, as the log can use them.
QStringList FixedPitchFamilies() {
  QStringList families;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
    if (QFontDatabase::isFixedPitch(family)) families << family;
  }
  return families;
}

}  // namespace

// The state starts from the defaults fixed for the run, so a page built later resets to the same
// colours as the first one.
CAppearancePage::CAppearancePage(SiteSettings& options, const OptionsServices& services)
    : COptionsPage(tr("Appearance"), options, services), state_(RunDefaults(options)) {
  items_ = new QListWidget(this);
  for (const AppearanceItemInfo& item : AppearanceItemTable()) items_->addItem(OptionsText(item.nameText));
  items_->setWhatsThis(tr("The parts of the session log: choose one to give it its own font and colour."));
  faces_ = new QComboBox(this);
  sizes_ = new QComboBox(this);
  sizes_->setEditable(true);
  // Typed sizes are not added to the list, which keeps its fixed range of 6 to 24.
  sizes_->setInsertPolicy(QComboBox::NoInsert);
  colour_ = new CColourButton(this);
  reset_ = new QPushButton(tr("&Reset"), this);
  preview_ = new CAppearancePreview(state_, this);

  auto* grid = new QGridLayout;
  const std::pair<QString, QWidget*> labelled[] = {
      {tr("&Item:"), items_}, {tr("&Font:"), faces_}, {tr("&Size:"), sizes_}, {tr("&Colour:"), colour_}};
  auto* controls = new QVBoxLayout;
  for (const auto& [text, control] : labelled) {
    auto* label = new QLabel(text, this);
    framework::LabelControl(label, control);
    controls->addWidget(label);
    controls->addWidget(control);
  }
  controls->addWidget(reset_);
  controls->addStretch(1);
  grid->addWidget(preview_, 0, 0, Qt::AlignTop);
  grid->addLayout(controls, 0, 1);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(7, 7, 7, 7);
  layout->addLayout(grid);
  // Room for the six items, plus the frame and a small margin, so the list doesn't stretch the
  // column.
  items_->setMaximumHeight(items_->sizeHintForRow(0) * 6 + 2 * items_->frameWidth() + 4);
  faces_->setMinimumContentsLength(12);

  Help().SetHelp({
      {faces_, tr("The typeface of the session log's text.")},
      {sizes_, tr("The size, in points, of the session log's text (6 to 24).")},
      {colour_, tr("The colour of the selected item.")},
      {reset_, tr("Puts every item back to its standard font and colour.")},
      {preview_, tr("A sample session in the chosen fonts and colours; click a part of it to "
                    "choose its item.")},
  });

  connect(items_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) ShowItem();
  });
  // The activated signal comes only from a user's choice, so refilling the boxes in ShowItem
  // doesn't write back into the state.
  connect(faces_, &QComboBox::activated, this, &CAppearancePage::FaceChosen);
  connect(sizes_, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    state_.SetTextSize(sizes_->itemText(index).toInt());
    preview_->update();
    Changed();
  });
  // Unlike textChanged, textEdited is not emitted when the code sets the text, so correcting a
  // size doesn't run the check again.
  connect(sizes_->lineEdit(), &QLineEdit::textEdited, this, &CAppearancePage::SizeTyped);
  connect(colour_, &QAbstractButton::clicked, this, &CAppearancePage::OpenColourPalette);
  connect(reset_, &QPushButton::clicked, this, [this] {
    // Only the state in memory is reset; the stored values stay until OK.
    state_.Reset();
    ShowItem();
    Changed();
  });
  // A picked part only moves the list's current row; the row change then refreshes the controls,
  // just as a choice in the list does.
  preview_->SetPicked([this](int item) { SelectItem(item); });
}

void CAppearancePage::OnInitPage() {
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  state_.Read(program);
  items_->setCurrentRow(0);
  // Setting row 0 emits no signal when it is already current, so the controls are filled
  // explicitly to show what was just read.
  ShowItem();
}

// The list reports -1 when nothing is selected; the first item stands in, so the result can be
// used as an index.
int CAppearancePage::Current() const { return std::max(items_->currentRow(), 0); }

void CAppearancePage::SelectItem(int index) {
  if (index >= 0 && index < kAppearanceItemCount) items_->setCurrentRow(index);
}

void CAppearancePage::ShowItem() {
  const int item = Current();
  filling_ = true;
  faces_->clear();
  sizes_->clear();
  faces_->addItems(FixedPitchFamilies());
  for (int size = kSmallestSize; size <= kLargestSize; ++size) sizes_->addItem(QString::number(size));
  const bool text = state_.IsTextItem(item);
  faces_->setEnabled(text);
  sizes_->setEnabled(text);
  if (text) {
    const int face = faces_->findText(QString::fromStdString(state_.EffectiveFace(item)));
    // A face that is not among the installed fixed-pitch families shows the first one instead. The
    // state keeps the stored face until the user picks another.
    faces_->setCurrentIndex(face >= 0 ? face : 0);
    // The size goes in as edit text, so one outside the listed range can be shown too.
    sizes_->setCurrentIndex(-1);
    sizes_->setEditText(QString::number(state_.EffectiveSize(item)));
  } else {
    faces_->setCurrentIndex(-1);
    sizes_->setCurrentIndex(-1);
    sizes_->clearEditText();
  }
  colour_->SetColour(FromRgb(state_.EffectiveColour(item)));
  preview_->update();
  filling_ = false;
}

void CAppearancePage::FaceChosen(int index) {
  if (index < 0) return;
  state_.SetTextFace(faces_->itemText(index).toStdString());
  preview_->update();
  Changed();
}

// Called for each edit. Typing "240" passes through "2" (beep, text kept), "24" (taken) and "240"
// (beep, text put back to 24). A refused size never reaches the state, so the last one taken is
// what OK stores.
void CAppearancePage::SizeTyped(const QString& text) {
  int points = 0;
  switch (CheckTypedSize(text.toStdString(), &points)) {
    case TypedSize::Taken:
      state_.SetTextSize(points);
      preview_->update();
      Changed();
      break;
    case TypedSize::TooSmall:
      // A second digit may still follow: the text stays as typed.
      QApplication::beep();
      break;
    case TypedSize::TooLarge:
      QApplication::beep();
      // The state still holds the last accepted size, which replaces the typed text.
      sizes_->setEditText(QString::number(state_.EffectiveSize(Current())));
      break;
    case TypedSize::Incomplete:
      break;
  }
}

void CAppearancePage::OpenColourPalette() {
  palette_ = new CColourPalette(colour_->Colour(), this, [this](const QColor& colour) {
    // QColor::rgb() includes an alpha byte; the state works with 0xRRGGBB only.
    ChooseColour(colour.rgb() & 0xFFFFFFu);
  });
  // Clears the pointer when the palette is destroyed, so it isn't left pointing at a deleted
  // widget.
  connect(palette_, &QObject::destroyed, this, [this] { palette_ = nullptr; });
  palette_->Popup(colour_->mapToGlobal(QPoint(0, 0)));
}

void CAppearancePage::ChooseColour(uint32_t rgb) {
  state_.SetColour(Current(), rgb);
  colour_->SetColour(FromRgb(rgb));
  preview_->update();
  Changed();
}

// The appearance values keep the overrides, while the options receive the resolved colours, so
// both stores agree on what is shown. The logs are refreshed last, after both have been updated,
// and only if the service was supplied.
void CAppearancePage::OnOK() {
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  state_.Write(program);
  state_.CopyColoursInto(Options());
  SaveOptions();
  if (Services().refreshLogs) Services().refreshLogs();
  preview_->update();
}

}  // namespace ftp_options
