#include "level/level_validator.h"

#include "platform/data_error.h"
#include "platform/data_reader.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace kv {

namespace {

constexpr int kColumns = 8, kRows = 10, kCell = 64, kLevelCount = 100;

// What can stand in a cell, as far as the rules care.
enum Piece : unsigned {
    // One bit per piece, because several can share a cell: a caged tile over jelly is kTile |
    // kCage | kJelly, 32 + 128 + 256 = 416.
    kWall = 1u << 0,
    kPushLeft = 1u << 1,
    kPushRight = 1u << 2,
    kBreakLeft = 1u << 3,
    kBreakRight = 1u << 4,
    kTile = 1u << 5,
    kGold = 1u << 6,
    kCage = 1u << 7,
    kJelly = 1u << 8,
    kBasket = 1u << 9,
    kFeeder = 1u << 10,
};

// Stops every projectile and never goes: walls and push floors.
constexpr unsigned kLasting = kWall | kPushLeft | kPushRight;
// Solid and fixed while it stands: the lasting pieces and the destructible floors.
constexpr unsigned kFixed = kLasting | kBreakLeft | kBreakRight;
// A left floor pushes the tile diagonally below it, on its right, into the cell under the floor; a
// right floor does the mirror image.
constexpr unsigned kLeftFloor = kPushLeft | kBreakLeft;
constexpr unsigned kRightFloor = kPushRight | kBreakRight;

// Kinds of the game that are not in this table take no part in the cell rules; read_pieces passes
// over them without a fault.
const std::map<std::string, unsigned>& board_kinds() {
    static const std::map<std::string, unsigned> kinds = {
        {"muro", kWall},
        {"suelo_empuja_izquierda", kPushLeft},
        {"suelo_empuja_derecha", kPushRight},
        {"suelo_destruible_izquierda", kBreakLeft},
        {"suelo_destruible_derecha", kBreakRight},
        {"moviles", kTile},
        {"oro", kGold},
        {"jaula1", kCage},
        {"jaula2", kCage},
        {"gelatina", kJelly},
        {"cesta", kBasket},
        {"alimentador", kFeeder},
    };
    return kinds;
}

// Kept apart from the cell lookups, which accept coordinates outside the board so that a wall at
// column -1 or row 10 can be found.
bool on_board(int c, int r) { return c >= 0 && c < kColumns && r >= 0 && r < kRows; }

struct Cellref {
    int column, row;
    // Orders by column, then row, so the loops over cells_ run down one column after another. The
    // maps and sets also use it to tell whether two cells are the same.
    bool operator<(const Cellref& o) const { return column != o.column ? column < o.column : row < o.row; }
};

class Checker {
public:
    Checker(int level, const SceneData& data, LevelGoals goals, const std::function<bool(const std::string&)>& known)
        : level_(level), data_(data), goals_(goals), known_(known) {}

    std::vector<LevelFault> run() {
        read_pieces();
        controllers();
        projectiles();
        slides();
        pockets();
        moves();
        jelly();
        stranding();
        gold();
        feeders();
        return std::move(faults_);
    }

private:
    void fault(LevelRule rule, std::optional<Cellref> at, std::string detail, int line = 0) {
        LevelFault f;
        f.level = level_;
        f.rule = rule;
        f.unplayable = unplayable_rule(rule);
        if (at) f.column = at->column, f.row = at->row;
        f.detail = std::move(detail);
        f.file = data_.file;
        f.line = line;
        faults_.push_back(std::move(f));
    }

    // A fault of a rule that does not always stop a level, in a form that does.
    void fatal(LevelRule rule, std::optional<Cellref> at, std::string detail, int line = 0) {
        fault(rule, at, std::move(detail), line);
        faults_.back().unplayable = true;
    }

