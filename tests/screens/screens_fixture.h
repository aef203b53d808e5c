#pragma once
// A booted game with a save file written beforehand, and the presses a player makes.
#include "platform/ini.h"
#include "support/game_fixture.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace kv::testing {

struct ScreensFixture : GameFixture {
    using Keys = std::initializer_list<std::pair<const char*, double>>;

    void save(Keys keys) {
        IniFile f;
        f.open(save_path());
        for (const auto& [k, v] : keys) f.write_real("data1", k, v);
        f.close();
    }
    double saved(const std::string& key, double def = -1) {
        IniFile f;
        f.open(save_path());
        return f.read_real("data1", key, def);
    }
    // Boot with `keys` in the save file, then the scene.
    void start(const std::string& scene, Keys keys = {}) {
        save(keys);
        boot(scene);
    }
    // Where a scene's data placed the first entity of `kind`.
    std::pair<double, double> placed(const std::string& scene, const std::string& kind) {
        for (const Placement& p : rt.scene_def(scene)->data.placements)
            if (p.kind == kind) return {p.x, p.y};
        ADD_FAILURE() << kind << " is not placed in " << scene;
        return {0, 0};
    }
    // A tap: pressed in one frame, let go in the next.
    void tap(double x, double y) {
        rt.press(x, y);
        step();
        rt.release(x, y);
        step();
    }
    void tap(const std::string& kind) {
        Entity* e = rt.first(kind);
        ASSERT_NE(e, nullptr) << "no " << kind << " in " << rt.scene();
        const Box b = rt.box(*e);
        tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    void back() {
        rt.back();
        step();
    }
    // Steps until the scene changes, at most `frames` frames; the frames it took.
    int frames_to_leave(int frames = 400) {
        const std::string here = rt.scene();
        for (int i = 1; i <= frames; ++i) {
            step();
            if (rt.scene() != here) return i;
        }
        return -1;
    }
    // Where the curtains stood in the frame in which the scene changed, as drawn.
    struct Seen {
        double c1 = 1e9, c2 = 1e9, camera = 0;
        bool c1_visible = false;
    } seen;
    void watch_curtains() {
        if (!rt.has_kind("probe_curtains")) {
            Kind& probe = rt.define_kind("probe_curtains");
            probe.persistent = true;
            probe.draw_late = [this](Entity&) {
                if (rt.pending_scene().empty()) return;
                if (Entity* c = rt.first("cortina1")) seen.c1 = c->x, seen.c1_visible = c->visible;
                if (Entity* c = rt.first("cortina2")) seen.c2 = c->x;
                seen.camera = rt.camera_left;
            };
        }
        if (!rt.exists("probe_curtains")) rt.create("probe_curtains", 0, 0);
    }
    void expect_curtains_closed_at_change(const std::string& what) {
        EXPECT_EQ(seen.c1, seen.camera) << what;
        EXPECT_EQ(seen.c2, seen.camera) << what;
        EXPECT_TRUE(seen.c1_visible) << what;
    }
    int plays_of(const std::string& sound) {
        int n = 0;
        for (const SoundEvent& s : rt.sound().log()) n += s.name == sound && (s.event == "play" || s.event == "loop");
        return n;
    }
};

} // namespace kv::testing
