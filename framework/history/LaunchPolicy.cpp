#include "framework/history/LaunchPolicy.h"

#include "framework/text/AsciiCase.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Types that a desktop opens in a viewer. Text is taken only as plain text: scripts,
// web pages and desktop entries are text too, but opening them can run them.
bool IsViewerType(const QMimeType& type) {
  const QString name = type.name();
  for (const char* prefix : {"image/", "audio/", "video/", "application/vnd.oasis.opendocument.",
                             "application/vnd.openxmlformats-officedocument."}) {
    if (name.startsWith(QLatin1String(prefix))) return name != QLatin1String("image/svg+xml");
  }
  for (const char* exact : {"text/plain", "application/pdf", "application/rtf",
                            "application/msword", "application/vnd.ms-excel",
                            "application/vnd.ms-powerpoint", "application/epub+zip"}) {
    if (name == QLatin1String(exact)) return true;
  }
  return false;
}

}  // namespace

// Extensions the virus check treats as programs; such a file is never opened for the user.
constexpr std::array<std::string_view, 5> kProgramExtensions = {"com", "exe", "dll", "ovl", "dat"};

bool HasProgramExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(), AsciiLower);
  return std::find(kProgramExtensions.begin(), kProgramExtensions.end(), extension) !=
         kProgramExtensions.end();
}

bool IsSafeToOpenAutomatically(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  if (!file.isFile() || file.isSymLink() || file.isExecutable()) return false;
  if (HasProgramExtension(path)) return false;
  // Name and content must agree: a script named like a picture is not a picture.
  const QMimeDatabase types;
  return IsViewerType(types.mimeTypeForFile(file, QMimeDatabase::MatchExtension)) &&
         IsViewerType(types.mimeTypeForFile(file, QMimeDatabase::MatchContent));
}

bool ShouldLaunchAfterDownload(const TransferNotice& notice, bool autoLaunchSetting) {
  return notice.kind == TransferNotice::Kind::Finished && notice.download && !notice.noLaunch &&
         notice.checkResult == CheckResult::Clean && autoLaunchSetting && !notice.path.empty() &&
         IsSafeToOpenAutomatically(notice.path);
}
