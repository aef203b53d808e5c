#include "game/session.h"

#include "board/autoplay.h"
#include "frame/goals.h"
#include "game/subsystems.h"
#include "level/autoplay_flow.h"
#include "level/level.h"
#include "level/level_validator.h"
#include "platform/data_error.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

namespace kv {

Session::Session(const Options& o, std::string data_dir, std::string save_dir) : opts(o) {
    if (!opts.script.empty()) script_ = load_script(opts.script);
    if (opts.seed) rt.random().fix_seed(*opts.seed);
    rt.services = Services{&null_ads, &null_games, &null_share, &null_power};
    game = std::make_unique<Game>(rt, std::move(data_dir), std::move(save_dir), game_subsystems());
    game->boot_target = opts.scene;
    if (opts.level > 0 || !opts.level_file.empty()) {
        level_ = opts.level > 0 ? opts.level : 1;
        level_scene_ = "room" + std::to_string(level_);
        game->boot_level = level_;
        if (opts.scene.empty()) game->boot_target = level_scene_;
        if (!opts.level_file.empty()) {
            std::error_code ec;
            level_file_time_ = std::filesystem::last_write_time(opts.level_file, ec);
            rt.add_scene(level_scene_, load_scene_file(level_scene_, opts.level_file));
            rt.validate_scenes();
            check_level_scene(rt, level_scene_, level_); // an unplayable file is refused
            check_level_file();
        }
    }
    if (!game->boot_target.empty() && !rt.has_scene(game->boot_target))
        throw UsageError("there is no scene '" + game->boot_target + "'");
    if (opts.autoplay) {
        autopilots_.push_back(make_flow_autoplay(*game, opts.autoplay_replay));
        if (opts.seed) autoplay_picks.fix_seed(*opts.seed);
        autopilots_.push_back(make_autoplay(*game, level_ == 0, opts.autoplay_player, opts.seed.value_or(1),
                                            opts.autoplay_own_picks ? &autoplay_picks : nullptr));
    }
    if (opts.monkey) autopilots_.push_back(make_monkey(rt, opts.seed.value_or(1)));
    // What was asked of the sound system is kept only for a dump: a long run without one
    // would keep it growing for ever.
    rt.sound().set_logging(!opts.dump.empty());
}

void Session::start() { rt.start_scene_now("init"); }

void Session::step() {
    const long long next = rt.frame() + 1;
    while (next_event_ < script_.size() && script_[next_event_].frame <= next) play_event(script_[next_event_++], rt);
    for (auto& pilot : autopilots_) pilot->before_frame();
    rt.step();
    // The monkey's back keys end the game now and then: it starts again, as a player would
    // start it again, so that a soak keeps playing for all its frames.
    if (opts.monkey && rt.quit_requested()) {
        rt.cancel_quit();
        start();
    }
    watch_level();
}

void Session::watch_level() {
    // A level is in play once its controller has let play start; it has ended when play
    // stops again (the level-passed or level-failed sign took over). An explanation balloon
    // holds play before it ever starts, so it does not count as an end.
    const Shared& g = game->g;
    const bool level_scene = rt.exists("init_nivel");
    if (!level_scene || !level_end_.empty()) {
        level_in_play_ = false;
        return;
    }
    if (g.jugando == 1 && !level_in_play_) {
        level_in_play_ = true;
        level_start_ = rt.frame();
    }
    if (!level_in_play_ || g.jugando == 1) return;
    const bool won = goals_reached(*game);
    level_end_ = won ? "won" : "lost";
    level_frames_ = rt.frame() - level_start_;
}

void Session::check_level_file() const {
    // The designer sees at once what the validator would say of the board; it still plays.
    Shared table;
    fill_goals(table);
    const LevelGoals goals{static_cast<int>(table.goal_jelly(level_)), static_cast<int>(table.goal_gold(level_))};
    for (const LevelFault& f :
         validate_level_file(level_, opts.level_file, goals, [&](const std::string& k) { return rt.kind_id(k) >= 0; }))
        std::cerr << "kivaro: " << describe(f) << "\n";
}

void Session::poll_level_file() {
    if (opts.level_file.empty() || rt.frame() % 30 != 0) return;
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(opts.level_file, ec);
    if (ec || t == level_file_time_) return;
    level_file_time_ = t;
    try {
        reload_level_file();
        std::cerr << "kivaro: " << opts.level_file << " read again\n";
    } catch (const DataError& e) {
        std::cerr << "kivaro: " << e.what() << "\n";
    }
}

void Session::reload_level_file() {
    if (opts.level_file.empty()) return;
    SceneData data = load_scene_file(level_scene_, opts.level_file);
    // A kind the game does not know leaves the level as it was.
    const SceneDef* old = rt.scene_def(level_scene_);
    SceneData keep = old ? old->data : SceneData{};
    rt.add_scene(level_scene_, std::move(data));
    try {
        rt.validate_scenes();
        check_level_scene(rt, level_scene_, level_);
    } catch (const DataError&) {
        rt.add_scene(level_scene_, std::move(keep));
        throw;
    }
    check_level_file();
    level_end_.clear();
    level_in_play_ = false;
    rt.goto_scene(level_scene_);
}

// A won level's stars are worked out when the first of them is made, a few seconds into the
// level-passed sequence: what the sign then shows is what the result save writes.
bool Session::stars_rated() const { return rt.exists(level_kinds(*game).star1); }

bool Session::finished() const {
    return rt.quit_requested() || (opts.frames >= 0 && rt.frame() >= opts.frames) ||
           (opts.until_end && !level_end_.empty() && (level_end_ == "lost" || stars_rated()));
}

nlohmann::json Session::dump() const {
    using nlohmann::json;
    json j;
    j["frame"] = rt.frame();
    j["scene"] = rt.scene();
    j["score"] = rt.score;
    if (!level_end_.empty()) {
        j["level_end"] = level_end_;
        j["level_frames"] = level_frames_;
    }
    j["globals"] = game->g.to_json();
    j["mapa"] = game->g.mapa;
    json ents = json::array();
    for (const Entity* e : rt.live())
        ents.push_back({{"kind", rt.kind_name(e->kind)},
                        {"x", e->x},
                        {"y", e->y},
                        {"frame", e->display_frame()},
                        {"depth", e->depth},
                        {"visible", e->visible}});
    j["entities"] = ents;
    json snd = json::array();
    for (const SoundEvent& s : const_cast<Runtime&>(rt).sound().log()) {
        json one = {{"frame", s.frame}, {"name", s.name}, {"event", s.event}};
        if (s.event == "fade") one["gain"] = s.gain, one["ms"] = s.ms;
        snd.push_back(one);
    }
    j["sounds"] = snd;
    return j;
}

void Session::write_dump(const std::string& path) const {
    std::ofstream out(path);
    // Names from the data need not be valid UTF-8: such bytes are written as U+FFFD.
    out << dump().dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!out) throw UsageError("cannot write the dump '" + path + "'");
}

} // namespace kv
