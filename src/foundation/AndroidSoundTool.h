// The effect pool: sound names mapped to clips loaded once into the engine's audio output, played with
// volume 1 while the sound switch is on. (On phones this was a native sound pool; here the engine's
// effect channels are the pool.)
#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/Audio.h"
#include "foundation/Singleton.h"

class AndroidSoundTool : public Singleton<AndroidSoundTool> {
    friend class Singleton<AndroidSoundTool>;

  public:
    // The pool holds this many effects sounding at once.
    static constexpr int kStreams = engine::Audio::kEffectChannels;

    ~AndroidSoundTool() override;
    void Initialize() override;

    // Loads "<name>.<typeStr>" from the sound folder once; a file that cannot be read is logged and skipped.
    void LoadSound(std::string_view soundName, std::string_view typeStr);
    void LoadSound(std::span<const std::string_view> soundNames, std::string_view typeStr) {
        for (std::string_view name : soundNames) LoadSound(name, typeStr);
    }
    // Plays a loaded sound when the sound switch is on; `priority` is not passed on (every caller gives 1).
    // A sound that is not loaded is logged the first time it is asked for (again after it was loaded).
    void PlaySound(std::string_view soundName, int priority);
    // The clip of a loaded sound, or -1.
    int GetSoundId(std::string_view soundName) const;
    void UnloadSound(std::string_view soundName);

  private:
    AndroidSoundTool() = default;
    std::map<std::string, engine::AudioClipId, std::less<>> _soundMap;
    std::set<std::string, std::less<>> _reportedMissing;
};
