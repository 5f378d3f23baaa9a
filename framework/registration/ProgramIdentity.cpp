/*
 * Fills in the two constant identities that registration works from; only the executable's path
 * comes from the caller, taken as given. Each call returns a fresh value, so a caller may alter
 * its copy without affecting another.
 */
#include "framework/registration/ProgramIdentity.h"

ProgramIdentity FtpProgramIdentity(const std::string& executable) {
  ProgramIdentity identity;
  identity.classId = "{11E633E0-8FA8-11CE-A78E-0000C08EBD97}";
  identity.programId = "VelmoraFTP";
  identity.shortTypeName = "Site";
  identity.longTypeName = "FTP Site";
  identity.extension = ".FTP";
  identity.verb = "&Browse";
  identity.title = "FTP";
  identity.executable = executable;
  // The desktop entry's file is named after this, so it has to differ from the Finger program's
  // id, or the two would overwrite each other's entry.
  identity.desktopId = "velmora-ftp";
  identity.displayName = "Velmora FTP";
  identity.genericName = "FTP Client";
  identity.comment = "Browse FTP sites like folders and transfer files";
  identity.mimeType = "application/x-velmora-ftp-site";
  identity.scheme = "ftp";
  identity.otherSchemes = {"sftp"};
  // A semicolon ends the last category too, as the desktop entry format expects of a list.
  identity.categories = "Network;FileTransfer;";
  return identity;
}

ProgramIdentity FingerProgramIdentity(const std::string& executable) {
  ProgramIdentity identity;
  identity.classId = "{5CEE3E10-8EA7-11CE-9BC0-0000C0ABBFB6}";
  identity.programId = "VelmoraFinger";
  identity.shortTypeName = "Finger";
  identity.longTypeName = "Finger Site";
  identity.extension = ".fgr";
  identity.verb = "&Finger";
  identity.title = "Finger";
  identity.executable = executable;
  identity.desktopId = "velmora-finger";
  identity.displayName = "Velmora Finger";
  identity.genericName = "Finger Client";
  identity.comment = "Ask a finger server who is logged in";
  identity.mimeType = "application/x-velmora-finger-site";
  identity.scheme = "finger";
  // otherSchemes stays empty, so "finger" is the one scheme this identity names.
  identity.categories = "Network;";
  return identity;
}
