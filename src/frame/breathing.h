#pragma once
// The breathing scale: a slow pulse of an entity's size, each axis on its own phase. The
// phases (`dir_ancho`, `dir_alto`, in radians) start at 1 and go back to 1 once above 360.
#include "frame/entity_vars.h"
#include "platform/entity.h"

#include <cmath>

namespace kv {

struct Breath {
    double x_depth, x_speed; // x scale = 1 + sin(dir_ancho) / x_depth; dir_ancho += x_speed
    double y_depth, y_speed;
};

inline void start_breathing(Entity& e) {
    e.v[var::dir_ancho] = 1;
    e.v[var::dir_alto] = 1;
}

inline void breathe(Entity& e, const Breath& b) {
    double& w = e.v[var::dir_ancho];
    e.xscale = 1 + std::sin(w) / b.x_depth;
    w += b.x_speed;
    if (w > 360) w = 1;
    double& h = e.v[var::dir_alto];
    e.yscale = 1 + std::sin(h) / b.y_depth;
    h += b.y_speed;
    if (h > 360) h = 1;
}

} // namespace kv
