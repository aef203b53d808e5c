#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
//
// A screen may have a second button (`action`, pressed where the view drew it) and a text
// field (`entry`): typed into, Enter (or a press on the footer's button) hands its text to
// `on_enter`, and presses elsewhere leave it open.
class Overlays {
public:
    enum class Kind { none, ad, achievements, leaderboard, name_entry };

    struct Screen { // (every field initialised: a screen is written with designated initialisers)
        Kind kind = Kind::none;
        std::string title{};
        std::vector<std::string> lines{};
        std::vector<bool> grid{}; // achievements: one cell each, lit when unlocked
        struct Row {
            std::string rank, value;
            bool latest = false; // the one posted last
        };
        std::vector<Row> table{}; // the leaderboard, best first
        std::string note{};       // under the grid or the table
        std::string footer{};
        std::string action{};              // a second button's label; "" for none
        std::function<void()> on_action{}; // its press
        bool entry = false;                // a text field, of at most `max_chars` characters
        std::string text{};                // typed so far (UTF-8)
        std::size_t max_chars = 16;
        std::function<void(const std::string&)> on_enter{};
        std::function<void(Screen&)> live{}; // once a frame while shown: kept up to date
    };
    // Where the view drew a screen's buttons, in logical pixels, for the presses.
    struct Box {
        double left = 0, top = 0, right = 0, bottom = 0;
        bool holds(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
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

    // Input while a screen is shown. Each returns whether the overlay took it.
    bool press(double x = -1, double y = -1);
    bool back();
    bool typing() const { return showing() && screen_.entry; }
    void type(const std::string& utf8); // added to the field, up to its length
    void erase();                       // the field's last character
    void enter();
    // The view says where it drew the buttons (none: empty boxes). A copy drawn in this one's
    // place (a layer of its own) says it for this one too.
    void place_buttons(Box action, Box footer) const { *boxes_ = {action, footer}; }

    void notify(std::string text, int frames = kNoticeFrames);
    const std::string& notice() const { return notice_; }
    double notice_alpha() const; // 1, fading to 0 over its last half second

    // One game frame.
    void tick();

private:
    Screen screen_;
    std::optional<Screen> coming_;
    int shown_frames_ = 0;
    std::shared_ptr<std::pair<Box, Box>> boxes_ = std::make_shared<std::pair<Box, Box>>();
    std::string notice_;
    int notice_left_ = 0;
};

} // namespace kv::sdl
