// An audio output whose device opens later, on Open(): opening a device can take a tenth of a second (an
// audio server to reach, or none to find), and the window's first frame should not wait for it. Until then
// clips are taken by path (a WAV header gives the length; any other file opens the device at once),
// volumes, the music asked for and its pause are kept, and effects are dropped. Open() makes the real
// output, loads every clip on it and starts the music that should be playing. Ids stay the same.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/Audio.h"

namespace engine {

class DeferredAudio : public Audio {
  public:
    using Opener = std::function<std::unique_ptr<Audio>()>;
    explicit DeferredAudio(Opener open) : _open(std::move(open)) {}

    // Opens the device once; later calls do nothing. A null output from the opener plays silently.
    void Open();
    bool IsOpen() const { return _out != nullptr; }
    // The real output once open (null before).
    Audio* Output() const { return _out.get(); }

    AudioClipId LoadClip(const std::string& path, AudioClipKind kind, std::string* error = nullptr) override;
    void UnloadClip(AudioClipId clip) override;
    float ClipLength(AudioClipId clip) const override;
    void PlayEffect(AudioClipId clip, float volume = 1.0f, int priority = 1) override;
    void StopEffects() override;
    void PlayMusic(AudioClipId clip, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override;
    void SetEffectVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    float EffectVolume() const override { return _effectVolume; }
    float MusicVolume() const override { return _musicVolume; }
    void SetMusicFinishedCallback(std::function<void()> callback) override;
    void Update() override;

  private:
    struct Clip {
        std::string path;
        AudioClipKind kind = AudioClipKind::Effect;
        AudioClipId real = 0;  // the output's id once open (0: not loaded there)
        float length = 0;
    };
    AudioClipId Real(AudioClipId clip) const;

    Opener _open;
    std::unique_ptr<Audio> _out;
    std::map<AudioClipId, Clip> _clips;
    AudioClipId _nextId = 1;
    AudioClipId _music = 0;  // the music asked for, playing or paused
    bool _loop = false, _paused = false;
    float _effectVolume = 1.0f, _musicVolume = 1.0f;
    std::function<void()> _finished;
};

}  // namespace engine
