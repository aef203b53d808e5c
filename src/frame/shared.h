#pragma once
#include "platform/colour.h"

#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kv {

constexpr int kColumns = 8;
constexpr int kRows = 10;
constexpr int kLevels = 100;
constexpr int kCell = 64;
constexpr int kFree = 5000;   // a cell that cannot join a group
constexpr int kPowerCell = 21; // a cell that a power-up holds

// The game's shared variables, by the names the handlers use. Numbers are doubles, as
// the values read from the save file are used as they stand.
struct Shared {
    // Boot (start values given by `vars`).
    std::string kuki = "kivaro.ini";
    double eula = 0;
    double nivel = 1;
    double nivcookie = 1;
    double hay_musica = 1;
    std::array<double, kLevels + 1> vect_nivel{}; // entries 1..100
    double jugando = 0;
    double fiesta = 1;
    double sonidoficha = 1;
    std::array<std::string, 5> sonidocaida{}; // entries 1..4
    std::array<Colour, 8> colores{};
    double iz_o_der = 0;
    int font = -1, font_peq = -1, font1 = -1;

    // The advertising listener.
    double loaded = 0;

    // The board.
    std::array<std::array<int, kRows>, kColumns> mapa{}; // [column][row]
    double num_fichas_sacadas = 0, oro_cogido = 0;
    double total_seguidas = 0;
    double contadas = 0, ficha_inicial = -5000, punto_control_x = -1000, punto_control_y = -1000;
    double puntos = 0, ficha_del_rayo = 0, x_powerup_rayo = 0, y_powerup_rayo = 0;

    // The level.
    std::array<double, kLevels + 1> objetivo_puntos{}, objetivo_hielo{}, objetivo_oro{};
    double objetivo_oro_tmp = 0;
    double estrellas = 3, segundos_barra = 0;
    double puntos_totales = 0;

    Shared();

    // Table lookups that never read outside a table, whatever the index holds: a level
    // outside 1..100 (or not a whole number) reads row 0, which holds 0 in every table
    // but the points goal, whose row 0 can never be reached.
    static int level_row(double level);
    double vect(double level) const { return vect_nivel[static_cast<std::size_t>(level_row(level))]; }
    double goal_points(double level) const;
    double goal_jelly(double level) const { return objetivo_hielo[static_cast<std::size_t>(level_row(level))]; }
    double goal_gold(double level) const { return objetivo_oro[static_cast<std::size_t>(level_row(level))]; }

    // The grid: a cell outside the board reads as 5000 and is never written.
    static bool on_board(int column, int row) {
        return column >= 0 && column < kColumns && row >= 0 && row < kRows;
    }
    int cell(int column, int row) const {
        return on_board(column, row) ? mapa[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] : kFree;
    }
    void set_cell(int column, int row, int code) {
        if (on_board(column, row)) mapa[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = code;
    }

    // Every variable by its name, tables as arrays.
    nlohmann::json to_json() const;
};

} // namespace kv
