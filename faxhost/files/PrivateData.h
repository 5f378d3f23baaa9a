#pragma once
// The fax program's data (phonebook, outbox) is the user's alone: its folders are made
// 0700 and its files 0600 whatever the umask, and ones left wider by an earlier run are
// narrowed when they are next used.

#include <QByteArray>
#include <string>

namespace faxtide {

// $XDG_DATA_HOME/velmora
std::string ProgramDataFolder();

// Makes `folder` and every missing folder above it 0700. Existing folders from the
// program data folder down to `folder` are narrowed to their owner; folders above the
// data folder, and folders elsewhere that the user named, are the user's and stay as
// they are. False (with `error`) when `folder` is no folder afterwards.
bool MakePrivateFolder(const std::string& folder, std::string* error);

// Creates `path` 0600 when it does not exist and narrows it to its owner when it does.
bool MakePrivateFile(const std::string& path, std::string* error);
// Narrows an existing file to its owner; a missing one is no error.
bool NarrowToOwner(const std::string& path, std::string* error);

// Writes `bytes` to `path` atomically (temporary file, then rename) as a 0600 file.
bool WritePrivateFile(const std::string& path, const QByteArray& bytes, std::string* error);

}  // namespace faxtide
