// A shared library the game opens the first time it needs it (dlopen) instead of linking it, so that start-up
// neither maps nor relocates it and its dependencies: the audio mixer, the picture codecs and the HTTP client
// are loaded after the first frame, or never in a run that does not use them. The package still depends on
// them (cmake/Install.cmake), so a missing one is a broken installation: its use fails with an error naming
// the library, and the game goes on without it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class LazyLibrary {
  public:
    // Tried in order: the first soname that opens is used.
    explicit LazyLibrary(std::vector<std::string> sonames) : _sonames(std::move(sonames)) {}
    ~LazyLibrary();
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library once (any thread); false, with error() saying why, when none of the names opens.
    bool Open();
    const std::string& error() const { return _error; }

    // The address of an exported function or object, or null (and error() set) when it has none such.
    void* Symbol(const char* name);

    // Looks `name` up into `fn`; false when it is missing.
    template <class Fn>
    bool Resolve(const char* name, Fn& fn) {
        fn = reinterpret_cast<Fn>(Symbol(name));
        return fn != nullptr;
    }

  private:
    std::vector<std::string> _sonames;
    std::once_flag _once;
    void* _handle = nullptr;
    std::string _error;
};

}  // namespace engine
