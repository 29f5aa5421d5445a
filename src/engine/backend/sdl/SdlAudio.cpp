// SDL2_mixer implementation of the engine audio output (see SdlAudio.h). SDL_mixer calls its finished hook
// on the audio thread, so the hook only raises a flag and Update() reports it on the main thread.
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <string>

#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

std::atomic<bool> g_musicEnded{false};

void SDLCALL OnMusicEnded() {
    g_musicEnded.store(true);
}

int ToMixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

class SdlAudio : public Audio {
  public:
    SdlAudio() {
        Mix_AllocateChannels(kEffectChannels);
        _priorities.fill(0);
        g_musicEnded.store(false);
        Mix_HookMusicFinished(OnMusicEnded);
    }

    ~SdlAudio() override {
        Mix_HookMusicFinished(nullptr);
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [id, clip] : _clips) Free(clip);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    AudioClipId LoadClip(const std::string& path, AudioClipKind kind, std::string* error) override {
        Clip clip;
        clip.kind = kind;
        if (kind == AudioClipKind::Music) {
            clip.music = Mix_LoadMUS(path.c_str());
            if (clip.music) clip.length = static_cast<float>(std::max(0.0, Mix_MusicDuration(clip.music)));
        } else {
            clip.chunk = Mix_LoadWAV(path.c_str());
            if (clip.chunk) clip.length = ChunkSeconds(clip.chunk);
        }
        if (!clip.music && !clip.chunk) {
            if (error) *error = Mix_GetError();
            return 0;
        }
        AudioClipId id = _nextId++;
        _clips.emplace(id, clip);
        return id;
    }

    void UnloadClip(AudioClipId id) override {
        auto it = _clips.find(id);
        if (it == _clips.end()) return;
        if (id == _musicClip) StopMusic();
        Free(it->second);  // Mix_FreeChunk halts the channels that play it
        _clips.erase(it);
    }

    float ClipLength(AudioClipId id) const override {
        auto it = _clips.find(id);
        return it == _clips.end() ? 0.0f : it->second.length;
    }

    void PlayEffect(AudioClipId id, float volume, int priority) override {
        auto it = _clips.find(id);
        if (it == _clips.end() || !it->second.chunk) return;
        int channel = FreeChannel(priority);
        if (channel < 0) return;  // every channel holds a more important effect
        Mix_Volume(channel, ToMixVolume(volume * _effectVolume));
        if (Mix_PlayChannel(channel, it->second.chunk, 0) >= 0) _priorities[channel] = priority;
    }

    void StopEffects() override { Mix_HaltChannel(-1); }

    void PlayMusic(AudioClipId id, bool loop) override {
        auto it = _clips.find(id);
        if (it == _clips.end() || !it->second.music) return;
        Mix_HaltMusic();
        g_musicEnded.store(false);  // halting reports an end we did not ask to hear
        Mix_VolumeMusic(ToMixVolume(_musicVolume));
        if (Mix_PlayMusic(it->second.music, loop ? -1 : 0) != 0) {
            Log::Error(std::string("audio: cannot play music: ") + Mix_GetError());
            _musicClip = 0;
            return;
        }
        _musicClip = id;
    }

    void StopMusic() override {
        Mix_HaltMusic();
        g_musicEnded.store(false);
        _musicClip = 0;
    }

    void PauseMusic() override { Mix_PauseMusic(); }
    void ResumeMusic() override { Mix_ResumeMusic(); }
    bool IsMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

    void SetEffectVolume(float volume) override {
        _effectVolume = std::clamp(volume, 0.0f, 1.0f);
        // Effects already sounding follow at once (muting must silence them too).
        for (int c = 0; c < kEffectChannels; ++c)
            if (Mix_Playing(c)) Mix_Volume(c, std::min(Mix_Volume(c, -1), ToMixVolume(_effectVolume)));
    }
    void SetMusicVolume(float volume) override {
        _musicVolume = std::clamp(volume, 0.0f, 1.0f);
        Mix_VolumeMusic(ToMixVolume(_musicVolume));
    }
    float EffectVolume() const override { return _effectVolume; }
    float MusicVolume() const override { return _musicVolume; }

    void SetMusicFinishedCallback(std::function<void()> callback) override {
        _finished = std::move(callback);
    }

    void Update() override {
        if (!g_musicEnded.exchange(false)) return;
        _musicClip = 0;
        if (_finished) _finished();
    }

  private:
    struct Clip {
        AudioClipKind kind = AudioClipKind::Effect;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        float length = 0;
    };

    static void Free(Clip& clip) {
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
        if (clip.music) Mix_FreeMusic(clip.music);
        clip.chunk = nullptr;
        clip.music = nullptr;
    }

    static float ChunkSeconds(const Mix_Chunk* chunk) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0.0f;
        int bytes = SDL_AUDIO_BITSIZE(format) / 8;
        return static_cast<float>(static_cast<double>(chunk->alen) /
                                  (static_cast<double>(freq) * channels * bytes));
    }

    // A free channel, or the one with the lowest priority not above `priority` (halted for reuse), or -1.
    int FreeChannel(int priority) {
        int victim = -1;
        for (int c = 0; c < kEffectChannels; ++c) {
            if (!Mix_Playing(c)) return c;
            if (_priorities[c] <= priority && (victim < 0 || _priorities[c] < _priorities[victim]))
                victim = c;
        }
        if (victim >= 0) Mix_HaltChannel(victim);
        return victim;
    }

    std::map<AudioClipId, Clip> _clips;
    AudioClipId _nextId = 1;
    AudioClipId _musicClip = 0;
    std::array<int, kEffectChannels> _priorities{};
    float _effectVolume = 1.0f;
    float _musicVolume = 1.0f;
    std::function<void()> _finished;
};

std::unique_ptr<Audio> Silent(const std::string& why) {
    Log::Error("audio: no audio device (" + why + "); the game plays without sound");
    return std::make_unique<HeadlessAudio>(false);
}

}  // namespace

std::unique_ptr<Audio> CreateSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(SDL_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent("dummy audio driver");
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent(why);
    }
    return std::make_unique<SdlAudio>();
}

}  // namespace engine
