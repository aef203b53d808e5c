// The autoplay: whenever the board is still and open to play, it picks a chain and plays it
// through the pointer, as a player would: a press on the first tile, a move onto each next
// tile a few frames apart, and a release. Between levels it presses the buttons that lead on
// to the next one.
//
// By itself it plays the board's longest chains at a machine's pace. A player of its own
// (--autoplay-player) plays at a person's pace instead: it waits for a still board, thinks a
// while, and drags at a finger's speed, choosing its chain as an expert (the longest), a
// purposeful player (the best of four random chains for jelly and gold), a casual one (any
// random chain) or a beginner (a random chain let go early). A player draws its choices
// from a generator of its own, seeded from the run's seed, so that the game's own random
// numbers go as they would under a person's hand: its run replays as a script.
#include "board/autoplay.h"
#include "board/board.h"
#include "level/level.h"
#include "powerups/powerups.h"
#include "screens/screens.h"

#include "platform/data_error.h"
#include "platform/random.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kv {

namespace {

constexpr int kStillFrames = 10;  // the board must stay still this long before a press
constexpr int kFramesPerTile = 4; // between two pointer events of a chain
// A person's pace: a second to two and a half to think once the board is still, then a
// finger's drag of about eight frames a tile.
constexpr int kThinkFrames[2] = {60, 150};
constexpr int kHumanFramesPerTile = 8;
constexpr int kTries = 4;              // random chains a purposeful player weighs
constexpr long kSearchBudget = 200000; // path extensions tried per search, at most
constexpr std::size_t kTiesKept = 64;  // longest chains kept to choose among

using Path = std::vector<Cell>;

// The kinds of the tiles that can be chained, by cell; 0 where none can.
using Board = std::array<std::array<int, kRows>, kColumns>;

Board chainable_tiles(Game& game) {
    Board b{};
    game.rt.each(board_kinds(game).tile, [&](Entity& t) {
        if (!on_lattice(t)) return;
        const Cell c = cell_of(t.x, t.y);
        if (!Shared::on_board(c.column, c.row) || tile_selected(t) || tile_caged(game, t)) return;
        const int k = tile_kind(t);
        if (k >= 1 && k <= 7) b[static_cast<std::size_t>(c.column)][static_cast<std::size_t>(c.row)] = k;
    });
    return b;
}

// The longest paths through same-kind neighbours (eight directions, each cell once), found
// by a depth-first search over every start cell within a budget of extensions.
class ChainSearch {
public:
    explicit ChainSearch(const Board& b) : board_(b) {}

    std::vector<Path> longest() {
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (at(c, r) == 0) continue;
                path_.assign(1, Cell{c, r});
                used_ = {};
                used_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = true;
                extend(at(c, r));
            }
        return best_;
    }

private:
    int at(int c, int r) const {
        return Shared::on_board(c, r) ? board_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] : 0;
    }
    void extend(int kind) {
        if (path_.size() > best_len_) {
            best_len_ = path_.size();
            best_.clear();
        }
        if (path_.size() == best_len_ && best_.size() < kTiesKept) best_.push_back(path_);
        const Cell here = path_.back();
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                const int c = here.column + dc, r = here.row + dr;
                if ((dc == 0 && dr == 0) || at(c, r) != kind) continue;
                auto&& used = used_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
                if (used || budget_ <= 0) continue;
                --budget_;
                used = true;
                path_.push_back(Cell{c, r});
                extend(kind);
                path_.pop_back();
                used_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = false;
            }
    }

    const Board& board_;
    Path path_;
    std::array<std::array<bool, kRows>, kColumns> used_{};
    std::vector<Path> best_;
    std::size_t best_len_ = 0;
    long budget_ = kSearchBudget;
};

int at(const Board& b, int c, int r) {
    return Shared::on_board(c, r) ? b[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] : 0;
}

