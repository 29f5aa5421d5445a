// One entry that plugs the game screen into the application: template component types of the board scene
// and the cells, the screen classes, the game managers in their start-up order, and the screen calls of
// the game flow routed to the screen manager.
#pragma once

// Component types and screen classes; before any template loads. The selection input reads the pointer
// from the game's one input (CommonFunction::Input), so the cells need no hand-off of their own.
void RegisterGameScreen();
