// --headless --screenshot: the whole game drawn offscreen and written as a PNG.
#include "app/run.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace kv::app {
namespace {

namespace fs = std::filesystem;

// Runs the screenshot mode in-process and judges it by its return value, the files it leaves and
// what it prints. Each test starts from the same options, a 30-frame headless menu run with seed
// 1, and changes only the fields it is about before calling run_screenshot. TMPDIR points into the
// test's own root for the length of the test, so a folder the run makes for itself can be seen and
// checked.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests in one process
        // share the name, so leftovers are removed first.
        root = fs::temp_directory_path() / ("kivaro-shot-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        old_tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("TMPDIR", (root / "tmp").c_str(), 1); // where a run keeps its own save folder
        o.headless = true;
        o.seed = 1;
        o.scene = "menu";
        o.frames = 30;
        o.screenshot = (root / "shot.png").string();
    }
    void TearDown() override {
        if (old_tmp.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", old_tmp.c_str(), 1);
        fs::remove_all(root);
    }
    fs::path root;
    std::string old_tmp;
    Options o;
};

TEST_F(ScreenshotTest, WritesTheFrameAsAPngOfTheLogicalScreen) {
    ASSERT_EQ(run_screenshot(o), 0);
    SDL_Surface* s = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 512);
    EXPECT_EQ(s->h, 910);
    // With four bytes to a pixel, whatever format the PNG loaded as, each pixel can be read as one
    // Uint32.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<Uint32> colours;
    // Every seventh pixel both ways is enough: 130 rows of 74 samples. The pitch is in bytes, so a
    // quarter of it is the row length in pixels.
    for (int y = 0; y < 910; y += 7)
        for (int x = 0; x < 512; x += 7) colours.insert(static_cast<Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x]);
    EXPECT_GT(colours.size(), 20u) << "a drawn scene, not a cleared screen";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    EXPECT_TRUE(fs::is_empty(root / "tmp")) << "the run's own save folder is gone";
}

TEST_F(ScreenshotTest, KeepsTheSaveWhereItIsTold) {
    o.save_dir = (root / "save").string();
    o.dump = (root / "dump.json").string();
    ASSERT_EQ(run_screenshot(o), 0);
    EXPECT_TRUE(fs::exists(root / "save" / "kivaro.ini"));
    EXPECT_TRUE(fs::exists(root / "dump.json"));
    EXPECT_TRUE(fs::exists(o.screenshot));
}

TEST_F(ScreenshotTest, FrameAfterTheRunIsAMistakeOfTheCommandLine) {
    // One past the 30 frames set in SetUp.
    o.at = 31;
    EXPECT_THROW(run_screenshot(o), UsageError);
    EXPECT_FALSE(fs::exists(o.screenshot));
}

TEST_F(ScreenshotTest, AtAloneSetsHowLongTheRunIs) {
    // Undoes the 30 from SetUp, so that only `at` can decide the length.
    o.frames = -1;
    o.at = 12;
    o.dump = (root / "dump.json").string();
    ASSERT_EQ(run_screenshot(o), 0);
    std::ifstream f(o.dump);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"frame\": 12"), std::string::npos);
}

TEST_F(ScreenshotTest, AnImageThatIsNoSvgIsNamedOnceAndDrawnAsAPlaceholder) {
    const fs::path data = root / "data";
    // -L copies what links point to, so tearing the file below cannot write through a link into
    // the source data.
    ASSERT_EQ(std::system(("cp -rL " + std::string(KIVARO_SOURCE_DATA_DIR) + " " + data.string()).c_str()), 0);
    std::ofstream(data / "images" / "btnplay.svg", std::ios::binary) << "a torn file: no image in it\n"
                                                                     << std::string(500, '\x7f');
    o.data_dir = data.string();
    ::testing::internal::CaptureStderr();
    const int rc = run_screenshot(o);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 0);
    const std::string file = (data / "images" / "btnplay.svg").string();
    const std::size_t at = said.find(file);
    ASSERT_NE(at, std::string::npos) << said;
    // Searching from one past the first hit makes a second mention of the file fail.
    EXPECT_EQ(said.find(file, at + 1), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(o.screenshot));
}

} // namespace
} // namespace kv::app
