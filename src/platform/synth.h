#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv {

class DataReader;

// Sound effects made from recipes: a few layers of oscillator or noise, each with its own
// envelope, pitch slide, vibrato, filter and repeats, in the manner of the old sfxr tools.
// A recipe is data (data/sounds/effects.txt); the game renders every recipe once at start-up,
// on one thread, so the same code serves a browser.

enum class Wave { sine, triangle, square, saw, noise };

struct Layer {
    Wave wave = Wave::sine;
    double freq = 440;   // Hz at the start; for noise, how often a new random value is drawn
    double duty = 0.5;   // square: the share of the cycle spent high
    double slide = 0;    // semitones the pitch moves, linearly in semitones ...
    double slide_ms = 0; // ... over this long (0: the layer's whole life)
    double vibrato = 0;  // depth in semitones
    double vibrato_hz = 6;
    double start_ms = 0;                               // when the layer starts
    double attack_ms = 2, hold_ms = 0, decay_ms = 200; // decay 0: holds to the end of the sound
    double curve = 2;                                  // the decay's shape: 1 a straight line, higher falls faster at first
    double gain = 1;
    double pan = 0;        // -1 left .. 1 right
    double lowpass = 0;    // Hz, 0: none
    double lowpass_to = 0; // the low-pass swept there over the layer's life (0: stays)
    double resonance = 0;  // 0 .. 0.95
    double highpass = 0;   // Hz, 0: none
    double drive = 0;      // soft saturation, 0: clean
    double crackle = 0;    // 0: steady; else the share of short slices that sound
    int repeat = 1;        // the layer again, `every_ms` apart
    double every_ms = 0;
    double repeat_gain = 1;                                 // each repeat this much of the one before
    double pitch_step = 0;                                  // semitones each repeat moves
    double jitter_ms = 0, pitch_jitter = 0, pan_jitter = 0; // random spread of the repeats
};

struct Recipe {
    std::string name;
    std::string file;
    int line = 0;        // where the recipe starts, for messages
    bool loop = false;   // rendered so that its end runs into its start without a click
    double peak_db = -6; // the rendered sound's peak, in dB below full scale
    std::vector<Layer> layers;
};

// Reads a recipe file; throws DataError with the file and line of a fault.
std::unordered_map<std::string, Recipe> read_recipes(const std::string& path);
std::unordered_map<std::string, Recipe> parse_recipes(DataReader in);

// Interleaved stereo samples, -1 .. 1.
struct Pcm {
    int rate = 44100;
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

// Renders a recipe to exactly `length_ms` of sound at `rate` frames a second, its peak at
// the recipe's level. The same recipe always renders the same samples.
Pcm render(const Recipe& recipe, int length_ms, int rate);

// A note name as a frequency: "A4" is 440 Hz, "C#5", "Bb3". Returns 0 for a bad name.
double note_frequency(const std::string& name);

} // namespace kv