    unsigned at(int c, int r) const {
        // Uses find, not [], so that asking about an empty cell does not add it to the map;
        // several rules ask while they iterate over cells_.
        auto it = cells_.find({c, r});
        return it == cells_.end() ? 0u : it->second;
    }
    // True when at least one of the bits in `what` is there, so a group such as kFixed can be
    // passed whole.
    bool has(int c, int r, unsigned what) const { return (at(c, r) & what) != 0; }
    int line_of(int c, int r) const {
        auto it = lines_.find({c, r});
        return it == lines_.end() ? 0 : it->second;
    }
    // A board cell that a tile or a power-up may stand in at some time: a destructible floor
    // counts, since a power-up can break it.
    bool open(int c, int r) const { return on_board(c, r) && !has(c, r, kLasting); }

    void read_pieces() {
        for (const Placement& p : data_.placements) {
            if (!known_(p.kind)) {
                fault(LevelRule::unknown_kind, std::nullopt, "'" + p.kind + "' is no kind of the game", p.line);
                continue;
            }
            // The line a count fault names: the second placement, where one is too many.
            if (p.kind == "init_nivel" && ++controllers_ <= 2) controller_line_ = p.line;
            if (p.kind == "cursor" && ++cursors_ <= 2) cursor_line_ = p.line;
            auto k = board_kinds().find(p.kind);
            if (k == board_kinds().end()) continue;
            const double cx = p.x / kCell, cy = p.y / kCell - 1;
            if (cx != std::floor(cx) || cy != std::floor(cy)) {
                std::ostringstream where;
                where << p.kind << " at (" << p.x << ", " << p.y << ") stands on no cell";
                fault(LevelRule::off_grid, std::nullopt, where.str(), p.line);
                continue;
            }
            const Cellref c{static_cast<int>(cx), static_cast<int>(cy)};
            if (!inside_walls(c, k->second)) {
                std::ostringstream where;
                where << p.kind << " at (" << p.x << ", " << p.y << ") stands outside the board";
                fault(LevelRule::off_grid, std::nullopt, where.str(), p.line);
                continue;
            }
            cells_[c] |= k->second;
            if (!lines_.count(c)) lines_[c] = p.line;
            if (k->second == kFeeder) feeders_.push_back({c, p.line});
            if (k->second == kGold) placed_gold_.push_back({c, p.line});
        }
    }

    // Tiles and gold fall into the board from anywhere above it; jelly, cages and baskets
    // stay where they are placed, so they must stand on it. Walls, ledges and feeders are
    // judged by the rules of their own.
    static bool inside_walls(Cellref c, unsigned what) {
        if (what & (kTile | kGold)) return c.column >= 0 && c.column < kColumns && c.row < kRows;
        if (what & (kJelly | kCage | kBasket)) return on_board(c.column, c.row);
        return true;
    }

    void controllers() {
        if (controllers_ != 1)
            fault(LevelRule::controller_count, std::nullopt,
                  "init_nivel is placed " + std::to_string(controllers_) + " times, not once", controller_line_);
        if (cursors_ != 1)
            fault(LevelRule::controller_count, std::nullopt, "cursor is placed " + std::to_string(cursors_) + " times, not once",
                  cursor_line_);
    }

