// The level validator: every rule fails on a small broken level, naming the level, the rule
// and the cell; the shipped levels pass.
#include "level/level_validator.h"
#include "platform/scene_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>

using namespace kv;

namespace {

// A closed 8 x 10 board: walls round it, a feeder over every column, fruit everywhere. A
// case replaces board rows (0 to 9, eight cells each) and adds lines after the grid.
const char* kLegend = R"(legend T moviles
legend F alimentador
legend W muro
legend L suelo_empuja_izquierda
legend R suelo_empuja_derecha
legend l suelo_destruible_izquierda
legend J jaula1
legend G gelatina
legend B cesta
)";

// Builds the text of a scene whose grid starts at x -64, y -128 and runs ten cells across. With
// 64-pixel cells, column 0 sits at x 0 and board row r at y 64 * (r + 1), so row 0 is at 64 and
// the wall under row 9 at 704. The roof, the feeder line and the lines after the grid can be
// swapped by argument. With the defaults the text is exactly 27 lines long, and the line numbers
// expected further down rest on that.
std::string board(const std::map<int, std::string>& rows, const std::string& top = "W W W W W W W W W W",
                  const std::string& feeders = "W F F F F F F F F W", const std::string& after = "init_nivel 0 0\ncursor 0 0\n") {
    std::string s = kLegend;
    // The roof is at y -128 and the feeders at -64. The open line at y 0 keeps a gap between the
    // feeders and row 0, which makes the feeders row -2 in the faults.
    s += "grid -64 -128\n" + top + "\n" + feeders + "\nW . . . . . . . . W\n";
    for (int r = 0; r < 10; ++r) {
        auto it = rows.find(r);
        const std::string row = it != rows.end() ? it->second : "T T T T T T T T";
        // Cells are parted by single spaces, so eight cells hold 7 spaces and ten hold 9. Stacked
        // pieces such as "TJ" are one cell and add no space. Only a ten-cell row can leave out a
        // side wall, as "W T T T T T T T T ." does on the right.
        const bool walled = std::count(row.begin(), row.end(), ' ') == 9; // ten cells bring their own walls
        s += (walled ? row : "W " + row + " W") + "\n";
    }
    s += "W W W W W W W W W W\nend\n" + after;
    return s;
}

// Stands in for the game's table of kinds, so the validator can be tested without starting a game.
// It must hold each kind that kLegend and the default closing lines name, or the sound board
// itself would fail with unknown_kind.
bool known(const std::string& kind) {
    static const std::set<std::string> kinds = {"moviles",
                                                "alimentador",
                                                "muro",
                                                "suelo_empuja_izquierda",
                                                "suelo_empuja_derecha",
                                                "suelo_destruible_izquierda",
                                                "jaula1",
                                                "gelatina",
                                                "cesta",
                                                "init_nivel",
                                                "cursor"};
    return kinds.count(kind) > 0;
}

// Runs the validator on one text through a real file, since validate_level_file takes a path. The
// same room7.scene is overwritten on each call, and its name agrees with the default level 7, so
// both "room7: " and "room7.scene" can be looked for in the messages.
std::vector<LevelFault> check_text(const std::string& text, LevelGoals goals = {}, int level = 7) {
    const auto dir = std::filesystem::temp_directory_path() / "kivaro-validator-test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "room7.scene").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the validator opens it.
    std::ofstream(path) << text;
    return validate_level_file(level, path, goals, known);
}

// One broken level and the fault it must raise. Column and row stay empty when the fault belongs
// to the level as a whole or to a piece that stands in no cell.
struct Case {
    const char* what;
    std::string text;
    LevelGoals goals;
    LevelRule rule;
    std::optional<int> column, row;
};

} // namespace

