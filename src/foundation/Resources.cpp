// The resource folder setting and raw file reads under it.
#include "foundation/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Keeps the two folder settings in function-local statics, built on first use, so they are ready
// even for static initializers elsewhere. ReadText() and Exists() both resolve names through
// Path().
std::string& RootStorage() {
    static std::string root = ".";
    return root;
}
std::string& SoundRootStorage() {
    static std::string root = TENFOLD_GENERATED_RESOURCES "/Sound";
    return root;
}
}  // namespace

void Resources::SetSoundRoot(std::string root) {
    SoundRootStorage() = std::move(root);
}
const std::string& Resources::SoundRoot() {
    return SoundRootStorage();
}

void Resources::SetRoot(std::string root) {
    RootStorage() = std::move(root);
}
const std::string& Resources::Root() {
    return RootStorage();
}

std::string Resources::Path(std::string_view relative) {
    return (std::filesystem::path(Root()) / std::filesystem::path(relative)).string();
}

std::string Resources::ReadText(std::string_view relative) {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) throw ResourceError(std::string(relative) + ": cannot open file");
    std::ostringstream out;
    // An empty file sets failbit on out, which is not tested, so the result is an empty string.
    out << in.rdbuf();
    if (in.bad()) throw ResourceError(std::string(relative) + ": cannot read file");
    return std::move(out).str();
}

bool Resources::Exists(std::string_view relative) {
    std::error_code ec;
    // Passing ec turns a file system error into false instead of an exception; a directory also
    // gives false.
    return std::filesystem::is_regular_file(Path(relative), ec);
}
