#pragma once
// The FTP Connect Wizard's numbered texts: its messages, and the site directory (topics
// from 52000 up to the "." text, the sites of topic t in pairs of name and address from
// 52000 + 100 * t up to a "." name).

#include "framework/resources/TextTable.h"

#include <QString>

namespace ftp_wizard {

ResTextTable WizardTexts();
QString WizardText(int number);

namespace text {
inline constexpr int kPleaseEnterUrl = 111;
inline constexpr int kPleaseEnterUserAndPassword = 112;
inline constexpr int kPleaseEnterUser = 113;
inline constexpr int kPleaseEnterPassword = 114;
inline constexpr int kAddressNamesFile = 115;
inline constexpr int kAddressGivesNoSite = 116;
inline constexpr int kFirstTopic = 52000;
}  // namespace text

}  // namespace ftp_wizard
