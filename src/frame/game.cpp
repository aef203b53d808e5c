#include "frame/game.h"

#include "frame/frame.h"
#include "platform/sound_bank.h"

namespace kv {

Game::Game(Runtime& runtime, std::string data, std::string save, std::span<const Subsystem> subsystems, bool with_scenes)
    : rt(runtime), data_dir(std::move(data)), save_dir(std::move(save)) {
    settings = Settings::load(data_dir + "/settings.ini");
    rt.images().load(data_dir + "/images/images.txt");
    // A listed image whose file is gone is a fault of the data, found before anything draws.
    rt.images().check_files(data_dir + "/images", {"font", "font_peq", "font1"});
    rt.sound().load(data_dir + "/sounds/sounds.txt");
    // Rendering waits for an audio device; a fault in a recipe is found now, with or without one.
    SoundBank::checked_recipes(rt.sound(), data_dir + "/sounds");
    sounds = GameSounds::of(rt.sound());
    define_frame_kinds(rt);
    for (const Subsystem& s : subsystems)
        if (s.define_kinds) s.define_kinds(rt);
    register_frame(*this);
    for (const Subsystem& s : subsystems)
        if (s.register_kinds) s.register_kinds(*this);
    if (!with_scenes) return;
    rt.load_scenes(data_dir + "/scenes");
    rt.validate_scenes();
    check_frame_scenes(*this);
    for (const Subsystem& s : subsystems)
        if (s.check_scenes) s.check_scenes(*this);
}

void Game::burst(int k, int n, double x, double y) {
    if (k < 1 || k > 4 || effect_emitter[static_cast<std::size_t>(k)] < 0) return;
    auto& p = rt.particles();
    p.emitter_region(effect_emitter[static_cast<std::size_t>(k)], x, x, y, y);
    p.burst(effect_emitter[static_cast<std::size_t>(k)], effect_type[static_cast<std::size_t>(k)], n);
}

std::string Game::save_path() const {
    // The save file's name is a plain file name inside the save folder.
    std::string name = g.kuki;
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
        name == "..")
        name = "kivaro.ini";
    return save_dir + "/" + name;
}

IniFile Game::open_save() const {
    // As the save writer will have it: the frame never waits for the disk or another copy.
    IniFile f;
    f.open_queued(save_path());
    return f;
}

} // namespace kv
