// The game's own sounds, measured on the rendered buffers: lengths, the chain's rising
// scale, seamless loops, and the recipe reader's messages.
#include "platform/data_reader.h"
#include "platform/ogg_stream.h"
#include "platform/sound_bank.h"
#include "platform/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace kv {
namespace {

const std::string kData = KIVARO_BUILD_DATA_DIR; // with the music the build rendered

// The game's sounds, loaded once for the whole file.
struct Game {
    Sound list;
    SoundBank bank;
    Game() {
        list.load(kData + "/sounds/sounds.txt");
        // The list has to be loaded first: the bank checks its recipes against it and throws when
        // the two disagree.
        bank.load(list, kData + "/sounds", music_dirs(kData));
    }
};
// Built on the first call and then shared by the tests as const, so no test can change what
// another one hears.
const Game& game() {
    static const Game g;
    return g;
}

// The sounds the game plays looping.
bool loops(const std::string& name) {
    // A sound with a recipe loops if the recipe says so. Music has no recipe, so the two looping
    // pieces are named here; a new looping piece must be added, or it is held to ending on
    // silence.
    static const auto recipes = read_recipes(kData + "/sounds/effects.txt");
    if (auto r = recipes.find(name); r != recipes.end()) return r->second.loop;
    return name == "music_loop" || name == "music_menu_y_mapa";
}

// Takes the left channel of the interleaved stereo samples. The range counts frames, not samples,
// and an end past the sound is cut to its length.
std::vector<double> left(const Pcm& p, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    std::vector<double> out;
    for (std::size_t i = from; i < std::min(to, p.frames()); ++i) out.push_back(p.samples[2 * i]);
    return out;
}

double rms(const std::vector<double>& s) {
    double sum = 0;
    for (double v : s) sum += v * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// The fundamental by autocorrelation: the shortest lag that matches nearly as well as the best.
double pitch(const std::vector<double>& s, int rate) {
    // The lags cover pitches from about 150 to 3000 Hz: at 44100 Hz they run from 14 to 294
    // samples. A note outside that range would be misread.
    const std::size_t lo = static_cast<std::size_t>(rate / 3000), hi = static_cast<std::size_t>(rate / 150);
    std::vector<double> c(hi + 1, 0);
    for (std::size_t lag = lo; lag <= hi; ++lag)
        for (std::size_t i = 0; i + lag < s.size(); ++i) c[lag] += s[i] * s[i + lag];
    // A lag of two or three periods matches about as well as one period does. Taking the best lag
    // alone could give a note an octave or more too low, hence the first peak above nine tenths of
    // it.
    const double best = *std::max_element(c.begin(), c.end());
    for (std::size_t lag = lo; lag <= hi; ++lag)
        if (c[lag] > 0.9 * best && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1]) return double(rate) / double(lag);
    return 0;
}

TEST(Sounds, EveryListedSoundRendersAudiblyAtItsListedLength) {
    const Game& g = game();
#ifdef KIVARO_MUSIC_BUILT
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(g.bank.faults().empty()) << g.bank.faults().front();
#endif
    for (const SoundInfo& s : g.list.list()) {
        SCOPED_TRACE(s.name);
        const Pcm pcm = g.bank.whole(s.name);
        // Only names that begin with music_ may be empty. An effect that rendered nothing goes on
        // to fail the length check.
        if (pcm.samples.empty() && s.name.rfind("music_", 0) == 0) continue; // the build had no synthesiser
        // Whole-number arithmetic, rounded down: 250 ms gives 250 * 44100 / 1000 = 11025 frames.
        EXPECT_EQ(pcm.frames(), std::size_t(s.length_ms) * 44100 / 1000);
        const auto all = left(pcm);
        EXPECT_GT(rms(all), 0.005) << "heard, not a whisper";
        EXPECT_GT(rms(left(pcm, 0, pcm.frames() / 4)), 0.002) << "sounds from its start";
        // Compared by magnitude, so a deep negative swing counts as much as a positive one.
        const double peak =
            std::abs(*std::max_element(all.begin(), all.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LT(peak, 0.95) << "below full scale before the mix";
        // Looping sounds are left out because they must still be sounding at their end; the seam
        // test covers them.
        if (!loops(s.name)) {
            EXPECT_LT(std::abs(all.back()), 0.001) << "a sound that ends, ends on silence, without a click";
        }
    }
}

TEST(Sounds, TheComboNotesClimbStepByStepAndWrapAround) {
    const Game& g = game();
    std::vector<double> f;
    for (int n = 1; n <= 12; ++n) {
        const auto pcm = g.bank.effect("snd_combo" + std::to_string(n));
        ASSERT_TRUE(pcm);
        // Frames 3000 to 6000 are 68 to 136 ms into the note, some 35 periods of C5.
        f.push_back(pitch(left(*pcm, 3000, 6000), 44100)); // past the strike
    }
    for (std::size_t i = 1; i < f.size(); ++i) {
        // A whole tone is a factor of 1.122. The bound is looser because pitch() knows only whole
        // lags: near 24 samples, one sample more or less shifts the result by about 4 percent.
        EXPECT_GT(f[i], f[i - 1] * 1.08) << "combo " << i + 1 << " a whole tone or more above combo " << i;
        EXPECT_LT(f[i], f[i - 1] * 1.25) << "combo " << i + 1 << " at most a third above combo " << i;
    }
    EXPECT_GT(f[11] / f[0], 3.5) << "twelve notes span two octaves, so the step back to combo 1 is a drop";
    // C5 has a period of 84.3 samples, read as lag 84 or 525 Hz, so the tolerance has to allow for
    // that rounding.
    EXPECT_NEAR(f[0], 523.25, 10) << "combo 1 is C5";
}

// The share of a sound's energy below about 250 Hz (two one-pole low-passes).
double low_share(const Pcm& p) {
    // The share of the gap each filter closes per sample, about 0.035 for 250 Hz at 44100 Hz. The
    // second filter runs on the output of the first, which makes the cut steeper.
    const double a = 1 - std::exp(-2 * 3.14159265358979 * 250 / 44100);
    double y1 = 0, y2 = 0, low = 0, all = 0;
    for (double x : left(p)) {
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        low += y2 * y2;
        all += x * x;
    }
    // Silence has no energy to divide by and counts as having no low part.
    return all > 0 ? low / all : 0;
}

TEST(Sounds, ExplosionsHaveWeight) {
    const Game& g = game();
    // The loudest effect whose name lacks "explosion", so the bomb is not measured against itself
    // or the other explosion. Names without an effect, such as music, are passed over.
    double loudest_other = 0;
    for (const SoundInfo& s : g.list.list())
        if (auto e = g.bank.effect(s.name); e && s.name.find("explosion") == std::string::npos)
            loudest_other = std::max(loudest_other, rms(left(*e)));
    for (const char* name : {"snd_explosion_bomba", "snd_explosion_horizontal"}) {
        SCOPED_TRACE(name);
        const Pcm& p = *g.bank.effect(name);
        EXPECT_GT(low_share(p), 0.3) << "a good part of it a low boom";
    }
    EXPECT_GT(rms(left(*g.bank.effect("snd_explosion_bomba"))), loudest_other) << "the bomb is the loudest effect";
    EXPECT_LT(low_share(*g.bank.effect("snd_combo1")), 0.05) << "where a chain note has no boom at all";
}

TEST(Sounds, TheFourFallSoundsDiffer) {
    const Game& g = game();
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b) {
            const auto pa = g.bank.effect("snd_caida" + std::to_string(a)), pb = g.bank.effect("snd_caida" + std::to_string(b));
            double diff = 0;
            for (std::size_t i = 0; i < pa->samples.size(); ++i) diff += std::abs(pa->samples[i] - pb->samples[i]);
            // The mean difference per sample over both channels; two identical sounds would give
            // 0.
            EXPECT_GT(diff / double(pa->samples.size()), 0.01) << a << " and " << b;
        }
}

// A loop heard twice in a row: the step across the seam is no bigger than the big steps
// the sound takes inside itself (no click), and it sounds on both sides of it (no gap).
void expect_seamless(const Pcm& pcm) {
    // More than 100 ms, so that the 10 ms windows at each end lie well apart and n - 441 cannot
    // wrap below zero.
    ASSERT_GT(pcm.frames(), 4410u);
    const std::size_t n = pcm.frames();
    std::vector<double> steps;
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t c = 0; c < 2; ++c)
            steps.push_back(std::abs(double(pcm.samples[2 * i + c]) - pcm.samples[2 * (i - 1) + c]));
    // The bar is the step at the 99.9 percent mark, not the largest, so a few stray jumps inside
    // the sound cannot excuse a click at the seam. A 300 ms loop has 26458 steps, and at most 26
    // of them rank above the bar.
    const auto at = steps.begin() + std::ptrdiff_t(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), at, steps.end());
    for (std::size_t c = 0; c < 2; ++c) {
        const double seam = std::abs(double(pcm.samples[c]) - pcm.samples[2 * (n - 1) + c]);
        EXPECT_LE(seam, *at) << "channel " << c;
    }
    // A loop that faded out and in again would pass the step check with a tiny seam. The 10 ms on
    // each side must therefore keep a tenth of the overall level.
    const double whole = rms(left(pcm));
    EXPECT_GT(rms(left(pcm, n - 441)), whole / 10) << "sounding up to the seam";
    EXPECT_GT(rms(left(pcm, 0, 441)), whole / 10) << "and on from it";
}

