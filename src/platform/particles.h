#pragma once
#include "platform/colour.h"
#include "platform/draw.h"
#include "platform/random.h"

#include <vector>

namespace kv {

class ImageBank;

// The settings of a particle kind: ranges drawn at birth, changes per frame and wiggles
// (a random change of up to ± the wiggle, anew every frame).
struct ParticleType {
    int image = -1;
    bool animate = true;  // play the image's frames, one per frame, repeating
    bool stretch = false; // spread the frames over the particle's life instead
    double size_min = 1, size_max = 1, size_incr = 0, size_wiggle = 0;
    double xscale = 1, yscale = 1;
    Colour colour_start = kWhite, colour_middle = kWhite, colour_end = kWhite;
    double alpha_start = 1, alpha_middle = 1, alpha_end = 1;
    bool additive = false;
    double speed_min = 0, speed_max = 0, speed_incr = 0, speed_wiggle = 0;
    double dir_min = 0, dir_max = 0, dir_incr = 0, dir_wiggle = 0; // degrees
    double gravity = 0, gravity_dir = 270;                         // 270: down the screen
    double angle_min = 0, angle_max = 0, angle_incr = 0, angle_wiggle = 0;
    bool angle_relative = false; // the image angle is added to the direction of motion
    int life_min = 100, life_max = 100;
};

struct Particle {
    int type = 0;
    double x = 0, y = 0;
    double speed = 0, dir = 0;
    double gvx = 0, gvy = 0; // speed gained from gravity
    double angle = 0, size = 1;
    int age = 0, life = 1;
    int frame0 = 0;
};

// The built-in visual effects, by number.
enum class Effect { explosion = 0, ring = 1, firework = 3, smoke_up = 5 };

// Particle kinds, systems (each drawn at a depth among the entities), emitters and bursts,
// and the built-in effects drawn above the entities. Runs on its own generator with a
// fixed seed, so that looks never change what the game draws from its own.
class Particles {
public:
    int add_type(const ParticleType& t);
    ParticleType& type(int id) { return types_.at(static_cast<std::size_t>(id)); }
    int add_system(int depth);
    // Off: bursts and effects make nothing (a run that shows no frame). Nothing of the
    // game depends on particles: they have a generator of their own.
    void set_shown(bool on) { shown_ = on; }
    int add_emitter(int system);
    void emitter_region(int emitter, double x1, double x2, double y1, double y2);
    void burst(int emitter, int type, int count);
    // Forgets every kind, system, emitter and particle.
    void clear();

    // A built-in effect at a point: size 0 small, 1 medium, 2 large.
    void effect(Effect e, double x, double y, int size, Colour colour);

    void step();
    int system_depth(int system) const { return systems_.at(static_cast<std::size_t>(system)).depth; }
    int system_count() const { return static_cast<int>(systems_.size()); }
    int type_count() const { return static_cast<int>(types_.size()); }
    int emitter_count() const { return static_cast<int>(emitters_.size()); }
    const std::vector<Particle>& particles(int system) const { return systems_.at(static_cast<std::size_t>(system)).parts; }
    void draw_system(int system, Draw& d, const ImageBank& images) const;
    void draw_effects(Draw& d) const;
    std::size_t effect_count() const { return fx_.size(); }

private:
    struct System {
        int depth = 0;
        std::vector<Particle> parts;
    };
    struct Emitter {
        int system = 0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    struct Spark { // one piece of a built-in effect
        int effect = 0;
        double x = 0, y = 0, vx = 0, vy = 0, radius = 1, grow = 0, gravity = 0;
        int age = 0, life = 1;
        Colour colour;
    };
    std::vector<ParticleType> types_;
    std::vector<System> systems_;
    std::vector<Emitter> emitters_;
    std::vector<Spark> fx_;
    Random rng_{};
    bool shown_ = true;
    bool seeded_ = false;
};

} // namespace kv
