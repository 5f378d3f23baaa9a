#pragma once
// Cleaning and escaping of text.

#include <string>
#include <string_view>

// Removes control characters (C0, DEL and C1) and the characters * ? " ' # % ; / \ : so
// that a title can serve as a file name proposal. Other characters stay in order.
std::string SanitizeFileName(std::string_view text);

// Keeps the letters, digits and $-_.+!*'(), and writes every other byte as %XX.
std::string UrlEscape(std::string_view text);

// Decodes %XX escapes and %% as one %. An escape that is not two hexadecimal digits is
// dropped, and so is a % with fewer than two characters after it.
std::string UrlUnescape(std::string_view text);
