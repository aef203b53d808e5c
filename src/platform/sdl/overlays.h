#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kv::sdl {

// The screens that the desktop services show over the game in place of the phone's own:
// the advertisement card, the achievements and the leaderboard, and short notices. This is
// only their state; overlay_view.cpp draws them.
//
// While a screen is shown it takes the pointer's presses and the back key: a press (after
// a short moment, so that a tap meant for the game does not close it unseen) or the back
// key closes it. Moves and releases still reach the game, so a press held when the screen
// opened ends normally. Notices take nothing and fade by themselves.
class Overlays {
public:
    enum class Kind { none, ad, achievements, leaderboard };

    struct Screen {
        Kind kind = Kind::none;
        std::string title;
        std::vector<std::string> lines;
        std::vector<bool> grid; // achievements: one cell each, lit when unlocked
        struct Row {
            std::string rank, value;
            bool latest = false; // the one posted last
        };
        std::vector<Row> table; // the leaderboard, best first
        std::string note;       // under the grid or the table
        std::string footer;
    };

    static constexpr int kGuardFrames = 20;   // presses in these first frames do not close it
    static constexpr int kNoticeFrames = 180; // three seconds

    void show(Screen s);
    // A screen a button asks for shows from the next frame on: the frame of the press draws
    // the button's pressed look at once, and the screen's texts are made in the frame after.
    void show_from_next_frame(Screen s);
    void close() {
        screen_ = Screen{};
        coming_.reset();
    }
    const Screen& screen() const { return screen_; }
    bool showing() const { return screen_.kind != Kind::none; }

    // Input while a screen is shown. Both return whether the overlay took it.
    bool press();
    bool back();

    void notify(std::string text, int frames = kNoticeFrames);
    const std::string& notice() const { return notice_; }
    double notice_alpha() const; // 1, fading to 0 over its last half second

    // One game frame.
    void tick();

private:
    Screen screen_;
    std::optional<Screen> coming_;
    int shown_frames_ = 0;
    std::string notice_;
    int notice_left_ = 0;
};

} // namespace kv::sdl
