// A level that cannot be played is refused when it is read: one line with its file and the
// line that shows the fault, never a level that hangs or a black screen.
#include "frame/game.h"
#include "game/subsystems.h"
#include "level/level.h"
#include "platform/data_error.h"
#include "platform/scene_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kv;

namespace {

// Replaces every occurrence of one text by another. The search goes on after the inserted text, so
// a replacement that contains the pattern is not replaced again. The pattern must not be empty,
// since an empty one matches at every position and the loop would not end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The game's kinds, without its scenes.
struct Kinds {
    // Declared before game, which is built with a reference to it: members are constructed in this
    // order and destroyed in reverse, so the runtime outlives the game.
    Runtime rt;
    Game game{rt, KIVARO_SOURCE_DATA_DIR, "", game_subsystems(), false};
};

} // namespace

TEST(UnplayableLevels, AreRefusedWithTheFileAndTheLineOfTheFault) {
    std::stringstream ss;
    // The temporary file stream lives until the end of the statement, long enough for its whole
    // buffer to be copied.
    ss << std::ifstream(std::string(KIVARO_SOURCE_DATA_DIR) + "/scenes/room1.scene").rdbuf();
    const std::string room = ss.str();
    {
        // The untouched room must be accepted, so that each refusal below comes from the edit
        // alone.
        Kinds whole;
        whole.rt.add_scene("room1", parse_scene("room1", "room1.scene", room));
        EXPECT_NO_THROW(check_level_scenes(whole.rt));
    }
    const std::string no_tiles = replace_all(room, "W T T T T T T T T W", "W . . . . . . . . W");
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        // The last grid row is the wall below the board; line 26 places the controller.
        {"no floor", replace_all(room, "W W W W W W W W W W\nend", ". . . . . . . . . .\nend"), 26, "none at 0 704"},
        {"no left wall", replace_all(room, "\nW T", "\n. T"), 26, "none at -64 64"},
        {"a hole in the roof", replace_all(room, "grid -64 -128\nW W W W", "grid -64 -128\nW W W ."), 11, "projectile escapes"},
        {"gold off the grid", room + "oro 37 100\n", 32, "stands on no cell"},
        {"a tile below the walls", room + "moviles 64 768\n", 32, "outside the board"},
        {"jelly beside the walls", room + "gelatina -128 320\n", 32, "outside the board"},
        {"an empty level", "", 1, "init_nivel is placed 0 times"},
        {"a level appended to itself", room + room, 57, "init_nivel is placed 2 times"},
        {"no chain controller", replace_all(room, "cursor 0 0\n", ""), 11, "cursor is placed 0 times"},
        {"a feeder over the wall", room + "alimentador -64 -64\n", 32, "outside the board"},
        {"no tiles to roll a move from", no_tiles, 11, "no move possible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // replace_all returns the text unchanged when the pattern is absent, so this catches an
        // edit that no longer matches the shipped room.
        ASSERT_NE(c.text, room);
        Kinds k;
        k.rt.add_scene("room1", parse_scene("room1", "room1.scene", c.text));
        try {
            check_level_scenes(k.rt);
            ADD_FAILURE() << "not refused";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("room1.scene:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}
