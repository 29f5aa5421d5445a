// The generator's oscillators, envelopes, effects and WAV writer (see Synth.h).
#include "Synth.h"

#include <algorithm>
#include <fstream>

namespace soundgen {

// The start rounds to the nearest sample, so `atSeconds` must not be negative. Overlapping sounds
// simply add up and may pass 1.0 here; Finish rescales the sum later.
void Buffer::Mix(const Buffer& other, double atSeconds, double gain) {
    size_t start = static_cast<size_t>(atSeconds * kSampleRate + 0.5);
    if (start + other.size() > samples.size()) samples.resize(start + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i)
        samples[start + i] += static_cast<float>(other.samples[i] * gain);
}

// Only the fractional part of `phase` counts, so callers may let it grow without limit. Triangle
// starts at -1 (p = 0), crosses 0 at p = 0.25 and peaks at 1 at p = 0.5.
double WaveSample(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * kPi * p);
        case Wave::Triangle:
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::SoftSquare:  // a few odd harmonics: hollow but never harsh
            return (std::sin(2.0 * kPi * p) + std::sin(6.0 * kPi * p) / 3.0 +
                    std::sin(10.0 * kPi * p) / 5.0) *
                   0.8;
        case Wave::Bell:  // inharmonic partials of a small bell
            return 0.6 * std::sin(2.0 * kPi * p) + 0.25 * std::sin(2.0 * kPi * p * 2.76) +
                   0.15 * std::sin(2.0 * kPi * p * 5.40);
    }
    return 0.0;
}

double Adsr::Level(double t, double noteLength) const {
    if (t < 0.0) return 0.0;
    // Level while the note is held. The strict comparisons also skip the division when attack or
    // decay is 0.
    auto held = [this](double u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
        return sustain;
    };
    if (t < noteLength) return held(t);
    double r = t - noteLength;
    if (r >= release) return 0.0;
    // Release falls from the level actually reached, so a note cut off during its decay doesn't
    // jump. With the default envelope and a 0.055 s note, held() gives 0.5, and 0.025 s later the
    // level is 0.25.
    return held(noteLength) * (1.0 - r / release);
}

Buffer Render(const Tone& tone) {
    double total = tone.seconds + tone.env.release;
    Buffer out(total);
    double phase = 0.0;
    // The glide multiplies by this ratio, so `f0` must not be 0. From 440 to 880 Hz the midpoint
    // is about 622 Hz, and the release tail stays at `f1`.
    double ratio = tone.f1 / tone.f0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double progress = std::min(1.0, t / tone.seconds);
        double f = tone.f0 * std::pow(ratio, progress);
        if (tone.vibratoHz > 0.0) f *= 1.0 + tone.vibratoDepth * std::sin(2.0 * kPi * tone.vibratoHz * t);
        // Phase is accumulated rather than computed as f * t, which would jump as the glide or
        // vibrato changes f.
        phase += f / kSampleRate;
        out.samples[i] =
            static_cast<float>(WaveSample(tone.wave, phase) * tone.env.Level(t, tone.seconds) * tone.gain);
    }
    return out;
}

Buffer RenderNoise(double seconds, double cut0, double cut1, const Adsr& env, double gain, uint32_t seed) {
    Buffer out(seconds + env.release);
    Noise noise(seed);
    double y = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double progress = std::min(1.0, t / seconds);
        double cut = cut0 * std::pow(cut1 / cut0, progress);
        // Smoothing factor of the low-pass: a 1000 Hz cutoff gives about 0.25, so `y` moves a
        // quarter of the way to each new noise value.
        double a = 1.0 - std::exp(-2.0 * kPi * cut / kSampleRate);
        y += a * (noise.Next() - y);
        out.samples[i] = static_cast<float>(y * env.Level(t, seconds) * gain);
    }
    return out;
}

void Echo(Buffer& buf, double delaySeconds, double feedback, double mix) {
    size_t d = static_cast<size_t>(delaySeconds * kSampleRate);
    if (d == 0) return;
    buf.samples.resize(buf.size() + d * 3, 0.0f);  // room for the tail of the echoes
    std::vector<float> line(buf.size(), 0.0f);
    for (size_t i = 0; i < buf.size(); ++i) {
        float delayed = i >= d ? line[i - d] : 0.0f;
        // Must run before the mix below changes this sample, or the echoes would feed back twice.
        // With feedback 0.5 and mix 0.4, a lone 1.0 repeats as 0.4, 0.2, 0.1.
        line[i] = buf.samples[i] + static_cast<float>(delayed * feedback);
        buf.samples[i] += static_cast<float>(delayed * mix);
    }
}

void Finish(Buffer& buf, double peak, double fadeSeconds) {
    float maxAbs = 0.0f;
    for (float s : buf.samples) maxAbs = std::max(maxAbs, std::fabs(s));
    // A silent buffer has no peak to divide by and stays silent.
    if (maxAbs > 0.0f) {
        float k = static_cast<float>(peak / maxAbs);
        for (float& s : buf.samples) s *= k;
    }
    size_t fade = std::min(buf.size(), static_cast<size_t>(fadeSeconds * kSampleRate));
    // Runs backwards from the last sample, which becomes exactly 0.
    for (size_t i = 0; i < fade; ++i) buf.samples[buf.size() - 1 - i] *= static_cast<float>(i) / fade;
}

// Equal temperament around note 69 = 440 Hz; 81 gives 880.
double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {
// Low byte first, as WAV requires, whatever the host's byte order: 22050 (0x5622) is written as 22
// 56.
void Put16(std::ofstream& out, uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                 static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.write(b, 4);
}
}  // namespace

bool WriteWav(const std::string& path, const Buffer& buf) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(buf.size() * 2);
    out.write("RIFF", 4);
    // Counts everything after this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);  // PCM format chunk
    Put16(out, 1);   // PCM
    Put16(out, 1);   // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);  // byte rate
    Put16(out, 2);                // block align
    Put16(out, 16);               // bits per sample
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : buf.samples) {
        // Without the clamp, a sample beyond full scale would wrap around in the 16-bit cast.
        double c = std::clamp(static_cast<double>(s), -1.0, 1.0);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
    }
    // Flushing first lets a failed write of still-buffered bytes show in the result.
    return static_cast<bool>(out.flush());
}

}  // namespace soundgen
