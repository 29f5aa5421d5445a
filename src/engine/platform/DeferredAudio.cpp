// The audio output that opens its device later (see DeferredAudio.h).
#include "engine/platform/DeferredAudio.h"

#include <algorithm>

#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/platform/Log.h"

namespace engine {

// Keeps clips, volumes, music and the finished callback under its own ids, and forwards calls to
// the real output once there is one. Open replays that state in order: volumes and callback first,
// then the clips, and music last, because it needs the real id that loading its clip yields. A
// clip that fails to load here is logged and keeps its id with a real id of 0.
void DeferredAudio::Open() {
    if (_out) return;
    _out = _open ? _open() : nullptr;
    if (!_out) _out = std::make_unique<HeadlessAudio>(false);
    _out->SetEffectVolume(_effectVolume);
    _out->SetMusicVolume(_musicVolume);
    if (_finished) _out->SetMusicFinishedCallback(_finished);
    for (auto& [id, clip] : _clips) {
        std::string error;
        clip.real = _out->LoadClip(clip.path, clip.kind, &error);
        if (!clip.real) Log::Error("audio: cannot load " + clip.path + ": " + error);
    }
    if (const AudioClipId music = Real(_music)) {
        _out->PlayMusic(music, _loop);
        if (_paused) _out->PauseMusic();
    }
}

// Gives 0 both for an unknown id and for a clip the output could not load, so callers need one
// test.
AudioClipId DeferredAudio::Real(AudioClipId clip) const {
    auto it = _clips.find(clip);
    return it == _clips.end() ? 0 : it->second.real;
}

AudioClipId DeferredAudio::LoadClip(const std::string& path, AudioClipKind kind, std::string* error) {
    Clip clip{path, kind, 0, 0};
    if (_out) {
        clip.real = _out->LoadClip(path, kind, error);
        // With the output open, a failed load stores nothing and uses up no id.
        if (!clip.real) return 0;
        clip.length = _out->ClipLength(clip.real);
    } else {
        std::string why;
        if (!ReadWavLength(path, clip.length, why)) {
            // Only the device's decoder can tell this file's length, or that it is broken.
            Open();
            // Recurses only once: Open always leaves an output set, a silent one if need be, so
            // the second pass takes the first branch.
            return LoadClip(path, kind, error);
        }
    }
    // Ids are counted here, not taken from the output, so those handed out before opening stay
    // valid after it.
    const AudioClipId id = _nextId++;
    _clips.emplace(id, std::move(clip));
    return id;
}

void DeferredAudio::UnloadClip(AudioClipId clip) {
    auto it = _clips.find(clip);
    if (it == _clips.end()) return;
    // Clears the remembered music, so a later Open has no erased clip to start.
    if (clip == _music) StopMusic();
    if (_out && it->second.real) _out->UnloadClip(it->second.real);
    _clips.erase(it);
}

float DeferredAudio::ClipLength(AudioClipId clip) const {
    auto it = _clips.find(clip);
    return it == _clips.end() ? 0.0f : it->second.length;
}

void DeferredAudio::PlayEffect(AudioClipId clip, float volume, int priority) {
    // An effect asked for before the device is open has passed by the time it opens.
    if (const AudioClipId real = _out ? Real(clip) : 0) _out->PlayEffect(real, volume, priority);
}

void DeferredAudio::StopEffects() {
    if (_out) _out->StopEffects();
}

void DeferredAudio::PlayMusic(AudioClipId clip, bool loop) {
    if (!_clips.count(clip)) return;
    _music = clip;
    _loop = loop;
    _paused = false;
    if (const AudioClipId real = _out ? Real(clip) : 0) _out->PlayMusic(real, loop);
}

void DeferredAudio::StopMusic() {
    _music = 0;
    _paused = false;
    if (_out) _out->StopMusic();
}

void DeferredAudio::PauseMusic() {
    // Remembered only when music was asked for; PlayMusic and StopMusic clear it again.
    if (_music) _paused = true;
    if (_out) _out->PauseMusic();
}

void DeferredAudio::ResumeMusic() {
    _paused = false;
    if (_out) _out->ResumeMusic();
}

bool DeferredAudio::IsMusicPlaying() const {
    // Before opening, the answer comes from the request: music asked for and not paused counts as
    // playing.
    return _out ? _out->IsMusicPlaying() : _music != 0 && !_paused;
}

void DeferredAudio::SetEffectVolume(float volume) {
    // The clamped value is kept even while closed, for Open to apply and EffectVolume to report.
    _effectVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_out) _out->SetEffectVolume(_effectVolume);
}

void DeferredAudio::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_out) _out->SetMusicVolume(_musicVolume);
}

void DeferredAudio::SetMusicFinishedCallback(std::function<void()> callback) {
    _finished = std::move(callback);
    if (_out) _out->SetMusicFinishedCallback(_finished);
}

void DeferredAudio::Update() {
    if (_out) _out->Update();
}

}  // namespace engine