TEST(LevelValidator, EveryRuleFailsOnABrokenLevelAndNamesLevelRuleAndCell) {
    // The unedited board has to be free of faults, or a case below could pass on a fault that the
    // edit did not cause.
    const std::string sound = board({});
    // front() runs only when the assertion fails, because the streamed message is evaluated just
    // then, so it is not called on an empty list.
    ASSERT_TRUE(check_text(sound).empty()) << describe(check_text(sound).front());

    // Expected cells are board coordinates: column x / 64, row y / 64 - 1. The added feeder at 64
    // 640 is thus cell (1, 9), while one at x 96 would be column 1.5 and is off the grid. The two
    // goals are jelly, then gold: {1, 0} asks for jelly and {0, 2} for gold. A row replaced by
    // number leaves the other rows full of fruit, so each edit stays as small as its rule allows.
    const Case cases[] = {
        {"a gap in the wall beside row 4", board({{4, "W T T T T T T T T ."}}), {}, LevelRule::projectile_escapes, 0, 4},
        {"a hole in the roof over column 2", board({}, "W W W . W W W W W W"), {}, LevelRule::projectile_escapes, 2, 0},
        {"ledges on both sides of a cell", board({{5, "T L T R T T T T"}}), {}, LevelRule::slide_never_ends, 2, 6},
        {"a pocket over an open column", board({{3, "L T T T T T T T"}}), {}, LevelRule::pocket_without_floor, 0, 4},
        {"a pocket on a breakable ledge only",
         board({{3, "L T T T T T T T"}, {5, "l T T T T T T T"}}),
         {},
         LevelRule::pocket_without_floor,
         0,
         4},
        {"no three free tiles together",
         board({{0, "T T . . . . . ."},
                {1, ". . . . . . . ."},
                {2, ". . . . . . . ."},
                {3, ". . . . . . . ."},
                {4, ". . . . . . . ."},
                {5, ". . . . . . . ."},
                {6, ". . . . . . . ."},
                {7, ". . . . . . . ."},
                {8, ". . . . . . TJ T"},
                {9, ". . . . . . . T"}}),
         {},
         LevelRule::no_move_possible,
         std::nullopt,
         std::nullopt},
        {"jelly in a level without jelly", board({{6, "T T GT T T T T T"}}), {0, 0}, LevelRule::jelly_goal, 2, 6},
        {"jelly in the shadow of a hole",
         board({{3, "T T T W T T T T"}, {6, "GT GT GT GT GT GT GT GT"}}),
         {1, 0},
         LevelRule::jelly_goal,
         3,
         6},
        {"no jelly in a jelly level", board({}), {1, 0}, LevelRule::jelly_goal, std::nullopt, std::nullopt},
        {"jelly at the bottom of a narrow shaft",
         board({{7, "T W T W T T T T"}, {8, "T W T W T T T T"}, {9, "T W GT W T T T T"}}),
         {1, 0},
         LevelRule::jelly_stranded,
         2,
         9},
        {"a basket in a level without gold", board({{9, "T BT T T T T T T"}}), {0, 0}, LevelRule::gold_goal, 1, 9},
        {"gold on the bottom of column 0, which has no basket",
         board({{9, "T BT BT BT BT BT BT BT"}}),
         {0, 2},
         LevelRule::gold_rests_outside,
         0,
         9},
        {"gold pushed sideways by a ledge beside its column",
         board({{4, "T T T T T T T R"},
                {6, "T T T T T T T W"},
                {7, "T T T T T T T W"},
                {8, "T T T T T T T W"},
                {9, "BT BT BT BT BT BT BT W"}}),
         {0, 1},
         LevelRule::gold_rests_outside,
         6,
         5},
        {"a basket under another",
         board({{5, "BT BT BT BT BT BT BT BT"}, {9, "T T T BT T T T T"}}),
         {0, 1},
         LevelRule::basket_unreachable,
         3,
         9},
        {"a feeder dropping into a wall", board({{0, "T T T T W T T T"}}), {}, LevelRule::feeder_drop, 4, -2},
        {"a feeder with its drop below the board", board({}) + "alimentador 64 640\n", {}, LevelRule::feeder_drop, 1, 9},
        {"a character without a legend line", board({{3, "T T T T T Z T T"}}), {}, LevelRule::unknown_character, 5, 3},
        {"a legend naming no kind",
         "legend Q moviles_grandes\n" + board({{2, "Q T T T T T T T"}}),
         {},
         LevelRule::unknown_kind,
         std::nullopt,
         std::nullopt},
        {"a feeder between two columns", board({}) + "alimentador 96 -64\n", {}, LevelRule::off_grid, std::nullopt, std::nullopt},
        {"a tile below the floor", board({}) + "moviles 64 768\n", {}, LevelRule::off_grid, std::nullopt, std::nullopt},
        {"jelly beside the side wall", board({}) + "gelatina 576 320\n", {1, 0}, LevelRule::off_grid, std::nullopt, std::nullopt},
        {"two level controllers", board({}) + "init_nivel 0 0\n", {}, LevelRule::controller_count, std::nullopt, std::nullopt},
        {"no level controller",
         board({}, "W W W W W W W W W W", "W F F F F F F F F W", "cursor 0 0\n"),
         {},
         LevelRule::controller_count,
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto faults = check_text(c.text, c.goals);
        ASSERT_FALSE(faults.empty());
        bool found = false;
        for (const LevelFault& f : faults) {
            // One edit may break several rules, so faults that differ in rule, column or row are
            // skipped and one full match is enough. An empty optional equals only another empty
            // one, so a case without a cell asks for a fault that names no cell.
            if (f.rule != c.rule || f.column != c.column || f.row != c.row) continue;
            found = true;
            EXPECT_EQ(f.level, 7);
            const std::string text = describe(f);
            EXPECT_NE(text.find("room7: "), std::string::npos) << text;
            EXPECT_NE(text.find(rule_name(c.rule)), std::string::npos) << text;
            // Only the column is looked for in the text, as "cell (2, " for column 2. The row was
            // already compared as a value above.
            if (c.column) {
                EXPECT_NE(text.find("cell (" + std::to_string(*c.column) + ", "), std::string::npos) << text;
            }
            EXPECT_NE(text.find("room7.scene"), std::string::npos) << text;
        }
        // Lists every fault raised, so that a case without a match shows what the validator
        // reported in its place.
        std::string all;
        for (const LevelFault& f : faults) all += describe(f) + "\n";
        EXPECT_TRUE(found) << all;
    }
}

// Validates a whole folder, where levels are looked up through scenes.txt, and checks that the
// faults come in level order with one for each of the 100 levels.
TEST(LevelValidator, FindsAMissingSceneAndNamesTheFileAndLineOfAnUnknownKind) {
    const auto dir = std::filesystem::temp_directory_path() / "kivaro-validator-folder";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // "init" is listed as well but is no level, and it adds nothing to the faults counted below.
    std::ofstream(dir / "scenes.txt") << "init\nroom1\nroom2\n";
    std::ofstream(dir / "room1.scene") << board({}) + "globo_grande 0 0\n";
    const auto faults = validate_levels(
        dir.string(), [](int) { return LevelGoals{}; }, known);
    // room1's stray kind, room2 listed without a file, room3..room100 not listed.
    ASSERT_EQ(faults.size(), 100u);
    EXPECT_EQ(faults[0].level, 1);
    EXPECT_EQ(faults[0].rule, LevelRule::unknown_kind);
    EXPECT_EQ(faults[0].line, 28);
    EXPECT_EQ(faults[1].rule, LevelRule::scene_missing);
    EXPECT_NE(describe(faults[1]).find("room2.scene"), std::string::npos);
    EXPECT_EQ(faults[99].level, 100);
    EXPECT_EQ(faults[99].rule, LevelRule::scene_missing);
}

// Runs the built program through the shell, so the option, the report on standard output and the
// exit status are tested together. The broken folder is a copy, which leaves the shipped data
// untouched.
TEST(LevelValidator, TheProgramPassesTheShippedLevelsAndFailsABrokenFolder) {
    EXPECT_EQ(std::system(KIVARO_BINARY " --validate-levels > /dev/null"), 0);
    const auto dir = std::filesystem::temp_directory_path() / "kivaro-validator-data";
    // A run that stopped early may have left the folder behind, and copying onto files that
    // already exist would throw.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(KIVARO_SOURCE_DATA_DIR, dir, std::filesystem::copy_options::recursive);
    // Opened for appending: room12 keeps its own controller and gains a second one, which is the
    // single fault the report must count.
    std::ofstream(dir / "scenes" / "room12.scene", std::ios::app) << "init_nivel 0 0\n";
    const std::string cmd =
        std::string(KIVARO_BINARY) + " --validate-levels --data-dir " + dir.string() + " > " + (dir / "out.txt").string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("room12: controller not placed once"), std::string::npos) << out;
    EXPECT_NE(out.find("1 fault"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// Covers the two ways a level reaches the game, a data folder and a single level file. The
// complaint is read from standard error here, unlike the validator's report above.
TEST(LevelValidator, TheGameRefusesAnUnplayableLevelWithItsLineAndExits1) {
    const auto dir = std::filesystem::temp_directory_path() / "kivaro-validator-unplayable";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(KIVARO_SOURCE_DATA_DIR, dir / "data", std::filesystem::copy_options::recursive);
    std::ofstream(dir / "data" / "scenes" / "room1.scene", std::ios::trunc) << "";
    std::ofstream(dir / "gold.scene") << board({}) + "oro 37 100\n";
    struct Run {
        std::string args, says;
    } runs[] = {
        // An empty shipped level: refused at start, never a black screen.
        {"--data-dir " + (dir / "data").string() + " --level 1", "room1.scene:1: room1: controller not placed once"},
        // A designer's file with gold between two cells: refused, never a level that cannot end.
        {"--level-file " + (dir / "gold.scene").string() + " --autoplay --until-end", "gold.scene:28: room1: piece off the grid"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.args);
        const std::string out = (dir / "out.txt").string();
        const std::string cmd = std::string(KIVARO_BINARY) + " --headless --frames 20000 " + r.args + " 2> " + out;
        const int status = std::system(cmd.c_str());
        // The exit code has a meaning only if the process ended normally, so this is checked
        // before WEXITSTATUS is read.
        ASSERT_TRUE(WIFEXITED(status));
        // Exactly 1 is asked for, not just a failure: a shell reports a program killed by a signal
        // with a status above 128, so a crash cannot pass for a refusal.
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::ifstream in(out);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find(r.says), std::string::npos) << said;
    }
    std::filesystem::remove_all(dir);
}
