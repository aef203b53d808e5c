/*
 * Simulates and draws two sorts of short-lived visuals: particles, born in bursts from registered
 * types, systems and emitters, and the sparks of the built-in effects. Ids are positions in the
 * vectors, handed out from 0. burst() and effect() only append; each step() ages and moves
 * everything once and drops what has outlived its life, and the draw methods read that state
 * without changing it. Random numbers come from a generator of its own, seeded once by add_type()
 * or effect(), whichever gets there first.
 */
#include "platform/particles.h"

#include "platform/images.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;

// Blends in double because y - x may be negative, then rounds to the nearest: from 10 to 21 at u =
// 0.5 gives 15.5, stored as 16. u has to lie in 0 to 1 for the result to be sure to fit a byte.
Colour mix(Colour a, Colour b, double u) {
    auto m = [u](std::uint8_t x, std::uint8_t y) { return std::uint8_t(std::lround(x + (double(y) - double(x)) * u)); };
    return Colour{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
} // namespace

int Particles::add_type(const ParticleType& t) {
    // The flag outlives clear(), so types added later go on with the same random sequence instead
    // of starting it again.
    if (!seeded_) rng_.fix_seed(0x6b697661726fULL), seeded_ = true;
    types_.push_back(t);
    return static_cast<int>(types_.size()) - 1;
}

int Particles::add_system(int depth) {
    systems_.push_back(System{depth, {}});
    return static_cast<int>(systems_.size()) - 1;
}

int Particles::add_emitter(int system) {
    emitters_.push_back(Emitter{system});
    return static_cast<int>(emitters_.size()) - 1;
}

void Particles::emitter_region(int emitter, double x1, double x2, double y1, double y2) {
    Emitter& e = emitters_.at(static_cast<std::size_t>(emitter));
    e.x1 = x1, e.x2 = x2, e.y1 = y1, e.y2 = y2;
}

// These refer to one another by index, so they go together, and ids given out before are void. The
// sparks in fx_ carry all their own data and play on.
void Particles::clear() {
    types_.clear();
    systems_.clear();
    emitters_.clear();
}

void Particles::burst(int emitter, int type, int count) {
    if (!shown_) return;
    if (emitter < 0 || emitter >= static_cast<int>(emitters_.size())) return;
    if (type < 0 || type >= static_cast<int>(types_.size())) return;
    const Emitter& em = emitters_[static_cast<std::size_t>(emitter)];
    const ParticleType& t = types_[static_cast<std::size_t>(type)];
    System& sys = systems_.at(static_cast<std::size_t>(em.system));
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.type = type;
        // A region without width takes its value without using up a random number; the ranges
        // below use one even where min equals max.
        p.x = em.x1 == em.x2 ? em.x1 : rng_.real(em.x1, em.x2);
        p.y = em.y1 == em.y2 ? em.y1 : rng_.real(em.y1, em.y2);
        p.size = rng_.real(t.size_min, t.size_max);
        p.speed = rng_.real(t.speed_min, t.speed_max);
        p.dir = rng_.real(t.dir_min, t.dir_max);
        p.angle = rng_.real(t.angle_min, t.angle_max);
        p.life = static_cast<int>(rng_.integer(t.life_min, t.life_max));
        p.frame0 = 0;
        sys.parts.push_back(p);
    }
}

void Particles::step() {
    for (System& sys : systems_) {
        auto& parts = sys.parts;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Survivors move to the front in their old order. keep never passes i, so no unread
            // particle is overwritten.
            Particle p = parts[i];
            const ParticleType& t = types_[static_cast<std::size_t>(p.type)];
            ++p.age;
            // Ageing comes first: a life of 1 ends at the first step, and a life of 100 gives 99
            // moves.
            if (p.age >= p.life) continue;
            p.x += p.speed * std::cos(p.dir * kDeg) + p.gvx;
            // y grows down the screen, hence the minus: dir 90 moves up, while a gravity_dir of
            // 270 makes gvy grow. Gravity gained in this step moves the particle from the next one
            // on.
            p.y -= p.speed * std::sin(p.dir * kDeg);
            p.y += p.gvy;
            p.gvx += t.gravity * std::cos(t.gravity_dir * kDeg);
            p.gvy -= t.gravity * std::sin(t.gravity_dir * kDeg);
            auto wig = [this](double w) { return w == 0 ? 0.0 : rng_.real(-w, w); };
            p.speed = std::max(0.0, p.speed + t.speed_incr + wig(t.speed_wiggle));
            p.dir += t.dir_incr + wig(t.dir_wiggle);
            p.angle += t.angle_incr + wig(t.angle_wiggle);
            p.size = std::max(0.0, p.size + t.size_incr + wig(t.size_wiggle));
            parts[keep++] = p;
        }
        parts.resize(keep);
    }
    std::size_t keep = 0;
    for (std::size_t i = 0; i < fx_.size(); ++i) {
        Spark s = fx_[i];
        if (++s.age >= s.life) continue;
        s.x += s.vx;
        s.y += s.vy;
        s.vy += s.gravity;
        // Only the sideways speed is damped; the vertical speed changes through gravity alone.
        s.vx *= 0.92;
        s.radius = std::max(0.0, s.radius + s.grow);
        fx_[keep++] = s;
    }
    fx_.resize(keep);
}

