// Fuzzes the settings files: the first byte picks the network settings (network.json in the config
// folder) or the preference database (prefs.db in the data folder), the rest is the file. Either must
// load or be refused with a logged line: a database that will not open is moved aside and a fresh one
// takes writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "meta/NetworkCheck.h"

namespace fs = std::filesystem;

namespace {
fs::path& Dir() {
    static fs::path dir;
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Dir() = fs::temp_directory_path() / ("tenfold-fuzz-settings-" + std::to_string(::getpid()));
    std::atexit([] { fs::remove_all(Dir()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    const bool database = data[0] & 1;
    const fs::path file = Dir() / (database ? "prefs.db" : NetworkSettings::FILE_NAME);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    if (!database) {
        NetworkSettings s = NetworkSettings::Load(Dir().string());
        if (!(s.ProbeTimeout > 0 && s.ProbeTimeout <= 60)) std::abort();
        return 0;
    }
    auto store = engine::SqlitePrefsStore::Open(file.string());
    if (!store) std::abort();  // a broken file is moved aside: a store always opens here
    (void)store->GetInt("key_Theme");
    (void)store->GetString("Classic_key_CurNodeList");
    store->SetInt("fuzz", 1);
    store->EndFrame();
    store.reset();
    store = engine::SqlitePrefsStore::Open(file.string());
    if (!store || store->GetInt("fuzz") != 1) std::abort();
    return 0;
}
