// The sound manager, its loader and the music clip handling (see SoundManager.h).
#include "foundation/SoundManager.h"

#include <algorithm>

#include "foundation/AndroidSoundTool.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/PrefsValue.h"
#include "foundation/Resources.h"

// Two on/off switches set the engine's effect and music volumes, effects play by name or by clip,
// and one music clip is held at a time. A track name goes through LoadMusic(), which builds the
// path and loads an engine clip, then through the callback to PlayMusicClip(), which keeps the
// clip and unloads the one before. Initialize() has to run before effects are loaded on demand,
// since it creates the loader. A failed load is logged and leaves the current music and the loaded
// effects as they were.
void SoundManager::MusicStateEvent::Remove(const Callback<bool>& cb) {
    auto it = std::find(_listeners.begin(), _listeners.end(), cb);
    // Only the first match goes, so a callback added twice stays registered once.
    if (it != _listeners.end()) _listeners.erase(it);
}

// A listener removed by an earlier one during the loop still gets this call; one added during it
// waits for the next change.
void SoundManager::MusicStateEvent::Invoke(bool isOn) const {
    const std::vector<Callback<bool>> listeners = _listeners;  // a listener may remove itself
    for (const auto& cb : listeners)
        if (cb) cb(isOn);
}

std::string SoundManager::SoundPath(std::string_view name, std::string_view extension) {
    std::string path = Resources::SoundRoot() + "/";
    path.append(name).append(".").append(extension);
    return path;
}

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    if (_musicClip) {
        engine::Audio::Current().StopMusic();
        engine::Audio::Current().UnloadClip(_musicClip.id);
    }
    if (_soundLoader) _soundLoader->CleanTmpAudioClip();
}

// Sets the fields directly instead of through the setters, so start-up stores nothing back and
// calls no listener.
void SoundManager::Initialize() {
    _soundState = std::make_unique<PrefsBool>(std::string(key_soundstate), true);
    _musicState = std::make_unique<PrefsBool>(std::string(key_musicstate), true);
    _soundOn = _soundState->GetValue();
    _musicOn = _musicState->GetValue();
    _soundSource.mute = !_soundOn;
    _musicSource.mute = !_musicOn;
    ApplyMutes();
    _soundLoader = std::make_unique<SoundLoader>(this);
    _soundLoader->Initialize();
}

// Muting only sets a volume to 0: PlayMusicClip() does not check the switch, so music can start
// while muted.
void SoundManager::ApplyMutes() {
    engine::Audio& audio = engine::Audio::Current();
    audio.SetEffectVolume(_soundSource.mute ? 0.0f : 1.0f);
    audio.SetMusicVolume(_musicSource.mute ? 0.0f : 1.0f);
}

void SoundManager::PlayOneShot(std::string_view name, int priority) {
    if (name.empty() || !_soundOn) return;
    AndroidSoundTool::Instance().PlaySound(name, priority);
}

void SoundManager::PlayOneShot(const AudioClip& clip) {
    if (!_soundOn || !clip) return;
    engine::Audio::Current().PlayEffect(clip.id, 1.0f, 1);
}

void SoundManager::PlayMusicClip(const AudioClip& clip, bool loop) {
    engine::Audio& audio = engine::Audio::Current();
    // Release the clip we stop using, unless it is the one asked for again.
    if (_musicClip && _musicClip.id != clip.id) {
        audio.StopMusic();
        audio.UnloadClip(_musicClip.id);
    }
    // An empty clip (id 0) ends up here after the old one was stopped and unloaded, so passing one
    // turns the music off.
    _musicClip = clip;
    if (clip) audio.PlayMusic(clip.id, loop);
}

void SoundManager::PlayMusic(const AudioClip& clip) {
    PlayMusicClip(clip, true);
}

void SoundManager::PlayMusicOneShot(const AudioClip& clip) {
    PlayMusicClip(clip, false);
}

void SoundManager::PlayMusic(std::string_view name) {
    if (name.empty() || (_musicClip && _musicClip.name == name)) return;
    // LoadMusic() calls the lambda before it returns, so the captured pointer cannot outlive the
    // manager.
    LoadMusic(name, [this](const AudioClip& clip) { PlayMusic(clip); });
}

void SoundManager::LoadMusic(std::string_view name,
                             const std::function<void(const AudioClip&)>& loadComplete) {
    const std::string path = SoundPath(name);
    std::string error;
    engine::Audio& audio = engine::Audio::Current();
    engine::AudioClipId id = audio.LoadClip(path, engine::AudioClipKind::Music, &error);
    if (id == 0) {
        MDebug::LogError(error + " " + path);
        return;
    }
    AudioClip clip{std::string(name), id, audio.ClipLength(id)};
    if (loadComplete) loadComplete(clip);
}

void SoundManager::SetSoundState(bool isOn) {
    _soundOn = isOn;
    _soundSource.mute = !isOn;
    ApplyMutes();
    if (_soundState) _soundState->SetValue(isOn);
}

void SoundManager::SetMusicState(bool isOn) {
    _musicOn = isOn;
    _musicSource.mute = !isOn;
    ApplyMutes();
    if (_musicState) _musicState->SetValue(isOn);
    // Comes last, so listeners already see the new MusicOn() and volumes.
    OnMusicStateChange.Invoke(isOn);
}

void SoundManager::SoundLoader::Initialize() {
    AndroidSoundTool::Instance().Initialize();
    AndroidSoundTool::Instance().LoadSound(Const::Sound::AllEffectSounds, "wav");
}

// The pointer stays valid while other effects are loaded, since map entries do not move, but not
// past CleanTmpAudioClip().
const AudioClip* SoundManager::SoundLoader::Find(std::string_view name) const {
    auto it = _loadedAudios.find(name);
    return it == _loadedAudios.end() ? nullptr : &it->second;
}

void SoundManager::SoundLoader::LoadTmpAudioClip(std::string_view name) {
    if (name.empty() || _loadedAudios.count(name) || _loadingAudios.count(name)) return;
    const std::string key(name);
    _loadingAudios.insert(key);
    const std::string path = SoundPath(name);
    std::string error;
    engine::Audio& audio = engine::Audio::Current();
    engine::AudioClipId id = audio.LoadClip(path, engine::AudioClipKind::Effect, &error);
    // Cleared before the error check, so a name that failed to load can be tried again.
    _loadingAudios.erase(key);
    if (id == 0) {
        MDebug::LogError(error + " " + path);
        return;
    }
    _loadedAudios.emplace(key, AudioClip{key, id, audio.ClipLength(id)});
    _tmpAudios.push_back(key);
}

void SoundManager::SoundLoader::CleanTmpAudioClip() {
    engine::Audio& audio = engine::Audio::Current();
    for (auto it = _tmpAudios.rbegin(); it != _tmpAudios.rend(); ++it) {
        auto found = _loadedAudios.find(*it);
        if (found == _loadedAudios.end()) continue;
        // The id is read from the map entry, so the unload comes before the erase.
        audio.UnloadClip(found->second.id);
        _loadedAudios.erase(found);
    }
    _tmpAudios.clear();
}
