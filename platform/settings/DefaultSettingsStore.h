#pragma once
// The one settings store of a program: the per-user file, opened on first use.

#include "platform/settings/SettingsStore.h"

#include <string>

namespace platform {

// $VELMORA_REGISTRY when set, else $XDG_CONFIG_HOME/velmora/registry.db.
std::string DefaultSettingsPath();

SettingsStore& DefaultSettingsStore();

// Where the one message about an unusable store file goes; by default to standard error.
// A program sets this before its first setting is read so that the user sees the message.
void SetSettingsProblemReporter(SettingsProblemReporter reporter);

// Closes the store; the next use opens DefaultSettingsPath() afresh. For tools and tests
// that point VELMORA_REGISTRY elsewhere; no transaction may be open meanwhile.
void ReopenDefaultSettingsStore();

}  // namespace platform
