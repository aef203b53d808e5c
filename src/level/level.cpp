#include "level/level.h"

namespace kv {

namespace {
constexpr int kWinEntry = 30; // from the passed win test to the level-passed sign's entry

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
    {"nivel_superado"},
    {"ir_a_mapa"},
    {"replay"},
    {"next_level"},
    {"cartel_no_superado", &LevelKinds::failed_sign},
    {"cortina1", &LevelKinds::curtain_left},
    {"cortina2", &LevelKinds::curtain_right},
    {"vk_back"},
};

} // namespace

void define_level_kinds(Runtime& rt) { define_kinds(rt, kKinds); }

LevelKinds LevelKinds::of(const Runtime& rt) { return resolve_kinds(rt, kKinds); }

void arm_settle_check(Game& game, int frames) {
    game.rt.each(level_kinds(game).controller,
                 [&](Entity& e) { game.rt.set_timer(e, LevelTimer::settle_check, frames); });
}

void start_win(Game& game) {
    const LevelKinds& k = level_kinds(game);
    game.rt.each(k.clock, [&](Entity& b) { game.rt.set_timer(b, ClockTimer::tick, 0); });
    game.rt.each(k.passed_sign, [&](Entity& s) { game.rt.set_timer(s, PassedSignTimer::entry, kWinEntry); });
}

void show_level_failed(Game& game) {
    game.rt.each(level_kinds(game).failed_sign, [&](Entity& s) { game.rt.set_timer(s, FailedSignTimer::entry, 1); });
}

bool in_level(const Game& game) { return game.rt.exists(level_kinds(game).controller); }

void register_level(Game& game) {
    game.keep(LevelKinds::of(game.rt));
    register_init_nivel(game);
    register_hud(game);
    register_decorations(game);
    register_result_signs(game);
    register_curtains(game);
    register_back_key(game);
}

} // namespace kv
