#pragma once
// The whole registration of a program, as every ordinary start refreshes it and the
// register and unregister switches ask for it.

#include "framework/registration/ProgramIdentity.h"

// `explicitRequest`: the user gave the register switch, so the program also becomes the
// default handler of its address scheme and the desktop's caches are waited for.
void RegisterProgram(const ProgramIdentity& identity, bool explicitRequest);
void UnregisterProgram(const ProgramIdentity& identity);
