// A folder of this benchmark process's own under the temporary folder, emptied when it is first asked for
// and removed by RemoveBenchDirs as the program ends: benchmark runs at the same time never share files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

struct BenchDirs {
    std::mutex lock;
    std::set<std::filesystem::path> made;
    static BenchDirs& Instance() {
        static BenchDirs dirs;
        return dirs;
    }
};

inline std::filesystem::path BenchDir(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    BenchDirs& dirs = BenchDirs::Instance();
    std::lock_guard<std::mutex> hold(dirs.lock);
    if (dirs.made.insert(dir).second) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
    }
    return dir;
}

inline void RemoveBenchDirs() {
    BenchDirs& dirs = BenchDirs::Instance();
    std::lock_guard<std::mutex> hold(dirs.lock);
    std::error_code ec;
    for (const auto& d : dirs.made) std::filesystem::remove_all(d, ec);
    dirs.made.clear();
}
