#pragma once
// The entities' own variables, by the names the handlers use (see Vars). A new variable
// goes into the list and gets its constant below.
#include "platform/entity.h"

namespace kv::var {

inline constexpr VarList kNames{
    "me_muevo",            // a tile or power-up is falling or sliding
    "toca_por_abajo",      // it rests on something below it
    "numero_tocada",       // its place in the chain being drawn (0: not in it)
    "soy_la_linea_numero", // the place in the chain of the line drawn up to a tile
    "color",               // the colour of rising points
    "amount",              // the points they show
    "puntos_guardados",    // the score the level-passed sign last saved
    "aplausos_sonados",    // the sign's applause has played
    "nivel_mostrado",      // the level a display shows
    "nivel_candado",       // the level a padlock covers
    "velocidad",           // a cloud's drift
    "dir_ancho",           // the breathing phase of the width
    "dir_alto",            // the breathing phase of the height
};

inline constexpr VarName me_muevo = kNames("me_muevo");
inline constexpr VarName toca_por_abajo = kNames("toca_por_abajo");
inline constexpr VarName numero_tocada = kNames("numero_tocada");
inline constexpr VarName soy_la_linea_numero = kNames("soy_la_linea_numero");
inline constexpr VarName color = kNames("color");
inline constexpr VarName amount = kNames("amount");
inline constexpr VarName puntos_guardados = kNames("puntos_guardados");
inline constexpr VarName aplausos_sonados = kNames("aplausos_sonados");
inline constexpr VarName nivel_mostrado = kNames("nivel_mostrado");
inline constexpr VarName nivel_candado = kNames("nivel_candado");
inline constexpr VarName velocidad = kNames("velocidad");
inline constexpr VarName dir_ancho = kNames("dir_ancho");
inline constexpr VarName dir_alto = kNames("dir_alto");

} // namespace kv::var
