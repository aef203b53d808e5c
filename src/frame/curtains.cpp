/*
 * Moves the pair of curtains that covers a change of scene: an opening creates a new pair at one
 * point and eases the two apart, a closing eases the curtains already in the scene back together.
 * The kind ids and the level entry are kept in the Game by type, so register_curtains runs before
 * a curtain moves. It also keeps an empty level entry, so set_level_entry has to come after it.
 * cerrar_cortinas sets a timer besides the closing, and that timer runs the kept entry.
 */
#include "frame/curtains.h"

#include <cmath>

namespace kv {

namespace {

constexpr int kCurtainDepth = -50; // over the board and the display, under the result signs

const CurtainKinds& curtain_kinds(const Game& game) { return game.kept<CurtainKinds>(); }

struct LevelEntry {
    void (*enter)(Game& game) = nullptr;
};

void enter_level(Game& game) {
    const LevelEntry& entry = game.kept<LevelEntry>();
    if (!entry.enter) throw NameError("the curtains met to enter a level, but nothing enters one");
    entry.enter(game);
}

template <class F> void each_curtain(Game& game, F&& f) {
    game.rt.each(curtain_kinds(game).left, f);
    game.rt.each(curtain_kinds(game).right, f);
}

// The end x of an open curtain, by its kind.
double open_x(const Game& game, const Entity& e, double left) {
    // With the camera's left edge at 100, a left curtain ends at 640 and a right one at -440.
    return e.kind == curtain_kinds(game).left ? left + kCurtainOpen : left - kCurtainOpen;
}

} // namespace

void open_curtains(Game& game) {
    Runtime& rt = game.rt;
    const double left = rt.camera_left, top = rt.camera_top;
    Entity& c1 = rt.create(curtain_kinds(game).left, left, top);
    Entity& c2 = rt.create(curtain_kinds(game).right, left, top);
    rt.ease_to(c1, left + kCurtainOpen, c1.y, kCurtainFrames, Ease::quartic_in_out);
    rt.ease_to(c2, left - kCurtainOpen, c2.y, kCurtainFrames, Ease::quartic_in_out);
}

void open_all_curtains(Game& game) {
    Runtime& rt = game.rt;
    const double left = rt.camera_left, top = rt.camera_top;
    rt.create(curtain_kinds(game).left, left, top);
    rt.create(curtain_kinds(game).right, left, top);
    each_curtain(game, [&](Entity& e) {
        e.visible = true;
        rt.ease_to(e, open_x(game, e, left), top, kCurtainFrames, Ease::quartic_in_out);
    });
}

void open_curtains_on_map(Game& game) {
    Runtime& rt = game.rt;
    Entity& c1 = rt.create(curtain_kinds(game).left, 0, 0);
    Entity& c2 = rt.create(curtain_kinds(game).right, 0, 0);
    c1.visible = c2.visible = true;
    rt.ease_move(c1, 0, 0, kCurtainOpen, 0, kCurtainFrames, Ease::quartic_in_out);
    rt.ease_move(c2, 0, 0, -kCurtainOpen, 0, kCurtainFrames, Ease::quartic_in_out);
}

void hide_curtains(Game& game) {
    each_curtain(game, [](Entity& e) { e.visible = false; });
}

void close_curtains(Game& game) {
    Runtime& rt = game.rt;
    // The end is x = 0 of the scene, not the camera's left edge, so the pair meets over the view
    // when the camera's left is 0.
    each_curtain(game, [&](Entity& e) { rt.ease_to(e, 0, e.y, kCurtainFrames, Ease::quartic_in_out); });
}

void close_curtains_from_sides(Game& game) {
    Runtime& rt = game.rt;
    const double left = rt.camera_left, top = rt.camera_top;
    each_curtain(game, [&](Entity& e) {
        // Placed before ease_to, since the move starts from where the curtain stands.
        e.x = open_x(game, e, left);
        e.y = top;
        e.visible = true;
        rt.ease_to(e, left, top, kCurtainFrames, Ease::quartic_in_out);
    });
}

void cerrar_cortinas(Game& game) {
    close_curtains(game);
    // As long as the move, so it fires as the curtains meet. Without a `cortina1` in the scene no
    // timer is set and the level is not entered.
    game.rt.each(curtain_kinds(game).left, [&](Entity& e) { game.rt.set_timer(e, CurtainTimer::dispatch, kCurtainFrames); });
}

void set_level_entry(Game& game, void (*enter)(Game& game)) { game.keep(LevelEntry{enter}); }

bool curtains_closing(Game& game) {
    bool closing = false;
    each_curtain(game, [&](const Entity& e) {
        // A moving curtain is judged by its end: with the camera at 0, one opening towards 540
        // does not count, while one closing towards 0 counts from its first frame.
        const double to = e.move.active ? e.move.x1 : static_cast<double>(e.x);
        if (std::abs(to - game.rt.camera_left) < kCurtainOpen) closing = true;
    });
    return closing;
}

std::string map_scene_of(double level) {
    if (level < 25) return "room_mapa1";
    if (level < 46) return "room_mapa2";
    if (level < 71) return "room_mapa3";
    return "room_mapa4";
}

void define_curtain_kinds(Runtime& rt) {
    rt.define_kind("cortina1");
    rt.define_kind("cortina2");
}

CurtainKinds CurtainKinds::of(const Runtime& rt) { return {rt.kind_id("cortina1"), rt.kind_id("cortina2")}; }

void register_curtains(Game& game) {
    game.keep(CurtainKinds::of(game.rt));
    game.keep(LevelEntry{});
    for (const char* name : {"cortina1", "cortina2"}) {
        Kind& k = game.rt.kind(name);
        k.image = game.rt.images().id(name);
        k.depth = kCurtainDepth;
    }
    // The entry is looked up when the timer fires, so it can be set after this handler is.
    game.rt.kind("cortina1").on_timer(CurtainTimer::dispatch, [&game](Entity&) { enter_level(game); });
}

} // namespace kv
