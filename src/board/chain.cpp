// The chain: the chain controller `cursor` (press and drag), the pointer follower
// `puntero` (touching a cage drops the chain), the four connector lines with their
// crackling stroke, and the tiles' release handler, which judges the chain
// by its length, clears it and leaves the power-up it earned.
#include "board/board.h"
#include "frame/entity_vars.h"
#include "level/level.h"
#include "powerups/powerups.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

// A jagged stroke from (x1, y1) to (x2, y2): two strips, the second one pixel off the
// first, with a vertex every `step` pixels pushed up to `jitter` pixels aside at random.
// The inner vertices take opacity `alpha`, the ends opacity 1. Leaves normal blending set.
void draw_crackle(Game& game, double x1, double y1, double x2, double y2, double step, Colour colour, double jitter,
                  double alpha) {
    Draw& d = game.rt.draw();
    Random& rnd = game.rt.random();
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double dir = std::atan2(-(y2 - y1), x2 - x1); // counter-clockwise, toward smaller y
    const double ux = std::cos(dir), uy = std::sin(dir);
    for (int p = 0; p <= 1; ++p) {
        d.strip_begin();
        d.strip_vertex(x1 + p, y1 + p, colour, 1);
        for (int i = 1; step > 0 && i * step < length; ++i) {
            const double t = i * step;
            const double theta1 = rnd.real(0, 6.28);
            const double theta2 = rnd.real(0, 6.28);
            const double r1 = rnd.real(0, jitter);
            const double r2 = rnd.real(0, jitter);
            d.strip_vertex(x1 + p + t * ux + std::cos(theta1) * r1, y1 - p - t * uy - std::sin(theta2) * r2, colour, alpha);
        }
        d.strip_vertex(x2, y2, colour, 1);
        d.strip_end();
    }
    d.set_blend(Blend::normal);
}

namespace {

constexpr double kBoardTop = kCell;     // the strip above it belongs to the level's display
constexpr double kNeighbourReach = 100; // the eight neighbours of a cell lie closer than this
constexpr int kLineDepth = -10;         // above the tiles
constexpr double kStrokeStep = 10, kStrokeJitter = 15;
constexpr int kSettleAfterRelease = 150;
constexpr Colour kCyan = Colour::hex(0x00FFFF);
// A tile pressed while a power-up waits to go off shakes a little: its angle, frame by
// frame (the angle is only drawn, so the board's state stays as it was).
constexpr std::array<double, 12> kNudge{5, 8, 4, -3, -7, -4, 2, 5, 2, -2, -1, 0};

// The tile that answers a press on a busy board, and how far through its shake it is.
struct Nudge {
    std::uint64_t tile = 0;
    std::size_t at = kNudge.size();
};

// Each line kind, its stroke's two ends relative to its position, and the opacity of the
// cyan stroke under the white one.
struct LineKind {
    const char* name;
    double x1, y1, x2, y2;
    double cyan_alpha;
};
constexpr std::array<LineKind, 4> kLineKinds = {{
    {"linea_horiz", -4, 0, 68, 0, 1},
    {"linea_vert", 0, -4, 0, 68, 0.6},
    {"linea_oblicua_1", -4, -4, 68, 68, 0.6},
    {"linea_oblicua_2", 68, -4, -4, 68, 0.6},
}};

template <class F> void each_line(Game& game, F&& f) {
    for (int line : board_kinds(game).lines()) game.rt.each(line, f);
}

void remove_lines(Game& game) {
    each_line(game, [&](Entity& line) { game.rt.remove(line); });
}

// The tile under the pointer: the one whose whole cell holds the point. (Its box is only the
// middle half of the cell, narrow so that tiles slide past one another.)
Entity* tile_at(Game& game, double x, double y) {
    Entity* found = nullptr;
    game.rt.each(board_kinds(game).tile, [&](Entity& t) {
        if (!found && x >= t.x && x < t.x + kCell && y >= t.y && y < t.y + kCell) found = &t;
    });
    return found;
}

// ---- cursor -------------------------------------------------------------------------

// Presses are not taken while a power-up waits to go off; the tile pressed shakes and ticks,
// so that the board reads as busy, not broken.
void answer_busy(Game& game, Nudge& nudge) {
    Runtime& rt = game.rt;
    rt.sound().play(game.sounds.busy);
    Entity* tile = tile_at(game, rt.pointer().x, rt.pointer().y);
    if (!tile) return;
    if (Entity* before = rt.find(nudge.tile); before && before != tile) before->angle = 0;
    nudge = {tile->id, 0};
}

void shake(Game& game, Nudge& nudge) {
    if (nudge.at >= kNudge.size()) return;
    Entity* tile = game.rt.find(nudge.tile);
    if (!tile) {
        nudge.at = kNudge.size();
        return;
    }
    tile->angle = kNudge[nudge.at++];
}

void press(Game& game, Nudge& nudge) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    const Pointer& pointer = rt.pointer();
    if (!g.jugando) return;
    if (pointer.y < kBoardTop) return;
    if (power_at_work(game)) {
        answer_busy(game, nudge);
        return;
    }
    if (board_moving(game)) return; // chains start only on a still board
    Entity* tile = tile_at(game, pointer.x, pointer.y);
    if (!tile) return;
    g.ficha_inicial = tile->frame;
    if (g.ficha_inicial < 10) tile->frame = g.ficha_inicial + 10;
    g.sonidoficha = 1;
    play_tile_click(game);
    g.punto_control_x = tile->x;
    g.punto_control_y = tile->y;
    g.contadas = 1;
    tile->v[var::numero_tocada] = 1;
}

