// The level controller: sets a level up (display, result signs out of sight, decorations,
// per-level state, music, a random board that holds a move, curtains), asks for an ad to be
// made ready, and runs the settle check (settle_check.cpp).
#include "board/board.h"
#include "frame/curtains.h"
#include "level/level.h"

#include <array>
#include <iostream>
#include <iterator>

namespace kv {

namespace {

constexpr double kAway = -10000; // where entities wait out of sight until they are used
constexpr int kFirstSettle = 150;
constexpr int kAdRequestAt = 240;
constexpr int kHudSlide = 90;
constexpr double kLevelLabelY = 860; // at the bottom of the view, under the time bar's trough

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

// What the end of the level needs, waiting out of sight until then.
constexpr const char* kOutOfSight[] = {"cartel_superado",    "ir_a_mapa", "replay",         "next_level",
                                       "cartel_no_superado", "puntero",   "nivel_superado", "vk_back"};

// What a level draws only once play has begun: made ahead, so that no frame of play waits
// for its art (a window makes it beside the frames).
constexpr const char* kDrawnInPlay[] = {
    "powerup_horizontal", "powerup_vertical", "powerup_bomba", "powerup_rayo", "power_horizontal", "power_vertical",
    "power_bomba",        "particula1",       "particula2",    "particula3",   "particula4",       "progreso_puntos",
    "tic_objetivo",       "estrella1",        "estrella2",     "estrella3",    "marca_estrellas",  "brillito"};

// The kinds the level start places, and the images it asks for ahead, resolved once.
struct StartKinds {
    LevelKinds level;
    std::array<int, std::size(kOutOfSight)> out_of_sight{};
    std::array<int, std::size(kEyes)> eyes{};
    std::array<int, std::size(kDrawnInPlay)> drawn_in_play{};

    static StartKinds of(const Game& game) {
        StartKinds k;
        k.level = level_kinds(game);
        for (std::size_t i = 0; i < k.out_of_sight.size(); ++i) k.out_of_sight[i] = game.rt.kind_id(kOutOfSight[i]);
        for (std::size_t i = 0; i < k.eyes.size(); ++i) k.eyes[i] = game.rt.kind_id(kEyes[i].kind);
        for (std::size_t i = 0; i < k.drawn_in_play.size(); ++i) k.drawn_in_play[i] = game.rt.images().id(kDrawnInPlay[i]);
        return k;
    }
};

void start_music(Game& game) {
    Sound& s = game.rt.sound();
    const int menu = game.sounds.menu_music, music = game.sounds.level_music;
    if (s.is_playing(menu)) s.stop(menu);
    if (game.g.hay_musica != 1) return;
    if (!s.is_playing(music)) {
        s.loop(music);
        s.fade(music, 1, 1);
    } else {
        // The last level faded it out without stopping it: bring it back.
        s.fade(music, 1, 2500);
    }
}

// The top of the display: the gold counter (only in gold levels) and the score slide in
// from above; the music button shows the music setting.
void slide_in_display(Game& game, const LevelKinds& k) {
    Runtime& rt = game.rt;
    const Shared& g = game.g;
    if (g.goal_gold(g.nivel) > 0) rt.create(k.gold_counter, 5, -200);
    rt.each(k.gold_counter, [&](Entity& e) { rt.ease_to(e, e.x, 13, kHudSlide, Ease::linear); });
    Entity& music = rt.create(k.music_button, 444, 3);
    music.anim_speed = 0;
    music.frame = g.hay_musica == 1 ? 0 : 1;
    rt.create(k.score, 134, -200);
    rt.each(k.score, [&](Entity& e) { rt.ease_to(e, e.x, 0, kHudSlide, Ease::linear); });
}

// The bottom of the display: level label, time bar, sparkle, fruit figure and the clock's hands.
void place_bottom_display(Game& game, const LevelKinds& k) {
    Runtime& rt = game.rt;
    // The label starts below the view, where the end of a level sends it back, and eases in
    // as the score does.
    rt.create(k.label, 265, 1210);
    rt.each(k.label, [&](Entity& e) { rt.ease_to(e, e.x, kLevelLabelY, kHudSlide, Ease::linear); });
    rt.create(k.clock, 254, 852);
    rt.create(k.sparkle, 5000, 5000);
    rt.create(k.fruit, 223, 816);
    rt.create(k.long_hand, 180, 856);
    rt.create(k.short_hand, 180, 856);
}

// The fruit with eyes, each kind at its own size.
void place_eyes(Game& game, const StartKinds& k) {
    Runtime& rt = game.rt;
    for (std::size_t i = 0; i < k.eyes.size(); ++i) {
        const Eyes& eyes = kEyes[i];
        rt.create(k.eyes[i], eyes.x, eyes.y);
        rt.each(k.eyes[i], [&](Entity& e) { e.xscale = e.yscale = eyes.scale; });
    }
}

void reset_level_state(Game& game) {
    Shared& g = game.g;
    g.contadas = 0;
    g.jugando = true;
    g.fiesta = 1; // a level left during its celebration would leave it part-way
    g.segundos_barra = 0;
    g.num_fichas_sacadas = 0;
    g.estrellas = 3;
    g.objetivo_oro_tmp = g.goal_gold(g.vect(g.nivel));
    g.oro_cogido = 0;
    game.rt.score = 0;
}

void level_start(Game& game, const StartKinds& k, Entity& self) {
    Runtime& rt = game.rt;
    rt.set_timer(self, LevelTimer::ad_request, kAdRequestAt);
    rt.set_timer(self, LevelTimer::settle_check, kFirstSettle);
    slide_in_display(game, k.level);
    for (int kind : k.out_of_sight) rt.create(kind, kAway, kAway);
    place_bottom_display(game, k.level);
    place_eyes(game, k);
    reset_level_state(game);
    outline_numbers_ahead(game);
    for (const int image : k.drawn_in_play) rt.draw().art_ahead(image);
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
    rt.each(board_kinds(game).tile, [&](Entity& t) {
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
        if (has_move(g)) return true;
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
    k.create = [&game, kinds = StartKinds::of(game)](Entity& e) { level_start(game, kinds, e); };
    k.on_timer(LevelTimer::settle_check, [&game](Entity& e) { settle_check(game, e); });
    k.on_timer(LevelTimer::ad_request, [&game](Entity&) {
        if (!game.g.loaded && game.rt.services.ads) game.rt.services.ads->load_interstitial();
    });
}

} // namespace kv
