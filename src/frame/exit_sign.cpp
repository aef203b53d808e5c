// The title menu's question before quitting: the sign and its yes and no buttons, which only
// the back key brings up. Yes ends the program; every save has been written and closed in the
// handler that made it, so there is nothing left to write.
#include "frame/frame.h"

namespace kv {

namespace {
constexpr int kSignDepth = -70; // over the menu's buttons and the credits
constexpr const char* kExitKinds[] = {"cartel_exitgame", "exityes", "exitno"};

void remove_exit_sign(Game& game) {
    for (const char* k : kExitKinds) game.rt.each(k, [&](Entity& e) { game.rt.remove(e); });
}
} // namespace

void toggle_exit_sign(Game& game) {
    Runtime& rt = game.rt;
    if (rt.exists("cartel_exitgame")) {
        remove_exit_sign(game);
        return;
    }
    rt.create("cartel_exitgame", 256, 455);
    rt.create("exityes", 114, 465);
    rt.create("exitno", 279, 485);
}

void register_exit_sign(Game& game) {
    for (const char* name : kExitKinds) {
        Kind& k = game.rt.kind(name);
        k.image = game.rt.images().find(name);
        k.depth = name == std::string_view("cartel_exitgame") ? kSignDepth : kSignDepth - 1;
    }
    game.rt.kind("exityes").press = [&game](Entity&) {
        game.rt.sound().play("pop_botones");
        game.rt.request_quit();
    };
    game.rt.kind("exitno").press = [&game](Entity&) {
        game.rt.sound().play("pop_botones");
        remove_exit_sign(game);
    };
}

} // namespace kv
