#pragma once
// A game on a headless runtime, for tests: the real data, a save folder of its own, and
// an empty scene "test" to build boards in cell by cell.
#include "frame/game.h"
#include "frame/shared.h"
#include "game/subsystems.h"
#include "platform/runtime.h"
#include "platform/services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kv::testing {

inline std::string make_temp_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kivaro-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

struct GameFixture : ::testing::Test {
    Runtime rt;
    NullAdvertising ads;
    NullGameServices games;
    NullShare share;
    NullPower power;
    std::string save_dir = make_temp_dir();
    std::unique_ptr<Game> game;
    Shared* g = nullptr;

    GameFixture() {
        rt.random().fix_seed(12345);
        rt.services = Services{&ads, &games, &share, &power};
        game = std::make_unique<Game>(rt, KIVARO_SOURCE_DATA_DIR, save_dir, game_subsystems());
        g = &game->g;
        rt.add_scene("test");
    }
    ~GameFixture() override { std::filesystem::remove_all(save_dir); }

    // Runs boot (the scene init) and goes on to `scene`, one frame later.
    void boot(const std::string& scene = "test") {
        game->boot_target = scene;
        rt.start_scene_now("init");
        rt.step();
    }
    // Enters an empty scene without boot, keeping the shared variables as they are.
    void enter_test_scene() { rt.start_scene_now("test"); }

    // An entity of `kind` standing in cell (column, row) of the board.
    Entity& place(const std::string& kind, int column, int row) { return rt.create(kind, column * kCell, (row + 1) * kCell); }
    // A wall in `row` (row 10: the board's floor) under every column and one cell beyond each
    // side, so that whatever stands on the row above rests there.
    void walls_under(int row = kRows) {
        for (int c = -1; c <= kColumns; ++c) place("muro", c, row);
    }
    Entity& tile(int kind, int column, int row) {
        Entity& t = place("moviles", column, row);
        t.frame = kind;
        return t;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step();
    }
    std::string save_path() const { return game->save_path(); }
};

} // namespace kv::testing
