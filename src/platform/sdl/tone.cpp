#include "platform/sdl/tone.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <cctype>
#include <utility>
#include <numbers>

namespace kv::sdl {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The major pentatonic scale from middle C: step k (any whole number, negative going down).
double scale_note(int k) {
    static const int kSteps[5] = {0, 2, 4, 7, 9};
    int octave = k >= 0 ? k / 5 : -((-k + 4) / 5);
    int semis = 12 * octave + kSteps[k - 5 * octave];
    return 261.63 * std::pow(2.0, semis / 12.0);
}

std::uint32_t name_hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// "snd_combo12" -> ("snd_combo", 12); a name without a number gives -1.
std::pair<std::string, int> family(const std::string& name) {
    std::size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    if (i == name.size() || name.size() - i > 6) return {name, -1};
    return {name.substr(0, i), std::stoi(name.substr(i))};
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Attack, exponential decay, and a short release that reaches silence at the end.
double envelope(double t, double length, double attack, double decay) {
    if (t < 0 || t >= length) return 0;
    double a = t < attack ? t / attack : 1.0;
    double d = std::exp(-(t - std::min(t, attack)) / decay);
    const double release = std::min(0.015, length / 4);
    double r = t > length - release ? (length - t) / release : 1.0;
    return a * d * r;
}

struct Mono {
    std::vector<double> left, right;
    explicit Mono(std::size_t n) : left(n, 0.0), right(n, 0.0) {}
    void add(std::size_t i, double v, double pan = 0) {
        left[i] += v * (1 - pan);
        right[i] += v * (1 + pan);
    }
};

void pluck(Mono& out, int rate, std::size_t start, double seconds, double freq, double amp,
           double decay, double pan = 0) {
    const auto n = static_cast<std::size_t>(seconds * rate);
    // The sine and the decay by recurrence: a turning phasor and a constant factor.
    const double w = kTwoPi * freq / rate;
    const double cw = std::cos(w), sw = std::sin(w), fall = std::exp(-1.0 / (decay * rate));
    const double attack = 0.006 * rate, release = std::min(0.015 * rate, n / 4.0);
    double c = 1, s = 0, d = 1;
    for (std::size_t i = 0; i < n && start + i < out.left.size(); ++i) {
        const double a = i < attack ? i / attack : 1.0;
        const double r = double(n - i) < release ? double(n - i) / release : 1.0;
        // sin x + sin 2x / 4 + sin 3x / 12, from sin x and cos x.
        const double v = s + 0.5 * s * c + (3 * s - 4 * s * s * s) / 12;
        out.add(start + i, amp * a * r * d * v, pan);
        const double c2 = c * cw - s * sw;
        s = s * cw + c * sw;
        c = c2;
        if (i >= attack) d *= fall;
    }
}

void noise_burst(Mono& out, int rate, double seconds, double amp, double smooth, std::uint32_t seed) {
    const auto n = std::min(out.left.size(), static_cast<std::size_t>(seconds * rate));
    double low = 0;
    std::uint32_t x = seed | 1;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        double white = double(x) / 2147483648.0 - 1.0;
        low += (white - low) * smooth; // a one-pole low-pass: rumble rather than hiss
        double t = double(i) / rate;
        out.add(i, amp * 3 * low * envelope(t, seconds, 0.004, seconds / 3));
    }
}

// A looping arpeggio over I - vi - IV - V, a quarter of a second a note, each note (and the
// bass under every other one) ending on silence: its first `notes` notes, up to one round
// of the chords (32 notes), which make_tone then repeats.
constexpr int kRoundNotes = 32;

void arpeggio(Mono& out, int rate, std::uint32_t h, std::size_t notes) {
    static const int kChords[4] = {0, -2, 3, 4}; // scale steps of the chord roots
    static const int kPattern[8] = {0, 2, 4, 5, 4, 2, 0, 2}; // steps above the root
    const std::size_t note = static_cast<std::size_t>(rate) / 4;
    const int key = int(h % 5);
    for (std::size_t k = 0; k < std::min<std::size_t>(notes, kRoundNotes); ++k) {
        const int root = key + kChords[(k / 8) % 4];
        const double pan = (k % 2 == 0) ? -0.3 : 0.3;
        pluck(out, rate, k * note, 0.25, scale_note(root + kPattern[k % 8]), 0.16, 0.12, pan);
        if (k % 2 == 0) pluck(out, rate, k * note, 0.25, scale_note(root - 5), 0.09, 0.2);
    }
}

} // namespace

