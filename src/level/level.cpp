/*
 * Gives the level's kinds their ids and lets other code steer a running level through timers. The
 * kinds are defined first, then resolved into one kept LevelKinds, and then their handlers are
 * registered. Later requests look up an id there and set a timer on the entities of that kind,
 * whose own handler does the work.
 */
#include "level/level.h"
#include "level/objetivos.h"

namespace kv {

namespace {
constexpr int kWinEntry = 30; // from the passed win test to the level-passed sign's entry

// One table serves both defining and resolving, so the two cannot drift apart. A name without a
// field is defined, but its id is not kept in LevelKinds.
constexpr KindName<LevelKinds> kKinds[] = {
    {"init_nivel", &LevelKinds::controller},
    {"score", &LevelKinds::score},
    {"level", &LevelKinds::label},
    {"objetivo_oro", &LevelKinds::gold_counter},
    {"barra", &LevelKinds::clock},
    {"brillito", &LevelKinds::sparkle},
    {"flechita", &LevelKinds::long_hand},
    {"flechita_corta", &LevelKinds::short_hand},
    {"fruta1_juego", &LevelKinds::fruit},
    {"trompeta", &LevelKinds::music_button},
    {"ojos_baya"},
    {"ojos_berenjena"},
    {"ojos_manzana"},
    {"ojos_manzana_2"},
    {"ojos_zanahoria"},
    {"cartel_superado", &LevelKinds::passed_sign},
    {"nivel_superado", &LevelKinds::banner},
    {"ir_a_mapa", &LevelKinds::map_button},
    {"replay", &LevelKinds::replay_button},
    {"next_level", &LevelKinds::next_button},
    {"cartel_no_superado", &LevelKinds::failed_sign},
    {"estrella1", &LevelKinds::star1},
    {"estrella2", &LevelKinds::star2},
    {"estrella3", &LevelKinds::star3},
    {"objetivos", &LevelKinds::objectives},
    {"puntos_totales", &LevelKinds::totals},
    {"botongo", &LevelKinds::go_button},
};

} // namespace

void define_level_kinds(Runtime& rt) {
    define_kinds(rt, kKinds);
    for (const char* card : kGoalCards) rt.define_kind(card);
}

// The curtains are not in kKinds, so their ids are looked up by name.
LevelKinds LevelKinds::of(const Runtime& rt) {
    LevelKinds k = resolve_kinds(rt, kKinds);
    k.curtain_left = rt.kind_id("cortina1"); // the frame's
    k.curtain_right = rt.kind_id("cortina2");
    return k;
}

void arm_settle_check(Game& game, int frames) {
    game.rt.each(level_kinds(game).controller, [&](Entity& e) { game.rt.set_timer(e, LevelTimer::settle_check, frames); });
}

// The clock stops before the wait, so those 30 frames add nothing to the level's time: a win at
// 132 seconds keeps three stars.
void start_win(Game& game) {
    const LevelKinds& k = level_kinds(game);
    stop_clock(game);
    game.rt.each(k.passed_sign, [&](Entity& s) { game.rt.set_timer(s, PassedSignTimer::celebration_turn, kWinEntry); });
}

// Relies on the sign that level_start creates out of sight.
void show_level_failed(Game& game) {
    game.rt.each(level_kinds(game).failed_sign, [&](Entity& s) { game.rt.set_timer(s, FailedSignTimer::entry, 1); });
}

bool in_level(const Game& game) { return game.rt.exists(level_kinds(game).controller); }

void register_level(Game& game) {
    // Must come first: register_init_nivel copies the kept LevelKinds while it registers.
    game.keep(LevelKinds::of(game.rt));
    register_init_nivel(game);
    register_hud(game);
    register_barra(game);
    register_brillito(game);
    register_estrellas(game);
    register_decorations(game);
    register_cartel_superado(game);
    register_result_buttons(game);
    register_cartel_no_superado(game);
    register_objetivos(game);
}

} // namespace kv