// The line from the control point (cx, cy) to a neighbour at `to`, if that neighbour lies
// straight beside, above or below at exactly one cell, or truly diagonal.
void join(Game& game, double cx, double cy, const Entity& to, double distance) {
    const BoardKinds& k = board_kinds(game);
    int kind = -1;
    double x = 0, y = 0;
    const bool left = to.x < cx, up = to.y < cy;
    if (distance == kCell) {
        if (to.x == cx) {
            kind = k.line_down;
            x = cx + 32;
            y = up ? cy - 32 : cy + 32;
        } else if (to.y == cy) {
            kind = k.line_across;
            x = left ? cx - 32 : cx + 32;
            y = cy + 32;
        }
    } else if (distance > kCell && to.x != cx && to.y != cy) {
        kind = left == up ? k.line_falling : k.line_rising;
        x = left ? cx - 32 : cx + 32;
        y = up ? cy - 32 : cy + 32;
    }
    if (kind >= 0) game.rt.create(kind, x, y);
}

void drag(Game& game) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    const Pointer& pointer = rt.pointer();
    if (!g.jugando || pointer.y < kBoardTop) return;
    Entity* tile = tile_at(game, pointer.x, pointer.y);
    if (!tile) return;
    const double cx = g.punto_control_x, cy = g.punto_control_y;
    const double distance = std::hypot(tile->x - cx, tile->y - cy);

    // Extend: a tile of the chain's kind, not yet in it, beside the last one.
    if (tile->frame == g.ficha_inicial && distance < kNeighbourReach) {
        join(game, cx, cy, *tile, distance);
        play_tile_click(game);
        tile->frame += 10;
        g.punto_control_x = tile->x;
        g.punto_control_y = tile->y;
        g.contadas += 1;
        tile->v[var::numero_tocada] = g.contadas;
        return;
    }

    // Step back: onto the tile before the last, which takes the last one out.
    if (tile_selected(*tile) && tile->v.get(var::numero_tocada) == g.contadas - 1) {
        g.contadas -= 1;
        g.sonidoficha -= 2;
        if (g.sonidoficha < 1) g.sonidoficha = 12;
        play_tile_click(game);
        each_line(game, [&](Entity& line) {
            if (line.v.get(var::soy_la_linea_numero) == g.contadas) rt.remove(line);
        });
        const double old_x = g.punto_control_x, old_y = g.punto_control_y;
        g.punto_control_x = tile->x;
        g.punto_control_y = tile->y;
        Entity* last = tile_at(game, old_x + 32, old_y + 32);
        if (last && last->frame > 10) last->frame -= 10;
    }
}

// ---- puntero ------------------------------------------------------------------------

void cancel(Game& game) {
    Shared& g = game.g;
    game.rt.each(board_kinds(game).tile, [&](Entity& tile) {
        if (tile.frame > 9) {
            tile.frame -= 10;
            g.contadas = 0;
        }
    });
    g.punto_control_x = -5000;
    g.punto_control_y = -5000;
    remove_lines(game);
}

// ---- The release --------------------------------------------------------------------

// What a cleared chain of n tiles leaves: the power-up at its last tile's place, and the
// particles of effects 1, 2 and 3 that every tile of it bursts into.
struct Clearing {
    int power_up; // the kind; -1, none, for three
    int burst1, burst2, burst3;
};

Clearing clearing_for(const PowerupKinds& k, double n) {
    if (n >= 7) return {k.rayo, 2, 1, 2};
    if (n >= 6) return {k.bomb, 2, 1, 2};
    if (n >= 5) return {k.vertical, 2, 2, 2};
    if (n >= 4) return {k.horizontal, 3, 3, 3};
    return {-1, 4, 4, 4};
}