std::vector<std::int16_t> make_tone(const std::string& name, int length_ms, int rate, int channels) {
    const double seconds = std::max(1, length_ms) / 1000.0;
    const auto frames = static_cast<std::size_t>(std::int64_t(std::max(1, length_ms)) * rate / 1000);
    const std::uint32_t h = name_hash(name);
    const auto [fam, number] = family(name);
    const bool music = name.rfind("music", 0) == 0;
    const std::size_t note = static_cast<std::size_t>(rate) / 4, notes = note ? frames / note : 0;
    // Music is made for one round of its chords and repeated; the rest in full.
    Mono m(music ? std::min(frames, kRoundNotes * note) : frames);

    if (music) {
        arpeggio(m, rate, h, notes);
    } else if (contains(name, "explosion") || contains(name, "fuegos")) {
        noise_burst(m, rate, seconds, 0.35, contains(name, "bomba") ? 0.04 : 0.12, h);
        pluck(m, rate, 0, std::min(seconds, 0.4), scale_note(-7 + int(h % 3)), 0.25, 0.12);
    } else if (contains(name, "electric")) {
        noise_burst(m, rate, seconds, 0.12, 0.5, h);
        for (std::size_t i = 0; i < frames; ++i) {
            double t = double(i) / rate;
            double buzz = std::sin(kTwoPi * 110 * t) > 0 ? 1 : -1;
            m.add(i, 0.06 * buzz * envelope(t, seconds, 0.01, seconds / 2));
        }
    } else if (contains(name, "tic")) {
        // Ticks and tocks, four a second.
        for (int k = 0; k * 0.25 < seconds; ++k)
            pluck(m, rate, static_cast<std::size_t>(k * 0.25 * rate), std::min(0.06, seconds - k * 0.25),
                  scale_note(k % 2 ? 9 : 12), 0.25, 0.02);
    } else {
        int step;
        if (fam == "snd_combo" && number > 0) step = 2 + number; // climbs with the chain
        else if (fam == "snd_caida" && number > 0) step = -6 + number;
        else step = int(h % 10);
        const double decay = std::max(0.04, seconds / 4);
        pluck(m, rate, 0, seconds, scale_note(step), 0.22, decay);
        if (contains(name, "cling") || contains(name, "moneda")) // a bright second note
            pluck(m, rate, static_cast<std::size_t>(0.08 * rate), seconds - 0.08, scale_note(step + 5), 0.16, decay);
    }

    const auto ch = static_cast<std::size_t>(channels);
    std::vector<std::int16_t> out(frames * ch, 0);
    auto sample = [](double v) {
        v = std::clamp(v, -1.0, 1.0) * 32767;
        return static_cast<std::int16_t>(v >= 0 ? v + 0.5 : v - 0.5);
    };
    for (std::size_t i = 0; i < m.left.size(); ++i) {
        const double l = m.left[i], r = m.right[i];
        for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] = sample(ch == 1 ? (l + r) / 2 : (c % 2 == 0 ? l : r));
    }
    if (music) // the round again and again, up to the last whole note
        for (std::size_t i = m.left.size() * ch; i < notes * note * ch; ++i) out[i] = out[i - m.left.size() * ch];
    return out;
}

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int rate, int channels) {
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> w(44 + std::size_t(data));
    std::size_t at = 0;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w[at++] = std::uint8_t(v >> (8 * i)); };
    auto u16 = [&](std::uint16_t v) { w[at++] = std::uint8_t(v), w[at++] = std::uint8_t(v >> 8); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w[at++] = std::uint8_t(t[i]); };
    tag("RIFF"), u32(36 + data), tag("WAVE");
    tag("fmt "), u32(16), u16(1), u16(std::uint16_t(channels)), u32(std::uint32_t(rate));
    u32(std::uint32_t(rate * channels * 2)), u16(std::uint16_t(channels * 2)), u16(16);
    tag("data"), u32(data);
    if constexpr (std::endian::native == std::endian::little) std::memcpy(w.data() + at, samples.data(), data);
    else
        for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return w;
}

} // namespace kv::sdl
