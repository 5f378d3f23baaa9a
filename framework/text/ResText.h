#pragma once
// Texts by number, from the suite's shared table or from a program's own table.

#include "framework/resources/TextTable.h"

#include <initializer_list>
#include <string>
#include <string_view>

// The suite's text of that number, at most 1023 bytes; empty when there is none.
std::string LoadResText(int number);
std::string LoadResText(ResTextTable table, int number);

// The text with each %1 ... %9 replaced by the insert of that number (a missing insert
// gives nothing) and %% by one %; every other % stays. Inserted text is not scanned
// again. The result is at most 1023 bytes.
std::string FormatResText(int number, std::initializer_list<std::string_view> inserts);
std::string FormatResText(ResTextTable table, int number,
                          std::initializer_list<std::string_view> inserts);
std::string FormatInserts(std::string_view pattern,
                          std::initializer_list<std::string_view> inserts);

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 character.
std::string CutUtf8(std::string_view text, size_t limit);
