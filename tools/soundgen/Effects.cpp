// The effect recipes: short synthesized sounds, one per game event, each with its own character so the
// player can tell them apart without looking (click, chime, pop, sweep, thump, arpeggios).
#include <initializer_list>

#include "Recipe.h"

namespace soundgen {
namespace {

Adsr Pluck(double decay, double release = 0.03) {
    return Adsr{0.002, decay, 0.0, release};
}

// Notes played one after another, each `step` seconds apart, ringing for `ring` seconds.
Buffer Arpeggio(std::initializer_list<int> notes, double step, double ring, Wave wave, double gain) {
    Buffer out;
    double at = 0.0;
    for (int n : notes) {
        Tone t{wave, NoteHz(n), NoteHz(n), ring, gain, Pluck(ring * 0.9, 0.08)};
        out.Mix(Render(t), at);
        at += step;
    }
    return out;
}

Buffer Btn() {  // a short wooden click
    Buffer out;
    out.Mix(Render(Tone{Wave::Sine, 1500, 1100, 0.04, 0.8, Pluck(0.035, 0.01)}), 0.0);
    out.Mix(RenderNoise(0.012, 6000, 2000, Pluck(0.01, 0.004), 0.5, 11), 0.0);
    Finish(out, 0.6, 0.005);
    return out;
}

Buffer Achievement() {  // a bright chime: a major triad on bells, then a high sparkle
    Buffer out = Arpeggio({79, 83, 86, 91}, 0.09, 0.9, Wave::Bell, 0.5);
    out.Mix(Render(Tone{Wave::Sine, NoteHz(98), NoteHz(98), 0.5, 0.15, Pluck(0.45, 0.1)}), 0.36);
    Echo(out, 0.13, 0.3, 0.3);
    Finish(out, 0.7, 0.1);
    return out;
}

Buffer AddNumber() {  // two soft rising blips: more numbers arrive
    Buffer out;
    out.Mix(Render(Tone{Wave::Triangle, NoteHz(69), NoteHz(72), 0.09, 0.6, Pluck(0.08)}), 0.0);
    out.Mix(Render(Tone{Wave::Triangle, NoteHz(74), NoteHz(77), 0.12, 0.6, Pluck(0.11)}), 0.08);
    Echo(out, 0.07, 0.25, 0.25);
    Finish(out, 0.6, 0.02);
    return out;
}

Buffer Bomb() {  // a low thump with a rumble of dark noise
    Buffer out;
    out.Mix(Render(Tone{Wave::Sine, 130, 38, 0.45, 1.0, Adsr{0.003, 0.42, 0.0, 0.1}}), 0.0);
    out.Mix(RenderNoise(0.5, 1800, 120, Adsr{0.002, 0.48, 0.0, 0.1}, 0.9, 23), 0.0);
    Finish(out, 0.85, 0.05);
    return out;
}

Buffer Hint() {  // a gentle two-note sparkle
    Buffer out = Arpeggio({88, 93}, 0.1, 0.4, Wave::Bell, 0.5);
    Echo(out, 0.11, 0.35, 0.35);
    Finish(out, 0.6, 0.05);
    return out;
}

Buffer Lose() {  // a falling minor arpeggio, slow and soft
    Buffer out = Arpeggio({67, 63, 60, 55, 51}, 0.18, 0.7, Wave::Triangle, 0.5);
    Echo(out, 0.2, 0.3, 0.25);
    Finish(out, 0.65, 0.15);
    return out;
}

Buffer NumberDelete() {  // a soft round pop
    Buffer out;
    out.Mix(Render(Tone{Wave::Sine, 950, 320, 0.09, 0.9, Adsr{0.002, 0.085, 0.0, 0.02}}), 0.0);
    out.Mix(RenderNoise(0.01, 3000, 1500, Pluck(0.008, 0.004), 0.25, 37), 0.0);
    Finish(out, 0.65, 0.01);
    return out;
}

Buffer NumberDeleteHang() {  // a rising sweep as the row clears away
    Buffer out;
    out.Mix(Render(Tone{Wave::Sine, 300, 1500, 0.42, 0.55, Adsr{0.04, 0.3, 0.4, 0.12}}), 0.0);
    out.Mix(RenderNoise(0.45, 600, 7000, Adsr{0.05, 0.3, 0.5, 0.12}, 0.5, 41), 0.0);
    Echo(out, 0.09, 0.3, 0.2);
    Finish(out, 0.6, 0.05);
    return out;
}

Buffer PopWindow() {  // a quick upward "whup" for a dialog opening
    Buffer out;
    out.Mix(Render(Tone{Wave::Triangle, 400, 800, 0.12, 0.7, Adsr{0.01, 0.1, 0.0, 0.03}}), 0.0);
    out.Mix(RenderNoise(0.1, 800, 4000, Adsr{0.02, 0.08, 0.0, 0.02}, 0.25, 53), 0.0);
    Finish(out, 0.55, 0.02);
    return out;
}

Buffer Start() {  // a short fanfare: fifth then octave
    Buffer out = Arpeggio({60, 67, 72}, 0.12, 0.45, Wave::SoftSquare, 0.35);
    Echo(out, 0.12, 0.25, 0.2);
    Finish(out, 0.6, 0.08);
    return out;
}

Buffer Undo() {  // a backwards slide down
    Buffer out;
    out.Mix(Render(Tone{Wave::Triangle, 780, 420, 0.16, 0.7, Adsr{0.005, 0.15, 0.0, 0.03}}), 0.0);
    out.Mix(Render(Tone{Wave::Sine, 560, 300, 0.12, 0.3, Pluck(0.11)}), 0.05);
    Finish(out, 0.55, 0.02);
    return out;
}

Buffer Win() {  // a rising major arpeggio that lands on a ringing chord
    Buffer out = Arpeggio({60, 64, 67, 72, 76}, 0.11, 0.6, Wave::Bell, 0.45);
    for (int n : {72, 76, 79, 84})
        out.Mix(Render(Tone{Wave::Triangle, NoteHz(n), NoteHz(n), 0.8, 0.2, Adsr{0.02, 0.7, 0.2, 0.3}}),
                0.55);
    Echo(out, 0.15, 0.3, 0.25);
    Finish(out, 0.7, 0.15);
    return out;
}

Buffer Swap() {  // two tones trading places
    Buffer out;
    out.Mix(Render(Tone{Wave::Sine, NoteHz(76), NoteHz(72), 0.1, 0.6, Pluck(0.09)}), 0.0);
    out.Mix(Render(Tone{Wave::Sine, NoteHz(72), NoteHz(76), 0.1, 0.6, Pluck(0.09)}), 0.09);
    Echo(out, 0.06, 0.2, 0.2);
    Finish(out, 0.6, 0.02);
    return out;
}

}  // namespace

const std::vector<Recipe>& EffectRecipes() {
    static const std::vector<Recipe> recipes = {
        {"btn", Btn},
        {"achievement", Achievement},
        {"add_number", AddNumber},
        {"bomb", Bomb},
        {"hint", Hint},
        {"lose", Lose},
        {"number_delete", NumberDelete},
        {"number_delete_hang", NumberDeleteHang},
        {"pop_window", PopWindow},
        {"start", Start},
        {"undo", Undo},
        {"win", Win},
        {"swap", Swap},
    };
    return recipes;
}

}  // namespace soundgen
