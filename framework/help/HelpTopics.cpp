/*
 * Connects widgets to the help window. A topic is stored on a widget as a dynamic property, found
 * again by walking up the parents, and passed to ShowHelpTopic when a Help button is pressed. One
 * help window at most is kept through a shared guarded pointer; it is created on demand and reads
 * the book from HelpFolder at that moment.
 */
#include "framework/help/HelpTopics.h"

#include "framework/help/HelpWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVariant>

namespace framework {
namespace {

constexpr const char* kTopicProperty = "velmoraHelpTopic";

bool HasContents(const QString& folder) {
  return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("contents.txt")));
}

bool RunsFromBuildTree() {
  // The slash added to both paths keeps a sibling such as "build2" from passing as "build", and
  // still accepts a program lying directly in the build folder.
  const QString program = QDir::cleanPath(QCoreApplication::applicationDirPath()) + '/';
  return program.startsWith(QDir::cleanPath(QStringLiteral(VELMORA_BUILD_DIR)) + '/');
}

// QPointer turns null by itself when the window is destroyed, so callers can test it after the
// user has closed the help.
QPointer<CHelpWindow>& Window() {
  static QPointer<CHelpWindow> window;
  return window;
}

}  // namespace

QString HelpFolder() {
  const QString built = QStringLiteral(VELMORA_BUILD_HELP_DIR);
  const QString installed = QStringLiteral(VELMORA_INSTALLED_HELP_DIR);
  if (RunsFromBuildTree() && HasContents(built)) return built;
  if (HasContents(installed)) return installed;
  return built;
}

CHelpWindow* OpenHelpWindow() { return Window().data(); }

void ShowHelpTopic(const QString& topic) {
  QPointer<CHelpWindow>& window = Window();
  if (!window) {
    // A window of its own, not owned by a dialog that may close while it is read.
    window = new CHelpWindow(HelpBook::Load(HelpFolder()));
    // Closing destroys the window and clears the shared pointer; the next call builds a new one
    // and reads the pages again.
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->ShowTopic(topic);
  window->show();
  window->raise();
  window->activateWindow();
}

void ShowCommandHelp(int commandId, const QString& fallbackTopic) {
  const QString anchor = QStringLiteral("command-%1").arg(commandId);
  // The book is loaded afresh for this look-up, even when a help window is open. Command 57 found
  // on "ftp/menu.html" opens "ftp/menu.html#command-57".
  const QString page = HelpBook::Load(HelpFolder()).PageWithAnchor(anchor);
  ShowHelpTopic(page.isEmpty() ? fallbackTopic : page + '#' + anchor);
}

void SetHelpTopic(QWidget* widget, const QString& topic) {
  widget->setProperty(kTopicProperty, topic);
}

QString HelpTopicOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QString topic = w->property(kTopicProperty).toString();
    // An empty topic counts as none, so setting one on a widget lets its parent's topic show
    // through.
    if (!topic.isEmpty()) return topic;
  }
  return {};
}

namespace {
QString HelpButtonWhatsThis() {
  return QCoreApplication::translate("HelpTopics", "Opens the help page that describes this window.");
}

// "&Help", or plain "Help" where Alt+H already belongs to another control of `owner`.
QString HelpButtonText(const QWidget* owner) {
  // A doubled ampersand is a literal one, so "&&Help" does not claim Alt+H, while "S&how" does.
  static const QRegularExpression altH(QStringLiteral("(^|[^&])&[Hh]"));
  for (const QAbstractButton* button : owner->findChildren<QAbstractButton*>()) {
    if (altH.match(button->text()).hasMatch()) return QCoreApplication::translate("HelpTopics", "Help");
  }
  for (const QLabel* label : owner->findChildren<QLabel*>()) {
    if (altH.match(label->text()).hasMatch()) return QCoreApplication::translate("HelpTopics", "Help");
  }
  return QCoreApplication::translate("HelpTopics", "&Help");
}
}  // namespace

void DescribeStandardButtons(QWidget* window) {
  struct Text {
    QDialogButtonBox::StandardButton button;
    const char* text;
  };
  static constexpr Text kTexts[] = {
      {QDialogButtonBox::Ok, "Keeps what you entered and closes the window."},
      {QDialogButtonBox::Cancel, "Closes the window and leaves everything as it was before it opened."},
      {QDialogButtonBox::Apply, "Keeps the changes made so far and leaves the window open."},
      {QDialogButtonBox::Close, "Closes the window."},
      {QDialogButtonBox::Yes, "Answers yes to the question."},
      {QDialogButtonBox::No, "Answers no to the question."},
  };
  QList<QDialogButtonBox*> boxes = window->findChildren<QDialogButtonBox*>();
  // findChildren leaves out the window itself, so a button box passed directly is added here.
  if (auto* box = qobject_cast<QDialogButtonBox*>(window)) boxes << box;
  for (QDialogButtonBox* box : boxes) {
    for (const Text& entry : kTexts) {
      QPushButton* button = box->button(entry.button);
      // button() is null for a button the box lacks, and a text set earlier by the dialog is kept.
      if (button && button->whatsThis().isEmpty()) {
        button->setWhatsThis(QCoreApplication::translate("HelpTopics", entry.text));
      }
    }
  }
}

QPushButton* AddHelpButton(QDialogButtonBox* buttons, QWidget* owner) {
  // Worked out before the button is added, so that the search for Alt+H cannot come upon the new
  // button itself.
  const QString text = HelpButtonText(owner);
  QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
  help->setText(text);
  // Push buttons in a dialog are auto-default, which could let Enter open the help instead of
  // accepting the dialog.
  help->setAutoDefault(false);
  help->setWhatsThis(HelpButtonWhatsThis());
  // With `owner` as the context the connection ends when it is destroyed, so the captured pointer
  // is not used afterwards. The topic is looked up at each press.
  QObject::connect(help, &QPushButton::clicked, owner, [owner] { ShowHelpTopic(HelpTopicOf(owner)); });
  return help;
}

QPushButton* MakeHelpButton(QWidget* owner, std::function<QString()> topic) {
  auto* help = new QPushButton(HelpButtonText(owner), owner);
  help->setAutoDefault(false);
  help->setWhatsThis(HelpButtonWhatsThis());
  QObject::connect(help, &QPushButton::clicked, owner, [topic = std::move(topic)] { ShowHelpTopic(topic()); });
  return help;
}

}  // namespace framework
