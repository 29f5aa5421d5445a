// Start-up loading of the game's data: resource folder, configuration tables, localization (with the
// --lang choice) and the remote-configuration defaults, with a short summary in the verbose log.
#pragma once

#include "app/AppOptions.h"

// 0 when everything loaded; 2 after printing "tenfold: <message>" on stderr for a broken resource.
int LoadGameResources(const AppOptions& options);
