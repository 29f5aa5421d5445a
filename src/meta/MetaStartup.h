// Start-up of the meta-game managers that the frame loop's application object does not start itself: the
// achievements, the adverts, the player's account and the leaderboard, each built from the tables and the
// store, then the native bridge.
#pragma once

#include <string>

// Reads online.json from the config folder and points the account and the cloud scores at the services it
// names; the login token lives in the data folder. Before InitializeMetaManagers.
void ConfigureOnlineServices(const std::string& configDir, const std::string& dataDir);

void InitializeMetaManagers();
