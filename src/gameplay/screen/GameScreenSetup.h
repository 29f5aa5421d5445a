// One entry that plugs the game screen into the application: template component types of the board scene
// and the cells, the screen classes, the game managers in their start-up order, and the screen calls of
// the game flow and the boards routed to the screen manager.
#pragma once

// Component types and screen classes; before any template loads.
void RegisterGameScreen();
// The selection input's view of the pointer, and the boards' calls to open screens, block touches and
// play sounds routed to the screen manager and the sound manager.
void StartGameScreenHooks();
