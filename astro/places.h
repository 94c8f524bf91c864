#pragma once
// The place tables shipped under "tablas/": the countries (names in the four interface
// languages and the capital) and one country's populations at a time (name, coordinates,
// IANA zone, GeoNames feature code, inhabitants), with lookups by id, the nearest place and
// the name search. The earth-orientation table lives in eop_table.h.
//
// The tables are module state owned here and used from the main thread only; a pointer from
// TablaPoblaciones stays valid until another country is asked for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/int_list.h"

namespace bd {
class tTablaRAM;
}

namespace astro {

// Program folder + "tablas/paises.txt".
std::string RutaTablaPaises();
// Program folder + "tablas/pais/" + upper-case id + ".txt"; empty for an id that is not two
// ASCII letters, so no text from a chart or a setting can name another file.
std::string RutaTablaPoblaciones(const std::string& pais);
// True for two ASCII letters (GeoNames codes, XK included).
bool EsIDPaisValido(std::string_view pais);

// The countries table ("ID", "IDcapital", "EN", "CA", "ES", "FR"), loaded on first use and
// again when recargar; null when "paises.txt" is missing (the next call tries again).
bd::tTablaRAM* TablaPaises(bool recargar = false);
// The populations of a country ("ID", "Nom", "Lat", "Lon", "TimeZone", "Clase", "Hab").
// An empty id means the country loaded last; with nothing loaded it raises ErrorAstro
// "TablaPoblaciones: no se ha especificado el país.". Another id (exact text, so "es" and
// "ES" differ) replaces the table in memory. Null when the country is not in the countries
// table, its id is not two letters, or its file is missing.
bd::tTablaRAM* TablaPoblaciones(const std::string& pais, bool recargar = false);
// The id of the population table in memory, as it was asked for; empty for none.
const std::string& PaisCargado();
// How many times population rows have been read from a file since the last reset (tests).
int CargasTablaPoblaciones();
// Forgets every table and the messages already shown (tests, program end).
void ReiniciaTablasLugares();

// Row of the country ("ID" ignoring case), or -1. A missing countries table shows an error
// box (once per run) and gives -1.
int32_t IndicePais(const std::string& pais);
bool ExistePais(const std::string& pais);
// The name column for an interface language code: its first two letters upper-cased when
// they are "EN", "CA", "ES" or "FR", "ES" for "SP" (a Spanish system's code), else "EN".
std::string CampoIdiomaPaisesDe(std::string_view idioma);
// The same for the interface language: the catalogue applied last, else the system language
// that the start asked for (a Spanish system's "Spani" matches no catalogue, and its interface
// shows the program's own Spanish texts).
std::string CampoIdiomaPaises();
// The country's name in the interface language; empty when not found.
std::string NombrePais(const std::string& pais);
// The population id of the capital, or -1.
int32_t IDCapitalPais(const std::string& pais);

// Populations of (country, population id). An empty country, a missing table or an absent
// id give -1, empty texts, 0 or false.
int32_t IndicePoblacion(const std::string& pais, int32_t id);
bool ExistePoblacion(const std::string& pais, int32_t id);
std::string NombrePoblacion(const std::string& pais, int32_t id);
std::string NombreCortoPoblacion(const std::string& pais, int32_t id);
std::string ZonaHorariaPoblacion(const std::string& pais, int32_t id);
double LatitudPoblacion(const std::string& pais, int32_t id);   // degrees north
double LongitudPoblacion(const std::string& pais, int32_t id);  // degrees east
bool CoordenadasPoblacion(const std::string& pais, int32_t id, double& latitud, double& longitud);
std::string ClasePoblacion(const std::string& pais, int32_t id);
int32_t HabitantesPoblacion(const std::string& pais, int32_t id);
// The same by row of the country's table; false or empty for a row outside 0 .. rows - 1.
std::string NombrePoblacionFila(const std::string& pais, int32_t fila);
std::string NombreCortoPoblacionFila(const std::string& pais, int32_t fila);
bool CoordenadasFila(const std::string& pais, int32_t fila, double& latitud, double& longitud);
// A name cut before its first "(" and trimmed: "Santiago (Chile)" -> "Santiago".
std::string CortaNombrePoblacion(std::string_view nombre);

// The id of the population nearest to the point in squared plain degrees (no cos φ, no
// wrap at ±180°), skipping the id `excluido`; only distances below 3000 count, and of equal
// distances the first row wins. -1 when none.
int32_t PoblacionMasCercana(const std::string& pais, double latitud, double longitud, int32_t excluido);

// A search text or a name folded (MayusculasSinAcentos) and split: the words between "("
// and ")" and the main part, cut before "(" and then before ",", trimmed.
struct TPartesNombre {
  std::string Principal;
  std::vector<std::string> Palabras;
};
TPartesNombre PartesNombreBusqueda(std::string_view texto);
// The rows whose folded main part contains the text's main part, in table order. With
// mejor, only the row of the highest score (equal bracket words − |difference of the main
// parts' byte lengths|; the first one on ties).
void BuscaPoblaciones(tk::tListaEnteros& filas, const std::string& pais, const std::string& texto, bool mejor);
// The same with each row's "ID".
void BuscaIDPoblaciones(tk::tListaEnteros& ids, const std::string& pais, const std::string& texto, bool mejor);
// The id of the best match, or -1.
int32_t IDPoblacionPorNombre(const std::string& pais, const std::string& nombre);

// The translated description of a GeoNames feature code (trimmed, case ignored);
// "Otros tipos de lugares" for codes without one.
std::string DescripcionClaseGeo(std::string_view clase);

}  // namespace astro
