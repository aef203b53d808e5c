#pragma once
#include "platform/images.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// An entity's own variables, by name ("numero_tocada", "me_muevo", ...). They stay with
// the entity when it turns into another kind. Unset variables read 0.
class Vars {
public:
    double get(std::string_view name) const {
        for (const auto& [k, v] : vars_)
            if (k == name) return v;
        return 0;
    }
    double& operator[](std::string_view name) {
        for (auto& [k, v] : vars_)
            if (k == name) return v;
        return vars_.emplace_back(std::string(name), 0.0).second;
    }
    bool has(std::string_view name) const {
        for (const auto& kv : vars_)
            if (kv.first == name) return true;
        return false;
    }
    const std::vector<std::pair<std::string, double>>& all() const { return vars_; }

private:
    std::vector<std::pair<std::string, double>> vars_;
};

struct EasedMove {
    bool active = false;
    int ease = 7;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int t = 0, d = 1;
};

enum class PathEnd { stop, restart, reverse };

struct PathFollow {
    int path = -1;
    double speed = 0;    // pixels per frame along the path; negative runs it backwards
    double position = 0; // 0 at the start, 1 at the end
    PathEnd end = PathEnd::stop;
    double dx = 0, dy = 0; // offset of the path's points (a path followed from where one stands)
};

struct TimelineRun {
    int timeline = -1;
    int position = 0; // frames since the start of the sequence
    bool loop = false;
};

// A live object of the current scene.
struct Entity {
    std::uint64_t id = 0;
    int kind = -1;
    bool alive = true;

    double x = 0, y = 0;
    double hspeed = 0, vspeed = 0;
    int image = -1;
    double frame = 0;      // display frame (its whole part is shown)
    double anim_speed = 1; // frames of the image per game frame
    double xscale = 1, yscale = 1;
    double angle = 0; // degrees, counter-clockwise
    double alpha = 1;
    int depth = 0;
    bool visible = true;

    Vars v;

    // Timers 0 to 4: the frame in which each fires, or -1 when it is not running.
    std::array<std::int64_t, 5> timer_at{-1, -1, -1, -1, -1};
    EasedMove move;
    PathFollow path;
    TimelineRun timeline;

    // The frame shown; a frame that is not a number, or is out of all reason, shows frame 0.
    int display_frame() const { return frame >= -1e9 && frame <= 1e9 ? static_cast<int>(frame) : 0; }
};

} // namespace kv
