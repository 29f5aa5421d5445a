// Template component types of the board effects and the scroll stick, registered before any scene loads so
// the board scene can place them like any other component.
#pragma once

void RegisterInputComponents();
