#pragma once
// What the command-line harnesses print comes partly from the server (greetings, replies,
// listed names) and partly from local paths; a terminal must show such text, not act on it.

#include <string>
#include <string_view>

// The text with every control character written as \xNN: C0 controls, DEL and
// the UTF-8 forms of the C1 controls, which terminals take for escape sequences too. A line
// end that closes the text ("\n" or "\r\n") stays, so that a log line still ends there; one
// inside the text is shown, so that it cannot split the line.
std::string EscapeForTerminal(std::string_view text);
