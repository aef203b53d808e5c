// The autoplay: whenever the board is still and open to play, it finds the longest chain on
// the board and plays it through the pointer, as a player would: a press on the first tile,
// a move onto each next tile a few frames apart, and a release. Between levels it presses
// the buttons that lead on to the next one.
#include "board/board.h"
#include "frame/session.h"
#include "level/level.h"
#include "powerups/powerups.h"
#include "screens/screens.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace kv {

namespace {

constexpr int kStillFrames = 10;      // the board must stay still this long before a press
constexpr int kFramesPerTile = 4;     // between two pointer events of a chain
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

std::pair<double, double> centre(Cell c) {
    return {c.column * kCell + kCell / 2.0, (c.row + 1) * kCell + kCell / 2.0};
}

class Autoplay : public Autopilot {
public:
    Autoplay(Game& game, bool through_maps, Random* picks)
        : game_(game), through_maps_(through_maps), picks_(picks ? *picks : game.rt.random()) {}

    void before_frame() override {
        Runtime& rt = game_.rt;
        if (!plan_.empty()) { // a chain under way: on to its next tile, or let go on its last
            if (--wait_ > 0) return;
            if (++next_ < plan_.size()) {
                const auto [x, y] = centre(plan_[next_]);
                rt.move(x, y);
                wait_ = kFramesPerTile;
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
        if (++still_ < kStillFrames) return;
        std::vector<Path> chains = ChainSearch(chainable_tiles(game_)).longest();
        if (chains.empty() || chains.front().size() < 3) return;
        const std::size_t pick =
            chains.size() == 1 ? 0 : static_cast<std::size_t>(picks_.integer(0, static_cast<long long>(chains.size()) - 1));
        plan_ = std::move(chains[pick]);
        next_ = 0;
        const auto [x, y] = centre(plan_.front());
        rt.press(x, y);
        wait_ = kFramesPerTile;
        still_ = 0;
    }

private:
    // A level in play, every tile on the lattice, no power-up at work, no chain being built
    // and the pointer up.
    bool open_to_play() {
        Runtime& rt = game_.rt;
        const Shared& g = game_.g;
        if (g.jugando != 1 || !in_level(game_) || rt.pointer().held || g.contadas != 0) return false;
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
    bool button_held_ = false;
    bool through_maps_;
    Random& picks_;
};

} // namespace

std::unique_ptr<Autopilot> make_autoplay(Game& game, bool through_maps, Random* picks) {
    return std::make_unique<Autoplay>(game, through_maps, picks);
}

} // namespace kv
