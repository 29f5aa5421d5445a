// The music recipes: five calm looping tracks, each a sequenced melody over a chord progression with a
// plucked bass and soft pads, in its own key and tempo. Melodies are written as scale degrees
// ("5:2" = fifth degree for two eighths, "1'" an octave up, "5," an octave down, "r" a rest).
#include <sstream>
#include <stdexcept>

#include "Recipe.h"

namespace soundgen {
namespace {

// Semitones above the tonic for each of the seven scale degrees. Both tables must keep seven
// entries, because Semitones treats seven degrees as one octave.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// One track as data. ParseMelody and ParseChords check the two strings only when the track is
// rendered, so a mistake in them shows up as an exception then, not at compile time.
struct Score {
    const char* name;
    int tonic;  // MIDI note of the melody's first degree
    bool minor;
    double bpm;
    Wave lead;
    double leadAttack;   // seconds; long for bowed or breathy leads
    double vibrato;      // depth as a fraction of the frequency
    const char* chords;  // one scale degree per bar, 8 bars
    const char* melody;  // 8 bars of 8 eighths
};

// The track loops after 16 bars: the 8-bar phrase twice, the second time with an arpeggio added.
constexpr int kPhraseBars = 8;
constexpr int kEighthsPerBar = 8;

// Rounds the octave down for negative degrees too, so the table index stays within 0 to 6. Degree
// -1 gives octave -1 and index 6, which in major is 11 - 12 = -1, the semitone just below the
// tonic. Plain division would give octave 0 and read before the table.
int Semitones(const Score& s, int degree) {  // degree counted from 0, any octave
    const int* scale = s.minor ? kMinor : kMajor;
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return scale[degree - octave * 7] + 12 * octave;
}

struct Note {
    int degree;  // from 0; -1000 is a rest
    int eighths;
};
// Far below the degrees the scores use, since "1," is only -7, so a low note is not mistaken for a
// rest.
constexpr int kRest = -1000;

// Splits on spaces, so every token, bar lines included, must stand apart. Bar lines are skipped
// without checking the bar before them; only the total length is checked. Rests need a length as
// well.
std::vector<Note> ParseMelody(const Score& s) {
    std::vector<Note> notes;
    std::istringstream in(s.melody);
    std::string tok;
    int total = 0;
    while (in >> tok) {
        if (tok == "|") continue;
        // A colon in first place is refused too, so tok[0] below is part of the pitch.
        size_t colon = tok.find(':');
        if (colon == std::string::npos || colon == 0)
            throw std::runtime_error(std::string(s.name) + ": melody token '" + tok + "' lacks a length");
        Note n{kRest, std::stoi(tok.substr(colon + 1))};
        if (tok[0] != 'r') {
            if (tok[0] < '1' || tok[0] > '7')
                throw std::runtime_error(std::string(s.name) + ": melody token '" + tok +
                                         "' is not a degree");
            n.degree = tok[0] - '1';
            // Each mark moves the note by seven degrees and marks add up: "7,:2" starts at 6 and
            // ends at -1. Other characters before the colon change nothing.
            for (size_t i = 1; i < colon; ++i) n.degree += tok[i] == '\'' ? 7 : tok[i] == ',' ? -7 : 0;
        }
        total += n.eighths;
        notes.push_back(n);
    }
    // The melody has to fill its 64 eighths exactly, or it would drift against the chords and the
    // second pass would not line up with the first.
    if (total != kPhraseBars * kEighthsPerBar)
        throw std::runtime_error(std::string(s.name) + ": melody has " + std::to_string(total) +
                                 " eighths, not " + std::to_string(kPhraseBars * kEighthsPerBar));
    return notes;
}

std::vector<int> ParseChords(const Score& s) {
    std::vector<int> chords;
    std::istringstream in(s.chords);
    int d;
    while (in >> d) chords.push_back(d - 1);
    // Reading stops at the first thing that is not a number, so a typo in the string also ends up
    // here as a wrong count.
    if (chords.size() != kPhraseBars) throw std::runtime_error(std::string(s.name) + ": needs 8 chords");
    return chords;
}

Buffer RenderScore(const Score& s) {
    // A beat is a quarter note of 60 / bpm seconds, so an eighth is half of that. At 84 bpm an
    // eighth lasts about 0.357 s, a bar 2.86 s and the whole loop 45.7 s.
    const double eighth = 30.0 / s.bpm;
    const double bar = eighth * kEighthsPerBar;
    const double loopSeconds = bar * kPhraseBars * 2;
    const std::vector<Note> melody = ParseMelody(s);
    const std::vector<int> chords = ParseChords(s);

    Buffer lead, bass, pad, arp;
    for (int pass = 0; pass < 2; ++pass) {
        double at = pass * bar * kPhraseBars;
        for (const Note& n : melody) {
            if (n.degree != kRest) {
                double len = n.eighths * eighth * 0.92;
                Tone t{s.lead, NoteHz(s.tonic + Semitones(s, n.degree)),  0,   len,
                       0.35,   Adsr{s.leadAttack, len * 0.6, 0.55, 0.25}, 5.0, s.vibrato};
                // Start and end frequency are equal, so the pitch does not slide; the 0 above is
                // only a filler.
                t.f1 = t.f0;
                lead.Mix(Render(t), at);
            }
            // Outside the test for rests, because a rest must move the time on as well.
            at += n.eighths * eighth;
        }
        for (int b = 0; b < kPhraseBars; ++b) {
            double barStart = (pass * kPhraseBars + b) * bar;
            int root = chords[b];
            int rootSemis = Semitones(s, root) % 12;
            // Roots more than a fifth above the tonic drop an octave, which keeps the bass line in
            // a narrow range. With tonic 67 the base is 43: chord 5 (7 semitones) gives 50, chord
            // 6 (9 semitones) gives 40.
            int bassNote = s.tonic - 24 + (rootSemis > 7 ? rootSemis - 12 : rootSemis);
            for (int half = 0; half < 2; ++half) {
                // The second half of the bar plays the fifth, counted in scale degrees so that it
                // stays in the key.
                int note = half == 0 ? bassNote : bassNote + (Semitones(s, root + 4) - Semitones(s, root));
                Tone t{Wave::Triangle, NoteHz(note), NoteHz(note),
                       bar * 0.45,     0.3,          Adsr{0.01, 0.5, 0.3, 0.15}};
                bass.Mix(Render(t), barStart + half * bar * 0.5);
            }
            for (int k = 0; k < 3; ++k) {
                // Every other degree from the root makes a triad, and the scale decides its
                // colour: in major, chord 1 gives 0, 4, 7 and chord 6 gives 9, 12, 16, a minor
                // triad.
                int note = s.tonic - 12 + Semitones(s, root + 2 * k);
                // Two copies slightly apart beat slowly against each other: 200 Hz becomes 199.7
                // and 200.3 Hz.
                for (double detune : {0.9985, 1.0015}) {
                    Tone t{Wave::Sine, NoteHz(note) * detune,    NoteHz(note) * detune, bar,
                           0.07,       Adsr{0.35, 0.4, 0.8, 0.6}};
                    pad.Mix(Render(t), barStart);
                }
            }
            if (pass == 1) {
                // Offsets in scale degrees from the chord's root, so 7 is its octave, not a fifth.
                static constexpr int kPattern[kEighthsPerBar] = {0, 2, 4, 7, 4, 2, 4, 7};
                for (int e = 0; e < kEighthsPerBar; ++e) {
                    int note = s.tonic - 12 + Semitones(s, root + kPattern[e]);
                    Tone t{Wave::Bell,   NoteHz(note), NoteHz(note),
                           eighth * 1.5, 0.09,         Adsr{0.003, 0.3, 0.0, 0.1}};
                    arp.Mix(Render(t), barStart + e * eighth);
                }
            }
        }
    }
    Echo(lead, eighth * 3, 0.3, 0.25);

    Buffer mix(loopSeconds);
    mix.Mix(lead, 0.0);
    mix.Mix(bass, 0.0);
    mix.Mix(pad, 0.0);
    mix.Mix(arp, 0.0);
    // Fold whatever rings past the loop point back onto its start, so the loop joins without a gap or click.
    const size_t loopLen = static_cast<size_t>(loopSeconds * kSampleRate + 0.5);
    // The modulo also wraps a tail longer than a whole loop. This must run before the resize,
    // which cuts that tail off.
    for (size_t i = loopLen; i < mix.size(); ++i) mix.samples[i % loopLen] += mix.samples[i];
    mix.samples.resize(loopLen);
    Finish(mix, 0.7, 0.0);
    return mix;
}

// RenderTrack and MusicRecipes pick tracks by position, so a new score also needs its own entry in
// MusicRecipes.
const Score kScores[] = {
    {"bgm_xiaoyequ", 67, false, 84, Wave::Triangle, 0.01, 0.002, "1 6 4 5 1 6 2 5",
     "3:2 5:2 1':3 7:1 | 6:4 5:2 3:2 | 4:2 6:2 1':2 6:2 | 5:6 r:2 | "
     "3:2 5:2 1':2 2':2 | 3':3 2':1 1':2 6:2 | 2:2 4:2 6:2 7:2 | 2:4 7,:2 r:2"},
    {"bgm_ruge", 65, false, 92, Wave::Sine, 0.02, 0.004, "1 5 6 3 4 1 4 5",
     "1':2 7:2 1':2 5:2 | 5:4 2:2 5:2 | 6:2 5:2 6:2 1':2 | 7:4 5:4 | "
     "6:2 4:2 6:2 1':2 | 5:3 3:1 1:4 | 4:2 6:2 5:2 4:2 | 2:4 5,:2 7,:2"},
    {"bgm_air", 62, false, 72, Wave::Sine, 0.12, 0.006, "1 3 4 1 6 2 5 5",
     "3:6 2:1 1:1 | 5:4 3:4 | 4:3 5:1 6:4 | 5:8 | 1':4 7:2 6:2 | 6:3 5:1 4:4 | 2:4 5:2 4:2 | 2:6 r:2"},
    {"bgm_cello", 48, false, 68, Wave::Triangle, 0.18, 0.008, "1 4 6 5 4 1 2 5",
     "5,:4 1:4 | 6,:2 1:2 4:4 | 3:3 2:1 1:2 3:2 | 2:8 | 4:2 3:2 4:2 6:2 | 5:4 3:2 1:2 | "
     "2:3 4:1 6:2 4:2 | 5:4 7,:2 r:2"},
    {"bgm_axiaodiao", 69, true, 80, Wave::Bell, 0.005, 0.0, "1 6 3 7 1 4 5 5",
     "1:2 3:2 5:3 4:1 | 3:4 1:2 6,:2 | 3:2 5:2 7:2 5:2 | 4:6 r:2 | "
     "5:2 3:2 1':3 7:1 | 6:4 4:2 1:2 | 2:2 5:2 7,:2 2:2 | 5,:6 r:2"},
};

// Turns an index into a function without arguments, the same form as the effect recipes.
template <int I>
Buffer RenderTrack() {
    return RenderScore(kScores[I]);
}

}  // namespace

const std::vector<Recipe>& MusicRecipes() {
    // Built once, on the first call; a track is rendered only when its function is called.
    static const std::vector<Recipe> recipes = {
        {kScores[0].name, RenderTrack<0>}, {kScores[1].name, RenderTrack<1>},
        {kScores[2].name, RenderTrack<2>}, {kScores[3].name, RenderTrack<3>},
        {kScores[4].name, RenderTrack<4>},
    };
    return recipes;
}

}  // namespace soundgen
