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
#include "engine/backend/lazy/LazyLibrary.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// SDL_mixer, opened with the audio output (see LazyLibrary.h).
struct MixerApi {
    // decltype takes each signature from the SDL_mixer header without calling the function, so a
    // pointer cannot drift from its declaration. The pointers stay null until LoadMixer() fills
    // them.
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_HookMusicFinished) HookMusicFinished = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_MusicDuration) MusicDuration = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_PausedMusic) PausedMusic = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
};

// Built on the first call and then shared, so CreateSdlAudio() can read the error that LoadMixer()
// left behind.
LazyLibrary& MixerLibrary() {
    static LazyLibrary lib({"libSDL2_mixer-2.0.so.0"});
    return lib;
}

// The mixer's functions, or null (with MixerLibrary().error() saying why) when it cannot be loaded.
const MixerApi* LoadMixer() {
    static MixerApi api;
    // The static initialiser runs once per process, so a failed load is remembered and not tried
    // again. The && chain stops at the first failure, which may leave api partly filled; that is
    // why null is returned then instead of the table.
    static const bool ok = [] {
        LazyLibrary& lib = MixerLibrary();
        return lib.Open() && lib.Resolve("Mix_AllocateChannels", api.AllocateChannels) &&
               lib.Resolve("Mix_CloseAudio", api.CloseAudio) && lib.Resolve("Mix_FreeChunk", api.FreeChunk) &&
               lib.Resolve("Mix_FreeMusic", api.FreeMusic) &&
               lib.Resolve("Mix_HaltChannel", api.HaltChannel) &&
               lib.Resolve("Mix_HaltMusic", api.HaltMusic) &&
               lib.Resolve("Mix_HookMusicFinished", api.HookMusicFinished) &&
               lib.Resolve("Mix_LoadMUS", api.LoadMUS) && lib.Resolve("Mix_LoadWAV", api.LoadWAV) &&
               lib.Resolve("Mix_MusicDuration", api.MusicDuration) &&
               lib.Resolve("Mix_OpenAudio", api.OpenAudio) && lib.Resolve("Mix_PauseMusic", api.PauseMusic) &&
               lib.Resolve("Mix_PausedMusic", api.PausedMusic) &&
               lib.Resolve("Mix_PlayChannel", api.PlayChannel) &&
               lib.Resolve("Mix_PlayMusic", api.PlayMusic) && lib.Resolve("Mix_Playing", api.Playing) &&
               lib.Resolve("Mix_PlayingMusic", api.PlayingMusic) &&
               lib.Resolve("Mix_QuerySpec", api.QuerySpec) &&
               lib.Resolve("Mix_ResumeMusic", api.ResumeMusic) && lib.Resolve("Mix_Volume", api.Volume) &&
               lib.Resolve("Mix_VolumeMusic", api.VolumeMusic);
    }();
    return ok ? &api : nullptr;
}

// Only called once LoadMixer() succeeded: an SdlAudio exists only then.
const MixerApi& Mix() {
    return *LoadMixer();
}

// Written on the audio thread and read on the main one, hence atomic. It is global because the
// mixer's hook takes no argument that could carry an object.
std::atomic<bool> g_musicEnded{false};

void SDLCALL OnMusicEnded() {
    g_musicEnded.store(true);
}

// Adding 0.5 rounds to the nearest step instead of cutting off: with a maximum of 128, 0.7 gives
// 89.6 + 0.5 = 90.1, so 90 and not 89. Values outside 0..1 are clamped first.
int ToMixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Expects the audio subsystem and the mixer device to be open already, and takes over closing
// both. Clips are owned by the map and named by ids; 0 stands for no clip.
class SdlAudio : public Audio {
  public:
    SdlAudio() {
        // Channels 0 to kEffectChannels - 1 must exist, since FreeChannel() and SetEffectVolume()
        // walk exactly that range.
        Mix().AllocateChannels(kEffectChannels);
        _priorities.fill(0);
        g_musicEnded.store(false);
        Mix().HookMusicFinished(OnMusicEnded);
    }

