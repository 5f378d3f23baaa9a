/*
 * Runs the separate registration steps in turn for one identity. The flag explicitRequest decides
 * both whether the scheme is taken over and whether to wait; removal waits regardless.
 */
#include "framework/registration/ProgramRegistration.h"

#include "framework/registration/ClassRegistration.h"
#include "framework/registration/DesktopRegistration.h"

void RegisterProgram(const ProgramIdentity& identity, bool explicitRequest) {
  RegisterShell(identity);
  RegisterServer(identity);
  RegisterDesktop(identity, UserDesktopPaths(), explicitRequest, explicitRequest);
}

void UnregisterProgram(const ProgramIdentity& identity) {
  UnregisterServer(identity);
  UnregisterDesktop(identity, UserDesktopPaths(), true);
}
