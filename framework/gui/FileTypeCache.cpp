#include "framework/gui/FileTypeCache.h"

#include "framework/text/PathHelpers.h"
#include "framework/text/ResText.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Outside a desktop session Qt may look only in hicolor, or in no folder at all, and
// hicolor holds no file-type icons: every file would get the same blank page. The shared
// data folders' icons and Adwaita, the theme Debian always has, fill in.
void EnsureFileTypeIcons() {
  static const bool checked = [] {
    const QString probe = QStringLiteral("text-x-generic");
    if (!QIcon::fromTheme(probe).isNull()) return true;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
      const QString icons = data + QStringLiteral("/icons");
      if (!paths.contains(icons)) paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    if (QIcon::fromTheme(probe).isNull() &&
        (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))) {
      QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    return true;
  }();
  (void)checked;
}

QIcon ThemeIcon(const QMimeType& type) {
  EnsureFileTypeIcons();
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
  return icon;
}

}  // namespace

int CFileTypeCache::IndexFor(const std::string& key, const QIcon& icon) {
  for (size_t i = fixedCount_; i < keys_.size(); ++i) {
    if (keys_[i] == key) return static_cast<int>(i);
  }
  if (icon.isNull()) return -1;
  keys_.push_back(key);
  icons_.push_back(icon);
  return static_cast<int>(icons_.size() - 1);
}

FileTypeInfo CFileTypeCache::GetFileTypeInfo(const std::string& path) {
  static const QMimeDatabase database;
  const std::string name = SplitFolderAndName(path).name;
  const QString qpath = QString::fromStdString(path);
  const bool exists = QFileInfo::exists(qpath);
  // ".bash_logout" is a hidden file's name, not a file of type BASH_LOGOUT.
  const bool hiddenWithoutExtension = !name.empty() && name[0] == '.' && name.find('.', 1) == std::string::npos;
  const std::string extension = hiddenWithoutExtension ? std::string() : SplitPath(name).extension;
  const std::string extensionKey = QString::fromStdString(extension).toLower().toStdString();

  if (!exists) {
    auto cached = byExtension_.find(extensionKey);
    if (cached != byExtension_.end()) {
      FileTypeInfo info = cached->second;
      info.displayName = name;
      return info;
    }
  }

  const QMimeType type = exists ? database.mimeTypeForFile(qpath)
                                : database.mimeTypeForFile(QString::fromStdString(name),
                                                           QMimeDatabase::MatchExtension);
  FileTypeInfo info;
  info.displayName = name;
  std::string key;
  if (type.isValid() && !type.isDefault()) {
    info.typeName = type.comment().toStdString();
    key = type.name().toStdString();
  } else {
    // Unknown to the database: the name says all we know.
    info.typeName = extension.empty()
                        ? LoadResText(50)
                        : FormatResText(51, {QString::fromStdString(extension).toUpper().toStdString()});
    key = info.typeName;
  }
  info.imageIndex = IndexFor(key, ThemeIcon(type));
  if (!exists) byExtension_[extensionKey] = info;
  return info;
}

int CFileTypeCache::AddFixedImage(const QIcon& icon) {
  keys_.emplace_back();
  icons_.push_back(icon);
  return static_cast<int>(icons_.size() - 1);
}

void CFileTypeCache::Reset() {
  keys_.resize(fixedCount_);
  icons_.resize(fixedCount_);
  byExtension_.clear();
}

QIcon CFileTypeCache::Icon(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= icons_.size()) return {};
  return icons_[static_cast<size_t>(index)];
}
