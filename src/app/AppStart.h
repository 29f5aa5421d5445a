// Application start-up for the command line: folders, logging, the preference store, resources, and then
// the frame loop. Returns the process exit status.
#pragma once

#include "app/AppOptions.h"

int RunApplication(const AppOptions& options);

// The end of every frame: commits what the frame wrote to the preference store.
void EndFrameCommit();

// The folder the game's resources are read from: --resource-dir, else the resources of the source tree
// this build was made from.
std::string ResolveResourceDir(const AppOptions& options);
