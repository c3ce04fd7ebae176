/*
 * Keeps one host pointer, falling back to the built-in do-nothing host.
 */
#include "flow/GameHost.h"

namespace {

GameHost g_quietHost;
GameHost* g_host = &g_quietHost;

}  // namespace

GameHost& CurrentGameHost() { return *g_host; }

void InstallGameHost(GameHost* host) { g_host = host != nullptr ? host : &g_quietHost; }
