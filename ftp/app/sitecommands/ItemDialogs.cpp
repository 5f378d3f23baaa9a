/*
 * Builds the prompt dialog and the property pages from values passed to their constructors. A text
 * dialog is read back through Text() once it closes, while the permissions page hands its result
 * to a callback during OnOK. On that page the ticks travel in two steps: TransferFromControls
 * copies the boxes into bits_, and OnOK passes bits_ on. OnOK does not look at the boxes itself,
 * so the copy has to come first.
 */
#include "ftp/app/sitecommands/ItemDialogs.h"

#include "framework/dialogs/DialogControls.h"
#include "framework/gui/FileTypeCache.h"
#include "ftp/app/itemcommands/ItemTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

using framework::LabelControl;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Plain text keeps a remote name that looks like markup, such as <b>x</b>, from being rendered as
// formatting. The focus policy is set last because QLabel changes it whenever the interaction
// flags are set; strong focus lets Tab reach the value so that it can be selected and copied by
// keyboard.
QLabel* ValueLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(Q(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setFocusPolicy(Qt::StrongFocus);
  return label;
}

}  // namespace

CRecentTextDialog::CRecentTextDialog(const QString& caption, const QString& prompt,
                                     const std::vector<std::string>& recent, QWidget* parent)
    : CHelpDialog(parent), entry_(new QComboBox(this)) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(prompt, this);
  label->setWordWrap(true);
  layout->addWidget(label);
  entry_->setEditable(true);
  entry_->setWhatsThis(tr("Type the text, or choose one you used before from the list."));
  // Text confirmed with Enter is not added to the drop-down; the list shows just what the caller
  // passed in.
  entry_->setInsertPolicy(QComboBox::NoInsert);
  entry_->setMinimumContentsLength(36);
  for (const std::string& text : recent) entry_->addItem(Q(text));
  // Adding the first item to an empty combo box selects it. Clearing the index and the text makes
  // the dialog open blank instead of proposing a recent entry.
  entry_->setCurrentIndex(-1);
  entry_->setEditText(QString());
  LabelControl(label, entry_);
  layout->addWidget(entry_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  entry_->setFocus();
}

// Trimmed at both ends, so an entry of spaces alone comes back empty, which callers can treat like
// no entry.
std::string CRecentTextDialog::Text() const { return entry_->currentText().trimmed().toStdString(); }

// The pages are laid out when made, so that the sheet takes their size; they only show
// texts fixed at that time.
CGeneralPropertiesPage::CGeneralPropertiesPage(const PropertiesRequest& request, QWidget* parent)
    : CBasePropertyPage(tr("General"), parent) {
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel(this);
  QIcon picture = style()->standardIcon(QStyle::SP_DirIcon);
  // A folder keeps the standard picture chosen above. For a file the type cache looks up the
  // sample name, and the standard file picture steps in when the cache yields a null icon.
  if (!request.folderIcon) {
    CFileTypeCache types;
    const FileTypeInfo type = types.GetFileTypeInfo(request.typeSample);
    picture = types.Icon(type.imageIndex);
    if (picture.isNull()) picture = style()->standardIcon(QStyle::SP_FileIcon);
  }
  icon->setPixmap(picture.pixmap(32, 32));
  icon->setAccessibleName(tr("Type picture"));
  head->addWidget(icon);
  QLabel* name = ValueLabel(request.general.name, this);
  name->setAccessibleName(tr("Name"));
  head->addWidget(name, 1);
  layout->addLayout(head);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  auto* form = new QFormLayout;
  // The rows point into the request, which is enough because each label takes its own copy of the
  // text before the constructor returns.
  const std::pair<QString, const std::string*> rows[] = {
      {tr("Type:"), &request.general.type},
      {tr("Location:"), &request.general.location},
      {tr("Size:"), &request.general.size},
      {tr("Modified:"), &request.general.modified},
  };
  for (const auto& [title, text] : rows) {
    auto* label = new QLabel(title, this);
    QLabel* value = ValueLabel(*text, this);
    LabelControl(label, value);
    form->addRow(label, value);
  }
  layout->addLayout(form);
  layout->addStretch(1);
}

CPermissionsPage::CPermissionsPage(const PermissionBits& bits, std::function<void(const PermissionBits&)> apply,
                                   QWidget* parent)
    : CBasePropertyPage(tr("Permissions"), parent), bits_(bits), apply_(std::move(apply)) {
  auto* layout = new QVBoxLayout(this);
  const QString groups[] = {tr("&User"), tr("&Group"), tr("&Others")};
  const QString kinds[] = {tr("&Read"), tr("&Write"), tr("E&xecute")};
  for (int group = 0; group < 3; ++group) {
    auto* box = new QGroupBox(groups[group], this);
    auto* row = new QHBoxLayout(box);
    for (int kind = 0; kind < 3; ++kind) {
      // Boxes are numbered row by row, three to a group: Group (1) with Execute (2) gives 1 * 3 +
      // 2 = 5. PermissionBits uses the same order, so changing the groups or kinds changes which
      // permission a box stands for.
      const std::size_t index = static_cast<std::size_t>(group * 3 + kind);
      // The first group's boxes carry their own keys; a group's key (Alt+G, Alt+O) reaches
      // its first box, and Tab the others.
      QString text = group == 0 ? kinds[kind] : framework::WithoutMnemonic(kinds[kind]);
      auto* check = new QCheckBox(text, box);
      check->setAccessibleName(framework::WithoutMnemonic(groups[group]) + " " + framework::WithoutMnemonic(kinds[kind]));
      check->setChecked(bits_[index]);
      check->setWhatsThis(tr("Whether %1 may %2 the item. OK asks the server to change it (CHMOD); "
                             "not every server allows that.")
                              .arg(group == 0 ? tr("its owner") : group == 1 ? tr("members of its group")
                                                                             : tr("everyone else"),
                                   kind == 0 ? tr("read") : kind == 1 ? tr("change") : tr("run or open")));
      // Connected after setChecked, so filling in the initial ticks does not count as a change.
      // Any later toggle does, even one that is put back, since the flag records the click and not
      // a difference from bits_.
      connect(check, &QCheckBox::toggled, this, [this] {
        changed_ = true;
        SetModified(true);
      });
      boxes_[index] = check;
      row->addWidget(check);
    }
    layout->addWidget(box);
  }
  layout->addStretch(1);
}

// Reads the live state of the boxes, including ticks not yet copied into bits_. A position without
// a box keeps its stored bit.
PermissionBits CPermissionsPage::Bits() const {
  PermissionBits bits = bits_;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i]) bits[i] = boxes_[i]->isChecked();
  }
  return bits;
}

bool CPermissionsPage::TransferFromControls() {
  bits_ = Bits();
  return true;
}

// Does nothing unless a box was toggled since the last run, so OK straight after an apply does not
// send the same permissions twice. The flag is cleared before the callback runs, and an empty
// callback is skipped.
void CPermissionsPage::OnOK() {
  if (!changed_) return;
  changed_ = false;
  SetModified(false);
  if (apply_) apply_(bits_);
}

CItemPropertiesSheet::CItemPropertiesSheet(const PropertiesRequest& request, QWidget* parent)
    : CBasePropertySheet(QString::fromStdString(ItemText(kPropertiesCaption)), parent) {
  setMinimumWidth(340);
  AddPage(new CGeneralPropertiesPage(request));
  // Without permissions in the request the sheet has the General page alone and Permissions()
  // returns null.
  if (request.permissions) {
    permissions_ = new CPermissionsPage(*request.permissions, request.applyPermissions);
    AddPage(permissions_);
  }
}
