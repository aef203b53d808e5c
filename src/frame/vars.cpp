// Boot: the `vars` entity of the scene `init` sets up everything in its creation handler,
// and the advertising listener `social_event` turns the ad service's notice into `loaded`.
#include "frame/game.h"
#include "frame/goals.h"
#include "frame/save_file.h"
#include "platform/particles.h"

#include <array>
#include <string>

namespace kv {

namespace {

// The images boot hands to the particle effects and the fonts, resolved once.
struct BootArt {
    std::array<int, 5> particles{-1, -1, -1, -1, -1}; // entries 1..4
    int font = -1, font_peq = -1, font1 = -1;

    static BootArt of(const ImageBank& images) {
        BootArt a;
        for (int k = 1; k <= 4; ++k) a.particles[static_cast<std::size_t>(k)] = images.id("particula" + std::to_string(k));
        a.font = images.id("font");
        a.font_peq = images.id("font_peq");
        a.font1 = images.id("font1");
        return a;
    }
};

void set_up_effects(Game& game, const BootArt& art) {
    auto& p = game.rt.particles();
    // A repeated boot reuses nothing of the last one: its effects are released first.
    p.clear();
    for (int k = 1; k <= 4; ++k) {
        ParticleType t;
        t.image = art.particles[static_cast<std::size_t>(k)];
        t.size_min = 0.8, t.size_max = 1, t.size_incr = 0, t.size_wiggle = 0;
        t.xscale = 1, t.yscale = 1;
        t.colour_start = t.colour_middle = t.colour_end = kWhite;
        t.additive = false;
        t.speed_min = 5, t.speed_max = 8, t.speed_incr = 0.25, t.speed_wiggle = 0;
        t.dir_min = 0, t.dir_max = 360, t.dir_incr = 0, t.dir_wiggle = 0;
        t.gravity = 0.4, t.gravity_dir = 270;
        t.angle_min = 1, t.angle_max = 2, t.angle_incr = 15, t.angle_wiggle = 0;
        t.angle_relative = true;
        t.animate = true, t.stretch = false;
        t.life_min = 50, t.life_max = 80;
        int type = p.add_type(t);
        int system = p.add_system(-5);
        int emitter = p.add_emitter(system);
        game.effect_type[static_cast<std::size_t>(k)] = type;
        game.effect_emitter[static_cast<std::size_t>(k)] = emitter;
    }
}

// The phone stays awake, the player is signed in and the advertising starts.
void start_services(Game& game) {
    Services& s = game.rt.services;
    if (s.power) s.power->keep_awake();
    if (s.games) s.games->sign_in();
    if (s.ads) s.ads->start(game.settings.ad_unit);
}

void set_up_text(Game& game, const BootArt& art) {
    Shared& g = game.g;
    Draw& d = game.rt.draw();
    d.clear_fonts();
    g.font = d.add_font({art.font, 32, true, -8});
    g.font_peq = d.add_font({art.font_peq, 32, true, -8});
    g.font1 = d.add_font({art.font1, 32, true, 0});
    d.set_valign(VAlign::middle);
    d.set_halign(HAlign::left);
    d.set_colour(kWhite);
    d.set_font(g.font);
}

// The player's settings from the save file; a save without a digest gets the one of no points.
void read_saved_settings(Game& game) {
    Shared& g = game.g;
    g.kuki = "kivaro.ini";
    load_settings(game);
    // --level: the level this run plays, whatever the save holds.
    if (game.boot_level > 0) {
        g.nivel = game.boot_level;
        game.boot_level = 0;
    }
}

void set_start_values(Shared& g) {
    for (int n = 1; n <= kLevels; ++n) g.vect_nivel[static_cast<std::size_t>(n)] = n;
    g.jugando = false;
    g.fiesta = 1;
    g.sonidoficha = 1;
    g.sonidocaida = {"", "snd_caida1", "snd_caida2", "snd_caida3", "snd_caida4"};
    g.colores = {Colour::hex(0x00FFFF), Colour::hex(0xFF00FF), Colour::hex(0x00FF00), Colour::hex(0xC0C0C0),
                 Colour::hex(0xFFA040), Colour::hex(0xFF0000), Colour::hex(0xFFFFFF), Colour::hex(0xFFFF00)};
    g.iz_o_der = false;
}

// On to the scene the automation asked for (once), or else the next one.
void go_on(Game& game) {
    if (!game.boot_target.empty()) {
        game.rt.goto_scene(game.boot_target);
        game.boot_target.clear();
    } else {
        game.rt.goto_next_scene();
    }
}

void boot(Game& game, const BootArt& art) {
    start_services(game);
    set_up_text(game, art);
    read_saved_settings(game);
    fill_goals(game.g);
    set_start_values(game.g);
    set_up_effects(game, art);
    go_on(game);
}

} // namespace

void define_vars_kinds(Runtime& rt) {
    rt.define_kind("vars");
    rt.define_kind("social_event");
}

void register_vars(Game& game) {
    Runtime& rt = game.rt;
    const BootArt art = BootArt::of(rt.images());
    rt.kind("vars").create = [&game, art](Entity&) { boot(game, art); };

    const int listener_kind = rt.kind_id("social_event");
    Kind& listener = rt.kind("social_event");
    // One listener serves the whole run: it outlives its scene, and a later boot's
    // listener steps aside for it.
    listener.persistent = true;
    listener.create = [&game, listener_kind](Entity& self) {
        bool another = false;
        game.rt.each(listener_kind, [&](Entity& e) { another |= &e != &self; });
        if (another) {
            game.rt.remove(self);
            return;
        }
        game.g.loaded = false;
    };
    listener.service = [&game](Entity&, const ServiceEvent& ev) {
        if (ev.field("type") == "interstitial_load") game.g.loaded = true;
    };
}

} // namespace kv
