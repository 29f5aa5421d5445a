// The current vibration service (see Vibrator.h).
#include "engine/platform/Vibrator.h"

namespace engine {

namespace {
std::unique_ptr<Vibrator>& Slot() {
    static std::unique_ptr<Vibrator> current;
    return current;
}
}  // namespace

Vibrator& Vibrator::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<RecordingVibrator>();
    return *slot;
}

// The caller owns the returned service, which is null if none was made yet. After installing null,
// the next Current() creates a new RecordingVibrator whose counts start at zero.
std::unique_ptr<Vibrator> Vibrator::Install(std::unique_ptr<Vibrator> vibrator) {
    std::unique_ptr<Vibrator> previous = std::move(Slot());
    Slot() = std::move(vibrator);
    return previous;
}

}  // namespace engine
