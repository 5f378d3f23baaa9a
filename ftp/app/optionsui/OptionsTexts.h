#pragma once
// The ftp program's numbered texts that the option and site pages show.

#include "framework/resources/TextTable.h"

#include <QString>

namespace ftp_options {

ResTextTable OptionsTexts();
// The text of that number as the widgets take it.
QString OptionsText(int number);

namespace text {
inline constexpr int kPleaseSelectSite = 103;
inline constexpr int kOptionsCaption = 1017;
inline constexpr int kPropertiesCaption = 1018;
inline constexpr int kChooseAsciiParameter = 1026;
inline constexpr int kNoParameter = 1027;
inline constexpr int kFirstAsciiFormat = 41100;  // four of them, by AsciiFormat
inline constexpr int kFirstPreviewPiece = 61446;  // nineteen of them
}  // namespace text

}  // namespace ftp_options