    // A power-up can stand in any open cell and fires along its row or its column both ways;
    // only a lasting piece stops the projectile for good (a destructible floor breaks).
    void projectiles() {
        // Keeps one gap from being told once per cell: a row of eight open cells with nothing at
        // its right end yields one fault, not eight.
        std::set<std::pair<int, int>> told; // (row or column, direction) already reported
        struct Dir {
            int dc, dr;
            const char* name;
        };
        // Rows grow downward, so "up" is a row step of -1.
        constexpr Dir kDirs[] = {{-1, 0, "left"}, {1, 0, "right"}, {0, -1, "up"}, {0, 1, "down"}};
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!open(c, r)) continue;
                for (int d = 0; d < 4; ++d) {
                    const Dir& dir = kDirs[d];
                    bool stopped = false;
                    // Looks through the stored cells instead of stepping across the board, so
                    // walls placed beyond the edge stop a projectile as well.
                    for (const auto& [cell, what] : cells_) {
                        if (!(what & kLasting)) continue;
                        // The product is positive when the piece lies ahead. From column 3 a wall
                        // at column 0 gives (0 - 3) * -1 = 3 going left, so it stops the shot;
                        // going right it gives -3 and does not count.
                        if (dir.dr == 0 && cell.row == r && (cell.column - c) * dir.dc > 0) stopped = true;
                        if (dir.dc == 0 && cell.column == c && (cell.row - r) * dir.dr > 0) stopped = true;
                    }
                    const int lane = dir.dr == 0 ? r : c;
                    // The order of the two tests matters: a lane is marked as told only when a
                    // shot escapes. Marking it for a stopped shot would hide an escape from
                    // another cell of the same lane.
                    if (stopped || !told.insert({lane, d}).second) continue;
                    fault(LevelRule::projectile_escapes, Cellref{c, r},
                          std::string("a projectile fired ") + dir.name + " from here meets no wall or push floor");
                }
            }
    }

    // A resting tile slides toward a side when the cell beside is free and a floor of that
    // side covers it. The slide must lead into a board cell, and only one way.
    bool slide_toward(int c, int r, int side) const {
        return has(c + side, r - 1, side < 0 ? kLeftFloor : kRightFloor) && !has(c + side, r, kLasting);
    }
    void slides() {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!open(c, r)) continue;
                const bool left = slide_toward(c, r, -1), right = slide_toward(c, r, +1);
                if (left && right)
                    fault(LevelRule::slide_never_ends, Cellref{c, r}, "floors on both sides offer a tile here a slide both ways",
                          line_of(c - 1, r - 1));
                for (int side : {-1, +1})
                    if ((side < 0 ? left : right) && !on_board(c + side, r))
                        fault(LevelRule::slide_never_ends, Cellref{c, r}, "a slide from here leads off the board",
                              line_of(c + side, r - 1));
            }
    }

    // A tile that slides into the pocket under a ledge must stay there: with nothing lasting
    // under the pocket it falls on, drifting, down the pocket's column.
    void pockets() {
        for (const auto& [cell, what] : cells_) {
            if (!(what & (kLeftFloor | kRightFloor))) continue;
            const int c = cell.column, r = cell.row + 1;
            // The cell a tile comes from lies opposite to the push. A push-left floor at (3, 4)
            // has its pocket at (3, 5) and is entered from (4, 5).
            const int from = (what & kLeftFloor) ? c + 1 : c - 1;
            // With either cell closed or off the board no tile can slide in, so the pocket needs
            // no floor.
            if (!open(c, r) || !open(from, r)) continue;
            // A destructible floor is not enough, since it can go. For a pocket in the bottom row,
            // 9, the support has to be a piece at row 10, outside the board.
            if (!has(c, r + 1, kLasting))
                fault(LevelRule::pocket_without_floor, Cellref{c, r},
                      "the pocket under the ledge at (" + std::to_string(c) + ", " + std::to_string(cell.row) +
                          ") has no wall or push floor under it",
                      line_of(cell.column, cell.row));
        }
    }

    // The level start rolls its tiles until three connected free ones share a kind, so the
    // tiles it places must hold three connected cells that are on the board and uncaged.
    void moves() {
        // Only board cells are copied into `free`, so tiles waiting above the board cannot make a
        // group larger.
        std::array<std::array<bool, kRows>, kColumns> free{}, seen{};
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                free[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = has(c, r, kTile) && !has(c, r, kCage);
        auto fr = [&](int c, int r) { return on_board(c, r) && free[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; };
        int largest = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!fr(c, r) || seen[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]) continue;
                // Flood fill from a cell not yet visited: `size` ends as the number of free cells
                // connected to it.
                int size = 0;
                std::vector<Cellref> todo{{c, r}};
                // Marked when put on the list, not when taken off it; otherwise a cell with two
                // neighbours in the group could be listed and counted twice.
                seen[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = true;
                while (!todo.empty()) {
                    const Cellref h = todo.back();
                    todo.pop_back();
                    ++size;
                    // Diagonals connect too: (2, 2), (3, 3) and (4, 2) form a group of three. The
                    // step (0, 0) is harmless because the cell itself is already marked.
                    for (int dc = -1; dc <= 1; ++dc)
                        for (int dr = -1; dr <= 1; ++dr) {
                            const int nc = h.column + dc, nr = h.row + dr;
                            if (!fr(nc, nr) || seen[static_cast<std::size_t>(nc)][static_cast<std::size_t>(nr)]) continue;
                            seen[static_cast<std::size_t>(nc)][static_cast<std::size_t>(nr)] = true;
                            todo.push_back({nc, nr});
                        }
                }
                if (size > largest) largest = size;
            }
        if (largest < 3)
            fault(LevelRule::no_move_possible, std::nullopt,
                  "the tiles the level places hold no three connected uncaged cells (the largest group has " +
                      std::to_string(largest) + ")");
    }

    // Whether a tile always comes back to (c, r): a feeder drops into its column above it
    // with nothing fixed between, or a ledge covers it and fills it from the side.
    bool fed(int c, int r) const {
        // The ledge is enough whichever way it pushes, and it is tested first because the climb
        // below would stop at it as something fixed.
        if (has(c, r - 1, kLeftFloor | kRightFloor)) return true;
        // Climbs from the cell itself to the top row. A feeder at row -2 drops at row 0, so for a
        // cell at row 5 it is found at k = 0, provided rows 5 to 0 hold nothing fixed.
        for (int k = r; k >= 0; --k) {
            // Tested before the feeders, so one that drops into a solid piece does not count as
            // feeding the column.
            if (has(c, k, kFixed)) return false;
            for (const auto& [f, line] : feeders_)
                if (f.column == c && f.row + 2 == k) return true;
        }
        return false;
    }

    void jelly() {
        bool any = false;
        for (const auto& [cell, what] : cells_) {
            if (!(what & kJelly)) continue;
            if (goals_.jelly == 0 && !any)
                fault(LevelRule::jelly_goal, cell, "jelly in a level whose goals ask for none", line_of(cell.column, cell.row));
            any = true;
            if (goals_.jelly == 1 && !open(cell.column, cell.row))
                fatal(LevelRule::jelly_goal, cell, "jelly where no tile can stand, so it can never be cleared",
                      line_of(cell.column, cell.row));
            else if (goals_.jelly == 1 && !fed(cell.column, cell.row))
                fault(LevelRule::jelly_goal, cell,
                      "jelly where no tile comes back once the one over it falls away: it could be left bare",
                      line_of(cell.column, cell.row));
        }
        if (goals_.jelly == 1 && !any)
            fault(LevelRule::jelly_goal, std::nullopt, "the goals ask for jelly and the level holds none");
    }

    // Jelly in a cell that a chain can enter from one neighbour only (the bottom of a 1-wide
    // shaft, the far end of a pocket): a person seldom brings a chain there, and the level's
    // last jelly waits in it for minutes. It may stay when a breakable ledge beside it can be
    // blasted open, or when its row is a lane of three or more cells that a line power-up
    // anywhere along it sweeps.
    void stranding() {
        auto stands = [&](int c, int r) { return on_board(c, r) && !has(c, r, kFixed); };
        for (const auto& [cell, what] : cells_) {
            const int c = cell.column, r = cell.row;
            if (!(what & kJelly) || !stands(c, r)) continue;
            int ways_in = 0;
            bool breakable = false;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) {
                    if (dc == 0 && dr == 0) continue;
                    ways_in += stands(c + dc, r + dr);
                    breakable |= has(c + dc, r + dr, kBreakLeft | kBreakRight);
                }
            if (ways_in > 1 || breakable) continue;
            int lane = 1;
            for (int side : {-1, +1})
                for (int k = c + side; stands(k, r); k += side) ++lane;
            if (lane >= 3) continue;
            fault(LevelRule::jelly_stranded, cell,
                  "jelly that a chain reaches from " + std::to_string(ways_in) +
                      " neighbour only, with no breakable ledge beside it and no lane of three cells across it",
                  line_of(c, r));
        }
    }

    void gold() {
        std::vector<Cellref> baskets;
        for (const auto& [cell, what] : cells_)
            if (what & kBasket) baskets.push_back(cell);
        if (goals_.gold == 0) {
            for (const Cellref& b : baskets)
                fault(LevelRule::gold_goal, b, "a basket in a level whose goals ask for no gold", line_of(b.column, b.row));
            for (const auto& [g, line] : placed_gold_)
                fault(LevelRule::gold_goal, g, "gold in a level whose goals ask for none", line);
            return;
        }
        if (feeders_.empty()) fatal(LevelRule::gold_goal, std::nullopt, "the goals ask for gold and no feeder hands it out");
        if (baskets.empty()) fatal(LevelRule::gold_goal, std::nullopt, "the goals ask for gold and the level holds no basket");

        // Every feeder may hand out gold. Gold falls straight down through everything that is
        // not solid and is counted in the first basket it meets.
        std::set<Cellref> reached;
        std::vector<std::pair<Cellref, int>> sources = placed_gold_;
        for (const auto& [f, line] : feeders_)
            if (on_board(f.column, f.row + 2)) sources.push_back({{f.column, f.row + 2}, line});
        std::set<Cellref> walked;
        for (const auto& [start, line] : sources) {
            if (has(start.column, start.row, kFixed)) continue; // the feeder's own fault
            for (int r = start.row;; ++r) {
                const int c = start.column;
                if (!walked.insert({c, r}).second) break; // the rest of this column is checked
                if (has(c, r, kBasket)) {
                    reached.insert({c, r});
                    break;
                }
                // A floor over the free cell beside pushes resting gold toward it, and gold
                // that falls right after a push drifts sideways out of its column.
                for (int side : {-1, +1})
                    if (slide_toward(c, r, side))
                        fault(LevelRule::gold_rests_outside, Cellref{c, r},
                              "gold resting here is pushed out of its column by the floor at (" + std::to_string(c + side) +
                                  ", " + std::to_string(r - 1) + ")",
                              line_of(c + side, r - 1));
                if (!on_board(c, r + 1) || has(c, r + 1, kFixed)) {
                    fatal(LevelRule::gold_rests_outside, Cellref{c, r},
                          "gold coming down this column comes to rest here, outside a basket", line);
                    break;
                }
            }
        }
        for (const Cellref& b : baskets)
            if (!reached.count(b))
                fault(LevelRule::basket_unreachable, b, "no gold can reach this basket", line_of(b.column, b.row));
    }

    void feeders() {
        for (const auto& [f, line] : feeders_) {
            const int c = f.column, r = f.row + 2;
            if (!on_board(c, r))
                fault(LevelRule::feeder_drop, f,
                      "the feeder drops its pieces at cell (" + std::to_string(c) + ", " + std::to_string(r) +
                          "), outside the board",
                      line);
            else if (has(c, r, kFixed)) fault(LevelRule::feeder_drop, f, "the feeder drops its pieces into a solid piece", line);
        }
    }

    int level_;
    const SceneData& data_;
    LevelGoals goals_;
    const std::function<bool(const std::string&)>& known_;
    std::map<Cellref, unsigned> cells_;
    std::map<Cellref, int> lines_;
    std::vector<std::pair<Cellref, int>> feeders_, placed_gold_;
    int controllers_ = 0, cursors_ = 0, controller_line_ = 0, cursor_line_ = 0;
    std::vector<LevelFault> faults_;
};

} // namespace

