#pragma once
// The site document's own texts.

#include <string_view>

namespace ftp_doc_text {

// The program's name wherever a window or a box names it.
inline constexpr std::string_view kProgramName = "Orbelink FTP";

// Window title, no document name, new-file type, file-dialog filter, default extension,
// file type id and its display name.
inline constexpr std::string_view kDocumentString =
    "Orbelink FTP\n\nSite\nSites (*.ftp)\n.FTP\nVelmoraFTP\nFTP Site";
inline constexpr std::string_view kIdle = "For Help, press F1";
inline constexpr std::string_view kCriticalValuesChanged = "Critical values changed. Do you want to reconnect?";
inline constexpr std::string_view kConnectionClosed = "Connection closed by remote site. Do you want to reconnect?";
inline constexpr std::string_view kDragInProgress =
    "You are currently in a drag and drop operation.\nPlease cancel it before closing.";
inline constexpr std::string_view kTransfersPending = "There are transfers pending.\nThey will be canceled.";
inline constexpr std::string_view kReceiving = "Receiving";

}  // namespace ftp_doc_text
