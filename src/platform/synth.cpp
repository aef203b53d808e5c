/*
 * Turns text recipes into stereo sound. Parsing walks the lines once, with a "sound" line opening
 * a recipe, possibly as a copy of an earlier one, and later lines changing that recipe or its
 * latest layer. Rendering then adds the repeats of the layers into one pair of buffers of doubles,
 * smooths the ends and scales the mix to the recipe's peak. Levels inside the mix are therefore
 * only relative to each other. Random values come from generators seeded by the recipe's name, so
 * renaming a sound changes its noise and jitter.
 */
#include "platform/synth.h"

#include "platform/data_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace kv {

namespace {

constexpr double kPi = std::numbers::pi;

double number(const DataLine& line, const std::string& key, const std::string& word) {
    const auto v = kv::parse_number(word);
    if (!v) throw line.error(excerpt(word) + " is not a number (for " + key + ")");
    return *v;
}

// Ties a recipe word to the inclusive range it accepts and the setter that stores it, so a new
// setting needs only a row in the table below.
struct Field {
    const char* key;
    double lo, hi;
    std::function<void(Layer&, double)> set;
};

// Every key a layer takes, with the values it accepts.
const std::vector<Field>& fields() {
    // Some limits protect the arithmetic in the renderer: resonance stops at 0.95 so the filter
    // keeps some damping, and repeat starts at 1 so a layer sounds at least once. The cast for
    // repeat drops a fraction, so 2.9 gives 2.
    static const std::vector<Field> f = {
        {"freq", 1, 22050, [](Layer& l, double v) { l.freq = v; }},
        {"duty", 0.01, 0.99, [](Layer& l, double v) { l.duty = v; }},
        {"slide", -96, 96, [](Layer& l, double v) { l.slide = v; }},
        {"slide_ms", 0, 60000, [](Layer& l, double v) { l.slide_ms = v; }},
        {"vibrato", 0, 24, [](Layer& l, double v) { l.vibrato = v; }},
        {"vibrato_hz", 0, 200, [](Layer& l, double v) { l.vibrato_hz = v; }},
        {"start", 0, 60000, [](Layer& l, double v) { l.start_ms = v; }},
        {"attack", 0, 60000, [](Layer& l, double v) { l.attack_ms = v; }},
        {"hold", 0, 60000, [](Layer& l, double v) { l.hold_ms = v; }},
        {"decay", 0, 60000, [](Layer& l, double v) { l.decay_ms = v; }},
        {"curve", 0.1, 10, [](Layer& l, double v) { l.curve = v; }},
        {"gain", 0, 4, [](Layer& l, double v) { l.gain = v; }},
        {"pan", -1, 1, [](Layer& l, double v) { l.pan = v; }},
        {"lowpass", 0, 22050, [](Layer& l, double v) { l.lowpass = v; }},
        {"lowpass_to", 0, 22050, [](Layer& l, double v) { l.lowpass_to = v; }},
        {"resonance", 0, 0.95, [](Layer& l, double v) { l.resonance = v; }},
        {"highpass", 0, 22050, [](Layer& l, double v) { l.highpass = v; }},
        {"drive", 0, 20, [](Layer& l, double v) { l.drive = v; }},
        {"crackle", 0, 1, [](Layer& l, double v) { l.crackle = v; }},
        {"repeat", 1, 64, [](Layer& l, double v) { l.repeat = static_cast<int>(v); }},
        {"every", 0, 60000, [](Layer& l, double v) { l.every_ms = v; }},
        {"repeat_gain", 0, 2, [](Layer& l, double v) { l.repeat_gain = v; }},
        {"pitch_step", -48, 48, [](Layer& l, double v) { l.pitch_step = v; }},
        {"jitter", 0, 10000, [](Layer& l, double v) { l.jitter_ms = v; }},
        {"pitch_jitter", 0, 48, [](Layer& l, double v) { l.pitch_jitter = v; }},
        {"pan_jitter", 0, 2, [](Layer& l, double v) { l.pan_jitter = v; }},
    };
    return f;
}

// Leaves `out` untouched when the word matches no wave.
bool parse_wave(const std::string& w, Wave& out) {
    static const std::pair<const char*, Wave> kWaves[] = {
        {"sine", Wave::sine}, {"triangle", Wave::triangle}, {"square", Wave::square}, {"saw", Wave::saw}, {"noise", Wave::noise}};
    for (const auto& [name, wave] : kWaves)
        if (w == name) return out = wave, true;
    return false;
}

// Sets `key value` pairs from the line's words[from..] on a layer.
void set_pairs(const DataLine& line, std::size_t from, Layer& l) {
    // Pairs are applied from left to right, so a key given twice keeps its last value. A key left
    // without a partner is caught when the loop reaches it.
    for (std::size_t i = from; i < line.size(); i += 2) {
        const std::string& key = line[i];
        if (i + 1 >= line.size()) throw line.error("'" + key + "' needs a value");
        const std::string& val = line[i + 1];
        // A note is handled ahead of the table because its value is not a plain number. It writes
        // the same field as "freq", so whichever comes later on the line wins.
        if (key == "note") {
            const double f = note_frequency(val);
            if (f <= 0) throw line.error("'" + val + "' is not a note (as C4, F#5, Bb3)");
            l.freq = f;
            continue;
        }
        const auto& fs = fields();
        auto it = std::find_if(fs.begin(), fs.end(), [&](const Field& f) { return key == f.key; });
        if (it == fs.end()) throw line.error("a layer has no setting '" + key + "'");
        const double v = number(line, key, val);
        if (v < it->lo || v > it->hi)
            throw line.error(key + " " + val + " is outside " + std::to_string(it->lo) + " .. " + std::to_string(it->hi));
        it->set(l, v);
    }
}

// The 32-bit FNV-1a hash. The cast to unsigned char makes bytes above 127 hash alike whether plain
// char is signed or not, which keeps the seeds equal across platforms.
std::uint32_t hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// A small, fast generator, so that a recipe renders the same every time.
struct Rng {
    std::uint32_t x;
    // The state must not be zero: the shifts and xors in next() would turn zero into zero for
    // good.
    explicit Rng(std::uint32_t seed) : x(seed ? seed : 0x9E3779B9u) {}
    double next() { // -1 .. 1
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        // The state runs from 1 to 2^32 - 1, so the result stays strictly between -1 and 1, and
        // unit() strictly between 0 and 1.
        return double(x) / 2147483648.0 - 1.0;
    }
    double unit() { return (next() + 1) / 2; } // 0 .. 1
};

// The band-limiting step that keeps square and saw edges from aliasing.
double poly_blep(double t, double dt) {
    // `t` is the phase in 0 .. 1 and `dt` its step per frame. The correction climbs from -1 to 0
    // in the step after the wrap, climbs from 0 to 1 in the step before it, and is zero elsewhere.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A state-variable filter (topology-preserving form): stable under fast sweeps.
struct Svf {
    // The two ic values are the filter's memory and the a values its coefficients. Tuning replaces
    // only the coefficients, so a sweep carries on from the current state.
    double ic1 = 0, ic2 = 0, a1 = 1, a2 = 0, a3 = 0;
    void tune(double cutoff, double res, double rate) {
        // The tangent grows without bound towards half the sample rate, hence the cap: at 44100
        // the cutoff goes no higher than 19845 Hz.
        const double g = std::tan(kPi * std::min(cutoff, rate * 0.45) / rate);
        // The damping: 2 with no resonance, down to 0.1 at the highest resonance a recipe may set.
        const double k = 2 - 2 * res;
        a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    }
    double low(double x) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both memories change only after v1 and v2 are worked out, since each of those needs the
        // old values.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v2;
    }
};

struct OnePoleHigh {
    double a = 0, prev_in = 0, prev_out = 0;
    OnePoleHigh(double cutoff, double rate) {
        // The floor of 1 Hz avoids a division by zero, because render_voice builds this filter
        // even when the layer's highpass is 0.
        const double rc = 1 / (2 * kPi * std::max(cutoff, 1.0));
        a = rc / (rc + 1 / rate);
    }
    double run(double x) {
        // Follows changes in the input and lets a steady level die away. prev_in must still hold
        // the previous input here.
        prev_out = a * (prev_out + x - prev_in);
        prev_in = x;
        return prev_out;
    }
};

// Pitch, filter and envelope shape are worked out every kControl frames and the envelope
// drawn straight between: the same sound for a fraction of the work.
constexpr std::size_t kControl = 16;

// One sounding of a layer from `start` (in frames), into the stereo buffer.
void render_voice(const Layer& l, double freq, double pan, double gain, std::size_t start, int rate, Rng& rng,
                  std::vector<double>& left, std::vector<double>& right) {
    const std::size_t total = left.size();
    const double sr = rate;
    const double attack = l.attack_ms * sr / 1000, hold = l.hold_ms * sr / 1000, decay = l.decay_ms * sr / 1000;
    // With no decay the voice has no end of its own, so the buffer's length stands in for its life
    // and the envelope never divides by the zero decay.
    const bool sustains = l.decay_ms <= 0;
    const double life = sustains ? double(total) : attack + hold + decay;
    const double slide_len = l.slide_ms > 0 ? l.slide_ms * sr / 1000 : life;
    // The squares of the two gains add up to 1: the centre gives about 0.707 on each side, hard
    // left gives 1 and 0.
    const double pl = std::sqrt((1 - pan) / 2), pr = std::sqrt((1 + pan) / 2); // equal power
    auto envelope = [&](double t) {
        if (t < attack) return t / attack;
        if (t < attack + hold || sustains) return 1.0;
        // Halfway through the decay a curve of 2 gives 0.25. The clamp matters because the control
        // step looks ahead past the end of life, and a negative base with a fractional power is
        // not a number.
        return std::pow(std::max(0.0, 1 - (t - attack - hold) / decay), l.curve);
    };
    // Scales the saturated signal so that an input of 1 still comes out as 1, however strong the
    // drive.
    const double drive_norm = l.drive > 0 ? 1 / std::tanh(1 + l.drive) : 1;
    double phase = 0, vib_phase = 0, held = rng.next();
    double gate = 1, gate_target = 1, slice_left = 0;
    // Slices average 3 ms, about 132 frames at 44100. The gate glides to its target with a time
    // constant of 0.7 ms, so slices do not start and stop with clicks.
    const double slice = 0.003 * sr, gate_smooth = 1 - std::exp(-1 / (0.0007 * sr));
    double f = freq, dt = 0, env0 = 0, env_step = 0;
    Svf svf;
    OnePoleHigh hp(l.highpass, sr);
    for (std::size_t i = 0; start + i < total && double(i) < life; ++i) {
        const double t = double(i);
        if (i % kControl == 0) {
            // A slide of -12 is at -6 semitones halfway through and stays at -12 once slide_len
            // has passed.
            double semis = l.slide * std::min(1.0, t / slide_len);
            if (l.vibrato > 0) semis += l.vibrato * std::sin(2 * kPi * vib_phase);
            f = freq * std::exp2(semis / 12);
            // Capping the step at half a cycle lets the phase wrap at most once per frame. `f`
            // itself stays uncapped for the noise test below.
            dt = std::min(0.5, f / sr);
            // Advances by a whole control block, since this runs once every kControl frames.
            vib_phase += l.vibrato_hz * double(kControl) / sr;
            vib_phase -= std::floor(vib_phase);
            if (l.lowpass > 0) {
                double cut = l.lowpass;
                // Sweeps by equal ratios rather than equal steps: from 8000 to 500 Hz the halfway
                // point is 2000.
                if (l.lowpass_to > 0) cut = l.lowpass * std::pow(l.lowpass_to / l.lowpass, std::min(1.0, t / life));
                svf.tune(cut, l.resonance, sr);
            }
            env0 = envelope(t);
            // The slope to the envelope's value one block ahead. Each block starts again from the
            // exact value, so rounding does not build up.
            env_step = (envelope(t + double(kControl)) - env0) / double(kControl);
        }
        const double env = env0 + env_step * double(i % kControl);

        double v = 0;
        switch (l.wave) {
        case Wave::sine:
            v = std::sin(2 * kPi * phase);
            break;
        case Wave::triangle:
            v = 1 - 4 * std::abs(phase - 0.5);
            break;
        case Wave::saw:
            v = 2 * phase - 1 - poly_blep(phase, dt);
            break;
        case Wave::square: {
            v = (phase < l.duty ? 1 : -1) + poly_blep(phase, dt);
            // The phase as measured from the falling edge, wrapped to 0 .. 1, so the same
            // correction serves there with its sign reversed. With a duty of 0.5, phase 0.6 gives
            // 0.1 and phase 0.4 gives 0.9.
            double p2 = phase - l.duty + 1;
            p2 -= std::floor(p2);
            v -= poly_blep(p2, dt);
            break;
        }
        case Wave::noise:
            v = held;
            break;
        }
        phase += dt;
        if (phase >= 1) {
            phase -= std::floor(phase);
            if (l.wave == Wave::noise) held = rng.next();
        }
        // At or above half the sample rate the capped phase would renew the value only every
        // second frame, so it is drawn on each frame instead.
        if (l.wave == Wave::noise && f >= sr / 2) held = rng.next();

        // The filters come before the saturation, and the envelope and gain after it, so the
        // drive's colour does not change as the sound fades.
        if (l.lowpass > 0) v = svf.low(v);
        if (l.highpass > 0) v = hp.run(v);
        if (l.drive > 0) v = std::tanh(v * (1 + l.drive)) * drive_norm;
        if (l.crackle > 0) {
            if (slice_left <= 0) {
                // A slice lasts 0.5 to 1.5 times the average. It sounds with probability
                // `crackle`, at a level between 0.4 and 1, and is otherwise silent.
                slice_left = slice * (0.5 + rng.unit());
                gate_target = rng.unit() < l.crackle ? 0.4 + 0.6 * rng.unit() : 0;
            }
            slice_left -= 1;
            gate += (gate_target - gate) * gate_smooth;
            v *= gate;
        }
        v *= env * gain;
        left[start + i] += v * pl;
        right[start + i] += v * pr;
    }
}

} // namespace