TEST(Sounds, LoopsJoinWithoutAJumpAtTheSeam) {
    const Game& g = game();
    // Counts the loops really checked, so the test cannot pass by skipping them all when there is
    // no music.
    int loops_seen = 0;
    for (const SoundInfo& s : g.list.list())
        if (loops(s.name)) {
            SCOPED_TRACE(s.name);
            const Pcm pcm = g.bank.whole(s.name);
            if (pcm.samples.empty()) continue; // music, and the build had no synthesiser
            expect_seamless(pcm);
            ++loops_seen;
        }
    EXPECT_GE(loops_seen, 1);
}

TEST(Synth, RendersTheSameEveryTimeAndLoopsEndWhereTheyStart) {
    // Pitches that do not fit the length a whole number of times: only the blend joins them.
    const auto r = parse_recipes(DataReader("t", "sound s\nloop\nlayer sine freq 97 decay 0 vibrato 0.5\n"
                                                 "layer saw freq 131 decay 0 lowpass 1500 gain 0.5\n"));
    // In 300 ms the 97 Hz wave makes 29.1 cycles and the 131 Hz wave 39.3, so neither ends where
    // it began. The two renders are compared sample for sample, with no tolerance.
    const Pcm a = render(r.at("s"), 300, 44100), b = render(r.at("s"), 300, 44100);
    EXPECT_EQ(a.samples, b.samples);
    expect_seamless(a);
}

