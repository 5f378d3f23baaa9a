/*
 * Checks how a file name becomes a type name and an icon index. Names that exist nowhere locally
 * are judged by their extension alone, while a local file is also judged by its content. The index
 * leads into the cache's own image list, where images added before MarkFixed outlive a Reset.
 */
#include "framework/gui/FileTypeCache.h"
#include "framework/text/ResText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

TEST(FileTypeCache, RemoteNamesAreDescribedByTheirExtension) {
  CFileTypeCache cache;
  const FileTypeInfo png = cache.GetFileTypeInfo("pub/pics/photo.png");
  EXPECT_EQ(png.displayName, "photo.png");
  EXPECT_NE(png.typeName.find("PNG"), std::string::npos) << png.typeName;
  // The same index for "PNG" and "png" shows that the case of an extension does not matter.
  EXPECT_EQ(cache.GetFileTypeInfo("other.PNG").imageIndex, png.imageIndex);

  // Text 51 takes the extension in capitals for a type nobody knows; text 50 serves names that
  // have no extension.
  EXPECT_EQ(cache.GetFileTypeInfo("data.zzqq").typeName, FormatResText(51, {"ZZQQ"}));
  EXPECT_EQ(cache.GetFileTypeInfo("noextension").typeName, LoadResText(50));
}

// Each kind of file gets the desktop's icon of its kind, not one blank page for all, and a
// hidden file's name is no extension.
TEST(FileTypeCache, KindsOfFilesLookDifferentAndHiddenFilesAreNoType) {
  CFileTypeCache cache;
  const FileTypeInfo picture = cache.GetFileTypeInfo("logo.png");
  const FileTypeInfo text = cache.GetFileTypeInfo("readme.txt");
  const FileTypeInfo archive = cache.GetFileTypeInfo("setup.tar.gz");
  for (const FileTypeInfo* info : {&picture, &text, &archive}) {
    ASSERT_GE(info->imageIndex, 0) << info->displayName;
    EXPECT_FALSE(cache.Icon(info->imageIndex).isNull()) << info->displayName;
  }
  // QIcon has no equality operator, so the theme names of the icons are compared instead.
  EXPECT_NE(cache.Icon(picture.imageIndex).name(), cache.Icon(text.imageIndex).name());
  EXPECT_NE(cache.Icon(archive.imageIndex).name(), cache.Icon(text.imageIndex).name());

  for (const char* hidden : {".bash_logout", ".profile"}) {
    EXPECT_EQ(cache.GetFileTypeInfo(hidden).typeName, LoadResText(50)) << hidden;
  }
  // The leading dot only hides the file; the second dot does start an extension.
  EXPECT_EQ(cache.GetFileTypeInfo(".config.zzqq").typeName, FormatResText(51, {"ZZQQ"}));
}

TEST(FileTypeCache, ALocalFileIsDescribedByItsContentToo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picture.unknownext");
  QPixmap pixmap(4, 4);
  pixmap.fill(Qt::red);
  // The format is named because Qt would otherwise derive it from the suffix, which it does not
  // know.
  ASSERT_TRUE(pixmap.save(path, "PNG"));
  CFileTypeCache cache;
  const FileTypeInfo info = cache.GetFileTypeInfo(path.toStdString());
  EXPECT_NE(info.typeName.find("PNG"), std::string::npos) << info.typeName;
}

TEST(FileTypeCache, ResetKeepsTheFixedImages) {
  CFileTypeCache cache;
  QPixmap folder(16, 16);
  folder.fill(Qt::yellow);
  const int fixed = cache.AddFixedImage(QIcon(folder));
  cache.MarkFixed();
  cache.GetFileTypeInfo("a.txt");
  cache.GetFileTypeInfo("b.pdf");
  cache.Reset();
  // Only the fixed image is left of the list, so 5 lies past its end; that and -1 must give a null
  // icon.
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_FALSE(cache.Icon(fixed).isNull());
  EXPECT_TRUE(cache.Icon(5).isNull());
  EXPECT_TRUE(cache.Icon(-1).isNull());
}

}  // namespace
