#pragma once
// A site book of the test's own, on a fresh settings store and password key, with the
// imported sites made into it and read back as the program would open them.

#include "ftp/app/document/SiteFile.h"
#include "ftp/app/siteimport/SiteMaker.h"
#include "ftp/engine/security/SiteSecurityStore.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/unit/options/TestProtector.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace siteimport_test {

inline std::string FixturePath(const char* name) { return std::string(SITE_IMPORT_FIXTURES) + "/" + name; }

struct OpenedSite {
  SiteFileHeader header;
  SiteSettings site;
};

struct ImportRig {
  std::string Book() const { return book.path().toStdString(); }

  siteimport::MadeSite Make(const siteimport::ImportedSite& site,
                            siteimport::ExistingFile answer = siteimport::ExistingFile::KeepBoth) {
    return maker.Make(site, [answer](const std::string&) { return answer; });
  }

  // Every site file of the book by its path inside the book, opened as the program opens it.
  std::map<std::string, OpenedSite> Opened() {
    std::map<std::string, OpenedSite> opened;
    QDirIterator files(book.path(), {"*.ftp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QByteArray bytes = file.readAll();
      std::vector<std::string> notices;
      const SiteFileRead read = ReadSiteFile(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                             SiteSettings(), *protector, notices);
      if (!read.ok) continue;
      OpenedSite site{read.header, read.site};
      LoadSiteSecurity(site.site);
      opened[QDir(book.path()).relativeFilePath(path).toStdString()] = site;
    }
    return opened;
  }

  TempSettings settings;
  std::unique_ptr<platform::CPasswordProtector> protector = MakeTestProtector(settings.Folder() + "/key");
  QTemporaryDir book;
  siteimport::CSiteMaker maker{book.path().toStdString(), SiteSettings(), *protector};
};

}  // namespace siteimport_test