bool unplayable_rule(LevelRule rule) {
    switch (rule) {
    case LevelRule::scene_missing:
    case LevelRule::controller_count:
    case LevelRule::unknown_character:
    case LevelRule::unknown_kind:
    case LevelRule::unreadable:
    case LevelRule::off_grid:
    case LevelRule::projectile_escapes: // a power-up's projectile would fly on, and play never settles
    case LevelRule::slide_never_ends:
    case LevelRule::no_move_possible: // the level start would roll its tiles for ever
    case LevelRule::feeder_drop:
        return true;
    default:
        return false;
    }
}

const char* rule_name(LevelRule rule) {
    switch (rule) {
    case LevelRule::scene_missing:
        return "level scene missing";
    case LevelRule::controller_count:
        return "controller not placed once";
    case LevelRule::unknown_character:
        return "unknown character";
    case LevelRule::unknown_kind:
        return "unknown kind";
    case LevelRule::unreadable:
        return "unreadable scene";
    case LevelRule::off_grid:
        return "piece off the grid";
    case LevelRule::projectile_escapes:
        return "projectile escapes";
    case LevelRule::slide_never_ends:
        return "slide never ends";
    case LevelRule::pocket_without_floor:
        return "pocket without floor";
    case LevelRule::no_move_possible:
        return "no move possible";
    case LevelRule::jelly_goal:
        return "jelly disagrees with goals";
    case LevelRule::gold_goal:
        return "gold disagrees with goals";
    case LevelRule::gold_rests_outside:
        return "gold rests outside a basket";
    case LevelRule::basket_unreachable:
        return "basket out of reach";
    case LevelRule::feeder_drop:
        return "feeder drops outside the board";
    case LevelRule::jelly_stranded:
        return "jelly stranded";
    }
    return "?";
}

