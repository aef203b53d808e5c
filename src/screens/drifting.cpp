// The decorations that drift across a scene: two clouds that sail to the left and come back
// in from the right at a new height and speed, and falling leaves that sway down a path.
#include "frame/entity_vars.h"
#include "screens/screens.h"

#include <cmath>

namespace kv {

namespace {

enum class LeafTimer { start_falling = 0 }; // hoja1
constexpr int kCloudDepth = 5;              // behind the buttons
constexpr int kLeafDepth = -4;              // in front of them
constexpr int kLeafWaitMax = 420;

void new_cloud_speed(Game& game, Entity& e) { e.v[var::velocidad] = static_cast<double>(game.rt.random().integer(1, 3)); }

void drift_cloud(Game& game, Entity& e) {
    Runtime& rt = game.rt;
    e.x -= e.v.get(var::velocidad) / 2;
    if (e.x < rt.camera_left - 175) {
        new_cloud_speed(game, e);
        e.x = static_cast<double>(
            rt.random().integer(static_cast<long long>(rt.camera_left) + 672, static_cast<long long>(rt.camera_left) + 772));
        e.y = static_cast<double>(
            rt.random().integer(static_cast<long long>(rt.camera_top) + 85, static_cast<long long>(rt.camera_top) + 740));
    }
}

// A leaf's fall: down about 1100 pixels, swaying 70 pixels either side of where it started.
Path leaf_path() {
    Path p;
    for (int i = 0; i <= 44; ++i) {
        const double t = i / 44.0;
        p.points.emplace_back(70 * std::sin(t * 6 * 3.14159265358979), 1100 * t);
    }
    return p;
}

void start_falling(Game& game, int path, Entity& e) {
    Runtime& rt = game.rt;
    rt.path_start(e, path, rt.random().real(2, 5), PathEnd::restart, false);
    rt.path_set_position(e, rt.random().real(0, 1));
}

} // namespace

void register_drifting(Game& game) {
    Runtime& rt = game.rt;
    for (const char* name : {"nube1", "nube2"}) {
        Kind& k = rt.kind(name);
        k.image = rt.images().id(name);
        k.depth = kCloudDepth;
        k.create = [&game](Entity& e) { new_cloud_speed(game, e); };
        k.step = [&game](Entity& e) { drift_cloud(game, e); };
    }
    const int path = rt.add_path("caida_hoja", leaf_path());
    Kind& leaf = rt.kind("hoja1");
    leaf.image = rt.images().id("hoja1");
    leaf.depth = kLeafDepth;
    leaf.anim_speed = 0.15;
    leaf.create = [&game, path](Entity& e) {
        e.y = -100;
        const auto wait = game.rt.random().integer(0, kLeafWaitMax);
        // A wait of no frames starts the fall at once.
        if (wait == 0) start_falling(game, path, e);
        else game.rt.set_timer(e, LeafTimer::start_falling, wait);
    };
    leaf.on_timer(LeafTimer::start_falling, [&game, path](Entity& e) { start_falling(game, path, e); });
}

} // namespace kv
