#pragma once
#include "platform/cli.h"

#include <memory>
#include <string>

namespace kv {
class Session;
}

namespace kv::sdl {
class DesktopGameServices;
}

namespace kv::app {

// Runs the game in a window (or, with --headless --screenshot, on an offscreen target
// that is written to a PNG). Returns the program's exit code.
int run(const Options& opts);

// The game in a window. The main loop is a function called once per turn, iterate(), so
// that a host which owns the loop (a browser) can drive it; run() calls it in a loop of
// its own and sleeps in between for as long as idle_seconds() says.
class App {
public:
    explicit App(const Options& opts); // throws UsageError, DataError, std::runtime_error
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // One turn: the window's events, the frames due by the clock, and the drawing.
    // Returns false once the game is over (the window closed or the game ended).
    bool iterate();
    // How long the caller may wait before the next turn.
    double idle_seconds() const;
    // After the last turn: writes the dump if asked; returns the exit code.
    int finish();
    // The run, for a host that shows its state (the web page's test hook).
    Session& session();
    // For a host with services of its own (the web page): a notice over the game, the
    // notice shown now, and holding the game still (clock and sound) while it asks the
    // player for something.
    void notify(const std::string& text);
    const std::string& notice() const;
    void hold(bool held);
    // Makes a new scene's art a slice of `ms` milliseconds a turn, the game waiting meanwhile
    // (see Canvas::set_art_budget); 0: all at once.
    void slice_art(double ms);
    // The scale the art on hand was made for (pixels a point of the 512 x 910 screen).
    double art_scale() const;
    // The desktop's game services, for a host that feeds their leaderboard (the web's scores).
    sdl::DesktopGameServices& games();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv::app