// The chain's last tile makes way for the power-up, on the control point.
void leave_power_up(Game& game, double n, int power_up) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    double cx = g.punto_control_x, cy = g.punto_control_y;
    Entity* last = tile_at(game, cx + 32, cy + 32);
    if (!last) {
        // A tile made during the drag moved the control point off the board, to
        // (-1000, -1000): the chain's last tile is still the one numbered last, and the
        // power-up takes its place. (Made out there, a line power-up's projectiles would fly
        // for ever and the level could never be judged again.)
        rt.each(board_kinds(game).tile, [&](Entity& t) {
            if (tile_selected(t) && t.v.get(var::numero_tocada) == n) last = &t;
        });
        if (last) cx = last->x, cy = last->y;
    }
    if (n >= 7 && last) {
        g.ficha_del_rayo = last->frame - 10;
        g.x_powerup_rayo = last->x;
        g.y_powerup_rayo = last->y;
    }
    rt.create(power_up, cx, cy);
    if (n == 6) rt.sound().play(game.sounds.tic_tac);
    if (last) {
        const Cell cell = cell_of(last->x, last->y);
        if (cell.row >= 0 && cell.column >= 0) g.set_cell(cell.column, cell.row, kPowerCell);
        rt.remove(*last);
    }
}

void clear_chain(Game& game, double n) {
    Runtime& rt = game.rt;
    const Pointer& pointer = rt.pointer();
    award(game, n * 100, pointer.x, pointer.y);
    const BoardKinds& k = board_kinds(game);
    const Clearing c = clearing_for(powerup_kinds(game), n);
    // The chain as it stands now: the last tile, removed early to make way for the
    // power-up, still has its jelly removed and bursts in its own turn.
    std::vector<Entity*> chain;
    rt.each(k.tile, [&](Entity& tile) {
        if (tile_selected(tile)) chain.push_back(&tile);
    });
    bool power_up_left = false;
    for (Entity* tile : chain) {
        if (Entity* jelly = rt.at_point(k.jelly, tile->x, tile->y)) rt.remove(*jelly);
        if (c.power_up >= 0 && !power_up_left) {
            power_up_left = true;
            leave_power_up(game, n, c.power_up);
        }
        rt.remove(*tile);
        game.burst(1, c.burst1, tile->x, tile->y);
        game.burst(2, c.burst2, tile->x, tile->y);
        game.burst(3, c.burst3, tile->x, tile->y);
    }
    game.g.contadas = 0;
}

void release(Game& game) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    remove_lines(game);
    const double n = g.contadas;
    if (n >= 3) {
        clear_chain(game, n);
    } else if (n >= 1) {
        rt.each(board_kinds(game).tile, [](Entity& tile) {
            if (tile_selected(tile)) tile.frame -= 10;
        });
        g.contadas = 0;
    }
    arm_settle_check(game, kSettleAfterRelease);
    reset_chain_state(g); // ficha_inicial -5000, control point (-1000, -1000)
}

} // namespace

void register_chain(Game& game) {
    Runtime& rt = game.rt;

    Kind& cursor = rt.kind("cursor");
    auto nudge = std::make_shared<Nudge>();
    cursor.global_press = [&game, nudge](Entity&) { press(game, *nudge); };
    cursor.step = [&game, nudge](Entity&) {
        drag(game);
        shake(game, *nudge);
    };

    Kind& puntero = rt.kind("puntero");
    puntero.image = rt.images().id("puntero");
    puntero.visible = false;
    puntero.step = [&game](Entity& e) {
        e.x = game.rt.pointer().x;
        e.y = game.rt.pointer().y;
    };
    for (int cage : board_kinds(game).cages()) puntero.on_collision(cage, [&game](Entity&, Entity&) { cancel(game); });

    for (const LineKind& line : kLineKinds) {
        Kind& k = rt.kind(line.name);
        k.image = -1;
        k.depth = kLineDepth;
        k.create = [&game](Entity& e) { e.v[var::soy_la_linea_numero] = game.g.contadas; };
        k.draw = [&game, line](Entity& e) {
            const double x1 = e.x + line.x1, y1 = e.y + line.y1, x2 = e.x + line.x2, y2 = e.y + line.y2;
            draw_crackle(game, x1, y1, x2, y2, kStrokeStep, kCyan, kStrokeJitter, line.cyan_alpha);
            draw_crackle(game, x1, y1, x2, y2, kStrokeStep, kWhite, kStrokeJitter, 1);
        };
    }

    // Every tile hears the release; the chain is judged once, by the first of them.
    auto judged_in = std::make_shared<std::int64_t>(-1);
    rt.kind("moviles").global_release = [&game, judged_in](Entity&) {
        if (*judged_in == game.rt.frame()) return;
        *judged_in = game.rt.frame();
        release(game);
    };
}

} // namespace kv
