// The game's sound manager: the sound and music switches (persisted), one-shot effects by name through the
// effect pool (AndroidSoundTool), the music clip that plays, loading of tracks, and effects loaded on demand.
// A process-wide Singleton until the scene tree lands; then it becomes a scene-object singleton under "Main".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Audio.h"
#include "foundation/Callback.h"
#include "foundation/Singleton.h"

class PrefsBool;

// A loaded sound: its name (the file's base name), the engine clip and its length in seconds.
struct AudioClip {
    std::string name;
    engine::AudioClipId id = 0;
    float length = 0;
    explicit operator bool() const { return id != 0; }
};

class SoundManager : public Singleton<SoundManager> {
    friend class Singleton<SoundManager>;

  public:
    static constexpr std::string_view key_soundstate = "key_soundstate";
    static constexpr std::string_view key_musicstate = "key_musicstate";

    // Listeners of the music switch; called with the new state.
    class MusicStateEvent {
      public:
        void Add(const Callback<bool>& cb) { _listeners.push_back(cb); }
        void Remove(const Callback<bool>& cb);
        void Invoke(bool isOn) const;

      private:
        std::vector<Callback<bool>> _listeners;
    };

    // Effects preloaded into the pool and effects loaded on demand.
    class SoundLoader {
      public:
        explicit SoundLoader(SoundManager* mgr) : _soundMgr(mgr) {}
        void Initialize();
        void LoadTmpAudioClip(std::string_view name);
        void CleanTmpAudioClip();
        const AudioClip* Find(std::string_view name) const;
        bool IsLoading(std::string_view name) const { return _loadingAudios.count(std::string(name)) > 0; }
        const std::vector<std::string>& TmpAudios() const { return _tmpAudios; }

      private:
        std::map<std::string, AudioClip, std::less<>> _loadedAudios;
        std::set<std::string, std::less<>> _loadingAudios;
        std::vector<std::string> _tmpAudios;
        SoundManager* _soundMgr;
    };

    ~SoundManager() override;
    void Initialize() override;

    bool SoundOn() const { return _soundOn; }
    bool MusicOn() const { return _musicOn; }
    MusicStateEvent OnMusicStateChange;

    // Plays an effect of the pool by name when sound is on (every caller passes priority 1).
    void PlayOneShot(std::string_view name, int priority);
    // Plays a loaded clip once on the effect source when sound is on.
    void PlayOneShot(const AudioClip& clip);
    // Replaces the music clip (releasing the old one) and plays it looped / once.
    void PlayMusic(const AudioClip& clip);
    void PlayMusicOneShot(const AudioClip& clip);
    // Loads and loops a track by name; nothing when the name is empty or already the current clip.
    void PlayMusic(std::string_view name);
    // Loads a track; hands the clip to `loadComplete`, or logs "<error> <path>" and calls nothing.
    void LoadMusic(std::string_view name, const std::function<void(const AudioClip&)>& loadComplete);
    const AudioClip& CurrentMusic() const { return _musicClip; }

    void SetSoundState(bool isOn);
    void SetMusicState(bool isOn);

    void LoadTmpAudioClip(std::string_view name) { _soundLoader->LoadTmpAudioClip(name); }
    void CleanTmpAudioClip() { _soundLoader->CleanTmpAudioClip(); }
    const SoundLoader& Loader() const { return *_soundLoader; }

    // Where a sound's file lives: the generated sound folder, "<name>.<extension>".
    static std::string SoundPath(std::string_view name, std::string_view extension = "wav");

  private:
    SoundManager();
    void PlayMusicClip(const AudioClip& clip, bool loop);

    // The two sources: effects and music are muted through their volumes.
    struct AudioSource {
        bool mute = false;
    };
    AudioSource _soundSource, _musicSource;
    void ApplyMutes();

    std::unique_ptr<PrefsBool> _soundState, _musicState;
    bool _soundOn = true;
    bool _musicOn = true;
    AudioClip _musicClip;
    std::unique_ptr<SoundLoader> _soundLoader;
};
