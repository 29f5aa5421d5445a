// The installed reminder service; none until start-up or a test installs one.
#include "engine/platform/Notifications.h"

namespace engine {
namespace {
std::unique_ptr<Notifications>& Slot() {
    static std::unique_ptr<Notifications> current;
    return current;
}
}  // namespace

Notifications* Notifications::Current() {
    return Slot().get();
}

std::unique_ptr<Notifications> Notifications::Install(std::unique_ptr<Notifications> service) {
    std::unique_ptr<Notifications> previous = std::move(Slot());
    Slot() = std::move(service);
    return previous;
}

}  // namespace engine
