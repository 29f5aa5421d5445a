// The recipe of every sound the game ships: the effects (Effects.cpp) and the music tracks (Music.cpp),
// each a named function that renders its buffer.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Recipe {
    std::string name;  // the file is <name>.wav
    Buffer (*render)();
};

const std::vector<Recipe>& EffectRecipes();
const std::vector<Recipe>& MusicRecipes();

}  // namespace soundgen
