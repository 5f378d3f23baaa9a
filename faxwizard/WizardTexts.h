#pragma once
// The wizard's own texts, by their string and dialog numbers.

namespace pagewing::text {

inline constexpr const char* kSheetCaption = "Faxtide PRO Send Fax Wizard ";    // 26801
inline constexpr const char* kQuickCoverPage = "Quick Cover Page";               // 26802
inline constexpr const char* kCoverPagesKey =
    "Software\\Velmora\\Faxtide\\7.0\\Wizard Cover Pages";                      // 26803
inline constexpr const char* kWarningCaption = "WARNING";                        // 26804
inline constexpr const char* kCoverListMissing =
    "Send Fax Wizard could not find the list of installed cover pages (the setting "
    "\"Wizard Cover Pages\" of Faxtide is missing).\nOnly the quick cover page is "
    "available.\n\nFaxtide lists its cover pages when it starts and finds no list: start "
    "Faxtide again to get them back. If they are still missing, the cover page files are "
    "not installed; reinstall the velmora package.";                           // 26805
inline constexpr const char* kAttachTitle = "Select Attachment File(s)";          // 26806
// Every file first; then the kinds a fax program on this system sends.
inline constexpr const char* kAttachFilterA =
    "All Files (*)|*|PDF Documents (*.pdf)|*.pdf|PostScript Files (*.ps *.eps)|*.ps;*.eps|";  // 26807
inline constexpr const char* kAttachFilterB =
    "TIFF Images (*.tif *.tiff)|*.tif;*.tiff|Text Files (*.txt)|*.txt||";        // 26808
inline constexpr const char* kErrorCaption = "Error";                            // 26809
inline constexpr const char* kSubmissionFailed = "Error occurred during fax submission.";  // 26810
inline constexpr const char* kNow = "Now";                                       // 26811
inline constexpr const char* kOn = " on ";                                       // 26812
inline constexpr const char* kOffPeak = "Off-peak";                              // 26813
inline constexpr const char* kHoldInOutbox = "Hold in Outbox";                   // 26814
inline constexpr const char* kItemToPrint = "Item to print";                     // 26815
inline constexpr const char* kNothingSelectedCaption = "Nothing selected to send";  // 26818
inline constexpr const char* kNothingSelected =
    "Please select an attachment here or a cover page from the previous panel.";  // 26819
inline constexpr const char* kIntroNoteWithPrint =
    "To do this next time without the wizard's assistance, check the box below. You can turn "
    "the wizard on again later by selecting Use Send Fax Wizard on the Help menu.";  // 26820
inline constexpr const char* kIntroNote =
    "To do this without the wizard's assistance, check the box below. You can turn the wizard "
    "on again later by selecting Use Send Fax Wizard on the Help menu.";         // 26821
inline constexpr const char* kIntroBoxWithPrint = "&Don't show me this wizard next time.";  // 26822
inline constexpr const char* kIntroBox = "&Don't show me this wizard again.";     // 26823
inline constexpr const char* kNumberWarning =
    "If you are sending a fax, you must specify a number. If you are sending to a group or an "
    "email recipient, you do not need to specify a number and may continue.";     // 26824

// The wait while the fax program takes the fax.
inline constexpr const char* kHandingOver = "Handing the fax over...";
// A hand-over that did not go (%1: the fax program's reason). The wizard stays open.
inline constexpr const char* kSubmissionFailedBecause =
    "Error occurred during fax submission.\n\nThe fax was not sent: %1.\n\nEverything you "
    "entered is kept. Change what the message names and click Finish to try again, or click "
    "Cancel.";
inline constexpr const char* kFaxProgramGone =
    "Faxtide no longer answers, so the fax cannot be sent again from this wizard.";
// What went where (%1: the recipient, %2: the fax program's report, "written to the
// outbox as ...").
inline constexpr const char* kSentCaption = "Fax sent";
inline constexpr const char* kFaxSent = "Your fax to %1 was %2.";
// Cancel pressed while the fax program was at work (%1: what had already gone).
inline constexpr const char* kStoppedAfter =
    "Sending was stopped, but not everything could be called back. %1.";
// Why Finish cannot be pressed on the summary, and where to go.
inline constexpr const char* kNoNumberYet =
    "The fax has no number yet: click Back until the recipient page shows, and type a "
    "number there or pick an entry of your phonebook.";
inline constexpr const char* kNothingToSendYet =
    "There is nothing to send yet: click Back to add an attachment, or go back to the "
    "cover page panel and check \"Send a cover page\".";
inline constexpr const char* kReadyToFinish = "To send your fax, click Finish.";
// A typed number over the fax program's limit (%1: its length).
inline constexpr int kMaxNumberLength = 78;
inline constexpr const char* kNumberTooLong =
    "The fax number has %1 characters, but a fax number can have at most 78.\n\nCheck "
    "the number and shorten it.";
// A schedule in the past (%1: the time and date as chosen).
inline constexpr const char* kScheduleInPast =
    "The time chosen for sending, %1, has already passed.\n\nChoose a later time, or "
    "choose \"Send now\".";

// Shown when the fax went out but the fax program refused some of the picked recipients.
inline constexpr const char* kRecipientsLeftOut =
    "Not every recipient picked in the phonebook could be added to the fax. The fax was sent "
    "only to the recipients added before the first one that was refused.";
// A typed number with characters no modem dials (%1: the number as shown).
inline constexpr const char* kNotDiallableCaption = "Faxtide PRO";
inline constexpr const char* kNotDiallable =
    "\"%1\" is not a fax number that can be dialled.\n\nA fax number holds digits and may "
    "also hold blanks, the signs + - ( ) . , # * and the dialling letters W, P and T.";
// An attachment that went away after it was added (%1: its path).
inline constexpr const char* kAttachmentMissingCaption = "Attachment missing";
inline constexpr const char* kAttachmentMissing =
    "The attachment \"%1\" cannot be found or read. It may have been moved, renamed or "
    "deleted.\n\nRemove it from the list or add it again, then click Finish.";
// A scheduled delivery whose time or date is none (%1: the text as typed).
inline constexpr const char* kDeliveryCaption = "Delivery Options";
inline constexpr const char* kTimeMissing =
    "Type the time at which the fax is to be sent, as HH:MM:SS (24 hours).";
inline constexpr const char* kTimeInvalid =
    "\"%1\" is not a time of day. Type the time as HH:MM:SS (24 hours), for example 14:30:00.";
inline constexpr const char* kDateMissing =
    "Type the date on which the fax is to be sent, as YYYY-MM-DD.";
inline constexpr const char* kDateInvalid =
    "\"%1\" is not a date on which the fax can be sent. Type the date as YYYY-MM-DD, for "
    "example 2027-01-15.";
// Shown when a typed recipient could not be kept in the open phonebook folder.
inline constexpr const char* kNotAddedToPhonebook =
    "The recipient could not be added to the open phonebook.";

}  // namespace pagewing::text
