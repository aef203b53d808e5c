// The level-passed sign, which runs the end of a won level: the celebration (random tiles
// turned into line power-ups that go off for bonus points), the arrival of the sign with its
// buttons, banner, stars and fireworks, the save step and the scene change.
#include "board/board.h"
#include "frame/breathing.h"
#include "frame/curtains.h"
#include "frame/entity_vars.h"
#include "frame/save_file.h"
#include "level/level.h"
#include "powerups/powerups.h"

#include <vector>

namespace kv {

namespace {

constexpr Breath kBreath{35, 0.05, 44, 0.038};
constexpr int kLastTurn = 10; // `fiesta` above this ends the celebration
constexpr int kArrivalFrames = 30;
constexpr int kFireworksEvery = 20;
constexpr double kSceneWide = 1000; // a scene this wide keeps the sign out of it

// One row of the arrival table. The kind is a pointer to a member of LevelKinds because the table
// is constexpr, while the ids are looked up in the game at run time.
struct Fall {
    int LevelKinds::*kind;
    double x, from_y, to_y;
};
// The sign and its buttons fall into their places.
constexpr Fall kArrivals[] = {
    {&LevelKinds::passed_sign, 256, -320, kSignRestY},
    {&LevelKinds::next_button, 256, -120, 656},
    {&LevelKinds::map_button, 127, -134, 642},
    {&LevelKinds::replay_button, 383, -134, 642},
};

// A player who has seen the win has earned it: the result is saved as the "well done" banner
// flies (the stopped clock already fixes the stars), again as the sign arrives and whenever
// the celebration's power-ups have scored since, so that neither the back key in the celebration or
// on the sign nor the game being stopped meanwhile loses it. A result button's save step
// writes the same result once more.
// `final` once the sign has come: the run that goes to the leaderboard is taken from there.
void save_win(Game& game, Entity& sign, bool final) {
    const int level = Shared::level_row(game.g.nivel);
    if (final) save_result(game, level);
    // Before the sign the stars are not made yet: the rating is the one the stopped clock
    // gives them, and `estrellas` keeps its value until the first star works it out.
    else keep_result(game, level, star_rating(game.g.segundos_barra));
    sign.v[var::puntos_guardados] = game.rt.score;
}

void banner_flies(Game& game) {
    game.rt.each(level_kinds(game).banner,
                 [&](Entity& b) { game.rt.ease_move(b, 256, 1024, 256, -128, 60, Ease::cubic_out_in); });
}

// A random cell whose code is 20 or less (a free tile), drawn column first and then row until
// one is found; false, drawing nothing, when the board holds none.
bool choose_cell(Game& game, int& column, int& row) {
    const Shared& g = game.g;
    // The board is scanned first because the drawing loop below would never end without a cell of
    // 20 or less. Cells holding 21 (a power-up) or 5000 fail the test.
    bool any = false;
    for (int c = 0; c < kColumns && !any; ++c)
        for (int r = 0; r < kRows && !any; ++r) any = g.cell(c, r) <= 20;
    if (!any) return false;
    Random& rnd = game.rt.random();
    do {
        column = static_cast<int>(rnd.integer(0, kColumns - 1));
        row = static_cast<int>(rnd.integer(0, kRows - 1));
    } while (g.cell(column, row) > 20);
    return true;
}

void celebration_turn(Game& game, Entity& sign) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    if (g.fiesta == 1) banner_flies(game);
    if (rt.score != sign.v.get(var::puntos_guardados)) save_win(game, sign, false);
    g.fiesta += 1;
    g.jugando = false;
    if (g.fiesta > kLastTurn) {
        rt.set_timer(sign, PassedSignTimer::celebration_turn, 0);
        g.fiesta = 1;
        rt.set_timer(sign, PassedSignTimer::arrival, 1);
        return;
    }
    int c = 0, r = 0;
    if (choose_cell(game, c, r)) {
        const bool vertical = rt.random().choose(0, 1) == 1;
        g.set_cell(c, r, kPowerCell);
        if (Entity* tile = rt.at_point(board_kinds(game).tile, kCell * c + 32, kCell * r + 96)) rt.remove(*tile);
        const PowerupKinds& p = powerup_kinds(game);
        rt.create(vertical ? p.vertical : p.horizontal, kCell * c, kCell * r + kCell);
    }
    rt.set_timer(sign, PassedSignTimer::celebration_turn, rt.random().integer(17, 43));
}

void arrival(Game& game, Entity& sign) {
    Runtime& rt = game.rt;
    for (const Fall& f : kArrivals)
        rt.each(level_kinds(game).*f.kind,
                [&](Entity& e) { rt.ease_move(e, f.x, f.from_y, f.x, f.to_y, kArrivalFrames, Ease::quintic_out); });
    if (game.g.hay_musica == 1) {
        rt.sound().fade(game.sounds.level_music, 0, 120);
        if (!rt.sound().is_playing(game.sounds.level_done)) rt.sound().play(game.sounds.level_done);
    }
    rt.set_timer(sign, PassedSignTimer::fireworks, kArrivalFrames);
    rt.create(level_kinds(game).star1, kStarX[1], -100); // which fixes the stars
    save_win(game, sign, true);
}

void fireworks(Game& game, Entity& sign) {
    Runtime& rt = game.rt;
    // The celebration's last power-ups may still be scoring.
    if (rt.score != sign.v.get(var::puntos_guardados)) save_win(game, sign, true);
    if (!rt.sound().is_playing(game.sounds.level_done) && sign.v.get(var::aplausos_sonados) == 0) {
        rt.sound().play(game.sounds.fireworks);
        sign.v[var::aplausos_sonados] = 1;
    }
    for (int k = 1; k <= 3; ++k) game.burst(k, 4, sign.x, sign.y - 232);
    rt.set_timer(sign, PassedSignTimer::fireworks, kFireworksEvery);
}

void save_step(Game& game, Entity& sign) {
    Runtime& rt = game.rt;
    if (rt.sound().is_playing(game.sounds.level_done)) rt.sound().stop(game.sounds.level_done);
    remove_stars(game);
    // Raises `nivel`, which leave reads once the curtains have had their time to close, so the map
    // chosen there is that of the next level.
    record_result(game);
    rt.sound().play(game.sounds.close);
    close_curtains(game);
    rt.set_timer(sign, PassedSignTimer::leave, kCurtainFrames);
}

void leave(Game& game) {
    const double nivel = game.g.nivel;
    // `nivel` is already one past the level played: after level 100 it is 101, which leads to the
    // final screen.
    game.rt.goto_scene(nivel <= kLevels ? map_scene_of(nivel) : "room_pantalla_final");
}

} // namespace

