#pragma once
// A level board without the level start, for the chain's tests: the test lays the tiles; the
// level controller (for its settle timer), the chain controller and the pointer follower are
// in, and play is on.
#include "support/game_fixture.h"

#include <string>
#include <vector>

namespace kv::testing {

inline constexpr const char* kLineKinds[] = {"linea_horiz", "linea_vert", "linea_oblicua_1", "linea_oblicua_2"};

struct ChainLevel : GameFixture {
    Entity* controller = nullptr;

    ChainLevel() {
        boot();
        rt.kind("init_nivel").create = nullptr; // the tiles are the test's, not a random fill
        controller = &rt.create("init_nivel", 0, 0);
        rt.create("cursor", 0, 0);
        rt.create("puntero", -10000, -10000);
        g->jugando = 1;
    }

    // The sounds started so far, by name.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        for (const SoundEvent& e : rt.sound().log())
            if (e.event == "play") out.push_back(e.name);
        return out;
    }
};

} // namespace kv::testing