TEST(Synth, NoteNames) {
    EXPECT_NEAR(note_frequency("A4"), 440, 1e-9);
    // C5 lies three semitones above A4: 440 * 2^(3/12) = 523.251.
    EXPECT_NEAR(note_frequency("C5"), 523.251, 1e-3);
    EXPECT_NEAR(note_frequency("F#4"), note_frequency("Gb4"), 1e-9);
    EXPECT_NEAR(note_frequency("Bb3"), 233.082, 1e-3);
    // A name that cannot be read gives 0 and does not throw, so callers have to test for 0.
    for (const char* bad : {"H4", "C", "C#", "Cx4", "C10", ""}) EXPECT_EQ(note_frequency(bad), 0) << bad;
}

TEST(Synth, ABadRecipeIsReportedWithItsFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"layer sine\n", 1, "expected 'sound NAME'"},
        {"sound a\n  peak -3\n  decay 10\n", 3, "before the sound's first layer"},
        {"sound a\nlayer wobble\n", 2, "a layer starts with its wave"},
        {"sound a\nlayer sine freq\n", 2, "'freq' needs a value"},
        {"sound a\nlayer sine freq loud\n", 2, "'loud' is not a number"},
        {"sound a\nlayer sine\n\n  colour 3\n", 4, "no setting 'colour'"},
        {"sound a\nlayer sine gain 9\n", 2, "gain 9 is outside"},
        {"sound a\nlayer sine note H2\n", 2, "'H2' is not a note"},
        {"sound a\nlayer sine\nsound a\n", 3, "has a recipe already"},
        {"sound a\nlayer sine\nsound b like c\n", 3, "'c' has no recipe above"},
        {"sound a\nlayer sine\nsound b like a transpose x\n", 3, "'x' is not a number"},
        {"sound a\npeak 3\n", 2, "between -60 and 0"},
        {"# nothing\nsound a\nloop\n", 2, "has no layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_recipes(DataReader("effects.txt", c.text));
            // Reached only if the bad recipe was parsed without an exception.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "effects.txt");
            EXPECT_EQ(e.line(), c.line);
            // Only a fragment is looked for, so the rest of the message may be reworded freely.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(Synth, TheListAndTheRecipesMustAgree) {
    Sound list;
    list.add({"snd_a", 100, ""});
    SoundBank bank;
    // The game's recipes name sounds this list does not have.
    EXPECT_THROW(bank.load(list, kData + "/sounds", {}), DataError);
    // Now the other direction: the list has the sounds the recipes name, plus one with neither a
    // file nor a recipe.
    Sound full;
    full.load(kData + "/sounds/sounds.txt");
    full.add({"snd_without_a_recipe", 100, ""});
    // A fresh bank, so nothing left from the failed load above can play a part.
    EXPECT_THROW(SoundBank().load(full, kData + "/sounds", {}), DataError);
}

