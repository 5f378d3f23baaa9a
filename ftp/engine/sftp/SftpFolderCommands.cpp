/*
 * Carries out folder and item commands as jobs on the SSH session, each job returning a plain
 * answer that a second function handles back on the loop. Entering a folder only changes the
 * engine's current folder once the server has confirmed it, and the other commands build their
 * paths from that folder. A listing is turned into machine listing text and handed to the owner
 * between a start and an end event. Since the owner may finish or detach a command from inside a
 * call, the listing checks for both before it goes on.
 */
#include "ftp/engine/sftp/SftpFolderCommands.h"

#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/FolderHooks.h"
#include "ftp/engine/session/FtpEngine.h"

#include <ctime>
#include <vector>

namespace {

using platform::RemoteEntry;
using platform::RemoteType;
using platform::SftpClient;
using platform::SftpStatus;

// Holds the status of the last call the job made, so an ok status with isFolder false means that
// the path exists but is something else.
struct FolderAnswer {
  SftpStatus status;
  std::string real;
  bool isFolder = false;
};

struct ListAnswer {
  SftpStatus status;
  std::vector<RemoteEntry> entries;
};

// The time is written in UTC, as the modify fact of MLSD requires: 0 gives 19700101000000, and
// 86400 gives 19700102000000.
std::string ModifyFact(int64_t seconds) {
  const time_t when = static_cast<time_t>(seconds);
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &parts);
  return text;
}

// The mask keeps the twelve permission bits and drops the file type above them: octal 100644 comes
// out as 0644, and 41755 as 1755.
std::string OctalMode(uint32_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

// One machine listing line. A name that would break the line apart cannot be listed.
std::optional<std::string> MachineLine(const RemoteEntry& entry) {
  // The length 4 is given because the set contains a NUL, at which a plain C string would end,
  // leaving NUL and the slash unchecked.
  if (entry.name.find_first_of(std::string_view("\r\n\0/", 4)) != std::string::npos) return std::nullopt;
  std::string line = "type=";
  switch (entry.type) {
    case RemoteType::Folder:
      line += "dir";
      break;
    case RemoteType::Link:
      // The folder model tries to enter a link and takes it for a file when that fails.
      line += "OS.unix=slink:" + entry.linkTarget;
      break;
    default:
      // Whatever is neither a folder nor a link, a device or a socket for example, is listed as a
      // file.
      line += "file";
      break;
  }
  line += ';';
  if (entry.hasSize && entry.type != RemoteType::Folder) line += "size=" + std::to_string(entry.size) + ';';
  if (entry.hasModified) line += "modify=" + ModifyFact(entry.modified) + ';';
  if (entry.hasPermissions) line += "UNIX.mode=" + OctalMode(entry.permissions) + ';';
  // The blank ends the facts and the rest of the line is the name, so blanks and semicolons within
  // a name do no harm. A file of 12 bytes with only size and mode known gives
  // "type=file;size=12;UNIX.mode=0644; a.txt".
  line += ' ';
  line += entry.name;
  line += "\r\n";
  return line;
}

}  // namespace

// ---- Entering a folder ----

CSftpCwdCommand::CSftpCwdCommand(CFtpEngine& engine, CSftpRequests& requests, std::string folder, int32_t cookie)
    : CSftpCommand(engine, requests, cookie), folder_(std::move(folder)) {}

