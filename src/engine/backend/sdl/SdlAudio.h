// The audio output on SDL2_mixer: effects as decoded chunks on kEffectChannels mixer channels, music
// streamed with Mix_Music. CreateSdlAudio() opens the device and falls back to a silent output (with one log
// line) when there is none, so the game plays on without sound.
#pragma once

#include <memory>

#include "engine/platform/Audio.h"

namespace engine {

// Opens the default audio device. Returns the SDL output, or a silent HeadlessAudio when the audio subsystem
// or the device cannot be opened, or when SDL picked its "dummy" driver.
std::unique_ptr<Audio> CreateSdlAudio();

}  // namespace engine
