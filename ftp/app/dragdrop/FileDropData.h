#pragma once
// The data of remote files that leave the program, dragged or copied: a list of local file
// URLs ("text/uri-list"), and for a Copy also the file managers' copied-files form. A drag's
// files are fetched only when the drop target asks for the data; a Copy's are on disk
// before the data reaches the clipboard.

#include <QMimeData>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kUriListFormat = "text/uri-list";
inline constexpr const char* kCopiedFilesFormat = "x-special/gnome-copied-files";

class CFileDropData final : public QMimeData {
  Q_OBJECT

 public:
  // Fetches the files and answers their local paths, or nothing when the data cannot be
  // had. It is told which data asks, so that it can give up when that data goes.
  using Fetch = std::function<std::optional<std::vector<std::string>>(const QObject& data)>;

  // A drag's data, fetched at the first request after the drop.
  explicit CFileDropData(Fetch fetch);
  // A Copy's data, already fetched.
  explicit CFileDropData(std::vector<std::string> paths);
  ~CFileDropData() override;

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  bool FetchOnce() const;

  const bool copied_;
  mutable Fetch fetch_;
  mutable std::optional<std::vector<std::string>> paths_;
  mutable bool fetching_ = false;
  // Cleared when the data goes, which may happen while its fetch waits.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The local paths among the URLs of dropped or pasted data; other URLs are left out.
std::vector<std::string> LocalFilePaths(const QMimeData& data);
// Whether `data` is the program's own drag or Copy.
bool IsOwnFileData(const QMimeData* data);
