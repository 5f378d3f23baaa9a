/*
 * Runs an import from the command line and turns its outcome into printed lines and an exit
 * status. ImportRequest picks out the file name, and RunImportCommand reads that file and hands
 * its sites one by one to CSiteMaker. A site that fails is reported and the loop goes on, so one
 * bad site does not stop the rest.
 */
#include "ftp/app/siteimport/ImportCommand.h"

#include "ftp/app/options/FtpOptions.h"
#include "ftp/app/siteimport/SiteMaker.h"
#include "ftp/app/siteimport/SitesFile.h"
#include "platform/secrets/PasswordProtector.h"

#include <QString>

namespace siteimport {

std::optional<std::string> ImportRequest(int argc, char** argv) {
  // The count is tested first, so argv[1] and argv[2] are read only when both exist.
  if (argc != 3 || QString::fromLocal8Bit(argv[1]).compare(QLatin1String("-import"), Qt::CaseInsensitive) != 0) {
    return std::nullopt;
  }
  return std::string(argv[2]);
}

int RunImportCommand(const std::string& path, std::FILE* out, std::FILE* err) {
  const ImportResult read = ReadSitesFile(path);
  for (const std::string& message : read.messages) std::fprintf(err, "ftp: %s\n", message.c_str());
  if (!read.ok) return 1;
  platform::CPasswordProtector& protector = platform::CPasswordProtector::Default();
  std::vector<std::string> notices;
  CSiteMaker maker(ImportFolder(), MakeSiteWithOptions(protector, notices), protector);
  bool allMade = true;
  for (const ImportedSite& site : read.sites) {
    const SitePlan plan = maker.Plan(site);
    const MadeSite made = maker.Make(site, [](const std::string&) { return ExistingFile::KeepBoth; });
    if (!made.ok) {
      allMade = false;
      std::fprintf(err, "ftp: \"%s\" was not made: %s.\n", site.name.c_str(), made.error.c_str());
      continue;
    }
    // A colon marks an IPv6 literal, which needs brackets to keep its port apart: ::1 with port 21
    // prints as [::1]:21.
    const bool literal = site.host.find(':') != std::string::npos;
    std::fprintf(out, "%s\t%s %s%s%s:%d\n", made.path.c_str(), ProtocolName(site.protocol).c_str(), literal ? "[" : "",
                 site.host.c_str(), literal ? "]" : "", site.port);
    for (const std::string& note : plan.notes) std::fprintf(out, "\tnot kept: %s\n", note.c_str());
  }
  if (read.sites.empty()) std::fprintf(out, "No sites were found in \"%s\".\n", path.c_str());
  return allMade ? 0 : 1;
}

}  // namespace siteimport