    ~SdlAudio() override {
        // The order matters: the hook goes first so that halting raises no flag, sound stops
        // before its data is freed, and the clips are freed while the mixer is still open.
        Mix().HookMusicFinished(nullptr);
        Mix().HaltMusic();
        Mix().HaltChannel(-1);
        for (auto& [id, clip] : _clips) Free(clip);
        Mix().CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    AudioClipId LoadClip(const std::string& path, AudioClipKind kind, std::string* error) override {
        Clip clip;
        clip.kind = kind;
        if (kind == AudioClipKind::Music) {
            clip.music = Mix().LoadMUS(path.c_str());
            // The mixer reports an unknown duration as a negative number, which becomes 0 here.
            if (clip.music) clip.length = static_cast<float>(std::max(0.0, Mix().MusicDuration(clip.music)));
        } else {
            clip.chunk = Mix().LoadWAV(path.c_str());
            if (clip.chunk) clip.length = ChunkSeconds(clip.chunk);
        }
        if (!clip.music && !clip.chunk) {
            // Mix_GetError is a macro for SDL_GetError, so it needs no entry in MixerApi.
            if (error) *error = Mix_GetError();
            return 0;
        }
        AudioClipId id = _nextId++;
        // The map's copy becomes the owner. Clip has no destructor, so the local one going out of
        // scope frees nothing.
        _clips.emplace(id, clip);
        return id;
    }

    void UnloadClip(AudioClipId id) override {
        auto it = _clips.find(id);
        if (it == _clips.end()) return;
        // Besides halting the track, this drops an end still waiting for Update(), so unloading
        // does not trigger the finished callback.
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
        // The level is set before playing because a channel keeps the volume of its previous
        // effect. Volume 0.5 under an effect volume of 0.5 gives 0.25, or 32 of 128.
        Mix().Volume(channel, ToMixVolume(volume * _effectVolume));
        // Zero extra loops plays the chunk once. The priority is stored only when playing began.
        if (Mix().PlayChannel(channel, it->second.chunk, 0) >= 0) _priorities[channel] = priority;
    }

    void StopEffects() override { Mix().HaltChannel(-1); }

    void PlayMusic(AudioClipId id, bool loop) override {
        auto it = _clips.find(id);
        // An unknown id or an effect clip returns before the halt, so the current music plays on.
        if (it == _clips.end() || !it->second.music) return;
        Mix().HaltMusic();
        g_musicEnded.store(false);  // halting reports an end we did not ask to hear
        Mix().VolumeMusic(ToMixVolume(_musicVolume));
        if (Mix().PlayMusic(it->second.music, loop ? -1 : 0) != 0) {
            Log::Error(std::string("audio: cannot play music: ") + Mix_GetError());
            // The previous track was already halted, so after a failure no music is current.
            _musicClip = 0;
            return;
        }
        _musicClip = id;
    }

    void StopMusic() override {
        Mix().HaltMusic();
        g_musicEnded.store(false);
        _musicClip = 0;
    }

    void PauseMusic() override { Mix().PauseMusic(); }
    void ResumeMusic() override { Mix().ResumeMusic(); }
    // A paused track still counts as playing for the mixer, so both states are asked.
    bool IsMusicPlaying() const override { return Mix().PlayingMusic() && !Mix().PausedMusic(); }

    // The new volume acts as a ceiling on sounding channels: one at 64 drops to 32 when the volume
    // becomes 0.25, and stays at 32 if it is raised again. Later effects use the new value in
    // full.
    void SetEffectVolume(float volume) override {
        _effectVolume = std::clamp(volume, 0.0f, 1.0f);
        // Effects already sounding follow at once (muting must silence them too).
        for (int c = 0; c < kEffectChannels; ++c)
            if (Mix().Playing(c)) Mix().Volume(c, std::min(Mix().Volume(c, -1), ToMixVolume(_effectVolume)));
    }
    void SetMusicVolume(float volume) override {
        _musicVolume = std::clamp(volume, 0.0f, 1.0f);
        Mix().VolumeMusic(ToMixVolume(_musicVolume));
    }
    float EffectVolume() const override { return _effectVolume; }
    float MusicVolume() const override { return _musicVolume; }

    void SetMusicFinishedCallback(std::function<void()> callback) override {
        _finished = std::move(callback);
    }

    void Update() override {
        // exchange reads and clears in one step, so an end raised by the audio thread in between
        // is not lost.
        if (!g_musicEnded.exchange(false)) return;
        // Cleared before the callback, which may start the next track and set _musicClip itself.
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

    // Nulling the pointers makes a second call do nothing.
    static void Free(Clip& clip) {
        if (clip.chunk) Mix().FreeChunk(clip.chunk);
        if (clip.music) Mix().FreeMusic(clip.music);
        clip.chunk = nullptr;
        clip.music = nullptr;
    }

    // Loaded chunks are already converted to the device's format, so the length follows from the
    // output spec: at 44100 Hz, stereo, 16 bits, a second takes 176400 bytes and a chunk of 88200
    // lasts 0.5 s.
    static float ChunkSeconds(const Mix_Chunk* chunk) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix().QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0.0f;
        int bytes = SDL_AUDIO_BITSIZE(format) / 8;
        return static_cast<float>(static_cast<double>(chunk->alen) /
                                  (static_cast<double>(freq) * channels * bytes));
    }

    // A free channel, or the one with the lowest priority not above `priority` (halted for reuse), or -1.
    int FreeChannel(int priority) {
        // With all channels busy at priorities 5, 2, 2 and so on upwards, a request of priority 3
        // takes channel 1: the strict comparison keeps the first of equals. An equal priority may
        // be replaced, a higher one may not.
        int victim = -1;
        for (int c = 0; c < kEffectChannels; ++c) {
            if (!Mix().Playing(c)) return c;
            if (_priorities[c] <= priority && (victim < 0 || _priorities[c] < _priorities[victim]))
                victim = c;
        }
        if (victim >= 0) Mix().HaltChannel(victim);
        return victim;
    }

    std::map<AudioClipId, Clip> _clips;
    AudioClipId _nextId = 1;
    AudioClipId _musicClip = 0;
    // Entries of idle channels may be stale; they are read only for channels that are playing.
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
    // This check must come first, since Mix() dereferences the table without testing it. Each
    // later failure shuts down the subsystem if it was started.
    if (!LoadMixer()) return Silent(MixerLibrary().error());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(SDL_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent("dummy audio driver");
    }
    if (Mix().OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown, which could overwrite SDL's error text.
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent(why);
    }
    return std::make_unique<SdlAudio>();
}

}  // namespace engine
