// The current audio output (see Audio.h): a silent headless one until the host installs its own.
#include "engine/platform/Audio.h"

#include "engine/backend/headless/HeadlessAudio.h"

namespace engine {

namespace {
// Never destroyed: singletons destroyed at process exit may still release their clips through it.
std::unique_ptr<Audio>& Slot() {
    static auto* current = new std::unique_ptr<Audio>();
    return *current;
}
}  // namespace

Audio& Audio::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<HeadlessAudio>(false);
    return *slot;
}

std::unique_ptr<Audio> Audio::Install(std::unique_ptr<Audio> audio) {
    std::unique_ptr<Audio> previous = std::move(Slot());
    Slot() = std::move(audio);
    return previous;
}

}  // namespace engine
