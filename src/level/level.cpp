#include "level/level.h"

namespace kv {

namespace {
constexpr int kWinEntry = 30; // from the passed win test to the level-passed sign's entry
} // namespace

void define_level_kinds(Runtime& rt) {
    for (const char* name : {"init_nivel", "score", "level", "objetivo_oro", "barra", "brillito", "flechita",
                             "flechita_corta", "fruta1_juego", "trompeta", "ojos_baya", "ojos_berenjena",
                             "ojos_manzana", "ojos_manzana_2", "ojos_zanahoria", "cartel_superado", "nivel_superado",
                             "ir_a_mapa", "replay", "next_level", "cartel_no_superado", "cortina1", "cortina2",
                             "vk_back"})
        rt.define_kind(name);
}

LevelKinds LevelKinds::of(const Runtime& rt) {
    LevelKinds k;
    k.controller = rt.kind_id("init_nivel");
    k.clock = rt.kind_id("barra");
    k.passed_sign = rt.kind_id("cartel_superado");
    k.failed_sign = rt.kind_id("cartel_no_superado");
    k.score = rt.kind_id("score");
    k.label = rt.kind_id("level");
    k.gold_counter = rt.kind_id("objetivo_oro");
    k.music_button = rt.kind_id("trompeta");
    k.sparkle = rt.kind_id("brillito");
    k.fruit = rt.kind_id("fruta1_juego");
    k.long_hand = rt.kind_id("flechita");
    k.short_hand = rt.kind_id("flechita_corta");
    k.curtain_left = rt.kind_id("cortina1");
    k.curtain_right = rt.kind_id("cortina2");
    return k;
}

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
