// The effect pool over the engine's audio output (see AndroidSoundTool.h).
#include "foundation/AndroidSoundTool.h"

#include "foundation/MDebug.h"
#include "foundation/SoundManager.h"

AndroidSoundTool::~AndroidSoundTool() {
    for (auto& [name, id] : _soundMap) engine::Audio::Current().UnloadClip(id);
}

void AndroidSoundTool::Initialize() {}

void AndroidSoundTool::LoadSound(std::string_view soundName, std::string_view typeStr) {
    if (soundName.empty() || _soundMap.count(soundName)) return;
    const std::string path = SoundManager::SoundPath(soundName, typeStr);
    std::string error;
    engine::AudioClipId id = engine::Audio::Current().LoadClip(path, engine::AudioClipKind::Effect, &error);
    if (id == 0) {
        MDebug::LogError("LoadSound: " + error + " " + path);
        return;
    }
    _soundMap.emplace(std::string(soundName), id);
    // Should it go missing again, that is worth a line of its own.
    if (auto reported = _reportedMissing.find(soundName); reported != _reportedMissing.end())
        _reportedMissing.erase(reported);
}

void AndroidSoundTool::PlaySound(std::string_view soundName, int /*priority*/) {
    if (!SoundManager::Instance().SoundOn()) return;
    auto it = _soundMap.find(soundName);
    if (it == _soundMap.end()) {
        // Once per sound: a board plays its merge sound at every merge, and one line says it all.
        if (_reportedMissing.emplace(soundName).second)
            MDebug::LogError("PlaySound: sound " + std::string(soundName) + " is not loaded");
        return;
    }
    engine::Audio::Current().PlayEffect(it->second, 1.0f, 1);
}

int AndroidSoundTool::GetSoundId(std::string_view soundName) const {
    auto it = _soundMap.find(soundName);
    return it == _soundMap.end() ? -1 : it->second;
}

void AndroidSoundTool::UnloadSound(std::string_view soundName) {
    auto it = _soundMap.find(soundName);
    if (it == _soundMap.end()) return;
    engine::Audio::Current().UnloadClip(it->second);
    _soundMap.erase(it);
}
