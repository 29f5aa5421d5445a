// The game on a host: the start scene with "/Main" and "/UIRoot", the template and sprite hooks, the
// frame loop with the store's per-frame commit, lifecycle events, the headless frame count and screenshot.
#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace engine {
class Host;
}

// Builds the start scene on the host and starts the application object (its Start runs on the first frame).
void StartGame(engine::Host& host, const AppOptions& options);
// Runs frames until quit (or options.frames on the headless host); returns the exit status.
int RunGameLoop(engine::Host& host, const AppOptions& options);
// The windowed or headless host for the options; null after printing one line when no window can open.
std::unique_ptr<engine::Host> CreateHost(const AppOptions& options);