std::string summary(const LevelFault& f) {
    std::ostringstream out;
    out << "room" << f.level << ": " << rule_name(f.rule);
    if (f.column && f.row) out << " at cell (" << *f.column << ", " << *f.row << ")";
    out << ": " << f.detail;
    return out.str();
}

std::string describe(const LevelFault& f) {
    std::ostringstream out;
    out << summary(f);
    if (!f.file.empty()) {
        out << " (" << f.file;
        if (f.line > 0) out << ":" << f.line;
        out << ")";
    }
    return out.str();
}

std::vector<LevelFault> validate_level(int level, const SceneData& data, LevelGoals goals,
                                       const std::function<bool(const std::string&)>& known_kind) {
    return Checker(level, data, goals, known_kind).run();
}

std::vector<LevelFault> validate_level_file(int level, const std::string& path, LevelGoals goals,
                                            const std::function<bool(const std::string&)>& known_kind) {
    LevelFault f;
    f.level = level;
    f.unplayable = true;
    try {
        return validate_level(level, load_scene_file("room" + std::to_string(level), path), goals, known_kind);
    } catch (const UnknownCharacter& e) {
        f.rule = LevelRule::unknown_character;
        f.column = static_cast<int>(std::floor(e.x / kCell));
        f.row = static_cast<int>(std::floor(e.y / kCell)) - 1;
        f.detail = std::string("'") + e.character + "' has no legend line";
        f.file = e.file();
        f.line = e.line();
    } catch (const DataError& e) {
        f.rule = LevelRule::unreadable;
        f.detail = e.what();
    }
    return {f};
}

