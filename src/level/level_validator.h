#pragma once
// The level validator: proves from a level's scene data alone that the level can be played
// to its end. Every fault names the level, the rule it breaks and the cell where it shows.
#include "platform/scene_data.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// The rules, each with the name a fault report gives it.
enum class LevelRule {
    scene_missing,        // no scene roomN in the scene order, or no file for it
    controller_count,     // init_nivel (or the chain's cursor) not placed exactly once
    unknown_character,    // a grid character without a legend line
    unknown_kind,         // a placement naming no kind of the game
    unreadable,           // any other fault of the file's form
    off_grid,             // a board piece that does not stand on a cell
    projectile_escapes,   // a row or column that a projectile could leave unstopped
    slide_never_ends,     // a slide that cannot end in a cell
    pocket_without_floor, // a pocket under a ledge with nothing solid under it
    no_move_possible,     // no three connected cells that can hold free tiles at the start
    jelly_goal,           // jelly that disagrees with the goals row
    gold_goal,            // gold, baskets or feeders that disagree with the goals row
    gold_rests_outside,   // a place where gold can come to rest, or be pushed, outside a basket
    basket_unreachable,   // a basket no gold can reach
    feeder_drop,          // a feeder whose drop point lies outside the board or in a solid piece
    jelly_stranded,       // jelly at the bottom of a 1-wide shaft or a pocket that nothing opens
};
const char* rule_name(LevelRule rule);
// Whether every fault of the rule makes a level unplayable (some rules have unplayable
// forms of their own besides).
bool unplayable_rule(LevelRule rule);

struct LevelFault {
    int level = 0;
    LevelRule rule = LevelRule::unreadable;
    std::optional<int> column, row; // the board cell, when the fault has one
    std::string detail;
    std::string file;
    int line = 0;
    // The level could not start, or could never end (a piece that stands nowhere, a
    // projectile or a slide that never stops, a fill that never finds a move, a goal that
    // can never be met): the game refuses such a level when it reads it.
    bool unplayable = false;
};
// "room7: pocket without floor at cell (3, 4): ... (data/scenes/room7.scene:17)"
std::string describe(const LevelFault& fault);
// The same without the file: "room7: pocket without floor at cell (3, 4): ..."
std::string summary(const LevelFault& fault);

// What the validator needs of a level's goals row.
struct LevelGoals {
    int jelly = 0; // 1: the level holds jelly to clear
    int gold = 0;  // gold pieces to bring into baskets
};

// Checks one level's scene data against its goals. `known_kind` tells the game's kinds.
std::vector<LevelFault> validate_level(int level, const SceneData& data, LevelGoals goals,
                                       const std::function<bool(const std::string&)>& known_kind);

// Reads and checks the level file at `path` as level `level`: a file that cannot be read is
// one fault (an unknown character with its cell).
std::vector<LevelFault> validate_level_file(int level, const std::string& path, LevelGoals goals,
                                            const std::function<bool(const std::string&)>& known_kind);

// Reads and checks room1 to room100 of a scene folder (its scenes.txt and the files), each
// file by itself, so that a file that cannot be read is one fault among the others.
std::vector<LevelFault> validate_levels(const std::string& scenes_dir, const std::function<LevelGoals(int)>& goals,
                                        const std::function<bool(const std::string&)>& known_kind);

} // namespace kv
