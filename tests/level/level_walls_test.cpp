// A level that its walls do not close is refused when it is read, with its file and line.
#include "frame/game.h"
#include "platform/data_error.h"
#include "platform/scene_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kv;

namespace {

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would be found at every position and
// the loop would not end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(LevelWalls, ALevelWithoutItsWallsIsRefused) {
    std::stringstream ss;
    ss << std::ifstream(std::string(KIVARO_SOURCE_DATA_DIR) + "/scenes/room1.scene").rdbuf();
    const std::string room = ss.str();
    Runtime whole;
    whole.add_scene("room1", parse_scene("room1", "room1.scene", room));
    // The untouched room has to pass first, so that a refusal below can come only from the edit.
    EXPECT_NO_THROW(check_level_walls(whole));

    struct Case {
        const char* name;
        std::string from;
        const char* to;
        const char* says;
    } cases[] = {
        // The last grid row is the wall below the board.
        {"no floor", "W W W W W W W W W W\nend", ". . . . . . . . . .\nend", "none at 0 704"},
        {"no left wall", "\nW T", "\n. T", "none at -64 64"},
    };
    for (const Case& c : cases) {
        const std::string text = replace_all(room, c.from, c.to);
        // Fails here if room1 no longer contains the text to replace, rather than testing an
        // unchanged level.
        ASSERT_NE(text, room) << c.name;
        Runtime rt;
        rt.add_scene("room1", parse_scene("room1", "room1.scene", text));
        try {
            check_level_walls(rt);
            // Reached only when the check let the open level through.
            ADD_FAILURE() << c.name;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so the message
            // must begin with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("room1.scene:", 0), 0u) << e.what();
        }
    }
}
