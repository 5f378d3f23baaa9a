#pragma once
// The keys through which the suite's programs find each other's document types and
// servers: the shell's open command, the class and program identifiers, and their removal.

#include "framework/registration/ProgramIdentity.h"

// The program identifier with its open command and the extension pointing to it.
void RegisterShell(const ProgramIdentity& identity);
// The class keys other programs read (LocalServer32 names the executable).
void RegisterServer(const ProgramIdentity& identity);
// Removes this program's class keys, its program key, its handler entries and its class
// identifier, and the suite and maker keys when no other program of the suite is left in
// them.
void UnregisterServer(const ProgramIdentity& identity);
