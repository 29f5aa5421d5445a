// The silent, recording audio output (see HeadlessAudio.h).
#include "engine/backend/headless/HeadlessAudio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/platform/Time.h"

namespace engine {

namespace {
// Keeps a table of clips and uses the engine clock to work out when music would end, without
// making a sound. LoadClip() stores a length for each clip, from an override or from the WAV
// header, and PlayMusic() notes the clip and its start time. Update() has to be called regularly:
// it compares the time played with that length and reports the end through the finished callback.
// Effects leave nothing behind but their recorded call.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

bool ReadWavLength(const std::string& path, float& seconds, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return false;
    }
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    uint32_t byteRate = 0;
    // Walk the chunks: the format chunk gives the byte rate, the data chunk the size.
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            byteRate = Le32(fmt + 8);
            // Skips the rest of the chunk and the pad byte that follows an odd size: a size of 18
            // skips 2 bytes, and 17 skips 1 + 1.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk has to come before the data; a zero rate would also divide by zero
            // below.
            if (byteRate == 0) break;
            // For example, 176400 bytes at 88200 bytes a second give 2 seconds.
            seconds = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    error = "WAV file without format or data";
    return false;
}

void HeadlessAudio::Record(AudioCall call) {
    if (_record) _calls.push_back(std::move(call));
}

std::string HeadlessAudio::PathOf(AudioClipId clip) const {
    auto it = _clips.find(clip);
    return it == _clips.end() ? std::string() : it->second.path;
}

AudioClipId HeadlessAudio::LoadClip(const std::string& path, AudioClipKind, std::string* error) {
    // Recorded before anything can fail, so failed loads are counted too. A set load error wins
    // over a length override, and the file is opened only when there is neither. Failure returns
    // 0, which is no clip's id because ids start at 1.
    Record(AudioCall{"LoadClip", path});
    if (auto it = _loadErrors.find(path); it != _loadErrors.end()) {
        if (error) *error = it->second;
        return 0;
    }
    Clip clip{path, 0};
    if (auto it = _lengthOverrides.find(path); it != _lengthOverrides.end()) {
        clip.length = it->second;
    } else {
        std::string why;
        if (!ReadWavLength(path, clip.length, why)) {
            if (error) *error = why;
            return 0;
        }
    }
    AudioClipId id = _nextId++;
    _clips.emplace(id, std::move(clip));
    return id;
}

void HeadlessAudio::UnloadClip(AudioClipId clip) {
    auto it = _clips.find(clip);
    if (it == _clips.end()) return;
    Record(AudioCall{"UnloadClip", it->second.path});
    // Unloading the current music ends it without the finished callback.
    if (clip == _musicClip) _musicClip = 0;
    _clips.erase(it);
}

float HeadlessAudio::ClipLength(AudioClipId clip) const {
    auto it = _clips.find(clip);
    return it == _clips.end() ? 0.0f : it->second.length;
}

void HeadlessAudio::PlayEffect(AudioClipId clip, float volume, int priority) {
    if (!_clips.count(clip)) return;
    Record(AudioCall{"PlayEffect", PathOf(clip), volume, priority});
}

void HeadlessAudio::StopEffects() {
    Record(AudioCall{"StopEffects"});
}

void HeadlessAudio::PlayMusic(AudioClipId clip, bool loop) {
    if (!_clips.count(clip)) return;
    Record(AudioCall{"PlayMusic", PathOf(clip), 0, 0, loop});
    _musicClip = clip;
    _musicLoop = loop;
    _paused = false;
    _musicElapsed = 0;
    _musicStart = Time::time();
}

void HeadlessAudio::StopMusic() {
    Record(AudioCall{"StopMusic"});
    _musicClip = 0;
    _paused = false;
}

void HeadlessAudio::PauseMusic() {
    Record(AudioCall{"PauseMusic"});
    if (_musicClip == 0 || _paused) return;
    // Banks the seconds since the last start or resume. Started at 10 and paused at 13, this holds
    // 3; resumed at 20, the music has played 3 + 2 = 5 seconds at 22.
    _musicElapsed += Time::time() - _musicStart;
    _paused = true;
}

void HeadlessAudio::ResumeMusic() {
    Record(AudioCall{"ResumeMusic"});
    if (_musicClip == 0 || !_paused) return;
    _paused = false;
    _musicStart = Time::time();
}

void HeadlessAudio::SetEffectVolume(float volume) {
    // The clamped value is what gets recorded: a call with 1.5 shows up as 1.
    _effectVolume = std::clamp(volume, 0.0f, 1.0f);
    Record(AudioCall{"SetEffectVolume", "", _effectVolume});
}

void HeadlessAudio::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Record(AudioCall{"SetMusicVolume", "", _musicVolume});
}

void HeadlessAudio::Update() {
    if (_musicClip == 0 || _paused || _musicLoop) return;
    if (_musicElapsed + (Time::time() - _musicStart) < ClipLength(_musicClip)) return;
    // Cleared before the callback, which may call PlayMusic() for the next track; clearing
    // afterwards would wipe that out.
    _musicClip = 0;
    if (_finished) _finished();
}

int HeadlessAudio::CountCalls(const std::string& op) const {
    return static_cast<int>(
        std::count_if(_calls.begin(), _calls.end(), [&](const AudioCall& c) { return c.op == op; }));
}

int HeadlessAudio::CountCalls(const std::string& op, const std::string& suffix) const {
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&](const AudioCall& c) {
        // The length test must come first, since the subtraction below would wrap around for a
        // path shorter than the suffix.
        return c.op == op && c.path.size() >= suffix.size() &&
               c.path.compare(c.path.size() - suffix.size(), suffix.size(), suffix) == 0;
    }));
}

std::string HeadlessAudio::MusicPath() const {
    return PathOf(_musicClip);
}

}  // namespace engine