void stop_fireworks(Game& game) {
    game.rt.each(level_kinds(game).passed_sign, [&](Entity& s) { game.rt.set_timer(s, PassedSignTimer::fireworks, 0); });
}

void start_save_step(Game& game) {
    game.rt.each(level_kinds(game).passed_sign,
                 [&](Entity& s) { game.rt.set_timer(s, PassedSignTimer::save_step, kCurtainFrames); });
}

// True once the sign and every earned star stand exactly at their resting heights; with two stars,
// star 3 is not looked at. A star not yet created counts as not landed.
bool result_landed(Game& game) {
    Runtime& rt = game.rt;
    const LevelKinds& k = level_kinds(game);
    const Entity* sign = rt.first(k.passed_sign);
    if (!sign || sign->y != kSignRestY) return false;
    const int earned = static_cast<int>(game.g.estrellas);
    for (int n = 1; n <= 3 && n <= earned; ++n) {
        const Entity* star = rt.first(k.stars()[static_cast<std::size_t>(n)]);
        if (!star || star->y != kStarRest[static_cast<std::size_t>(n)]) return false;
    }
    return true;
}

void remove_stars(Game& game) {
    Runtime& rt = game.rt;
    const double earned = game.g.estrellas;
    const LevelKinds& k = level_kinds(game);
    rt.each(k.star1, [&](Entity& e) { rt.remove(e); });
    if (earned > 1) rt.each(k.star2, [&](Entity& e) { rt.remove(e); });
    if (earned == 3) rt.each(k.star3, [&](Entity& e) { rt.remove(e); });
}

void record_result(Game& game) {
    game.g.nivel += 1;
    // The level just played is one less than the raised `nivel`: passing level 7 leaves 8 there
    // and saves under row 7.
    save_result(game, Shared::level_row(game.g.nivel - 1));
}

namespace {
constexpr double kStarSlotsAbove = 216; // the slots' middle above the sign's position
} // namespace

void register_cartel_superado(Game& game) {
    for (const char* name : {"cartel_superado", "nivel_superado"}) {
        Kind& image = game.rt.kind(name);
        image.image = game.rt.images().id(name);
        image.depth = kSignDepth;
    }
    Kind& k = game.rt.kind("cartel_superado");
    k.anim_speed = 0;
    k.create = [&game](Entity& e) {
        start_breathing(e);
        e.v[var::aplausos_sonados] = 0;
        if (game.rt.scene_width() > kSceneWide) e.x = -5000;
        e.frame = 0;
    };
    k.step = [](Entity& e) { breathe(e, kBreath); };
    // Above the sign, the three places where its stars come to rest, so that a star not
    // earned shows as a slot left empty. They ride with the sign but do not breathe.
    k.draw = [&game, slots = game.rt.images().id("huecos_estrellas")](Entity& e) {
        game.rt.draw().image(slots, 0, e.x, e.y - kStarSlotsAbove);
        game.rt.draw_self(e);
    };
    k.on_timer(PassedSignTimer::celebration_turn, [&game](Entity& e) { celebration_turn(game, e); });
    k.on_timer(PassedSignTimer::arrival, [&game](Entity& e) { arrival(game, e); });
    k.on_timer(PassedSignTimer::fireworks, [&game](Entity& e) { fireworks(game, e); });
    k.on_timer(PassedSignTimer::save_step, [&game](Entity& e) { save_step(game, e); });
    k.on_timer(PassedSignTimer::leave, [&game](Entity&) { leave(game); });
}

} // namespace kv
