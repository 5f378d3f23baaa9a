#pragma once
// The site book: a program of the suite in which users keep their sites. A site saved into
// the book's folder is announced to it by a line appended to a shared list file and a
// broadcast message; the book program reads the file when the message comes.

#include <string>

class COleBaseDoc;

inline constexpr const char* kIncomingUpdateMessage = "VELMORA_INCOMING_UPDATE";

// The book's folder (AlmanorPath); empty when the user has no book.
std::string SiteBookFolder();
// JoinPath(ExtensionPath, "Almanor/SavetoAlmanor").
std::string SiteBookListFile();

// Whether `path` lies inside `folder`, compared by whole path components without regard to
// letter case. An empty folder holds nothing.
bool IsInsideFolder(const std::string& path, const std::string& folder);

// Called after a document was saved under `path`: when the path is inside the book, the
// line "path TAB address TAB host TAB display name TAB class id" goes to the list. A field
// holding a TAB, CR or LF would break the line for the reader, so such a site is not
// announced; false then, with the reason in `skipped`.
bool AnnounceSavedSite(const std::string& path, const COleBaseDoc& document,
                       const std::string& classId, std::string* skipped = nullptr);
// The same for a site file written without a document (an imported site).
bool AnnounceSite(const std::string& path, const std::string& address, const std::string& host,
                  const std::string& name, const std::string& classId, std::string* skipped = nullptr);

// A path the file dialog reports for the book: the line "path".
bool RecordInBook(const std::string& path);
// A site the user opened from the file dialog: recorded with RecordInBook when it lies in
// the book's folder, so that the book learns which of its sites are in use.
bool RecordPickedSite(const std::string& path);

// Appends the line (its line end written as CR LF) and broadcasts the update message, also
// when nothing could be written.
void AppendToBookList(const std::string& line);
