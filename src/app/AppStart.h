// Application start-up for the command line: folders, logging, the preference store, resources, and then
// the frame loop. Returns the process exit status.
#pragma once

#include "app/AppOptions.h"
#include "app/ResourceLocation.h"

int RunApplication(const AppOptions& options);

// The end of every frame: commits what the frame wrote to the preference store.
void EndFrameCommit();

// The folders the game's resources and sounds are read from: --resource-dir, else found from the
// executable's location (see ResourceLocation.h).
ResourceLocation ResolveResources(const AppOptions& options);
