#pragma once
#include <string>

namespace kv {

// The world map that shows a level: 1..24 the first, 25..45 the second, 46..70 the third,
// anything else (71..100, and 101 once the last level is passed) the fourth.
inline std::string map_scene_of(double level) {
    if (level < 25) return "room_mapa1";
    if (level < 46) return "room_mapa2";
    if (level < 71) return "room_mapa3";
    return "room_mapa4";
}

} // namespace kv
