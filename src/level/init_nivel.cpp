// The level controller: sets a level up (display, result signs out of sight, decorations,
// per-level state, music, a random board that holds a move, curtains), asks for an ad to be
// made ready, and runs the settle check (settle_check.cpp).
#include "board/board.h"
#include "frame/curtains.h"
#include "level/level.h"

#include <iostream>

namespace kv {

namespace {

constexpr double kAway = -10000; // where entities wait out of sight until they are used
constexpr int kFirstSettle = 150;
constexpr int kAdRequestAt = 240;
constexpr int kHudSlide = 90;
constexpr double kLevelLabelY = 852; // at the bottom of the view
constexpr int kEaseLinear = 7;

struct Eyes {
    const char* kind;
    double x, y, scale;
};
constexpr Eyes kEyes[] = {
    {"ojos_baya", 226, 752, 0.6},
    {"ojos_berenjena", 331, 731, 0.5},
    {"ojos_manzana_2", 423, 756, 0.5},
    {"ojos_zanahoria", 112, 761, 0.7},
};

void start_music(Game& game) {
    Sound& s = game.rt.sound();
    if (s.is_playing("music_menu_y_mapa")) s.stop("music_menu_y_mapa");
    if (game.g.hay_musica != 1) return;
    if (!s.is_playing("music_loop")) {
        s.loop("music_loop");
        s.fade("music_loop", 1, 1);
    } else {
        // The last level faded it out without stopping it: bring it back.
        s.fade("music_loop", 1, 2500);
    }
}

void level_start(Game& game, Entity& self) {
    Runtime& rt = game.rt;
    Shared& g = game.g;

    // 1. The ad request and the first settle check.
    rt.set_timer(self, 1, kAdRequestAt);
    rt.set_timer(self, 0, kFirstSettle);

    // 2. The gold counter, only in gold levels, slides in from above.
    if (g.goal_gold(g.nivel) > 0) rt.create("objetivo_oro", 5, -200);
    rt.each("objetivo_oro", [&](Entity& e) { rt.ease_to(e, e.x, 13, kHudSlide, kEaseLinear); });

    // 3. The music button shows the music setting.
    Entity& music = rt.create("trompeta", 444, 3);
    music.anim_speed = 0;
    music.frame = g.hay_musica == 1 ? 0 : 1;

    // 4. The score display slides in from above.
    rt.create("score", 134, -200);
    rt.each("score", [&](Entity& e) { rt.ease_to(e, e.x, 0, kHudSlide, kEaseLinear); });

    // 5. What the end of the level needs, out of sight until then.
    for (const char* k : {"cartel_superado", "ir_a_mapa", "replay", "next_level", "cartel_no_superado",
                          "puntero", "nivel_superado", "vk_back"})
        rt.create(k, kAway, kAway);

    // 6. Level label, time bar, sparkle, fruit figure and the clock's hands.
    // The label starts below the view, where the end of a level sends it back, and eases in
    // as the score does.
    rt.create("level", 265, 1210);
    rt.each("level", [&](Entity& e) { rt.ease_to(e, e.x, kLevelLabelY, kHudSlide, kEaseLinear); });
    rt.create("barra", 254, 852);
    rt.create("brillito", 5000, 5000);
    rt.create("fruta1_juego", 223, 816);
    rt.create("flechita", 180, 856);
    rt.create("flechita_corta", 180, 856);

    // 7. The fruit with eyes, each kind at its own size.
    for (const Eyes& eyes : kEyes) {
        rt.create(eyes.kind, eyes.x, eyes.y);
        rt.each(eyes.kind, [&](Entity& e) { e.xscale = e.yscale = eyes.scale; });
    }

    // 8. The per-level state.
    g.contadas = 0;
    g.jugando = 1;
    g.fiesta = 1; // a level left during its celebration would leave it part-way
    g.segundos_barra = 0;
    g.num_fichas_sacadas = 0;
    g.estrellas = 3;
    g.objetivo_oro_tmp = g.goal_gold(g.vect(g.nivel));
    g.oro_cogido = 0;
    rt.score = 0;

    // 9. Music, 10. the board, 11. the curtains open.
    start_music(game);
    random_fill(game);
    open_all_curtains(game);
}

} // namespace

bool random_fill(Game& game) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    rt.random().seed_from_clock();
    // Nothing moves while the board is rolled: where each tile writes, and whether it is
    // caged, is worked out once.
    struct Place {
        Entity* tile;
        bool on_board;
        Cell cell;
        bool caged;
    };
    std::vector<Place> tiles;
    rt.each("moviles", [&](Entity& t) {
        const Cell c = cell_of(t.x, t.y);
        tiles.push_back({&t, t.y >= kCell, c, tile_caged(game, t)});
    });
    for (int pass = 0; pass < kMaxFillPasses; ++pass) {
        for (auto& col : g.mapa) col.fill(kFree);
        for (const Place& p : tiles) {
            const int kind = static_cast<int>(rt.random().integer(1, 7));
            p.tile->frame = kind;
            if (!p.on_board) continue;
            g.set_cell(p.cell.column, p.cell.row, kind);
            if (p.caged) g.set_cell(p.cell.column, p.cell.row, kFree);
        }
        if (hay_movimientos(g) == 1) return true;
    }
    const SceneDef* def = rt.scene_def(rt.scene());
    std::cerr << "kivaro: level '" << rt.scene() << "'"
              << (def && !def->data.file.empty() ? " (" + def->data.file + ")" : std::string())
              << ": no three connected cells can hold free tiles; " << kMaxFillPasses
              << " random boards held no move, the last one is kept\n";
    return false;
}

void register_init_nivel(Game& game) {
    Kind& k = game.rt.kind("init_nivel");
    k.visible = false;
    k.create = [&game](Entity& e) { level_start(game, e); };
    k.timer[0] = [&game](Entity& e) { settle_check(game, e); };
    k.timer[1] = [&game](Entity&) {
        if (game.g.loaded == 0 && game.rt.services.ads) game.rt.services.ads->load_interstitial();
    };
}

} // namespace kv
