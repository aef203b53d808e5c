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
constexpr int kFree = 5000;    // a cell that cannot join a group
constexpr int kPowerCell = 21; // a cell that a power-up holds

// The game's shared variables, by the names the handlers use: flags are bools and counts
// ints. What the save file holds (`eula`, `hay_musica`) is used as it stands, and so is the
// level (`nivel`, `nivcookie`), which the tables look up through level_row whatever it
// holds: these stay doubles, as do positions, seconds, the points of a chain and the frames of tiles.
struct Shared {
    // Boot (start values given by `vars`).
    std::string kuki = "kivaro.ini";
    double eula = 0;
    double nivel = 1;
    double nivcookie = 1;
    double hay_musica = 1;                     // music plays while it is 1
    std::array<int, kLevels + 1> vect_nivel{}; // entries 1..100
    bool jugando = false;                      // the board takes chains
    int fiesta = 1;                            // the turn of the celebration
    int sonidoficha = 1;                       // the next combo sound, 1..12
    std::array<std::string, 5> sonidocaida{};  // entries 1..4
    std::array<Colour, 8> colores{};
    bool iz_o_der = false; // a tile under a ledge tries the right side first
    int font = -1, font_peq = -1, font1 = -1;

    // The advertising listener.
    bool loaded = false; // an interstitial is ready to show

    // The board.
    std::array<std::array<int, kRows>, kColumns> mapa{}; // [column][row]
    int num_fichas_sacadas = 0, oro_cogido = 0;
    int total_seguidas = 0;
    int contadas = 0;
    double ficha_inicial = -5000, punto_control_x = -1000, punto_control_y = -1000;
    double puntos = 0, ficha_del_rayo = 0, x_powerup_rayo = 0, y_powerup_rayo = 0;

    // The level.
    std::array<double, kLevels + 1> objetivo_puntos{};
    std::array<int, kLevels + 1> objetivo_hielo{}, objetivo_oro{};
    int objetivo_oro_tmp = 0;
    int estrellas = 3;
    double segundos_barra = 0;
    long long puntos_totales = 0; // the points of every level passed

    Shared();

    // Table lookups that never read outside a table, whatever the index holds: a level
    // outside 1..100 (or not a whole number) reads row 0, which holds 0 in every table
    // but the points goal, whose row 0 can never be reached.
    static int level_row(double level);
    int vect(double level) const { return vect_nivel[static_cast<std::size_t>(level_row(level))]; }
    double goal_points(double level) const;
    int goal_jelly(double level) const { return objetivo_hielo[static_cast<std::size_t>(level_row(level))]; }
    int goal_gold(double level) const { return objetivo_oro[static_cast<std::size_t>(level_row(level))]; }

    // The grid: a cell outside the board reads as 5000 and is never written.
    static bool on_board(int column, int row) { return column >= 0 && column < kColumns && row >= 0 && row < kRows; }
    int cell(int column, int row) const {
        return on_board(column, row) ? mapa[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] : kFree;
    }
    void set_cell(int column, int row, int code) {
        if (on_board(column, row)) mapa[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = code;
    }

    // Every variable by its name, tables as arrays, every number written as a double (1.0).
    nlohmann::json to_json() const;
};

} // namespace kv
