#include "platform/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace kv::sdl {

Viewport fit_viewport(double target_w, double target_h, double logical_w, double logical_h) {
    Viewport v;
    if (target_w <= 0 || target_h <= 0 || logical_w <= 0 || logical_h <= 0) return v;
    v.scale = std::min(target_w / logical_w, target_h / logical_h);
    v.w = logical_w * v.scale;
    v.h = logical_h * v.scale;
    // The side that fits exactly can come out a hair larger than the target: no bar there.
    v.x = std::max(0.0, std::floor((target_w - v.w) / 2 + 1e-6));
    v.y = std::max(0.0, std::floor((target_h - v.h) / 2 + 1e-6));
    return v;
}

Point target_to_logical(const Viewport& v, double px, double py) {
    if (v.scale <= 0) return {};
    return {(px - v.x) / v.scale, (py - v.y) / v.scale};
}

Point logical_to_target(const Viewport& v, double lx, double ly) { return {v.x + lx * v.scale, v.y + ly * v.scale}; }

double window_scale(double asked, double usable_w, double usable_h, double logical_w, double logical_h) {
    constexpr double kFrameW = 16, kFrameH = 48; // borders and a title bar
    double fit = 1;
    // In steps of 1/20, so that the art is drawn at a tidy scale.
    if (usable_w > kFrameW && usable_h > kFrameH)
        fit = std::clamp(std::floor(std::min((usable_w - kFrameW) / logical_w, (usable_h - kFrameH) / logical_h) * 20) / 20, 0.25,
                         8.0);
    if (asked <= 0) return fit;
    return usable_w > 0 && usable_h > 0 ? std::min(asked, fit) : asked;
}

} // namespace kv::sdl