#ifdef KIVARO_MUSIC_BUILT
// Music moved on without decoding plays on with the very samples it would have had, from
// anywhere in the piece; moved past its end it has nothing left, and starts again.
TEST(Synth, MusicMovedOnUndecodedReadsWhatItWouldHaveRead) {
    const std::string path = kData + "/music/music_level_completed.ogg";
    auto whole = OggStream::open(path);
    ASSERT_TRUE(whole);
    const auto total = static_cast<std::size_t>(whole->frames());
    // Two floats for each frame, while read() and skip() count in frames.
    std::vector<float> all(2 * total);
    ASSERT_EQ(whole->read(all.data(), total), total);
    // The start, one frame in, just short of four 1024-frame blocks, and further on; the last
    // place still leaves room for the 200 frames read below.
    for (const std::size_t at :
         {std::size_t(0), std::size_t(1), std::size_t(4095), std::size_t(100000), total / 2, total - 300}) {
        SCOPED_TRACE(at);
        auto s = OggStream::open(path);
        std::size_t moved = 0;
        while (moved < at) moved += s->skip(std::min<std::size_t>(at - moved, 1024)); // in blocks, as the mixer does
        std::vector<float> got(2 * 200);
        ASSERT_EQ(s->read(got.data(), 200), 200u);
        ASSERT_TRUE(std::equal(got.begin(), got.end(), all.begin() + std::ptrdiff_t(2 * at)));
    }
    auto s = OggStream::open(path);
    // skip() returns the frames it really moved, so asking for 500 too many gives just the total,
    // and at the end 0.
    EXPECT_EQ(s->skip(total + 500), total);
    EXPECT_EQ(s->skip(10), 0u);
    std::vector<float> got(2 * 200);
    EXPECT_EQ(s->read(got.data(), 200), 0u);
    ASSERT_TRUE(s->rewind());
    ASSERT_EQ(s->read(got.data(), 200), 200u);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin()));
}
#endif

