// The installed share chooser; none until a backend or a test installs one.
#include "engine/platform/Share.h"

#include "engine/platform/Log.h"

namespace engine {
namespace {
std::unique_ptr<Share>& Slot() {
    static std::unique_ptr<Share> current;
    return current;
}
}  // namespace

void Share::OpenUrl(const std::string& url) {
    Log::Error("no way to open " + url + " on this platform");
}

Share* Share::Current() {
    return Slot().get();
}

std::unique_ptr<Share> Share::Install(std::unique_ptr<Share> share) {
    std::unique_ptr<Share> previous = std::move(Slot());
    Slot() = std::move(share);
    return previous;
}

}  // namespace engine
