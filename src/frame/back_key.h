#pragma once
// The back key (Esc, Backspace, a phone's back): `vk_back` stands out of sight in every scene
// and gives the key the meaning of the scene it is in. The frame knows no scene: the meanings
// are a table by scene, filled by the layer that knows them all (game/back_keys.cpp).
#include "frame/game.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace kv {

// What the back key does in one scene; `self` is the scene's `vk_back`.
using BackKeyAction = std::function<void(Entity& self)>;

struct BackKeyScenes {
    std::unordered_map<std::string, BackKeyAction> by_scene;
    BackKeyAction otherwise; // in every scene not named
};
// Gives the back key its meanings. Until then it means nothing: a press is a NameError, as
// is a press in a scene that the table neither names nor covers with `otherwise`.
void set_back_key_scenes(Game& game, BackKeyScenes scenes);
// Every scene the table names is a scene of the game (else a NameError): a scene renamed in
// the data must not quietly take the meaning of `otherwise`.
void check_back_key_scenes(const Game& game);

// Where a scene left by the back key goes once the curtains have met: the timers of `vk_back`,
// each of which changes scene to where it names.
enum class BackTo {
    menu = 0,
    map = 1,  // the map of `nivel` as it is when the curtains meet
    boot = 2, // the scene init: the game starts over
};
enum class CurtainClose {
    in_place,   // close_curtains
    from_sides, // close_curtains_from_sides
};
// Leaves the scene: every sound stops, snd_cierra plays, the curtains close, and the scene
// changes to `to` in the frame in which they meet.
void leave_by_back_key(Game& game, Entity& self, BackTo to, CurtainClose close = CurtainClose::in_place);

} // namespace kv