void Particles::draw_system(int system, Draw& d, const ImageBank& images) const {
    const System& sys = systems_.at(static_cast<std::size_t>(system));
    Blend saved = d.blend();
    for (const Particle& p : sys.parts) {
        const ParticleType& t = types_[static_cast<std::size_t>(p.type)];
        int frames = (t.image >= 0 && t.image < images.size()) ? images.get(t.image).frames : 1;
        int frame = 0;
        // With 4 frames and a life of 100, age 50 shows frame 2 and age 99 frame 3.
        if (t.stretch) frame = std::min(frames - 1, p.age * frames / std::max(1, p.life));
        else if (t.animate) frame = (p.frame0 + p.age) % frames;
        double u = double(p.age) / double(std::max(1, p.life));
        // The life is split in halves, each with its own blend from 0 to 1: at u = 0.75 the colour
        // is halfway from middle to end. Alpha follows the same split.
        Colour c = u < 0.5 ? mix(t.colour_start, t.colour_middle, u * 2) : mix(t.colour_middle, t.colour_end, u * 2 - 1);
        double a = u < 0.5 ? t.alpha_start + (t.alpha_middle - t.alpha_start) * u * 2
                           : t.alpha_middle + (t.alpha_end - t.alpha_middle) * (u * 2 - 1);
        double angle = p.angle + (t.angle_relative ? p.dir : 0);
        d.set_blend(t.additive ? Blend::additive : Blend::normal);
        d.image(t.image, frame, p.x, p.y, p.size * t.xscale, p.size * t.yscale, angle, c, a);
    }
    d.set_blend(saved);
}

void Particles::effect(Effect e, double x, double y, int size, Colour colour) {
    if (!shown_) return;
    if (!seeded_) rng_.fix_seed(0x6b697661726fULL), seeded_ = true;
    const double k = size <= 0 ? 0.5 : (size == 1 ? 1.0 : 2.0);
    auto add = [&](Spark s) {
        s.effect = static_cast<int>(e);
        s.colour = colour;
        fx_.push_back(s);
    };
    switch (e) {
    case Effect::explosion:
        for (int i = 0; i < 14; ++i) {
            double a = rng_.real(0, 2 * std::numbers::pi), v = rng_.real(0.5, 2.5) * k;
            add({0, x, y, v * std::cos(a), v * std::sin(a), rng_.real(6, 12) * k, 0.6 * k, 0, 0,
                 static_cast<int>(rng_.integer(18, 30)), colour});
        }
        break;
    case Effect::ring:
        add({0, x, y, 0, 0, 4 * k, 3.2 * k, 0, 0, 24, colour});
        break;
    case Effect::firework:
        for (int i = 0; i < 40; ++i) {
            double a = rng_.real(0, 2 * std::numbers::pi), v = rng_.real(1.5, 4.5) * k;
            add({0, x, y, v * std::cos(a), v * std::sin(a), 1.8 * k, -0.02 * k, 0.08, 0, static_cast<int>(rng_.integer(30, 50)),
                 colour});
        }
        break;
    case Effect::smoke_up:
        for (int i = 0; i < 8; ++i)
            add({0, x + rng_.real(-6, 6) * k, y + rng_.real(-6, 6) * k, rng_.real(-0.3, 0.3), -rng_.real(0.8, 1.6) * k,
                 rng_.real(5, 9) * k, 0.35 * k, 0, 0, static_cast<int>(rng_.integer(30, 45)), colour});
        break;
    }
}

void Particles::draw_effects(Draw& d) const {
    Blend saved = d.blend();
    d.set_blend(Blend::normal);
    for (const Spark& s : fx_) {
        double fade = 1.0 - double(s.age) / double(s.life);
        if (s.effect == static_cast<int>(Effect::ring)) {
            // A ring: a strip between an inner and an outer circle, the inner edge clear.
            const double inner = std::max(0.0, s.radius - 6), outer = s.radius;
            d.strip_begin();
            // 33 pairs of points for 32 segments: the last pair repeats the first angle and closes
            // the ring.
            for (int i = 0; i <= 32; ++i) {
                double a = i * 2 * std::numbers::pi / 32;
                d.strip_vertex(s.x + outer * std::cos(a), s.y + outer * std::sin(a), s.colour, fade);
                d.strip_vertex(s.x + inner * std::cos(a), s.y + inner * std::sin(a), s.colour, 0);
            }
            d.strip_end();
        } else {
            d.disc(s.x, s.y, s.radius, s.colour, s.colour, fade * 0.85);
        }
    }
    d.set_blend(saved);
}

} // namespace kv
