#pragma once
// Chooses the listing parser for a site's host type.

#include "ftp/engine/listing/HostType.h"
#include "ftp/engine/listing/ListParser.h"

#include <memory>

std::unique_ptr<CListParser> MakeListParser(HostType type);
