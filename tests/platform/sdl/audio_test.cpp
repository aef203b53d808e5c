// The mixer output through SDL's "disk" audio driver, which writes what would be heard to
// a file: the gains really reach the samples, and a sound faded to silence plays on.
#include "platform/sdl/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>

namespace kv::sdl {
namespace {

namespace fs = std::filesystem;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        out = fs::temp_directory_path() / ("kivaro-audio-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        sounds.add({"music_loop", 64000, ""});
        sounds.add({"pop_botones", 120, ""});
        sounds.add({"snd_with_a_broken_file", 300, "no/such/file.ogg"});
    }
    void TearDown() override {
        fs::remove(out);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The samples written so far (16-bit, interleaved).
    std::vector<std::int16_t> written() const {
        std::ifstream f(out, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    fs::path out;
    Sound sounds;
};

// The longest run of silent sample frames, and whether sound follows it.
std::pair<std::size_t, bool> longest_silence(const std::vector<std::int16_t>& s, std::size_t from) {
    std::size_t best = 0, run = 0, best_end = 0;
    for (std::size_t i = from; i + 1 < s.size(); i += 2) {
        run = (s[i] == 0 && s[i + 1] == 0) ? run + 1 : 0;
        if (run > best) best = run, best_end = i;
    }
    bool after = false;
    for (std::size_t i = best_end + 2; i < s.size(); ++i) after = after || s[i] != 0;
    return {best, after};
}

TEST_F(AudioTest, LoopFadedToSilencePlaysOnAndComesBack) {
    MixerAudio audio(sounds, "/nonexistent");
    if (!audio.ok()) GTEST_SKIP() << audio.why_silent();
    ASSERT_EQ(audio.faults().size(), 1u) << "the broken file is reported and replaced by a tone";
    int rate = audio.rate();
    audio.play("music_loop", true, 1.0);
    SDL_Delay(300);
    audio.fade("music_loop", 0.0, 50);
    SDL_Delay(600);
    EXPECT_TRUE(audio.playing("music_loop")) << "a fade to 0 must not halt the sound";
    audio.fade("music_loop", 1.0, 50);
    SDL_Delay(300);
    EXPECT_TRUE(audio.playing("music_loop"));
    audio.stop("music_loop");
    EXPECT_FALSE(audio.playing("music_loop"));
    SDL_Delay(100);
    const auto s = written();
    ASSERT_GT(s.size(), std::size_t(rate)) << "the device ran";
    auto [silence, after] = longest_silence(s, 0);
    // The arpeggio has no silent stretch of its own longer than a few milliseconds.
    EXPECT_GT(silence, std::size_t(rate * 0.3)) << "faded to silence for about half a second";
    EXPECT_TRUE(after) << "and back";
}

TEST_F(AudioTest, ShortSoundsEndByThemselvesAndMayOverlap) {
    MixerAudio audio(sounds, "/nonexistent");
    if (!audio.ok()) GTEST_SKIP() << audio.why_silent();
    audio.play("pop_botones", false, 1.0);
    audio.play("pop_botones", false, 1.0);
    EXPECT_TRUE(audio.playing("pop_botones"));
    audio.play("music_loop", true, 1.0);
    audio.play("music_loop", true, 1.0); // a loop again replaces the one playing
    audio.stop_all();
    EXPECT_FALSE(audio.playing("music_loop"));
    audio.play("pop_botones", false, 1.0);
    SDL_Delay(500);
    EXPECT_FALSE(audio.playing("pop_botones"));
    audio.play("not_on_the_list", false, 1.0); // still a sound, never a crash
    EXPECT_TRUE(audio.playing("not_on_the_list"));
}

} // namespace
} // namespace kv::sdl
