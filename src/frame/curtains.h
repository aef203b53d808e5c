#pragma once
// The two curtains that cover every change of scene. Closed, both stand at the camera's left
// edge and together hide the view; open, `cortina1` stands 540 pixels to the right of it and
// `cortina2` 540 pixels to the left. Every move of a curtain lasts 60 frames (ease 13), so a
// scene that sets a timer of its own to kCurtainFrames when it starts a closing changes scene
// in the frame in which the curtains meet.
#include "frame/game.h"

#include <string>

namespace kv {

inline constexpr int kCurtainFrames = 60;
inline constexpr double kCurtainOpen = 540; // how far from the camera's left edge an open curtain stands

struct CurtainKinds {
    int left = -1;  // cortina1, open to the right of the camera
    int right = -1; // cortina2, open to the left
    static CurtainKinds of(const Runtime& rt);
};

// Timers of `cortina1`.
enum class CurtainTimer { dispatch = 0 }; // enters the level of `nivel` (the level entry below)

// A fresh pair at the camera's top-left corner, eased apart.
void open_curtains(Game& game);
// The level start's opening: a fresh pair, and every curtain of the scene made visible and
// eased apart to the camera's top.
void open_all_curtains(Game& game);
// The map scenes' opening: a fresh visible pair at the scene point (0, 0), eased to (540, 0)
// and (-540, 0), whatever the camera.
void open_curtains_on_map(Game& game);
// Makes every curtain invisible (the map scenes, once their curtains are open).
void hide_curtains(Game& game);
// Close in place: every curtain eases from where it stands to x = 0, y unchanged.
void close_curtains(Game& game);
// Close from the sides: every curtain is put back 540 pixels to its side of the camera, made
// visible and eased to the camera's top-left corner.
void close_curtains_from_sides(Game& game);
// Closes in place and sets every `cortina1` to enter the level of `nivel` as they meet.
void cerrar_cortinas(Game& game);
// How the curtains of cerrar_cortinas enter the level of `nivel` as they meet: the level
// flow's business, given by the layer above (game/subsystems.cpp). Until then their meeting
// is a NameError.
void set_level_entry(Game& game, void (*enter)(Game& game));
// Whether a curtain stands, or is going, in front of the view: the scene is being left.
bool curtains_closing(Game& game);

// The world map that shows a level: below 25 `room_mapa1`, below 46 `room_mapa2`, below 71
// `room_mapa3`, anything else (101 and any odd value included) `room_mapa4`.
std::string map_scene_of(double level);

void define_curtain_kinds(Runtime& rt);
void register_curtains(Game& game);

} // namespace kv
