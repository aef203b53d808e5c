#pragma once
// A booted game in the empty test scene, with a quiet level controller whose settle timer
// the tests read, and helpers to lay out small boards.
#include "board/board.h"
#include "support/game_fixture.h"

#include <string>

namespace kv::testing {

struct PowerupBoard : GameFixture {
    Entity* control = nullptr;

    PowerupBoard() {
        boot();
        // A feeder is only something a projectile passes here: it must not fill the board.
        rt.kind("alimentador").step = nullptr;
        // The level controller, holding only its settle timer.
        Kind& ctl = rt.kind("init_nivel");
        ctl.create = ctl.step = ctl.draw = ctl.draw_late = ctl.global_press = ctl.global_release = nullptr;
        for (auto& t : ctl.timer) t = nullptr;
        control = &rt.create("init_nivel", -10000, -10000);
        rt.sound().clear_log();
    }

    // An empty board again, for the next case of a table.
    void restart() {
        enter_test_scene();
        control = &rt.create("init_nivel", -10000, -10000);
        rt.score = 0;
        for (auto& col : g->mapa) col.fill(kFree);
        rt.sound().stop_all();
        rt.sound().clear_log();
    }

    // Walls along row 10 (the board's floor) and in columns -1 and 8 of rows `top`..9.
    void walls(int top = 0) {
        walls_under();
        for (int r = top; r < kRows; ++r) {
            place("muro", -1, r);
            place("muro", kColumns, r);
        }
    }
    // A tile of `kind` in every column of `row` but the listed ones.
    void row_of_tiles(int row, std::initializer_list<int> skip = {}, int kind = 1) {
        for (int c = 0; c < kColumns; ++c) {
            bool skipped = false;
            for (int s : skip) skipped |= s == c;
            if (!skipped) tile(kind, c, row);
        }
    }

    long long settle_left() { return rt.timer_left(*control, 0); }
    int count(const char* kind) const { return rt.count(kind); }
    // Whether the entity made with this id is still there (of whatever kind it now is).
    bool there(std::uint64_t id) { return rt.find(id) != nullptr; }
    bool there_as(std::uint64_t id, const char* kind) {
        Entity* e = rt.find(id);
        return e && rt.is(*e, kind);
    }
    // How often the sound system was asked for `event` ("play", "loop", "stop") of `name`.
    int sound_events(const std::string& name, const std::string& event = "play") {
        int n = 0;
        for (const auto& ev : rt.sound().log()) n += ev.name == name && ev.event == event;
        return n;
    }
    int fall_sounds() {
        int n = 0;
        for (int k = 1; k <= 4; ++k) n += sound_events("snd_caida" + std::to_string(k));
        return n;
    }
};

} // namespace kv::testing
