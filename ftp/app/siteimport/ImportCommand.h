#pragma once
// `ftp -import FILE`: imports every site of another client's site list into the site book
// and prints what was made, without opening a window.

#include <cstdio>
#include <optional>
#include <string>

namespace siteimport {

// The file named by a command line of the form "-import FILE" (the switch in any case).
std::optional<std::string> ImportRequest(int argc, char** argv);

// Imports the sites of `path` into the book (or ~/Sites), never replacing a file; what cannot
// be had goes to `err`. The exit status: 0 when the file was read and each of its sites was
// made, 1 otherwise.
int RunImportCommand(const std::string& path, std::FILE* out, std::FILE* err);

}  // namespace siteimport
