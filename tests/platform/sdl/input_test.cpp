/*
 * Feeds hand-built SDL events to a PointerInput and checks the calls it makes on an InputSink. The
 * helpers build single events, the fixture passes them on in order with a fixed window and camera,
 * and the recorder turns each call into a line of text. A test then compares the whole list, so an
 * extra, missing or misplaced call fails it as surely as a wrong coordinate.
 */
#include "platform/sdl/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv::sdl {
namespace {

struct Recorder : InputSink {
    std::vector<std::string> got;
    void add(const char* what, double x, double y) {
        char buf[64];
        // Coordinates are rounded to whole numbers, so expectations can be plain strings and tiny
        // floating-point differences do not matter.
        std::snprintf(buf, sizeof buf, "%s %.0f %.0f", what, x, y);
        got.emplace_back(buf);
    }
    void press(double x, double y) override { add("press", x, y); }
    void move(double x, double y) override { add("move", x, y); }
    void release(double x, double y) override { add("release", x, y); }
    void back() override { got.emplace_back("back"); }
};

// SDL_Event is a union, so only the member that belongs to the type may be filled. Types other
// than motion are filled in as button events.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x, e.button.y = y;
    }
    return e;
}

// Finger positions are fractions of the window, not pixels: 0.5 across 1024 is pixel 512.
SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx, e.tfinger.y = fy;
    return e;
}

SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// A 1024 x 910 window: the screen at its own size with 256-point bars either side; the
// camera 100 px right and 1000 px down in the scene.
class PointerInputTest : public ::testing::Test {
protected:
    PointerInputTest() {
        g.window_w = 1024, g.window_h = 910;
        // The scale is 1 and the left bar 256 wide, so window (300, 40) becomes scene (300 - 256 +
        // 100, 40 + 1000) = (144, 1040).
        g.vp = fit_viewport(1024, 910, 512, 910);
        g.camera_x = 100, g.camera_y = 1000;
    }
    std::vector<std::string> feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) in.handle(e, g, rec);
        // Returns everything recorded since the test began, not just what this call added.
        return rec.got;
    }
    InputGeometry g;
    PointerInput in;
    Recorder rec;
};

using Got = std::vector<std::string>;

TEST_F(PointerInputTest, MouseDragBecomesPressMovesReleaseInSceneCoordinates) {
    EXPECT_EQ(feed({mouse(SDL_MOUSEMOTION, 300, 10), mouse(SDL_MOUSEBUTTONDOWN, 266, 20), mouse(SDL_MOUSEMOTION, 300, 40),
                    mouse(SDL_MOUSEBUTTONUP, 310, 50), mouse(SDL_MOUSEMOTION, 320, 60)}),
              (Got{"press 110 1020", "move 144 1040", "release 154 1050"}))
        << "moves only while held";
}

TEST_F(PointerInputTest, TouchCountsOnceThoughItArrivesTwice) {
    // A touch at a quarter of the window's width: finger events and emulated mouse events.
    EXPECT_EQ(feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONDOWN, 512, 455, SDL_TOUCH_MOUSEID),
                    finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f), mouse(SDL_MOUSEMOTION, 768, 455, SDL_TOUCH_MOUSEID),
                    finger(SDL_FINGERUP, 7, 0.75f, 0.5f), mouse(SDL_MOUSEBUTTONUP, 768, 455, SDL_TOUCH_MOUSEID)}),
              (Got{"press 356 1455", "move 612 1455", "release 612 1455"}));
}

TEST_F(PointerInputTest, SecondFingerIsIgnored) {
    EXPECT_EQ(
        feed({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f),
              finger(SDL_FINGERMOTION, 2, 0.7f, 0.5f), finger(SDL_FINGERUP, 2, 0.7f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)}),
        (Got{"press 356 1455", "release 356 1455"}));
}

TEST_F(PointerInputTest, PressOnTheBarsIsIgnoredButAReleaseAnywhereEndsAPress) {
    // The left bar ends at x = 256, so 100 lies on it. This must record nothing, or the next list
    // would begin with leftovers.
    EXPECT_EQ(feed({mouse(SDL_MOUSEBUTTONDOWN, 100, 300), mouse(SDL_MOUSEBUTTONUP, 100, 300)}), Got{});
    // Once held, the pointer is followed onto the right bar, which begins at 768, without
    // clamping: 900 gives 744.
    EXPECT_EQ(feed({mouse(SDL_MOUSEBUTTONDOWN, 300, 300), mouse(SDL_MOUSEMOTION, 900, 300), mouse(SDL_MOUSEBUTTONUP, 1000, 300)}),
              (Got{"press 144 1300", "move 744 1300", "release 844 1300"}));
}

TEST_F(PointerInputTest, OnlyTheLeftButtonPresses) {
    EXPECT_EQ(feed({mouse(SDL_MOUSEBUTTONDOWN, 300, 300, 0, SDL_BUTTON_RIGHT),
                    mouse(SDL_MOUSEBUTTONUP, 300, 300, 0, SDL_BUTTON_RIGHT)}),
              Got{});
}

TEST_F(PointerInputTest, LostFocusReleasesWhereThePointerLastWas) {
    feed({mouse(SDL_MOUSEBUTTONDOWN, 300, 300), mouse(SDL_MOUSEMOTION, 310, 320)});
    in.cancel(rec);
    in.cancel(rec); // nothing held any more
    // cancel is given no position, so the release repeats the last move: 310 - 256 + 100 = 154.
    EXPECT_EQ(rec.got, (Got{"press 144 1300", "move 154 1320", "release 154 1320"}));
    EXPECT_FALSE(in.held());
}

TEST_F(PointerInputTest, BackKeys) {
    EXPECT_EQ(
        feed({key(SDLK_ESCAPE), key(SDLK_BACKSPACE), key(SDLK_AC_BACK), key(SDLK_ESCAPE, true), key(SDLK_SPACE), key(SDLK_8)}),
        (Got{"back", "back", "back"}))
        << "held keys repeat no back; other keys are not the back key";
}

} // namespace
} // namespace kv::sdl
