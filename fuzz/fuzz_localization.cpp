// Fuzzes the localization files: a copy of the shipped Localization/ folder in a temporary resource root,
// one of its three files (picked by the first byte) replaced by the input, then the language loaded and
// texts and sprites looked up. A broken file must end in a ResourceError.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameContext.h"
#include "engine/platform/Log.h"
#include "foundation/Resources.h"
#include "foundation/localization/MLocalizationManager.h"

namespace fs = std::filesystem;

namespace {
fs::path& Root() {
    static fs::path root;
    return root;
}
const char* const kFiles[] = {"Localization/language_config.json", "Localization/text_config.json",
                              "Localization/sprite_config.json"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Root() = fs::temp_directory_path() / ("tenfold-fuzz-l10n-" + std::to_string(::getpid()));
    fs::remove_all(Root());
    fs::create_directories(Root() / "Localization");
    for (const char* f : kFiles) fs::copy_file(fs::path(TENFOLD_SOURCE_RESOURCES) / f, Root() / f);
    Resources::SetRoot(Root().string());
    std::atexit([] { fs::remove_all(Root()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* file = kFiles[data[0] % 3];
    const fs::path path = Root() / file;
    const fs::path shipped = fs::path(TENFOLD_SOURCE_RESOURCES) / file;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    GameContext run;  // a fresh manager for every input
    try {
        MLocalizationManager& l10n = MLocalizationManager::Instance();
        l10n.ForceDeviceLanguage(data[0] & 4 ? "zh" : "en");
        l10n.Initialize();
        for (int id : {1, 1001, 4100, -1, 0}) (void)l10n.GetTextContent(id), (void)l10n.GetSpriteContent(id);
        l10n.SetLanguage(data[0] % 4);
        (void)l10n.CurLanguageName();
    } catch (const ResourceError&) {
    }
    fs::copy_file(shipped, path, fs::copy_options::overwrite_existing);
    return 0;
}
