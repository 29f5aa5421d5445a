// Resource lookup relative to the executable (see ResourceLocation.h).
#include "app/ResourceLocation.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A resource folder is recognised by the one table every start needs.
bool HoldsResources(const fs::path& dir) {
    // With an error_code a missing or unreadable folder simply gives false; the overload without
    // it would throw.
    std::error_code ec;
    return fs::is_regular_file(dir / "Localization" / "text_config.json", ec);
}

// The generated sounds are recognised by the button click every screen plays.
bool HoldsSounds(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "btn.wav", ec);
}

// Resolves links and ".." for the part of the path that exists, so folders that are absent can be
// listed too: /usr/bin/../share/tenfold becomes /usr/share/tenfold. If that fails, the path is
// tidied as text alone.
std::string Clean(const fs::path& p) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(p, ec);
    return (ec ? p.lexically_normal() : canonical).string();
}

}  // namespace

ResourceLocation FindResourceLocation(const std::string& executable, const std::string& resourceDirOption) {
    ResourceLocation found;
    const fs::path bin = executable.empty() ? fs::path() : fs::path(executable).parent_path();

    if (!resourceDirOption.empty()) {
        found.resources = resourceDirOption;
    } else if (!bin.empty()) {
        // The first match wins. For /opt/t/bin the order is /opt/t/share/tenfold,
        // /opt/t/bin/resources, /opt/t/resources, /opt/resources.
        for (const fs::path& candidate : {bin / ".." / "share" / "tenfold", bin / "resources",
                                          bin / ".." / "resources", bin / ".." / ".." / "resources"}) {
            if (!found.tried.empty()) found.tried += ", ";
            // Noted before the test, so a failed search can name every folder it looked in.
            found.tried += Clean(candidate);
            if (HoldsResources(candidate)) {
                found.resources = Clean(candidate);
                break;
            }
        }
    }

    std::vector<fs::path> soundCandidates;
    // Sounds inside the chosen resource folder come before generated ones near the executable; if
    // none match, sounds stays empty.
    if (!found.resources.empty()) soundCandidates.push_back(fs::path(found.resources) / "Sound");
    if (!bin.empty()) {
        soundCandidates.push_back(bin / ".." / "generated" / "Sound");
        soundCandidates.push_back(bin / "generated" / "Sound");
    }
    for (const fs::path& candidate : soundCandidates) {
        if (HoldsSounds(candidate)) {
            found.sounds = Clean(candidate);
            break;
        }
    }
    return found;
}

std::string CurrentExecutable() {
    std::error_code ec;
    // On Linux this link names the running program whatever the current folder is; an empty result
    // turns off the search around the executable.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}
