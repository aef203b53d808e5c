#pragma once
// The game frame (boot, shared state, the save file, curtains, the back key), not the frame of
// the loop: every subsystem of the game stands on it.
#include "frame/settings.h"
#include "frame/shared.h"
#include "frame/sounds.h"
#include "platform/data_error.h"
#include "platform/ini.h"
#include "platform/runtime.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace kv {

struct Game;

// A part of the game that boot wires onto the frame. The list of them is made by the layer
// that knows them all (game/subsystems.h). The frame and then each part define their kinds
// by name, all before any registers its handlers, so that every part can resolve the ids of
// any kind when it registers; once the scenes are read, a part may refuse one that cannot be
// played (throwing DataError with file and line).
struct Subsystem {
    void (*define_kinds)(Runtime& rt) = nullptr;
    void (*register_kinds)(Game& game) = nullptr;
    void (*check_scenes)(const Game& game) = nullptr;
};

// The game on top of the runtime: its shared variables, settings and kinds.
struct Game {
    // Without `with_scenes` the scene files are left unread (the level validator reads them
    // itself, one by one, so that a faulty file is reported and not fatal).
    Game(Runtime& rt, std::string data_dir, std::string save_dir, std::span<const Subsystem> subsystems, bool with_scenes = true);

    Runtime& rt;
    Shared g;
    Settings settings;
    GameSounds sounds;
    std::string data_dir;
    std::string save_dir;

    // Where boot goes instead of the next scene (the automation's --scene); used once.
    std::string boot_target;
    // The level that boot sets `nivel` to instead of the saved one (--level); 0: none. Used once.
    int boot_level = 0;
    // Told of every passed level's result once the save file holds it (the score server's
    // recorder); the level, its stars and score are in `g` and `rt.score` then.
    std::function<void(int level)> on_result_saved;

    // The four particle effects of boot, entries 1..4.
    std::array<int, 5> effect_type{-1, -1, -1, -1, -1};
    std::array<int, 5> effect_emitter{-1, -1, -1, -1, -1};

    // A burst of effect k (1..4) with n particles at (x, y).
    void burst(int k, int n, double x, double y);

    // The save file, named by `kuki`, inside the save folder.
    std::string save_path() const;
    IniFile open_save() const;

    // What a subsystem resolves once for the whole run (the ids of the kinds it uses), kept
    // by its type: `game.keep(BoardKinds::of(rt))` when it registers, and
    // `game.kept<BoardKinds>()` wherever one of its functions needs them.
    template <class T> const T& keep(T value) {
        auto p = std::make_shared<const T>(std::move(value));
        kept_[std::type_index(typeid(T))] = p;
        return *p;
    }
    template <class T> const T& kept() const {
        auto it = kept_.find(std::type_index(typeid(T)));
        if (it == kept_.end()) throw NameError(std::string("asked before it was kept: ") + typeid(T).name());
        return *static_cast<const T*>(it->second.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<const void>> kept_;
};

// A subsystem's kinds, each name once: the field of the subsystem's ids struct that keeps its
// id, or none for a kind that is only looked up while the subsystem registers.
template <class Ids> struct KindName {
    const char* name;
    int Ids::*id = nullptr;
};
template <class Ids, std::size_t N> void define_kinds(Runtime& rt, const KindName<Ids> (&kinds)[N]) {
    for (const KindName<Ids>& k : kinds) rt.define_kind(k.name);
}
template <class Ids, std::size_t N> Ids resolve_kinds(const Runtime& rt, const KindName<Ids> (&kinds)[N]) {
    Ids ids;
    for (const KindName<Ids>& k : kinds)
        if (k.id) ids.*k.id = rt.kind_id(k.name);
    return ids;
}

} // namespace kv
