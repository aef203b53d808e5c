// The game in a window (SDL's dummy video driver), driven by a script as a player would be.
#include "app/app.h"
#include "game/session.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kv::app {
namespace {

namespace fs = std::filesystem;

// A press while a card is shown closes the card and never reaches the button under it.
TEST(Window, AScriptsPressOnACardClosesItAndPressesNothingUnderIt) {
    const fs::path dir = fs::temp_directory_path() / ("kivaro-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The trophy opens the achievements; a press on the play button under the card closes
    // it; the next press on play plays.
    std::ofstream(dir / "run.script") << "80 press 150 700\n82 release 150 700\n"
                                         "110 press 256 560\n112 release 256 560\n"
                                         "200 press 256 560\n202 release 256 560\n";
    Options o;
    o.seed = 1;
    o.scene = "menu";
    o.save_dir = (dir / "save").string();
    o.script = (dir / "run.script").string();
    o.frames = 280;
    {
        App app(o);
        const Runtime& rt = app.session().rt;
        auto turn = [&app] { // as the program's loop turns, sleeping between frames
            if (!app.iterate()) return false;
            SDL_Delay(static_cast<Uint32>(app.idle_seconds() * 1000));
            return true;
        };
        while (turn() && rt.frame() < 199) {}
        EXPECT_EQ(rt.scene(), "menu") << "the press that closed the card pressed play";
        while (turn()) {}
        EXPECT_EQ(rt.scene(), "room_ayuda");
        EXPECT_EQ(app.finish(), 0);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace kv::app
