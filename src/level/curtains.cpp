// The two curtains that cover every change of scene: closed, both stand at the camera's left
// edge; open, 540 pixels to either side. The level start opens them. (Their kinds belong to
// the scene transitions; what is set here only fills in a kind that nothing else has set up.)
#include "level/level.h"

namespace kv {

namespace {
constexpr int kCurtainDepth = -50; // over the board and the display, under the result signs
} // namespace

void register_curtains(Game& game) {
    for (const char* name : {"cortina1", "cortina2"}) {
        Kind& k = game.rt.kind(name);
        if (k.image >= 0) continue;
        k.image = game.rt.images().id(name);
        k.depth = kCurtainDepth;
    }
}

} // namespace kv
