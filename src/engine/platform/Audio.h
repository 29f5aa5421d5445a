// The engine's audio output: clips loaded by path, one-shot effects on a small pool of channels with
// priorities, one music stream with loop, pause and a finished notice, and two volumes. One implementation
// is current at a time (the host installs the SDL one; tests install the recording headless one).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

using AudioClipId = int;  // 0 means "no clip"

// Effects are decoded into memory; music is streamed from its file.
enum class AudioClipKind { Effect, Music };

class Audio {
  public:
    // How many effects can sound at once.
    static constexpr int kEffectChannels = 10;

    virtual ~Audio() = default;

    // Loads a clip; returns 0 and, when given, fills `error` when the file cannot be read. Does not log:
    // the caller knows what the clip was for.
    virtual AudioClipId LoadClip(const std::string& path, AudioClipKind kind,
                                 std::string* error = nullptr) = 0;
    // Frees a clip (stopping it first when it is playing). Unknown ids are ignored.
    virtual void UnloadClip(AudioClipId clip) = 0;
    // Length in seconds; 0 for an unknown clip.
    virtual float ClipLength(AudioClipId clip) const = 0;

    // Plays an effect once at `volume` (0..1, times the effect volume). When every channel is busy, the
    // effect replaces the lowest-priority one, provided that one's priority is not above `priority`.
    virtual void PlayEffect(AudioClipId clip, float volume = 1.0f, int priority = 1) = 0;
    virtual void StopEffects() = 0;

    // Plays a music clip from its start, replacing any music that plays.
    virtual void PlayMusic(AudioClipId clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // True while music plays and is not paused.
    virtual bool IsMusicPlaying() const = 0;

    virtual void SetEffectVolume(float volume) = 0;  // 0..1
    virtual void SetMusicVolume(float volume) = 0;   // 0..1, also for music already playing
    virtual float EffectVolume() const = 0;
    virtual float MusicVolume() const = 0;

    // Called from Update() on the main thread when music ends by itself (not on Stop, never while looping).
    virtual void SetMusicFinishedCallback(std::function<void()> callback) = 0;
    // Once per frame from the frame loop: delivers the finished notice.
    virtual void Update() = 0;

    // The current output. Never null: before one is installed, a silent headless output answers.
    static Audio& Current();
    // Installs an output and returns the previous one (may be null).
    static std::unique_ptr<Audio> Install(std::unique_ptr<Audio> audio);
};

}  // namespace engine
