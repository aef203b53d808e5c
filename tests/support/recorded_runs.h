#pragma once
// Levels passed by the autoplay and recorded as the game records them.
#include "frame/run_record.h"
#include "game/session.h"
#include "support/game_fixture.h"

#include <filesystem>
#include <map>
#include <tuple>

namespace kv::testing {

// A level passed by the autoplay for `player`, recorded as the game records it; each kept
// for the whole test program, since a recording costs a level's play.
inline const RunRecord& recorded(const std::string& player, int level, std::uint64_t counter) {
    static std::map<std::tuple<std::string, int, std::uint64_t>, RunRecord> made;
    auto key = std::make_tuple(player, level, counter);
    if (auto it = made.find(key); it != made.end()) return it->second;
    const std::string dir = kv::testing::make_temp_dir();
    Options o;
    o.headless = true;
    o.seed = counter;
    o.level = level;
    o.autoplay = true;
    o.autoplay_own_picks = true;
    Session s(o, KIVARO_SOURCE_DATA_DIR, dir);
    std::vector<RunRecord> runs;
    RunRecorder recorder(
        *s.game, player, [&] { return counter; }, [&](RunRecord r) { runs.push_back(std::move(r)); });
    s.start();
    for (int i = 0; i < 30000 && runs.empty(); ++i) s.step();
    std::filesystem::remove_all(dir);
    if (runs.empty()) throw std::runtime_error("the autoplay did not pass the level");
    return made[key] = runs.front();
}

} // namespace kv::testing
