/*
 * Checks synthesised sounds by measuring their samples, with no audio device or reference
 * recordings. The tests ask make_tone for interleaved 16-bit samples, then look at length,
 * loudness, pitch or repetition through two small helpers. The last test feeds wav_file a handful
 * of known samples and reads the header and data back byte by byte.
 */
#include "platform/sdl/tone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kv::sdl {
namespace {

constexpr int kRate = 44100;

// The pitch of a tone, from the rising zero crossings of its left channel.
double pitch(const std::vector<std::int16_t>& s, int channels) {
    // One rising crossing is one cycle, so cycles over seconds gives Hz: 22 crossings in 9702
    // frames (0.22 s) make 100 Hz. Stepping by the channel count stays on the left channel.
    int crossings = 0;
    const std::size_t frames = s.size() / std::size_t(channels);
    for (std::size_t i = 1; i < frames; ++i)
        if (s[(i - 1) * channels] < 0 && s[i * channels] >= 0) ++crossings;
    return crossings / (double(frames) / kRate);
}

int peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    // Widening to int first lets -32768 become 32768, which 16 bits can't hold.
    for (std::int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

TEST(Tone, EverySoundLastsItsLengthStartsAndEndsSilentAndDoesNotClip) {
    const std::pair<const char*, int> sounds[] = {
        {"pop_botones", 180}, {"snd_combo12", 220}, {"snd_caida1", 260}, {"snd_explosion_bomba", 900},
        {"snd_electricidad", 1000}, {"snd_tic_tac", 1500}, {"snd_cling_moneda_recogida", 500},
        {"music_menu_y_mapa", 48000}, {"music_level_completed", 5000}, {"a_name_not_on_the_list", 1},
    };
    for (auto [name, ms] : sounds) {
        SCOPED_TRACE(name);
        for (int channels : {1, 2}) {
            auto s = make_tone(name, ms, kRate, channels);
            // 180 ms gives 7938 frames, or 15876 samples in stereo; 1 ms truncates to 44 frames.
            // The product is taken in 64 bits because 32 would overflow beyond about 48.7 s.
            ASSERT_EQ(s.size(), std::size_t(std::int64_t(ms) * kRate / 1000) * std::size_t(channels));
            // No click at either end: a looping sound joins silence to silence.
            for (int c = 0; c < channels; ++c) {
                EXPECT_LT(std::abs(s[std::size_t(c)]), 200);
                EXPECT_LT(std::abs(s[s.size() - std::size_t(channels) + std::size_t(c)]), 200);
            }
            if (ms > 50) {
                EXPECT_GT(peak(s), 3000) << "audible";
            }
            EXPECT_LT(peak(s), 32767) << "not clipped";
        }
    }
}

TEST(Tone, ComboSoundsRiseWithTheChain) {
    double last = 0;
    for (int n = 1; n <= 12; ++n) {
        const double p = pitch(make_tone("snd_combo" + std::to_string(n), 220, kRate, 2), 2);
        EXPECT_GT(p, last * 1.05) << "snd_combo" << n;
        last = p;
    }
}

TEST(Tone, DifferentSoundsSoundDifferent) {
    EXPECT_NE(make_tone("snd_caida1", 260, kRate, 1), make_tone("snd_caida2", 260, kRate, 1));
    EXPECT_NE(make_tone("pop_botones", 200, kRate, 1), make_tone("snd_botongo", 200, kRate, 1));
}

TEST(Tone, MusicRepeatsItsRoundOfChords) {
    // One round is 32 notes of a quarter second: 8 s. A longer loop repeats it exactly.
    auto s = make_tone("music_loop", 20000, kRate, 2);
    const std::size_t round = std::size_t(8 * kRate) * 2;
    // The odd step of 997 alternates between left and right samples, so both channels are
    // compared.
    for (std::size_t i = 0; i < std::size_t(4 * kRate) * 2; i += 997) ASSERT_EQ(s[i], s[i + round]) << i;
}

TEST(Tone, WavFileHoldsTheSamples) {
    const std::vector<std::int16_t> s = {0, 1, -1, 32767};
    auto w = wav_file(s, 22050, 2);
    ASSERT_EQ(w.size(), 44u + 8u);
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 12), "WAVE");
    EXPECT_EQ(w[22], 2); // channels
    EXPECT_EQ(w[24] | w[25] << 8, 22050);
    EXPECT_EQ(w[40], 8); // data bytes
    // Samples start at byte 44, two bytes each, so the second one sits at 46 and 47.
    EXPECT_EQ(w[46], 1); // 1, little-endian
    EXPECT_EQ(w[47], 0);
    EXPECT_EQ(w[48], 0xFF); // -1
    EXPECT_EQ(w[49], 0xFF);
}

} // namespace
} // namespace kv::sdl