// The cells of the groups of three or more connected tiles of a kind.
std::vector<Cell> cells_in_groups(const Board& b) {
    std::array<std::array<bool, kRows>, kColumns> seen{};
    std::vector<Cell> out;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const int kind = at(b, c, r);
            if (kind == 0 || seen[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]) continue;
            std::vector<Cell> group{{c, r}};
            seen[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = true;
            for (std::size_t i = 0; i < group.size(); ++i)
                for (int dc = -1; dc <= 1; ++dc)
                    for (int dr = -1; dr <= 1; ++dr) {
                        const int nc = group[i].column + dc, nr = group[i].row + dr;
                        if (at(b, nc, nr) != kind || seen[static_cast<std::size_t>(nc)][static_cast<std::size_t>(nr)]) continue;
                        seen[static_cast<std::size_t>(nc)][static_cast<std::size_t>(nr)] = true;
                        group.push_back({nc, nr});
                    }
            if (group.size() >= 3) out.insert(out.end(), group.begin(), group.end());
        }
    return out;
}

// A chain a player might see: a random start in a group of three or more, then a wander
// from neighbour to random unvisited neighbour of the same kind until none is left. Empty
// when no wander of a few came to three tiles.
Path random_chain(const Board& b, Random& random) {
    const std::vector<Cell> starts = cells_in_groups(b);
    for (int attempt = 0; attempt < 8 && !starts.empty(); ++attempt) {
        const Cell first = starts[static_cast<std::size_t>(random.integer(0, static_cast<long long>(starts.size()) - 1))];
        const int kind = at(b, first.column, first.row);
        std::array<std::array<bool, kRows>, kColumns> used{};
        Path path{first};
        used[static_cast<std::size_t>(first.column)][static_cast<std::size_t>(first.row)] = true;
        for (;;) {
            std::vector<Cell> next;
            const Cell h = path.back();
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int c = h.column + dc, r = h.row + dr;
                    if ((dc || dr) && at(b, c, r) == kind && !used[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)])
                        next.push_back({c, r});
                }
            if (next.empty()) break;
            const Cell n = next[static_cast<std::size_t>(random.integer(0, static_cast<long long>(next.size()) - 1))];
            used[static_cast<std::size_t>(n.column)][static_cast<std::size_t>(n.row)] = true;
            path.push_back(n);
        }
        if (path.size() >= 3) return path;
    }
    return {};
}

std::pair<double, double> centre(Cell c) { return {c.column * kCell + kCell / 2.0, (c.row + 1) * kCell + kCell / 2.0}; }

// How a player picks its chain.
enum class Chooser { machine, expert, purposeful, casual, beginner };

Chooser chooser_named(const std::string& name) {
    if (name.empty()) return Chooser::machine;
    if (name == "expert") return Chooser::expert;
    if (name == "purposeful") return Chooser::purposeful;
    if (name == "casual") return Chooser::casual;
    if (name == "beginner") return Chooser::beginner;
    throw NameError("no autoplay player is named '" + name + "'");
}

class Autoplay : public Autopilot {
public:
    Autoplay(Game& game, bool through_maps, Chooser chooser, std::uint64_t seed, Random* picks)
        : game_(game), through_maps_(through_maps), chooser_(chooser), picks_(picks ? *picks : game.rt.random()) {
        own_random_.seed(seed * 0x9E3779B97F4A7C15ull + 0x6B6976617261ull);
    }

    void before_frame() override {
        Runtime& rt = game_.rt;
        if (!plan_.empty()) { // a chain under way: on to its next tile, or let go on its last
            if (--wait_ > 0) return;
            if (++next_ < plan_.size()) {
                const auto [x, y] = centre(plan_[next_]);
                rt.move(x, y);
                wait_ = frames_per_tile();
            } else {
                const auto [x, y] = centre(plan_.back());
                rt.release(x, y);
                plan_.clear();
            }
            return;
        }
        if (button_held_) { // a press on a screen's button is let go one frame later
            rt.release(rt.pointer().x, rt.pointer().y);
            button_held_ = false;
            return;
        }
        if (auto at = screen_button_for_autoplay(game_, through_maps_)) {
            rt.press(at->first, at->second);
            button_held_ = true;
            return;
        }
        if (!open_to_play()) {
            still_ = 0;
            return;
        }
        if (++still_ == kStillFrames && human()) think_ = static_cast<int>(own_random_.integer(kThinkFrames[0], kThinkFrames[1]));
        if (still_ < kStillFrames + think_) return;
        Path chain = choose();
        if (chain.size() < 3) return;
        plan_ = std::move(chain);
        next_ = 0;
        const auto [x, y] = centre(plan_.front());
        rt.press(x, y);
        wait_ = frames_per_tile();
        still_ = 0;
        think_ = 0;
    }

private:
    bool human() const { return chooser_ != Chooser::machine; }
    int frames_per_tile() const { return human() ? kHumanFramesPerTile : kFramesPerTile; }

