#include "frame/shared.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace kv {

Shared::Shared() {
    for (auto& col : mapa) col.fill(kFree);
    // Row 0 stands for any level outside 1..100: a points goal that no score reaches.
    objetivo_puntos[0] = std::numeric_limits<double>::infinity();
}

int Shared::level_row(double level) {
    if (!(level >= 1 && level <= kLevels) || level != std::floor(level)) return 0;
    return static_cast<int>(level);
}

double Shared::goal_points(double level) const { return objetivo_puntos[static_cast<std::size_t>(level_row(level))]; }

// A colour as "#RRGGBB", as the data files write it.
void to_json(nlohmann::json& j, const Colour& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    j = buf;
}
void from_json(const nlohmann::json& j, Colour& c) {
    const std::string s = j.get<std::string>();
    c = Colour::hex(s.size() == 7 && s[0] == '#' ? static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16)) : 0);
}

namespace {
// Every number is written as a double, as the dump has always written it ("1.0"): a flag or
// a count that became a bool or an int changes nothing that reads a dump.
double number(double v) { return v; }
template <std::size_t N> std::array<double, N> numbers(const std::array<int, N>& a) {
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = a[i];
    return out;
}
} // namespace

// Every shared variable by its name. A goal no score reaches (infinity) is written as null.
void to_json(nlohmann::json& j, const Shared& s) {
    j = nlohmann::json{
        {"kuki", s.kuki},
        {"eula", s.eula},
        {"nivel", s.nivel},
        {"nivcookie", s.nivcookie},
        {"hay_musica", s.hay_musica},
        {"vect_nivel", numbers(s.vect_nivel)},
        {"jugando", number(s.jugando)},
        {"fiesta", number(s.fiesta)},
        {"sonidoficha", number(s.sonidoficha)},
        {"sonidocaida", s.sonidocaida},
        {"colores", s.colores},
        {"iz_o_der", number(s.iz_o_der)},
        {"font", s.font},
        {"font_peq", s.font_peq},
        {"font1", s.font1},
        {"loaded", number(s.loaded)},
        {"mapa", s.mapa},
        {"num_fichas_sacadas", number(s.num_fichas_sacadas)},
        {"oro_cogido", number(s.oro_cogido)},
        {"total_seguidas", number(s.total_seguidas)},
        {"contadas", number(s.contadas)},
        {"ficha_inicial", s.ficha_inicial},
        {"punto_control_x", s.punto_control_x},
        {"punto_control_y", s.punto_control_y},
        {"puntos", s.puntos},
        {"ficha_del_rayo", s.ficha_del_rayo},
        {"x_powerup_rayo", s.x_powerup_rayo},
        {"y_powerup_rayo", s.y_powerup_rayo},
        {"objetivo_puntos", s.objetivo_puntos},
        {"objetivo_hielo", numbers(s.objetivo_hielo)},
        {"objetivo_oro", numbers(s.objetivo_oro)},
        {"objetivo_oro_tmp", number(s.objetivo_oro_tmp)},
        {"estrellas", number(s.estrellas)},
        {"segundos_barra", s.segundos_barra},
        {"puntos_totales", static_cast<double>(s.puntos_totales)},
    };
}

nlohmann::json Shared::to_json() const { return *this; }

} // namespace kv