void CSftpCwdCommand::Start() {
  MarkRunning();
  Engine().ReportStatus(EngineStatus::Busy);
  // Being there already counts as success and spares the round trip to the server.
  if (Engine().IsCurrentFolder(folder_)) {
    Finish(CommandState::Succeeded);
    return;
  }
  LogInfo("Entering " + folder_ + "\r\n");
  Call<FolderAnswer>(
      [path = RemotePath(folder_)](SftpClient& client) {
        FolderAnswer answer;
        // The path the server returns is what later becomes the current folder, so a relative name
        // or one with ".." is not carried into the paths built from it.
        const auto real = client.RealPath(path, answer.status);
        if (!real) return answer;
        answer.real = *real;
        RemoteEntry entry;
        answer.status = client.Stat(*real, entry);
        answer.isFolder = answer.status.ok && entry.type == RemoteType::Folder;
        return answer;
      },
      [this](FolderAnswer answer) {
        // A lost connection says nothing about the folder, so neither the hooks nor the owner hear
        // that it is inaccessible; Check finishes the command.
        if (answer.status.connectionLost) {
          Check(answer.status);
          return;
        }
        if (answer.status.ok && answer.isFolder) {
          Engine().SetCurrentFolder(answer.real);
          Finish(CommandState::Succeeded);
          return;
        }
        // Two cases meet here: the server refused one of the calls, or Stat succeeded and found
        // something other than a folder, for which there is no server message to log.
        LogError(answer.status.ok ? folder_ + " is not a folder" : answer.status.message);
        if (CFolderHooks* hooks = Engine().FolderHooks()) hooks->FolderInaccessible(folder_);
        if (Engine().Owner() != nullptr) Engine().Owner()->LinkIsNotFolder(folder_);
        // With the folder report behind it the group goes on, so the folder is read back.
        Finish(Engine().NextIs(kTypeIdPwd) ? CommandState::Succeeded : CommandState::Failed);
      });
}

// ---- Reporting the folder ----

CSftpPwdCommand::CSftpPwdCommand(CFtpEngine& engine, CSftpRequests& requests, bool notify)
    : CSftpCommand(engine, requests), notify_(notify) {}

void CSftpPwdCommand::Start() {
  MarkRunning();
  const std::optional<std::string> folder = Engine().CurrentFolder();
  if (!folder) {
    Finish(CommandState::Failed);
    return;
  }
  LogInfo("Current folder: " + *folder + "\r\n");
  // The second argument tells the owner whether another folder change is still queued behind this
  // one.
  if (notify_ && Engine().Owner() != nullptr) Engine().Owner()->FolderChanged(*folder, Engine().IsQueued(kTypeIdCwd));
  Finish(CommandState::Succeeded);
}

// ---- Listing ----

CSftpListCommand::CSftpListCommand(CFtpEngine& engine, CSftpRequests& requests, int32_t cookie)
    : CSftpCommand(engine, requests, cookie) {}

void CSftpListCommand::Start() {
  MarkRunning();
  Engine().ReportStatus(EngineStatus::Busy);
  // The empty name stands for the current folder itself, or "." when the engine knows none.
  const std::string folder = RemotePath("");
  LogInfo("Listing " + folder + "\r\n");
  TransferEventInfo event;
  event.start = true;
  event.cookie = Cookie();
  // Set before the event goes out, so that Finish sends the closing event even when the owner ends
  // the command from inside the report.
  started_ = true;
  Engine().ReportTransferEvent(event);
  if (IsFinished() || IsDetached()) return;
  Call<ListAnswer>(
      [folder](SftpClient& client) {
        ListAnswer answer;
        answer.status = client.ListFolder(folder, answer.entries);
        return answer;
      },
      [this](ListAnswer answer) {
        if (!Check(answer.status)) {
          Finish(CommandState::Failed);
          return;
        }
        Engine().ReportStatus(EngineStatus::Receiving);
        std::string text;
        for (const RemoteEntry& entry : answer.entries) {
          if (const auto line = MachineLine(entry)) {
            text += *line;
          } else {
            LogError("A name that cannot be shown was left out of the listing");
          }
        }
        CEngineOwner* owner = Engine().Owner();
        // The whole listing goes out as one chunk, hence the first-chunk flag on the only call.
        // With no text the call is left out, and ReportEnd tells the owner that the listing was
        // empty.
        if (owner != nullptr && !text.empty()) {
          owner->ListingData(text.data(), text.size(), kListingFirstChunk | kListingMachineFormat, Cookie());
        }
        if (IsFinished() || IsDetached()) return;
        ReportEnd(!text.empty());
        if (IsFinished() || IsDetached()) return;
        LogInfo(std::to_string(answer.entries.size()) + " entries\r\n");
        Finish(CommandState::Succeeded);
      });
}

