#pragma once
// What the engine reports to the document or transfer window that owns it. Every report
// is a direct call made from inside the notification or reply that caused it.

#include "ftp/engine/session/EngineTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ftp/engine/site/HostType.h"

struct SiteSettings;

// The start (start = true) or end of a data transfer. The index and names belong to file
// transfers; a listing reports zeros and empty names. At the end only the cookie and the
// index are meaningful.
struct TransferEventInfo {
  bool start = false;
  int32_t index = 0;
  std::string localName;
  std::string remoteName;
  int64_t expectedSize = 0;
  int32_t cookie = kNoCookie;
  int32_t direction = 0;  // 0 retrieve, 1 send
  int32_t noPrompts = 0;
};

// Flags of a listing chunk: bit 0 first or only chunk, bit 1 data, bit 2 end.
enum ListingChunkFlags : int {
  kListingFirstChunk = 3,
  kListingFurtherChunk = 2,
  kListingEndAfterData = 4,
  kListingEndEmpty = 5,
  // Added to any of the above: the listing is MLSD's machine format, not the host's LIST text.
  kListingMachineFormat = 8,
  // Added to an end: the listing broke off before the server confirmed it (the data
  // connection or the session ended without its 226). What arrived is not the folder.
  kListingBrokenOff = 16,
};

// Something the user should be told in the window as well as in the log.
struct EngineNotice {
  enum class Kind {
    TimedOut,           // the server fell silent; the connection was closed
    Stopped,            // the user's Stop closed the connection
    ListingIncomplete,  // a listing ended without the server's confirmation
    Refused,            // the server refused an item (a send, a new folder, a delete)
    ClearTextPassword,  // a password goes to the server unencrypted
  };
  Kind kind = Kind::TimedOut;
  std::string text;   // the whole message, ready to show
  std::string item;   // the item concerned, when there is one
  std::string reply;  // the server's reply line, when there is one
};

class CEngineOwner {
 public:
  virtual ~CEngineOwner() = default;

  virtual void Status(EngineStatus code, int flag) = 0;
  // The status the owner shows at the moment; data commands avoid repeating it.
  virtual EngineStatus CurrentStatus() const = 0;
  // PWD reported a folder; changePending: a CWD is still queued.
  virtual void FolderChanged(const std::string& folder, bool changePending) = 0;
  // A CWD into an item taken for a link to a folder was refused.
  virtual void LinkIsNotFolder(const std::string& name) = 0;
  // Logged in (state 1, with the site's host) or logged out (0, empty host).
  virtual void ConnectionChanged(int state, const std::string& host) = 0;
  virtual void TransferEvent(const TransferEventInfo& event) = 0;
  // After each chunk; a nonzero answer makes the engine abort the transfer.
  virtual int TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie,
                               std::string_view localName, std::string_view remoteName) = 0;
  virtual void FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts,
                        bool imageShown) = 0;
  // The greeting named the server's system.
  virtual void SetHostType(HostType type) = 0;
  // The first word of the SYST reply.
  virtual void HostTypeFromSystem(const std::string& word) = 0;
  virtual void ListingData(const char* data, size_t length, int flags, int32_t cookie) = 0;
  // A command carrying a reportable cookie finished.
  virtual void CommandDone(bool failed, int32_t cookie) = 0;
  // The server closed the control connection. The running command keeps waiting: the
  // owner is expected to reset the engine (it may do so from inside this call) and to
  // offer to reconnect.
  virtual void ConnectionLost(const std::string& host) = 0;
  // The owner's live record; the engine only reads it, except the login command, which
  // writes back the credentials the user typed. Null when the owner has no site.
  virtual SiteSettings* GetSite() = 0;
  // Reported from inside the engine: an owner that shows a box does it from the loop.
  virtual void SessionNotice(const EngineNotice& notice) { (void)notice; }
};
