#include "platform/mixer.h"
#include "platform/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// A sound of `frames` frames, every sample `level`.
std::unique_ptr<Stream> steady(std::size_t frames, float level) {
    auto p = std::make_shared<Pcm>();
    p->samples.assign(2 * frames, level);
    return std::make_unique<PcmStream>(p);
}

std::vector<float> run(Mixer& m, std::size_t frames) {
    std::vector<float> out(2 * frames);
    m.mix(out.data(), frames);
    return out;
}

TEST(Mixer, FadedToSilenceASoundPlaysOnAndComesBack) {
    Mixer m;
    m.play("music_loop", steady(100, 0.5f), true, 1.0, Bus::music);
    const float level = static_cast<float>(0.5 * Mixer::kMusicLevel);
    EXPECT_FLOAT_EQ(run(m, 10)[0], level);
    m.fade("music_loop", 0.0, 50);
    auto a = run(m, 500);
    EXPECT_FLOAT_EQ(a[2 * 24], level / 2); // half-way down the ramp
    EXPECT_EQ(a[2 * 499], 0.0f);
    EXPECT_TRUE(m.playing("music_loop")) << "silent, not stopped";
    m.fade("music_loop", 1.0, 10);
    EXPECT_FLOAT_EQ(run(m, 20)[2 * 19], level);
    m.stop("music_loop");
    EXPECT_FALSE(m.playing("music_loop"));
}

// Silent, a sound only moves on: brought back, it plays from where it would have been,
// past its loop's end as often as it went round, and one that ended in silence is gone.
TEST(Mixer, ASilentSoundMovesOnUndecodedAndComesBackWhereItWouldBe) {
    auto p = std::make_shared<Pcm>();
    for (int i = 0; i < 1000; ++i) p->samples.push_back(float(i) / 1000), p->samples.push_back(-float(i) / 1000);
    // Counts the frames worked out, and takes the stream's own way of moving on.
    struct Counted : PcmStream {
        std::size_t* worked;
        Counted(std::shared_ptr<const Pcm> pcm, std::size_t* w) : PcmStream(std::move(pcm)), worked(w) {}
        std::size_t read(float* out, std::size_t frames) override {
            const std::size_t n = PcmStream::read(out, frames);
            *worked += n;
            return n;
        }
    };
    std::size_t worked = 0;
    Mixer m;
    m.play("music_loop", std::make_unique<Counted>(p, &worked), true, 1.0, Bus::music);
    m.play("once", std::make_unique<PcmStream>(p), false, 0.0, Bus::effects);
    run(m, 100);
    m.fade("music_loop", 0.0, 50);
    run(m, 100); // down to silence within this block
    const std::size_t before = worked;
    for (int i = 0; i < 25; ++i) run(m, 256); // 6,400 frames: round the loop six times
    EXPECT_EQ(worked, before) << "nothing worked out while silent";
    EXPECT_FALSE(m.playing("once")) << "its 1,000 frames ended in silence";
    m.fade("music_loop", 1.0, 0);
    const auto out = run(m, 300);
    for (std::size_t i = 0; i < 300; ++i) {
        const std::size_t at = (200 + 6400 + i) % 1000;
        ASSERT_FLOAT_EQ(out[2 * i], float(double(at) / 1000 * Mixer::kMusicLevel)) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], float(-double(at) / 1000 * Mixer::kMusicLevel)) << i;
    }
}

TEST(Mixer, ASoundEndsByItselfAndALoopRunsOnWithoutAGap) {
    Mixer m;
    m.play("once", steady(30, 0.2f), false, 1.0, Bus::effects);
    auto p = std::make_shared<Pcm>();
    for (int i = 0; i < 7; ++i) p->samples.push_back(float(i) / 10), p->samples.push_back(0);
    m.play("loop", std::make_unique<PcmStream>(p), true, 1.0, Bus::effects);
    const auto out = run(m, 64);
    EXPECT_FALSE(m.playing("once"));
    EXPECT_TRUE(m.playing("loop"));
    for (std::size_t i = 30; i < 64; ++i) // the loop alone: 0 .. 0.6 again and again, frame after frame
        EXPECT_FLOAT_EQ(out[2 * i], float(double(i % 7) / 10 * Mixer::kEffectsLevel)) << i;
    m.stop_all();
    EXPECT_EQ(m.voices(), 0u);
    EXPECT_EQ(run(m, 4), std::vector<float>(8, 0.0f));
}

