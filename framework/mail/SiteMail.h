#pragma once
// Send: mails the open site as a small attachment that holds only its address, so that
// opening the attachment on the other side connects to the same site.

#include <functional>
#include <string>

class COleBaseDoc;

struct SiteMailIdentity {
  std::string classId;         // marks the attachment's root storage
  std::string attachmentName;  // "Site.FTP", "Finger.fgr"
};

// The attachment's bytes: a compound file whose "Contents" stream is the shortcut header.
// Written to `path`; false with `error` set when it could not be.
bool WriteSiteAttachment(const COleBaseDoc& document, const SiteMailIdentity& identity,
                         const std::string& path, std::string* error);

// Writes the attachment into a private folder of this run and hands it to the mail program.
// `onDone` gets an empty text on success, else what to show the user. The folder stays until
// the program ends, since the mail program reads the file after it was handed over.
void MailSite(const COleBaseDoc& document, const SiteMailIdentity& identity,
              std::function<void(const std::string& error)> onDone);

// Removes the mail folders of runs that have ended; programs call it at start.
void SweepStaleMailFolders();
// Removes this run's mail folders; programs call it as they end.
void RemoveMailFolders();
