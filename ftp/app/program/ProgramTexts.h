#pragma once
// The ftp program's own texts by number that the program object uses: the tool bar's
// title, the verb of its file type and the Tip of the Day.

#include "framework/resources/TextTable.h"

namespace ftp_program_text {

inline constexpr int kMainToolbar = 61467;
inline constexpr int kBrowseVerb = 61468;
inline constexpr int kFirstTip = 61469;

}  // namespace ftp_program_text

ResTextTable FtpProgramTexts();
