#pragma once
// Who a program of the suite is to the desktop and to the other programs: its document
// type, the addresses it opens, and where its executable lives.

#include <string>
#include <vector>

struct ProgramIdentity {
  std::string classId;        // "{11E633E0-8FA8-11CE-A78E-0000C08EBD97}"
  std::string programId;      // "VelmoraFTP"
  std::string shortTypeName;  // "Site"
  std::string longTypeName;   // "FTP Site"
  std::string extension;      // ".FTP"
  std::string verb;           // "&Browse"
  std::string title;          // the program's own title: "FTP"
  std::string executable;     // absolute path of the running program
  // The desktop's side.
  std::string desktopId;      // "velmora-ftp" (the entry is velmora-ftp.desktop)
  std::string displayName;    // "Velmora FTP"
  std::string genericName;    // "FTP Client"
  std::string comment;
  std::string mimeType;       // "application/x-velmora-ftp-site"
  std::string scheme;         // "ftp": the entry also handles x-scheme-handler/<scheme>
  // More schemes the entry handles ("sftp"); it becomes their default only where none is.
  std::vector<std::string> otherSchemes;
  std::string categories;     // "Network;FileTransfer;"
};

// The identities of the two programs, with the executable given.
ProgramIdentity FtpProgramIdentity(const std::string& executable);
ProgramIdentity FingerProgramIdentity(const std::string& executable);
