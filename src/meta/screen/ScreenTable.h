// The game's screen table: every screen the game can open, with its canvas, whether it pops in, whether it
// answers the back key, its screen class and its template. Start-up hands it to the screen manager.
#pragma once

#include "foundation/ui/UIManager.h"

const ScreenTable& GameScreenTable();
// From each screen, the screens a player most often opens next: built hidden and drawn into textures ahead,
// so that they open without a hitch.
const ScreenPrepareAhead& GameScreensPreparedAhead();
