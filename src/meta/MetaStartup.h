// Start-up of the meta-game managers that the frame loop's application object does not start itself: the
// achievements, the adverts, the player's account and the leaderboard, each built from the tables and the
// store, then the native bridge.
#pragma once

void InitializeMetaManagers();
