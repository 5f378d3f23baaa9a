#pragma once
// The doors into the suite's help: where the pages are, opening the help window on a
// page and place ("ftp/options.html#firewall", relative to the help folder), the page
// each dialog, sheet page and wizard page belongs to, and the Help buttons that open it.

#include <QString>

#include <functional>

class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace framework {

class CHelpWindow;

// The folder of the pages: the build tree's copy when the program runs from its build
// tree, otherwise the installed one (the build tree's as a last resort).
QString HelpFolder();

// Opens (or raises) the help window on `topic`. A topic whose page is missing opens the
// contents page, so that the user is never left with nothing.
void ShowHelpTopic(const QString& topic);
// The help of a menu command: the place marked id="command-<id>" in the pages, or
// `fallbackTopic` when no page describes it.
void ShowCommandHelp(int commandId, const QString& fallbackTopic);
// The help window once it has been opened; null before.
CHelpWindow* OpenHelpWindow();

// The page of a dialog, sheet page or wizard page.
void SetHelpTopic(QWidget* widget, const QString& topic);
// The topic of `widget` or of its nearest parent that has one; empty when none has.
QString HelpTopicOf(const QWidget* widget);

// Gives the standard buttons (OK, Cancel, Apply, Close, Yes, No) of every button box of
// `window` (or of `window` itself when it is a button box) their what's-this text, where
// they have none yet.
void DescribeStandardButtons(QWidget* window);

// Adds a Help button to `buttons` that opens the topic of `owner` as it is when pressed.
QPushButton* AddHelpButton(QDialogButtonBox* buttons, QWidget* owner);
// A Help button for `owner` that opens what `topic` answers when pressed (a sheet: the
// page in front).
QPushButton* MakeHelpButton(QWidget* owner, std::function<QString()> topic);

}  // namespace framework