// Tells the owner that no more data follows, at most once per command: the flag is set before the
// call, so a nested call returns at once. The zero-length chunk still points at a real byte rather
// than null.
void CSftpListCommand::ReportEnd(bool delivered) {
  if (ended_) return;
  ended_ = true;
  CEngineOwner* owner = Engine().Owner();
  if (owner == nullptr) return;
  static const char kNothing = 0;
  owner->ListingData(&kNothing, 0, (delivered ? kListingEndAfterData : kListingEndEmpty) | kListingMachineFormat,
                     Cookie());
}

// Every way out passes through here, a lost connection included, so each start event gets its
// closing one. The flag is cleared before the report, which keeps a Finish called by the owner
// from inside it from reporting a second time.
void CSftpListCommand::Finish(CommandState result) {
  if (!IsFinished() && !IsDetached() && started_) {
    started_ = false;
    TransferEventInfo event;
    event.cookie = Cookie();
    Engine().ReportTransferEvent(event);
  }
  CSftpCommand::Finish(result);
}

// ---- Items ----

CSftpItemsCommand::CSftpItemsCommand(CFtpEngine& engine, CSftpRequests& requests, Action action, CNameList names,
                                     uint32_t mode, int32_t cookie)
    : CSftpCommand(engine, requests, cookie), action_(action), names_(std::move(names)), mode_(mode) {}

void CSftpItemsCommand::Start() {
  MarkRunning();
  Engine().ReportStatus(EngineStatus::Busy);
  std::vector<std::string> paths;
  for (size_t i = 0; i < names_.Size(); ++i) {
    // Paths are resolved now, against the folder current at the start, and the job works on its
    // own copy of them.
    if (const CNameList::Entry* entry = names_.Get(i)) paths.push_back(RemotePath(entry->name));
  }
  Call<std::vector<SftpStatus>>(
      [paths, action = action_, mode = mode_](SftpClient& client) {
        std::vector<SftpStatus> results;
        for (const std::string& path : paths) {
          switch (action) {
            case Action::Delete:
              results.push_back(client.Remove(path));
              break;
            case Action::MakeFolder:
            case Action::MakeFolderIfMissing:
              results.push_back(client.MakeFolder(path));
              // A refusal is turned into success only when Stat finds a folder at that path; a
              // file of the same name leaves the refusal standing.
              if (action == Action::MakeFolderIfMissing && !results.back().ok && !results.back().connectionLost) {
                RemoteEntry entry;
                if (client.Stat(path, entry).ok && entry.type == RemoteType::Folder) results.back() = SftpStatus::Ok();
              }
              break;
            case Action::RemoveFolder:
              results.push_back(client.RemoveFolder(path));
              break;
            case Action::ChangeMode:
              results.push_back(client.ChangeMode(path, mode));
              break;
          }
          // Each path tried adds one result, so results[i] belongs to paths[i]. After a loss the
          // rest is not tried and the results are fewer than the paths: a loss on the second of
          // five gives two.
          if (results.back().connectionLost) break;
        }
        return results;
      },
      [this, paths](std::vector<SftpStatus> results) {
        bool failed = false;
        for (size_t i = 0; i < results.size(); ++i) {
          if (!Check(results[i])) {
            // Check has finished the command by now, so it must not be finished again below.
            if (results[i].connectionLost) return;
            failed = true;
          } else {
            LogInfo("Done: " + paths[i] + "\r\n");
          }
        }
        Finish(failed ? CommandState::Failed : CommandState::Succeeded);
      });
}

CSftpUnavailableCommand::CSftpUnavailableCommand(CFtpEngine& engine, CSftpRequests& requests, std::string what,
                                                 int32_t cookie)
    : CSftpCommand(engine, requests, cookie), what_(std::move(what)) {}

void CSftpUnavailableCommand::Start() {
  MarkRunning();
  LogError(what_);
  Finish(CommandState::Failed);
}

// ---- Leaving ----

CSftpQuitCommand::CSftpQuitCommand(CFtpEngine& engine, CSftpRequests& requests) : CSftpCommand(engine, requests) {}

void CSftpQuitCommand::Start() {
  MarkRunning();
  LogInfo("Disconnecting\r\n");
  // Nothing is asked of the server, so no job is run and the command can finish right here.
  Requests().DropSession();
  Engine().SetConnected(false, std::string(), false);
  Finish(CommandState::Succeeded);
}