std::vector<LevelFault> validate_levels(const std::string& dir, const std::function<LevelGoals(int)>& goals,
                                        const std::function<bool(const std::string&)>& known_kind) {
    std::vector<LevelFault> out;
    auto missing = [&](int level, std::string why, std::string file) {
        LevelFault f;
        f.level = level;
        f.rule = LevelRule::scene_missing;
        f.detail = std::move(why);
        f.file = std::move(file);
        out.push_back(std::move(f));
    };
    // Every word on a line counts as a listed name, so several rooms may share one. Names outside
    // room1 to room100 are simply not asked for.
    std::set<std::string> listed;
    try {
        DataReader in = DataReader::open(dir + "/scenes.txt", "the scene order");
        DataLine line;
        while (in.next(line))
            for (const std::string& w : line.words) listed.insert(w);
    } catch (const DataError&) {
        // No scene order: every level is reported missing from it.
    }
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = "room" + std::to_string(n), path = dir + "/" + name + ".scene";
        // The cheaper conditions come first, and each ends the matter: a level that is not listed
        // gets that one fault, and neither its file nor its goals are looked at.
        if (!listed.count(name)) missing(n, name + " is not in the scene order", dir + "/scenes.txt");
        else if (!std::filesystem::exists(path)) missing(n, "there is no file for " + name, path);
        else
            for (LevelFault& f : validate_level_file(n, path, goals(n), known_kind)) out.push_back(std::move(f));
    }
    return out;
}

} // namespace kv
