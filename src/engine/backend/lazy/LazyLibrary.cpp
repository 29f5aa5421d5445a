// Shared libraries opened on first use (see LazyLibrary.h).
#include "engine/backend/lazy/LazyLibrary.h"

#include <dlfcn.h>

namespace engine {

LazyLibrary::~LazyLibrary() {
    // Left open: threads the library started (audio, transfers) may still run until the process ends.
}

bool LazyLibrary::Open() {
    std::call_once(_once, [this] {
        std::string tried;
        for (const std::string& name : _sonames) {
            // RTLD_LOCAL: its symbols serve only the lookups made through this object.
            _handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (_handle) return;
            const char* why = dlerror();
            tried += (tried.empty() ? "" : "; ") + std::string(why ? why : name + ": cannot open");
        }
        _error = "cannot load " + (_sonames.empty() ? std::string("a library") : _sonames.front()) + " (" +
                 tried + ")";
    });
    return _handle != nullptr;
}

void* LazyLibrary::Symbol(const char* name) {
    if (!Open()) return nullptr;
    dlerror();
    void* p = dlsym(_handle, name);
    if (!p) _error = std::string("missing ") + name + " in " + _sonames.front();
    return p;
}

}  // namespace engine
