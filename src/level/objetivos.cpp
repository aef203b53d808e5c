// The objectives scene: the total points, the level about to be played and its goal card,
// whose press enters the level; the level dispatch `ir_a_room`; and the help scene's go
// button `botongo`.
#include "level/objetivos.h"

#include "frame/breathing.h"
#include "frame/curtains.h"
#include "frame/pressed_look.h"
#include "frame/save_file.h"
#include "level/level.h"

#include <cmath>
#include <cstdio>

namespace kv {

namespace {

enum class ObjectivesTimer { show_ad = 0 }; // objetivos
enum class GoTimer { to_first_map = 0 };    // botongo
constexpr Breath kCardBreath{32, 0.05, 29, 0.038};
constexpr int kGlideIn = 90, kGlideOut = 60;
constexpr int kAdAt = 50;
// The Away and Rest values are y positions. Against a scene 910 high, the totals wait below it at
// 1054 and the label above it at -200.
constexpr double kTotalsX = 256, kTotalsAway = 1054, kTotalsRest = 825;
constexpr double kLabelX = 150, kLabelAway = -200, kLabelRest = 10;
constexpr double kCardX = 256, kCardY = 455;
constexpr int kCardDepth = -5;

// The totals and the level label leave as the curtains close.
void glide_out(Game& game) {
    Runtime& rt = game.rt;
    const LevelKinds& k = level_kinds(game);
    rt.each(k.totals, [&](Entity& e) { rt.ease_to(e, e.x, kTotalsAway, kGlideOut, Ease::linear); });
    rt.each(k.label, [&](Entity& e) { rt.ease_to(e, e.x, kLabelAway, kGlideOut, Ease::linear); });
}

void objectives_start(Game& game, Entity& self) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    g.puntos_totales = load_total_points(game);
    if (rt.services.games && rt.services.games->available())
        rt.services.games->post_score(game.settings.leaderboard, static_cast<double>(g.puntos_totales));
    const LevelKinds& k = level_kinds(game);
    Entity& totals = rt.create(k.totals, kTotalsX, kTotalsAway);
    rt.ease_to(totals, kTotalsX, kTotalsRest, kGlideIn, Ease::linear);
    Entity& label = rt.create(k.label, kLabelX, kLabelAway);
    rt.ease_to(label, kLabelX, kLabelRest, kGlideIn, Ease::linear);
    const std::string card = goal_card(g.goal_points(g.nivel), g.goal_jelly(g.nivel), g.goal_gold(g.nivel));
    if (!card.empty()) rt.create(card, kCardX, kCardY);
    open_curtains(game);
    rt.set_timer(self, ObjectivesTimer::show_ad, kAdAt);
}

void show_ad(Game& game) {
    // Nothing shows over closing curtains: a card pressed (or the back key) before this moment
    // would leave the tip over the next scene, a level whose clock runs under it. The ad stays
    // loaded for the next objectives.
    if (!game.g.loaded || curtains_closing(game)) return;
    if (game.rt.services.ads) game.rt.services.ads->show_interstitial();
    game.g.loaded = false;
}

void card_pressed(Game& game) {
    game.rt.sound().play(game.sounds.button);
    glide_out(game);
    game.rt.sound().play(game.sounds.close);
    cerrar_cortinas(game);
}

} // namespace

std::string goal_card(double points, double jelly, double gold) {
    // Points and jelly must match exactly. Writing the gold test as !(gold >= 0) turns away NaN as
    // well as negative counts.
    if ((points != 10000 && points != 15000) || (jelly != 0 && jelly != 1) || !(gold >= 0)) return "";
    std::string card = points == 10000 ? "10000" : "15000";
    // The suffix order, gold before jelly, has to match the names in kGoalCards, since the result
    // is used as a kind name.
    if (gold >= 1) card += "_dinero";
    if (jelly == 1) card += "_hielo";
    return card;
}

std::string level_scene(const Game& game) {
    const double k = game.g.vect(game.g.nivel);
    // The range is tested before the cast to int, in a form that NaN fails too; the floor test
    // then refuses fractions. An entry of 7 gives "room7", 7.5 gives "".
    if (!(k >= 1 && k <= kLevels) || k != std::floor(k)) return "";
    return "room" + std::to_string(static_cast<int>(k));
}

void ir_a_room(Game& game) {
    const std::string scene = level_scene(game);
    if (!scene.empty() && game.rt.has_scene(scene)) {
        game.rt.goto_scene(scene);
        return;
    }
    open_curtains(game);
}

void register_objetivos(Game& game) {
    Runtime& rt = game.rt;
    Kind& controller = rt.kind("objetivos");
    controller.visible = false;
    controller.create = [&game](Entity& e) { objectives_start(game, e); };
    controller.on_timer(ObjectivesTimer::show_ad, [&game](Entity&) { show_ad(game); });

    Kind& totals = rt.kind("puntos_totales");
    totals.image = rt.images().id("puntos_totales");
    totals.depth = -10;
    totals.draw_late = [&game](Entity& e) {
        Draw& d = game.rt.draw();
        d.set_font(game.g.font_peq);
        d.set_halign(HAlign::center);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", game.g.puntos_totales);
        d.text(250, e.y + 55, buf); // the panel's middle, wherever the entity stands
    };

    for (const char* card : kGoalCards) {
        Kind& k = rt.kind(card);
        k.image = rt.images().id(std::string("tarjeta_") + card);
        k.depth = kCardDepth;
        k.create = [](Entity& e) { start_breathing(e); };
        k.step = [](Entity& e) { breathe(e, kCardBreath); };
        k.press = [&game](Entity&) { card_pressed(game); };
        give_pressed_look(rt, k, std::string("tarjeta_") + card);
    }

    Kind& go = rt.kind("botongo");
    go.image = rt.images().id("botongo");
    go.press = [&game](Entity& e) {
        close_curtains(game);
        game.rt.set_timer(e, GoTimer::to_first_map, kCurtainFrames);
        game.rt.sound().play(game.sounds.button);
    };
    go.on_timer(GoTimer::to_first_map, [&game](Entity&) { game.rt.goto_scene("room_mapa1"); });
    give_pressed_look(rt, go, "botongo");
}

} // namespace kv
