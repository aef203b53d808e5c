// Boot: the `vars` entity of the scene `init` sets up everything in its creation handler,
// and the advertising listener `social_event` turns the ad service's notice into `loaded`.
#include "frame/game.h"
#include "level/goals.h"
#include "platform/particles.h"

namespace kv {

namespace {

void set_up_effects(Game& game) {
    auto& p = game.rt.particles();
    // A repeated boot reuses nothing of the last one: its effects are released first.
    p.clear();
    static const char* kImages[5] = {"", "particula1", "particula2", "particula3", "particula4"};
    for (int k = 1; k <= 4; ++k) {
        ParticleType t;
        t.image = game.rt.images().find(kImages[k]);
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

void boot(Game& game) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    // 1. Keep the phone awake; 2. sign in; 3. start the advertising.
    if (rt.services.power) rt.services.power->keep_awake();
    if (rt.services.games) rt.services.games->sign_in();
    if (rt.services.ads) rt.services.ads->start(game.settings.ad_unit);
    // 4. The eased-move facility is part of the runtime and always running.
    // 5. Fonts and the drawing defaults.
    Draw& d = rt.draw();
    d.clear_fonts();
    g.font = d.add_font({rt.images().find("font"), 32, true, -8});
    g.font_peq = d.add_font({rt.images().find("font_peq"), 32, true, -8});
    g.font1 = d.add_font({rt.images().find("font1"), 32, true, 0});
    d.set_valign(VAlign::middle);
    d.set_halign(HAlign::left);
    d.set_colour(kWhite);
    d.set_font(g.font);
    // 6. The settings of the save file.
    g.kuki = "kivaro.ini";
    IniFile f = game.open_save();
    g.eula = f.read_real("data1", "eula", 0);
    g.nivel = f.read_real("data1", "nivel", 1);
    g.nivcookie = g.nivel;
    if (game.boot_level > 0) g.nivel = game.boot_level; // a level played from the command line
    g.hay_musica = f.read_real("data1", "hay_musica", 1);
    if (f.read_string("data1", "md5", "nah") == "nah")
        f.write_string("data1", "md5", save_digest(0, game.settings.integrity_offset));
    f.close();
    // 7. The goals of every level.
    fill_goals(g);
    // 8. The level table and the start values.
    for (int n = 1; n <= kLevels; ++n) g.vect_nivel[static_cast<std::size_t>(n)] = n;
    g.jugando = 0;
    g.fiesta = 1;
    g.sonidoficha = 1;
    g.sonidocaida = {"", "snd_caida1", "snd_caida2", "snd_caida3", "snd_caida4"};
    g.colores = {Colour::hex(0x00FFFF), Colour::hex(0xFF00FF), Colour::hex(0x00FF00),
                 Colour::hex(0xC0C0C0), Colour::hex(0xFFA040), Colour::hex(0xFF0000),
                 Colour::hex(0xFFFFFF), Colour::hex(0xFFFF00)};
    g.iz_o_der = 0;
    // 9. The four particle effects.
    set_up_effects(game);
    // 10. On to the next scene.
    if (!game.boot_target.empty()) {
        rt.goto_scene(game.boot_target);
        game.boot_target.clear();
    } else {
        rt.goto_next_scene();
    }
}

} // namespace

void register_vars(Game& game) {
    game.rt.kind("vars").create = [&game](Entity&) { boot(game); };

    Kind& listener = game.rt.kind("social_event");
    // One listener serves the whole run: it outlives its scene, and a later boot's
    // listener steps aside for it.
    listener.persistent = true;
    listener.create = [&game](Entity& self) {
        bool another = false;
        game.rt.each("social_event", [&](Entity& e) { another |= &e != &self; });
        if (another) {
            game.rt.remove(self);
            return;
        }
        game.g.loaded = 0;
    };
    listener.service = [&game](Entity&, const ServiceEvent& ev) {
        if (ev.field("type") == "interstitial_load") game.g.loaded = 1;
    };
}

} // namespace kv