    Path choose() {
        const Board board = chainable_tiles(game_);
        switch (chooser_) {
        case Chooser::machine: {
            std::vector<Path> chains = ChainSearch(board).longest();
            if (chains.empty() || chains.front().size() < 3) return {}; // no draw of the game's numbers
            const std::size_t pick =
                chains.size() == 1 ? 0 : static_cast<std::size_t>(picks_.integer(0, static_cast<long long>(chains.size()) - 1));
            return std::move(chains[pick]);
        }
        case Chooser::expert: {
            std::vector<Path> chains = ChainSearch(board).longest();
            if (chains.empty()) return {};
            return std::move(chains[static_cast<std::size_t>(own_random_.integer(0, static_cast<long long>(chains.size()) - 1))]);
        }
        case Chooser::purposeful: {
            Path best;
            int best_worth = -1;
            for (int i = 0; i < kTries; ++i) {
                Path p = random_chain(board, own_random_);
                const int w = worth(p);
                if (!p.empty() && w > best_worth) best_worth = w, best = std::move(p);
            }
            return best;
        }
        case Chooser::casual:
            return random_chain(board, own_random_);
        case Chooser::beginner: {
            // A beginner lets go early: three tiles, or a little more now and then.
            Path p = random_chain(board, own_random_);
            if (p.size() > 3)
                p.resize(3 + static_cast<std::size_t>(own_random_.integer(0, static_cast<long long>(p.size() - 3) / 2)));
            return p;
        }
        }
        return {};
    }

    // What a chain is worth to a player who looks for the goals: the jelly under it, the
    // tiles it clears under gold (which then falls), then its length.
    int worth(const Path& p) {
        const BoardKinds& k = board_kinds(game_);
        std::array<std::array<bool, kRows>, kColumns> jelly{};
        std::array<int, kColumns> gold_row{};
        gold_row.fill(kRows);
        game_.rt.each(k.jelly, [&](Entity& j) {
            const Cell c = cell_of(j.x, j.y);
            if (Shared::on_board(c.column, c.row))
                jelly[static_cast<std::size_t>(c.column)][static_cast<std::size_t>(c.row)] = true;
        });
        game_.rt.each(k.gold, [&](Entity& g) {
            const Cell c = cell_of(g.x, g.y);
            if (c.column >= 0 && c.column < kColumns) {
                auto& lowest = gold_row[static_cast<std::size_t>(c.column)];
                if (c.row < lowest) lowest = c.row;
            }
        });
        int w = static_cast<int>(p.size());
        for (const Cell& c : p) {
            if (jelly[static_cast<std::size_t>(c.column)][static_cast<std::size_t>(c.row)]) w += 4;
            if (c.row > gold_row[static_cast<std::size_t>(c.column)]) w += 3;
        }
        return w;
    }

    // A level in play, every tile on the lattice, no power-up at work, no chain being built
    // and the pointer up.
    bool open_to_play() {
        Runtime& rt = game_.rt;
        const Shared& g = game_.g;
        if (!g.jugando || !in_level(game_) || rt.pointer().held || g.contadas != 0) return false;
        if (board_moving(game_) || power_at_work(game_)) return false;
        bool selected = false;
        rt.each(board_kinds(game_).tile, [&](Entity& t) { selected |= tile_selected(t); });
        return !selected;
    }

    Game& game_;
    Path plan_;
    std::size_t next_ = 0;
    int wait_ = 0;
    int still_ = 0;
    int think_ = 0;
    bool button_held_ = false;
    bool through_maps_;
    Chooser chooser_;
    Random own_random_;
    Random& picks_; // the machine's pick among equal chains
};

} // namespace

std::unique_ptr<Autopilot> make_autoplay(Game& game, bool through_maps, const std::string& player, std::uint64_t seed,
                                         Random* picks) {
    return std::make_unique<Autoplay>(game, through_maps, chooser_named(player), seed, picks);
}

} // namespace kv