#ifdef KIVARO_MUSIC_BUILT
TEST(Synth, AListedFileStreamsFromTheSoundsFolderAndABrokenOneStaysSilent) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("kivaro-bank-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is fully
    // written before the bank reads it. With no recipes in it, each listed sound needs its own
    // file.
    std::ofstream(dir / "effects.txt") << "# no effects\n";
    fs::copy_file(fs::path(kData) / "music" / "music_level_completed.ogg", dir / "fanfare.ogg");
    // OggS is the mark that opens every Ogg page, so this file gets past a look at its first four
    // bytes only.
    std::ofstream(dir / "broken.ogg") << "OggS but nothing after it";
    Sound list;
    list.add({"snd_fanfare", 5000, "fanfare.ogg"});
    list.add({"snd_broken", 100, "broken.ogg"});
    list.add({"snd_gone", 100, "gone.ogg"});
    SoundBank bank;
    bank.load(list, dir.string(), {});
    // Bad and missing files become faults, in list order, and the load still succeeds; a list that
    // disagrees with its recipes throws instead.
    ASSERT_EQ(bank.faults().size(), 2u);
    EXPECT_NE(bank.faults()[0].find("broken.ogg: not an Ogg Vorbis file"), std::string::npos) << bank.faults()[0];
    EXPECT_NE(bank.faults()[1].find("gone.ogg is missing"), std::string::npos);
    EXPECT_EQ(bank.whole("snd_fanfare").frames(), 5u * 44100);
    EXPECT_TRUE(bank.open("snd_fanfare"));
    EXPECT_FALSE(bank.open("snd_broken"));
    EXPECT_FALSE(bank.open("snd_gone"));
    EXPECT_TRUE(bank.whole("snd_broken").samples.empty());
    fs::remove_all(dir);
}

// Damaged music is said once, with its file, and never played: the game plays on without it.
TEST(Synth, DamagedMusicIsNamedOnceAndLeftOut) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kivaro-music-" + std::to_string(getpid()));
    fs::create_directories(dir / "music");
    std::ofstream(dir / "effects.txt") << "# no effects\n";
    std::stringstream whole;
    whole << std::ifstream(kData + "/music/music_menu_y_mapa.ogg", std::ios::binary).rdbuf();
    const std::string good = whole.str();
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 gen(5);
    std::string noise(200000, '\0');
    for (char& c : noise) c = static_cast<char>(gen());
    const struct {
        const char* name;
        std::string bytes;
        // Null where the file is good and no fault is expected.
        const char* says;
    } cases[] = {
        {"empty", "", "not an Ogg Vorbis file"},
        {"cut in its headers", good.substr(0, 100), "not an Ogg Vorbis file"},
        {"cut in half", good.substr(0, good.size() / 2), "where the sound list gives 48.0 s; it is cut short"},
        {"random bytes", noise, "not an Ogg Vorbis file"},
        {"whole", good, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / "music" / "music_menu_y_mapa.ogg").string();
        // Each case overwrites the same file, which bears the listed sound's name so that the bank
        // finds it in the music folder.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        Sound list;
        // The listed 48000 ms is what exposes the file cut in half: its headers are whole, and
        // only the length shows the loss.
        list.add({"music_menu_y_mapa", 48000, ""});
        SoundBank bank;
        bank.load(list, dir.string(), {(dir / "music").string()});
        if (!c.says) {
            EXPECT_TRUE(bank.faults().empty());
            EXPECT_TRUE(bank.open("music_menu_y_mapa"));
            continue;
        }
        ASSERT_EQ(bank.faults().size(), 1u);
        // Found at position 0, so the fault has to begin with the file's full path.
        EXPECT_EQ(bank.faults()[0].rfind(file + ": ", 0), 0u) << bank.faults()[0];
        EXPECT_NE(bank.faults()[0].find(c.says), std::string::npos) << bank.faults()[0];
        EXPECT_FALSE(bank.open("music_menu_y_mapa"));
        EXPECT_TRUE(bank.whole("music_menu_y_mapa").samples.empty());
    }
    fs::remove_all(dir);
}
#endif

} // namespace
} // namespace kv
