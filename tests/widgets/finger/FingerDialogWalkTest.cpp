// Walks every dialog and wizard page of the finger program as a keyboard and screen-reader
// user meets them: no two controls of one page share a mnemonic, every button but OK,
// Cancel, Close and Finish has one, and every control, tool bar buttons included, has a
// name a screen reader can say.
#include "finger/app/FingerApp.h"
#include "finger/output/ScrollWnd.h"
#include "finger/site/RecentSites.h"
#include "finger/window/MainFrame.h"
#include "finger/window/NewFingerDialog.h"
#include "finger/window/SiteSheets.h"
#include "finger/wizard/FingerWizard.h"
#include "framework/about/AboutBox.h"
#include "framework/dialogs/PropertySheet.h"
#include "framework/textview/FindDialog.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QAction>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace finger {
namespace {

// Gives the key after the first single '&', in lower case so that "&Yes" and "&yes" clash. "&&"
// stands for a literal ampersand and is stepped over as a pair: "A && &B" gives 'b'. The loop
// stops one short of the end, so a trailing '&' has no key and the result is a null QChar, as it
// is for text without a mnemonic.
QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

bool Shown(const QWidget* widget, const QWidget* top) {
  // isVisibleTo leaves out controls on wizard or tab pages that are not in front, so two pages may
  // use the same key. Disabled controls are left out as well.
  return widget->isVisibleTo(top) && widget->isEnabled();
}

// What is wrong with what the user sees of `top` now, one text per fault.
std::vector<std::string> Faults(QWidget* top, const std::string& where) {
  std::vector<std::string> faults;
  // One map serves buttons, labels and tabs, since they share the Alt keys of the window. emplace
  // keeps the first owner when a key comes again, so the fault text can name both.
  std::map<QChar, QString> taken;
  const auto take = [&](QChar key, const QString& owner) {
    if (key.isNull()) return;
    auto [it, fresh] = taken.emplace(key, owner);
    if (!fresh) faults.push_back(where + ": Alt+" + QString(key).toStdString() + " is both \"" +
                                 it->second.toStdString() + "\" and \"" + owner.toStdString() + "\"");
  };
  for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
    if (!Shown(button, top) || button->text().isEmpty()) continue;
    take(Mnemonic(button->text()), button->text());
    // These answer to Return and Esc.
    static const std::set<QString> plain = {"OK", "Cancel", "Close", "Finish"};
    // Only push buttons must have a mnemonic. Check boxes, radio buttons and tool buttons may go
    // without, but a key they do have was already entered by the line above.
    if (qobject_cast<QPushButton*>(button) && Mnemonic(button->text()).isNull() && !plain.count(button->text()))
      faults.push_back(where + ": the button \"" + button->text().toStdString() + "\" has no mnemonic");
  }
  for (QLabel* label : top->findChildren<QLabel*>()) {
    // A label's '&' works as a shortcut only when the label has a buddy, so other labels take no
    // key.
    if (Shown(label, top) && label->buddy()) take(Mnemonic(label->text()), label->text());
  }
  for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
    if (!Shown(tabs, top)) continue;
    // Every tab's title counts, not just the front one's, because the whole tab bar can be reached
    // from any page.
    for (int i = 0; i < tabs->count(); ++i) take(Mnemonic(tabs->tabText(i)), tabs->tabText(i));
  }
  for (QWidget* widget : top->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                         qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
                         qobject_cast<QPlainTextEdit*>(widget);
    if (!control || !Shown(widget, top) || widget->focusPolicy() == Qt::NoFocus) continue;
    // A combo box's own line edit is named through the combo box.
    if (qobject_cast<QComboBox*>(widget->parentWidget())) continue;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // A name made only of spaces counts as none, since a screen reader would say nothing.
    if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
      faults.push_back(where + ": a " + std::string(widget->metaObject()->className()) + " has no accessible name");
  }
  return faults;
}

class FingerDialogWalkTest : public ::testing::Test {
 protected:
  void Check(QWidget* top, const std::string& where) {
    top->show();
    // The short run of the event loop lets the newly shown page settle before its controls are
    // examined. ADD_FAILURE does not end the test, so one run lists the faults of all pages.
    testing_support::RunLoopFor(std::chrono::milliseconds(5));
    for (const std::string& fault : Faults(top, where)) ADD_FAILURE() << fault;
  }
  TempSettings settings_;
};

TEST_F(FingerDialogWalkTest, EveryDialogAndPageCanBeUsedFromTheKeyboardAndBeRead) {
  CFingerApp app;
  CMainFrame frame(app);
  ASSERT_TRUE(frame.CreateFrame());
  frame.show();
  for (QToolButton* button : frame.findChildren<QToolButton*>()) {
    // Buttons without a default action are passed over; the failure text below reads the command
    // number from that action. The frame does not go through Check, so this loop tests only the
    // names of its tool buttons.
    if (!button->isVisibleTo(&frame) || !button->defaultAction()) continue;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty())
        << "tool bar button of command " << button->defaultAction()->data().toInt();
  }

  CNewFingerDialog newFinger(CRecentSites::Load(), &frame);
  Check(&newFinger, "New Finger");
  newFinger.reject();

  // Every page of the wizard, along both ways through it.
  CFingerWizard wizard(&frame);
  // Warnings are swallowed so that no message box can hold up the walk.
  wizard.SetWarning([](QWidget*, const QString&) {});
  wizard.show();
  // A set, so a page met twice counts once. The first way shows five pages: welcome, the question
  // whether the site is known, topics, site list and ready. Three steps back lead to the question
  // again, and "&Yes" then adds the site name and user name pages, 5 + 2 = 7.
  std::set<int> seen;
  const auto checkPage = [&] {
    seen.insert(wizard.CurrentPage()->Id());
    Check(&wizard, "wizard page " + std::to_string(wizard.CurrentPage()->Id()));
  };
  checkPage();
  wizard.Next();
  checkPage();
  wizard.Next();  // the list
  checkPage();
  wizard.Next();
  checkPage();
  wizard.Next();
  checkPage();
  wizard.Back();
  wizard.Back();
  wizard.Back();
  for (QRadioButton* yes : wizard.CurrentPage()->findChildren<QRadioButton*>()) {
    if (yes->text() == "&Yes") yes->setChecked(true);
  }
  wizard.Next();
  checkPage();
  // The wizard does not leave this page while the name is empty, so without a text the user name
  // page would not be reached.
  wizard.CurrentPage()->findChild<QLineEdit*>()->setText("alpha");
  wizard.Next();
  checkPage();
  EXPECT_EQ(seen.size(), 7u);
  wizard.reject();

  auto properties = MakePropertiesSheet({"alpha.example", 79, "jo"}, "Welcome.\r\n", &frame);
  Check(properties.get(), "Properties");
  auto options = MakeOptionsSheet(frame.Toolbars(), [&frame](int id) { return frame.CommandText(id); }, &frame);
  Check(options.get(), "Options");

  CAboutBox about(FingerAboutInfo(), &frame);
  Check(&about, "About");

  framework::CFindDialog find(frame.Output(), {});
  Check(&find, "Find");
}

}  // namespace
}  // namespace finger
