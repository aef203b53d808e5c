// The sounds through a real SDL audio device: SDL's "disk" driver writes what would be
// heard to a file, so the gains can be seen reaching the samples.
#include "platform/sdl/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace kv::sdl {
namespace {

namespace fs = std::filesystem;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time from writing to one file.
        out = fs::temp_directory_path() / ("kivaro-audio-" + std::to_string(getpid()) + ".raw");
        // Set before a test builds its MixerAudio, since SDL reads the variables when audio is
        // opened.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        sounds.load(std::string(KIVARO_SOURCE_DATA_DIR) + "/sounds/sounds.txt");
    }
    void TearDown() override {
        // Each test's MixerAudio is local to its body and already destroyed here, so the file is
        // no longer being written.
        fs::remove(out);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // What the device was given so far: the mix converted to its format (32-bit float).
    std::vector<float> written() const {
        std::ifstream f(out, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // The division drops an incomplete sample at the end, as the file may be read while the
        // device is still writing.
        std::vector<float> s(bytes.size() / sizeof(float));
        std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
        return s;
    }
    fs::path out;
    Sound sounds;
};

// The longest run of silent samples after the first sound, and whether sound follows it.
std::pair<std::size_t, bool> longest_silence(const std::vector<float>& s) {
    std::size_t best = 0, run = 0, best_end = 0, i = 0;
    while (i < s.size() && s[i] == 0) ++i;
    for (; i < s.size(); ++i) {
        run = s[i] == 0 ? run + 1 : 0;
        // A strict comparison, so of two equally long runs the first one counts.
        if (run > best) best = run, best_end = i;
    }
    bool after = false;
    for (std::size_t j = best_end + 1; j < s.size(); ++j) after = after || s[j] != 0;
    // Two channels are interleaved, so half the samples gives a length that compares with the
    // sample rate: 9600 silent samples are 4800 moments in time.
    return {best / 2, after};
}

// The gap must come from the fade alone: the sound is started once, and the return to full gain
// follows without another play().
TEST_F(AudioTest, MusicFadedToSilencePlaysOnAndComesBack) {
    MixerAudio audio(sounds, KIVARO_BUILD_DATA_DIR);
    if (!audio.ok()) GTEST_SKIP() << audio.why_silent();
    audio.play("snd_electricidad", true, 1.0);
    SDL_Delay(300);
    audio.fade("snd_electricidad", 0.0, 50);
    // The fade takes 50 ms of this, leaving about 550 ms of silence; asking for more than 0.3
    // seconds below leaves room for uneven timing. The 100 ms after the stop are too short to
    // become the longest run.
    SDL_Delay(600);
    EXPECT_TRUE(audio.playing("snd_electricidad")) << "a fade to 0 must not halt the sound";
    audio.fade("snd_electricidad", 1.0, 50);
    SDL_Delay(300);
    audio.stop("snd_electricidad");
    EXPECT_FALSE(audio.playing("snd_electricidad"));
    SDL_Delay(100);
    const auto s = written();
    ASSERT_GT(s.size(), std::size_t(Mixer::kRate)) << "the device ran";
    auto [silence, after] = longest_silence(s);
    EXPECT_GT(silence, std::size_t(Mixer::kRate * 0.3)) << "faded to silence for about half a second";
    EXPECT_TRUE(after) << "and back";
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f);
    // A peak of 1 would be full scale, where the mix could be clipped.
    EXPECT_LT(peak, 1.0f);
}

TEST_F(AudioTest, EffectsEndByThemselves) {
    MixerAudio audio(sounds, KIVARO_BUILD_DATA_DIR);
    if (!audio.ok()) GTEST_SKIP() << audio.why_silent();
    audio.play("pop_botones", false, 1.0);
    // A second start while the first still sounds; neither may still be playing after the wait.
    audio.play("pop_botones", false, 1.0);
    EXPECT_TRUE(audio.playing("pop_botones"));
    SDL_Delay(500);
    EXPECT_FALSE(audio.playing("pop_botones"));
    audio.play("not_on_the_list", false, 1.0); // nothing to play, never a crash
    EXPECT_FALSE(audio.playing("not_on_the_list"));
}

TEST_F(AudioTest, WithoutADeviceEverythingIsSilentAndNothingFails) {
    // Overrides the fixture's choice with a driver SDL doesn't have, so opening the device fails.
    // The object must still be usable: each call below has to return without effect.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    MixerAudio audio(sounds, KIVARO_BUILD_DATA_DIR);
    EXPECT_FALSE(audio.ok());
    EXPECT_FALSE(audio.why_silent().empty());
    audio.play("music_loop", true, 1.0);
    audio.fade("music_loop", 0.0, 100);
    audio.pause(true);
    audio.stop_all();
    EXPECT_FALSE(audio.playing("music_loop"));
}

} // namespace
} // namespace kv::sdl
