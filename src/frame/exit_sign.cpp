// The title menu's question before quitting: the sign and its yes and no buttons, which only
// the back key brings up. Yes ends the program; every save has been written and closed in the
// handler that made it, so there is nothing left to write.
#include "frame/frame.h"
#include "frame/pressed_look.h"

#include <array>

namespace kv {

namespace {
constexpr int kSignDepth = -70; // over the menu's buttons and the credits

struct ExitSign {
    int sign = -1, yes = -1, no = -1; // cartel_exitgame, exityes, exitno
    int button_sound = -1;            // pop_botones
};

ExitSign exit_sign_kinds(Runtime& rt) {
    return {rt.kind_id("cartel_exitgame"), rt.kind_id("exityes"), rt.kind_id("exitno"), rt.sound().id("pop_botones")};
}

void remove_exit_sign(Runtime& rt, const ExitSign& k) {
    for (int kind : {k.sign, k.yes, k.no}) rt.each(kind, [&](Entity& e) { rt.remove(e); });
}
} // namespace

void toggle_exit_sign(Game& game) {
    Runtime& rt = game.rt;
    const ExitSign& k = game.kept<ExitSign>();
    if (rt.exists(k.sign)) {
        remove_exit_sign(rt, k);
        return;
    }
    rt.create(k.sign, 256, 455);
    rt.create(k.yes, 114, 465);
    rt.create(k.no, 279, 485);
}

void register_exit_sign(Game& game) {
    Runtime& rt = game.rt;
    const ExitSign& kinds = game.keep(exit_sign_kinds(rt));
    for (const char* name : {"cartel_exitgame", "exityes", "exitno"}) {
        Kind& k = rt.kind(name);
        k.image = rt.images().id(name);
        k.depth = k.id == kinds.sign ? kSignDepth : kSignDepth - 1;
    }
    rt.kind(kinds.yes).press = [&game, kinds](Entity&) {
        game.rt.sound().play(kinds.button_sound);
        game.rt.request_quit();
    };
    rt.kind(kinds.no).press = [&game, kinds](Entity&) {
        game.rt.sound().play(kinds.button_sound);
        remove_exit_sign(game.rt, kinds);
    };
    // NO needs no pressed look: its press takes the sign away in the same frame.
    give_pressed_look(rt, rt.kind(kinds.yes), "exityes");
}

} // namespace kv
