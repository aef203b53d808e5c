#include "frame/shared.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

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

namespace {
nlohmann::json table(const std::array<double, kLevels + 1>& t) {
    nlohmann::json a = nlohmann::json::array();
    for (double v : t) a.push_back(std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr));
    return a;
}
std::string hex(Colour c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}
} // namespace

nlohmann::json Shared::to_json() const {
    nlohmann::json j;
    j["kuki"] = kuki;
    j["eula"] = eula;
    j["nivel"] = nivel;
    j["nivcookie"] = nivcookie;
    j["hay_musica"] = hay_musica;
    j["vect_nivel"] = table(vect_nivel);
    j["jugando"] = jugando;
    j["fiesta"] = fiesta;
    j["sonidoficha"] = sonidoficha;
    j["sonidocaida"] = sonidocaida;
    nlohmann::json cols = nlohmann::json::array();
    for (Colour c : colores) cols.push_back(hex(c));
    j["colores"] = cols;
    j["iz_o_der"] = iz_o_der;
    j["font"] = font;
    j["font_peq"] = font_peq;
    j["font1"] = font1;
    j["loaded"] = loaded;
    j["mapa"] = mapa;
    j["num_fichas_sacadas"] = num_fichas_sacadas;
    j["oro_cogido"] = oro_cogido;
    j["total_seguidas"] = total_seguidas;
    j["contadas"] = contadas;
    j["ficha_inicial"] = ficha_inicial;
    j["punto_control_x"] = punto_control_x;
    j["punto_control_y"] = punto_control_y;
    j["puntos"] = puntos;
    j["ficha_del_rayo"] = ficha_del_rayo;
    j["x_powerup_rayo"] = x_powerup_rayo;
    j["y_powerup_rayo"] = y_powerup_rayo;
    j["objetivo_puntos"] = table(objetivo_puntos);
    j["objetivo_hielo"] = table(objetivo_hielo);
    j["objetivo_oro"] = table(objetivo_oro);
    j["objetivo_oro_tmp"] = objetivo_oro_tmp;
    j["estrellas"] = estrellas;
    j["segundos_barra"] = segundos_barra;
    j["puntos_totales"] = puntos_totales;
    return j;
}

} // namespace kv
