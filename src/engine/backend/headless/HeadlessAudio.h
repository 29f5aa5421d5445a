// An audio output that plays nothing: clips load from their files (a WAV header gives the length), music
// "plays" against the engine clock so it ends on time, and, when asked, every call is recorded for tests.
// It is also the silent output of a machine without an audio device.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Audio.h"

namespace engine {

struct AudioCall {
    std::string op;     // "LoadClip", "PlayEffect", "PlayMusic", "SetMusicVolume", ... (the method's name)
    std::string path;   // the clip's path, when the call names a clip
    float value = 0;    // volume, when the call has one
    int priority = 0;   // PlayEffect
    bool loop = false;  // PlayMusic

    explicit AudioCall(std::string o, std::string p = {}, float v = 0, int prio = 0, bool l = false)
        : op(std::move(o)), path(std::move(p)), value(v), priority(prio), loop(l) {}
};

class HeadlessAudio : public Audio {
  public:
    explicit HeadlessAudio(bool record = true) : _record(record) {}

    AudioClipId LoadClip(const std::string& path, AudioClipKind kind, std::string* error = nullptr) override;
    void UnloadClip(AudioClipId clip) override;
    float ClipLength(AudioClipId clip) const override;
    void PlayEffect(AudioClipId clip, float volume = 1.0f, int priority = 1) override;
    void StopEffects() override;
    void PlayMusic(AudioClipId clip, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override { return _musicClip != 0 && !_paused; }
    void SetEffectVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    float EffectVolume() const override { return _effectVolume; }
    float MusicVolume() const override { return _musicVolume; }
    void SetMusicFinishedCallback(std::function<void()> callback) override {
        _finished = std::move(callback);
    }
    void Update() override;

    // Test hooks.
    const std::vector<AudioCall>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    int CountCalls(const std::string& op) const;
    // Calls of `op` whose path ends with `suffix` (e.g. "/btn.wav").
    int CountCalls(const std::string& op, const std::string& suffix) const;
    // Path of the music clip playing (or paused); empty when none.
    std::string MusicPath() const;
    int LoadedClipCount() const { return static_cast<int>(_clips.size()); }
    // Overrides the length of clips loaded from `path` afterwards (no file needed then).
    void SetClipLength(const std::string& path, float seconds) { _lengthOverrides[path] = seconds; }
    // Makes later loads of `path` fail with `error`.
    void SetLoadError(const std::string& path, const std::string& error) { _loadErrors[path] = error; }

  private:
    struct Clip {
        std::string path;
        float length = 0;
    };
    void Record(AudioCall call);
    std::string PathOf(AudioClipId clip) const;

    bool _record;
    std::vector<AudioCall> _calls;
    std::map<AudioClipId, Clip> _clips;
    std::map<std::string, float> _lengthOverrides;
    std::map<std::string, std::string> _loadErrors;
    AudioClipId _nextId = 1;
    AudioClipId _musicClip = 0;
    bool _musicLoop = false;
    bool _paused = false;
    float _musicElapsed = 0;  // seconds played before the last resume
    float _musicStart = 0;    // engine time of the last start or resume
    float _effectVolume = 1.0f;
    float _musicVolume = 1.0f;
    std::function<void()> _finished;
};

// Reads the length in seconds of a PCM WAV file from its header; false with `error` set when it is not one.
bool ReadWavLength(const std::string& path, float& seconds, std::string& error);

}  // namespace engine
