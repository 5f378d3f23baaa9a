#pragma once
// The recent-entry lists of the Folder Name and System Command dialogs, in the program
// key's "Recent Lists" section: entry n of list L is the text value L<n>, entry 1 the most
// recent, ten at most.

#include <string>
#include <string_view>
#include <vector>

namespace ftp_options {

inline constexpr int kRecentTextLimit = 10;

// The first `count` entries of list `list`, up to the first missing or empty one.
std::vector<std::string> ReadRecentTexts(std::string_view list, int count = 5);

// Puts `text` first: a text already among the first nine moves to the front, any other
// pushes the entries down, the ninth taking the tenth place.
void AddRecentText(std::string_view list, const std::string& text);

}  // namespace ftp_options
