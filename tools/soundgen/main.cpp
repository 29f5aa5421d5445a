// soundgen: renders every effect and music track of the game into <out-dir>/<name>.wav. Run by the build;
// the output depends only on this program, so the same build writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Recipe.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <out-dir>\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    try {
        for (const auto* list : {&soundgen::EffectRecipes(), &soundgen::MusicRecipes()}) {
            for (const soundgen::Recipe& r : *list) {
                const std::string path = (outDir / (r.name + ".wav")).string();
                if (!soundgen::WriteWav(path, r.render())) {
                    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: broken recipe: %s\n", e.what());
        return 1;
    }
    return 0;
}
