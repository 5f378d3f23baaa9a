#pragma once
// File-type names and icons for lists of local and remote files, one entry per type, kept
// for as long as the cache lives. Types come from the shared MIME database by file name
// (and by content for files that exist here), icons from the desktop's icon theme.

#include <QIcon>

#include <map>
#include <string>
#include <vector>

struct FileTypeInfo {
  std::string typeName;     // "PNG image", "ZIP archive", "TXT File"
  std::string displayName;  // the name as it is shown: the part after the last '/'
  int imageIndex = -1;      // index into the cache's icons, -1 when there is none
};

class CFileTypeCache {
 public:
  CFileTypeCache() = default;
  CFileTypeCache(const CFileTypeCache&) = delete;
  CFileTypeCache& operator=(const CFileTypeCache&) = delete;

  // `path` may name a local file or only a name of a remote listing.
  FileTypeInfo GetFileTypeInfo(const std::string& path);

  // Images that are no file type (folder pictures and the like) go first; MarkFixed then
  // keeps them through every Reset.
  int AddFixedImage(const QIcon& icon);
  void MarkFixed() { fixedCount_ = icons_.size(); }
  // Drops every type learned since MarkFixed; views do this when a new listing arrives.
  void Reset();

  int Count() const { return static_cast<int>(icons_.size()); }
  // The icon of an index, or a null icon when the index is not in the cache.
  QIcon Icon(int index) const;

 private:
  int IndexFor(const std::string& key, const QIcon& icon);

  std::vector<std::string> keys_;
  std::vector<QIcon> icons_;
  size_t fixedCount_ = 0;
  // Remote names are described by extension alone; the answer is kept per extension.
  std::map<std::string, FileTypeInfo> byExtension_;
};
