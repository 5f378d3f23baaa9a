#pragma once
// The finger program's own texts. Those other parts of the program look up by number (the
// site directory, the tips) are in the numbered table; the rest are named here.

#include "framework/resources/TextTable.h"

#include <string_view>

namespace finger {

// The numbered texts: the site directory (10001 + 5000 x topic for names, 11001 + 5000 x
// topic for addresses, each list ended by "."), the tips from 61000, and the texts that
// other programs of the suite refer to by number.
ResTextTable FingerTexts();

namespace texts {

// The document string: title, no default name, new-document name, filter, extension,
// type name, type description.
constexpr int kDocumentString = 701;
constexpr int kFirstTip = 61000;

constexpr std::string_view kProgramTitle = "Orbelink Finger";
constexpr std::string_view kFileFilter = "Finger Sites (*.fgr)";
constexpr std::string_view kFileExtension = ".fgr";
constexpr std::string_view kTypeName = "VelmoraFinger";
constexpr std::string_view kNewDocumentName = "Finger";

constexpr std::string_view kAttemptingToConnect = "Attempting to connect to: %1: %2";
constexpr std::string_view kConnectedTo = "Connected to: ";
constexpr std::string_view kDisconnected = "Disconnected.";
constexpr std::string_view kCannotInitialise = "Unable to initialise with the given data.";
constexpr std::string_view kFingerSiteCommand = "Finger Site";
constexpr std::string_view kFingerUserCommand = "Finger User";
constexpr std::string_view kMainToolbar = "Main";
constexpr std::string_view kTemplateName = "&Finger";
constexpr std::string_view kOptionsTitle = "Finger Options";
constexpr std::string_view kPropertiesTitle = "Finger Properties";
constexpr std::string_view kEnterSiteName = "Please enter a site name.";
constexpr std::string_view kFingerItem = "Finger";
constexpr std::string_view kCopyItem = "&Copy";
constexpr std::string_view kWizardTitle = "Orbelink Finger Connect Wizard";

// What the window says when it did not take all of an answer.
constexpr std::string_view kLinesCut = "Some lines were longer than 4096 characters; the rest of each was left out.";
constexpr std::string_view kAnswerCut = "The answer is longer than 4 MB; the rest was not read.";
constexpr std::string_view kTableRowsCut = "The table shows the first 5000 users only.";
constexpr std::string_view kManyUsersCaption = "Finger";
constexpr std::string_view kManyUsersQuestion = "Finger %1 users? Each one opens a window of its own.";
constexpr std::string_view kFileUnreadable = "%1 is not a finger site file that can be opened.";
constexpr std::string_view kFileUnwritable = "%1 could not be saved: %2";

}  // namespace texts
}  // namespace finger