TEST(Mixer, CopiesOfOneSoundAreCappedAndALoopIsNeverDoubled) {
    Mixer m;
    for (int i = 0; i < 10; ++i) m.play("snd_caida1", steady(1000, 0.1f), false, 1.0, Bus::effects);
    EXPECT_EQ(m.voices(), std::size_t(Mixer::kMaxCopies));
    m.play("snd_electricidad", steady(1000, 0.1f), true, 1.0, Bus::effects);
    m.play("snd_electricidad", steady(1000, 0.1f), true, 1.0, Bus::effects);
    EXPECT_EQ(m.voices(), std::size_t(Mixer::kMaxCopies) + 1);
    m.play("nothing", nullptr, false, 1.0, Bus::effects); // nothing to play is no fault
    EXPECT_EQ(m.voices(), std::size_t(Mixer::kMaxCopies) + 1);
    for (int i = 0; i < 2 * Mixer::kMaxVoices; ++i)
        m.play("snd_" + std::to_string(i), steady(1000, 0.1f), false, 1.0, Bus::effects);
    EXPECT_EQ(m.voices(), std::size_t(Mixer::kMaxVoices));
    EXPECT_TRUE(m.playing("snd_electricidad")) << "a crowd of short sounds never pushes out a loop";
}

// The busiest moment of play: the level music, a strike's crackle, a chain of twelve
// notes being drawn, its lightning and bomb going off, line blasts and tiles landing.
TEST(Mixer, TheBusiestMomentStaysBelowFullScale) {
    Sound list;
    const std::string data = KIVARO_BUILD_DATA_DIR; // with the music the build rendered
    list.load(data + "/sounds/sounds.txt");
    SoundBank bank;
    bank.load(list, data + "/sounds", music_dirs(data));
    Mixer m;
    auto play = [&](const std::string& name, bool loop = false) { m.play(name, bank.open(name), loop, 1.0, bank.bus(name)); };
    // A single sound passes the limiter untouched, at its level less the headroom.
    play("snd_combo1");
    double single = 0;
    for (int b = 0; b < 10; ++b)
        for (float v : run(m, 1024)) single = std::max(single, double(std::abs(v)));
    EXPECT_NEAR(single, std::pow(10.0, -10.0 / 20) * Mixer::kEffectsLevel, 0.01);
    EXPECT_DOUBLE_EQ(m.limiter_gain(), 1.0);

    play("music_loop", true);
    play("snd_electricidad", true);
    double peak = 0, raw = 0;
    for (int block = 0; block < 90; ++block) { // about two seconds, in blocks of 1024
        if (block < 24 && block % 2 == 0) play("snd_combo" + std::to_string(block / 2 + 1));
        if (block == 20) play("snd_explosion_bomba"), play("snd_explosion_horizontal"), play("snd_explosion_horizontal");
        if (block >= 22 && block < 30) play("snd_caida" + std::to_string(block % 4 + 1)), play("snd_cling_moneda_recogida");
        if (block == 26) play("snd_explosion_bomba"), play("snd_tic_tac"), play("snd_fuegos_artificiales");
        for (float v : run(m, 1024)) peak = std::max(peak, double(std::abs(v)));
        raw = std::max(raw, 1 - m.limiter_gain());
    }
    EXPECT_LE(peak, Mixer::kCeiling + 1e-6);
    EXPECT_LT(peak, 1.0);
    EXPECT_GT(peak, 0.3) << "and it is loud";
    EXPECT_LT(raw, 0.5) << "the headroom takes most of it: the limiter pulls down less than 6 dB";
}

} // namespace
} // namespace kv
