#include "frame/session.h"

#include "platform/data_error.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace kv {

Session::Session(const Options& o, std::string data_dir, std::string save_dir) : opts(o) {
    if (!opts.script.empty()) script_ = load_script(opts.script);
    if (opts.seed) rt.random().fix_seed(*opts.seed);
    rt.services = Services{&null_ads, &null_games, &null_share, &null_power};
    game = std::make_unique<Game>(rt, std::move(data_dir), std::move(save_dir));
    game->boot_target = opts.scene;
    game->boot_level = opts.level;
    if (!opts.scene.empty() && !rt.has_scene(opts.scene))
        throw UsageError("there is no scene '" + opts.scene + "'");
    if (opts.autoplay) {
        autopilots_.push_back(make_flow_autoplay(*game, opts.autoplay_replay));
        autopilots_.push_back(make_autoplay(*game, opts.level == 0));
    }
    if (opts.monkey) autopilots_.push_back(make_monkey(rt, opts.seed.value_or(1)));
    // What was asked of the sound system is kept only for a dump: a long run without one
    // would keep it growing for ever.
    rt.sound().set_logging(!opts.dump.empty());
}

void Session::start() { rt.start_scene_now("init"); }

void Session::step() {
    const long long next = rt.frame() + 1;
    while (next_event_ < script_.size() && script_[next_event_].frame <= next) {
        const ScriptEvent& ev = script_[next_event_++];
        switch (ev.type) {
        case ScriptEvent::Type::press: rt.press(ev.x, ev.y); break;
        case ScriptEvent::Type::move: rt.move(ev.x, ev.y); break;
        case ScriptEvent::Type::release: rt.release(ev.x, ev.y); break;
        case ScriptEvent::Type::back: rt.back(); break;
        }
    }
    for (auto& pilot : autopilots_) pilot->before_frame();
    rt.step();
    // The monkey's back keys end the game now and then: it starts again, as a player would
    // start it again, so that a soak keeps playing for all its frames.
    if (opts.monkey && rt.quit_requested()) {
        rt.cancel_quit();
        start();
    }
}

bool Session::finished() const {
    return rt.quit_requested() || (opts.frames >= 0 && rt.frame() >= opts.frames);
}

nlohmann::json Session::dump() const {
    using nlohmann::json;
    json j;
    j["frame"] = rt.frame();
    j["scene"] = rt.scene();
    j["score"] = rt.score;
    j["globals"] = game->g.to_json();
    j["mapa"] = game->g.mapa;
    json ents = json::array();
    for (const Entity* e : rt.live())
        ents.push_back({{"kind", rt.kind_name(e->kind)}, {"x", e->x}, {"y", e->y},
                        {"frame", e->display_frame()}, {"depth", e->depth}, {"visible", e->visible}});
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
