// The sound generator's building blocks: a mono float buffer, a few oscillators and envelopes, a tiny
// deterministic noise source, and the 16-bit PCM WAV writer. Everything is plain arithmetic so the same
// program writes the same bytes on every build.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A mono mix in floats, nominally within [-1, 1].
struct Buffer {
    std::vector<float> samples;

    explicit Buffer(double seconds = 0.0) : samples(static_cast<size_t>(seconds * kSampleRate + 0.5), 0.0f) {}
    size_t size() const { return samples.size(); }
    double Seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
    // Adds `other` at `atSeconds`, growing the buffer when needed.
    void Mix(const Buffer& other, double atSeconds, double gain = 1.0);
};

// A reproducible noise source (xorshift32); std's distributions differ between library versions.
class Noise {
  public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t _state;
};

enum class Wave { Sine, Triangle, SoftSquare, Bell };

// One period-normalised sample of a wave at phase `phase` (in cycles).
double WaveSample(Wave wave, double phase);

// Attack-decay-sustain-release in seconds; sustain is a level in [0, 1].
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.0, release = 0.05;
    double Level(double t, double noteLength) const;
};

// A tone whose frequency glides exponentially from `f0` to `f1` over its length.
struct Tone {
    Wave wave = Wave::Sine;
    double f0 = 440.0, f1 = 440.0;
    double seconds = 0.2;
    double gain = 0.5;
    Adsr env;
    double vibratoHz = 0.0, vibratoDepth = 0.0;  // depth as a fraction of the frequency
};
Buffer Render(const Tone& tone);

// Noise through a one-pole low-pass whose cutoff glides from `cut0` to `cut1` Hz.
Buffer RenderNoise(double seconds, double cut0, double cut1, const Adsr& env, double gain, uint32_t seed);

// A feedback delay: soft echoes that make short blips sound less dry.
void Echo(Buffer& buf, double delaySeconds, double feedback, double mix);
// Scales so the peak is `peak`, then fades the last `fadeSeconds` to avoid a click at the end.
void Finish(Buffer& buf, double peak, double fadeSeconds);

double NoteHz(int midi);

// Writes 16-bit mono PCM; returns false (with errno set by the stream) when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& buf);

}  // namespace soundgen
