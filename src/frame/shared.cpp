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

double Shared::goal_points(double level) const {
    return objetivo_puntos[static_cast<std::size_t>(level_row(level))];
}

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

// Every shared variable by its name. A goal no score reaches (infinity) is written as null.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Shared, kuki, eula, nivel, nivcookie, hay_musica, vect_nivel, jugando, fiesta,
                                   sonidoficha, sonidocaida, colores, iz_o_der, font, font_peq, font1, loaded, mapa,
                                   num_fichas_sacadas, oro_cogido, total_seguidas, contadas, ficha_inicial,
                                   punto_control_x, punto_control_y, puntos, ficha_del_rayo, x_powerup_rayo,
                                   y_powerup_rayo, objetivo_puntos, objetivo_hielo, objetivo_oro, objetivo_oro_tmp,
                                   estrellas, segundos_barra, puntos_totales)

nlohmann::json Shared::to_json() const { return *this; }

} // namespace kv
