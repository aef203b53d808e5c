// The help scene of a first start: a hand draws a chain back and forth over the picture of
// a board, and after five seconds the go button bounces in, leading to the first map.
#include "frame/curtains.h"
#include "screens/screens.h"

namespace kv {

namespace {

enum class HelpTimer { bring_go_button = 0 }; // ayuda
enum class HandTimer { show_go_button = 0 };  // ayuda_mano
constexpr int kGoButtonAt = 300;
constexpr int kGoSlideFrames = 80;
constexpr double kHandSpeed = 2;
constexpr int kHandDepth = -6;
constexpr int kGoDepth = -7;

// The gesture, in scene coordinates: through the five apples of the chain in the help
// picture, as a player's finger would go.
Path help_gesture_path() {
    Path p;
    p.points = {{128, 278}, {192, 340}, {256, 278}, {320, 278}, {384, 340}};
    return p;
}

} // namespace

void register_help(Game& game) {
    Runtime& rt = game.rt;
    Kind& help = rt.kind("ayuda");
    help.visible = false;
    help.create = [&game](Entity& self) {
        open_curtains(game);
        game.rt.set_timer(self, HelpTimer::bring_go_button, kGoButtonAt);
    };
    help.on_timer(HelpTimer::bring_go_button, [&game](Entity&) {
        game.rt.each(screen_kinds(game).go, [&](Entity& go) {
            game.rt.ease_to(go, 256, go.y, kGoSlideFrames, Ease::bounce_out);
            game.rt.sound().play(game.sounds.go);
        });
    });

    const int gesture = rt.add_path("gesto_ayuda", help_gesture_path());
    Kind& hand = rt.kind("ayuda_mano");
    hand.image = rt.images().id("ayuda_mano");
    hand.depth = kHandDepth;
    hand.create = [&game, gesture](Entity& self) {
        game.rt.path_start(self, gesture, kHandSpeed, PathEnd::reverse, true);
        game.rt.set_timer(self, HandTimer::show_go_button, kGoButtonAt);
    };
    hand.on_timer(HandTimer::show_go_button,
                  [&game](Entity&) { game.rt.each(screen_kinds(game).go, [](Entity& go) { go.visible = true; }); });

    // The go button (its press belongs to the objectives' subsystem) waits hidden, out of
    // view, until the hand has shown the gesture.
    Kind& go = rt.kind("botongo");
    go.depth = kGoDepth;
    go.visible = false;
}

} // namespace kv
