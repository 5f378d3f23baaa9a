/*
 * Keeps one process-wide prompter pointer, null until set; the latest call replaces it.
 */
#include "framework/net/SocketErrorPrompter.h"

namespace {
CSocketErrorPrompter* g_prompter = nullptr;
}

void SetSocketErrorPrompter(CSocketErrorPrompter* prompter) { g_prompter = prompter; }
CSocketErrorPrompter* CurrentSocketErrorPrompter() { return g_prompter; }