double note_frequency(const std::string& name) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2) return 0;
    // Clears the bit that separates lower from upper case, so "a4" reads as "A4".
    const char c = static_cast<char>(name[0] & ~0x20);
    if (c < 'A' || c > 'G') return 0;
    int semi = kLetters[c - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++semi, ++i;
    else if (name[i] == 'b') --semi, ++i;
    int octave = 0;
    const char* end = name.data() + name.size();
    auto [p, ec] = std::from_chars(name.data() + i, end, octave);
    // The rest of the name must be one digit's worth of octave and nothing else; "C#" and "C4x"
    // both fail here.
    if (ec != std::errc() || p != end || octave < 0 || octave > 9) return 0;
    // C4 gives 60 and A4 gives 69, the reference for 440 Hz. An accidental does not change the
    // octave number, so Cb4 is 59, the same as B3.
    const int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::unordered_map<std::string, Recipe> parse_recipes(DataReader in) {
    std::unordered_map<std::string, Recipe> out;
    // Points into `out`. Adding entries to an unordered_map does not move existing elements, so it
    // holds until the next "sound" line replaces it.
    Recipe* cur = nullptr;
    DataLine w;
    while (in.next(w)) {
        const std::string& head = w[0];
        if (head == "sound") {
            if (w.size() != 2 && w.size() != 4 && w.size() != 6)
                throw w.error("a sound starts 'sound NAME [like OTHER [transpose SEMITONES]]'");
            if (out.count(w[1])) throw w.error("sound '" + w[1] + "' has a recipe already");
            Recipe r;
            if (w.size() >= 4) {
                if (w[2] != "like") throw w.error("expected 'like OTHER' after the name, not '" + w[2] + "'");
                auto base = out.find(w[3]);
                if (base == out.end()) throw w.error("'" + w[3] + "' has no recipe above this line");
                // A full copy, with loop, peak and layers. Setting lines that follow directly
                // change the last copied layer of the new recipe and leave the base alone.
                r = base->second;
            }
            if (w.size() == 6) {
                if (w[4] != "transpose") throw w.error("expected 'transpose SEMITONES', not '" + w[4] + "'");
                const double semis = number(w, "transpose", w[5]);
                // Noise is left out because its freq is a rate of drawing values, not a pitch. A
                // transpose of 12 turns 440 into 880.
                for (Layer& l : r.layers)
                    if (l.wave != Wave::noise) l.freq *= std::exp2(semis / 12);
            }
            // Set after the copy so that they replace the base's own. The name also seeds the
            // renderer, which gives a variant its own random values.
            r.name = w[1];
            r.file = w.file;
            r.line = w.number;
            cur = &(out[w[1]] = std::move(r));
            continue;
        }
        if (!cur) throw w.error("expected 'sound NAME' before '" + head + "'");
        if (head == "loop") {
            if (w.size() != 1) throw w.error("'loop' takes nothing more");
            cur->loop = true;
        } else if (head == "peak") {
            if (w.size() != 2) throw w.error("expected 'peak DB'");
            cur->peak_db = number(w, "peak", w[1]);
            if (cur->peak_db > 0 || cur->peak_db < -60) throw w.error("a peak lies between -60 and 0 dB");
        } else if (head == "layer") {
            Layer l;
            if (w.size() < 2 || !parse_wave(w[1], l.wave))
                throw w.error("a layer starts with its wave: sine, triangle, square, saw or noise");
            set_pairs(w, 2, l);
            cur->layers.push_back(l);
        } else {
            if (cur->layers.empty()) throw w.error("'" + head + "' before the sound's first layer");
            // Starts at word 0 because here the head is itself the first key.
            set_pairs(w, 0, cur->layers.back());
        }
    }
    // Checked only at the end, since layers may follow on later lines.
    for (const auto& [name, r] : out)
        if (r.layers.empty()) throw DataError(r.file, r.line, "sound '" + name + "' has no layer");
    return out;
}

std::unordered_map<std::string, Recipe> read_recipes(const std::string& path) {
    return parse_recipes(DataReader::open(path, "the sound recipes"));
}

Pcm render(const Recipe& recipe, int length_ms, int rate) {
    // Multiplies before dividing to keep the precision: 250 ms at 44100 gives 11025 frames. A
    // length below 1 ms counts as 1.
    const auto frames = static_cast<std::size_t>(std::max(1, length_ms)) * static_cast<std::size_t>(rate) / 1000;
    // A loop is rendered a little longer and its tail blended into its head, so the seam
    // is a stretch of continuous sound.
    const std::size_t blend = recipe.loop ? std::min<std::size_t>(frames / 4, static_cast<std::size_t>(rate) / 20) : 0;
    std::vector<double> left(frames + blend), right(frames + blend);
    const std::uint32_t seed = hash(recipe.name);
    for (std::size_t k = 0; k < recipe.layers.size(); ++k) {
        const Layer& l = recipe.layers[k];
        // Each layer has its own stream, which runs on through its repeats, so drawing more values
        // in one layer does not disturb another.
        Rng rng(seed ^ (static_cast<std::uint32_t>(k) * 0x85EBCA6Bu));
        double gain = l.gain;
        for (int r = 0; r < l.repeat; ++r) {
            // The timing spread depends on the repeat alone, so layers of one event that
            // share a jitter (a whistle, its burst, its sparks) stay together.
            Rng when(seed + static_cast<std::uint32_t>(r) * 0x27D4EB2Du);
            double at = l.start_ms + r * l.every_ms + l.jitter_ms * when.next();
            at = std::max(0.0, at);
            const double semis = r * l.pitch_step + l.pitch_jitter * rng.next();
            const double pan = std::clamp(l.pan + l.pan_jitter * rng.next(), -1.0, 1.0);
            const auto start = static_cast<std::size_t>(at * rate / 1000);
            // A repeat that starts past the end is skipped, as render_voice would have no frame to
            // write.
            if (start < left.size()) render_voice(l, l.freq * std::exp2(semis / 12), pan, gain, start, rate, rng, left, right);
            gain *= l.repeat_gain;
        }
    }
    for (std::size_t i = 0; i < blend; ++i) {
        const double u = double(i) / double(blend);
        // At the first frame the weight lies wholly on the tail, so it continues directly from the
        // last frame kept. The head's own sound takes over by the end of the blend.
        left[i] = left[i] * u + left[frames + i] * (1 - u);
        right[i] = right[i] * u + right[frames + i] * (1 - u);
    }
    if (!recipe.loop) { // a sound that ends, ends on silence
        const std::size_t fade = std::min<std::size_t>(frames / 4, static_cast<std::size_t>(rate) / 200);
        for (std::size_t i = 0; i < fade; ++i) {
            const double u = double(i) / double(fade);
            // Walks back from the last frame, which is multiplied by 0.
            left[frames - 1 - i] *= u;
            right[frames - 1 - i] *= u;
        }
    }
    double peak = 0;
    // Measured after the blend and the fade, and over the kept frames only, so the result meets
    // the requested peak.
    for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    // A peak of -6 dB scales the loudest sample to about 0.5. Silence gets a scale of 0 instead of
    // a division by zero.
    const double scale = peak > 0 ? std::pow(10.0, recipe.peak_db / 20) / peak : 0;
    Pcm pcm;
    pcm.rate = rate;
    pcm.samples.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        pcm.samples[2 * i] = static_cast<float>(left[i] * scale);
        pcm.samples[2 * i + 1] = static_cast<float>(right[i] * scale);
    }
    return pcm;
}

} // namespace kv
