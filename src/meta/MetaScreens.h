// Registration of the meta-game screens built so far (statistics and the rating prompt) in the screen
// registry.
#pragma once

void RegisterMetaScreens();
