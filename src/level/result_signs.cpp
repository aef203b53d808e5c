// The signs and buttons that end a level, created out of sight by the level start.
#include "level/level.h"

namespace kv {

namespace {
// Above the curtains, so a result can stay in view while they close over the board.
constexpr int kSignDepth = -60;
constexpr const char* kSigns[] = {"cartel_superado", "nivel_superado", "ir_a_mapa",
                                  "replay",          "next_level",     "cartel_no_superado"};
} // namespace

void register_result_signs(Game& game) {
    for (const char* name : kSigns) {
        Kind& k = game.rt.kind(name);
        k.image = game.rt.images().id(name);
        k.depth = kSignDepth;
    }
    // The level-passed sign's entry, set off by the win test: play stops. (The celebration
    // that it starts comes with the sign itself.)
    game.rt.kind("cartel_superado").on_timer(PassedSignTimer::entry, [&game](Entity&) { game.g.jugando = 0; });
    // The level-failed sign's entry, set off by the settle check: play stops, once. (Its
    // slide in, sound and music fade come with the sign itself.)
    game.rt.kind("cartel_no_superado").on_timer(FailedSignTimer::entry, [&game](Entity&) {
        if (game.g.jugando == 0) return;
        game.g.jugando = 0;
    });
}

} // namespace kv
