// Where the game's resources and its generated sounds live, found from the executable's own location so the
// same binary runs from the source tree, from a build tree and from an installed prefix.
#pragma once

#include <string>

struct ResourceLocation {
    std::string resources;  // the folder holding Config/, Localization/, UI/ ... ("" when none was found)
    std::string sounds;     // the folder holding the generated sounds ("" when none was found)
    std::string tried;      // the folders looked at, for the error message when nothing was found
};

// Looks, in order, at: --resource-dir (when not empty; taken as given), <bin>/../share/tenfold (installed),
// and <bin>/resources, <bin>/../resources, <bin>/../../resources (the source tree, or a build tree, which
// links resources/ to the source's). Sounds: the resource folder's Sound/ when it has the sounds, else the
// build tree's generated/Sound next to or above the executable.
ResourceLocation FindResourceLocation(const std::string& executable, const std::string& resourceDirOption);

// The running program's own file (/proc/self/exe); "" when it cannot be read.
std::string CurrentExecutable();
