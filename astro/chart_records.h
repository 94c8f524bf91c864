#pragma once
// The records that carry a chart from input to result, the requirement list and the keyword
// handling of a chart. Records are plain values: a copy never shares edits with its source.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "astro/chart_points.h"
#include "astro/moment_place.h"

namespace astro {

// A set of astro codes 0..32.
using TConjuntoAstros = std::bitset<kUltimoAstro + 1>;
// A set of aspect types taConjuncion .. taOposicion (bit taNinguno unused).
using TConjuntoAspectos = std::bitset<kUltimoAspecto + 1>;

// The five keywords of a chart; an empty text is an empty slot.
using TKeyWordsCartas = std::array<std::string, 5>;

// A chart's input data.
struct TDatosCarta {
  std::string Nombre;
  TKeyWordsCartas Claves;
  std::string Notas;
  std::array<THoraYLugar, 2> HoraYLugar;  // indexed by TTipoCarta
};

// One aspect requirement: a pair belongs to it when one body is in each group, in either order.
struct TAspectosMostrar {
  TConjuntoAspectos Aspectos;
  double Orbe = 0;      // largest orb, degrees
  bool Partil = false;  // only partile aspects; Orbe ignored
  TConjuntoAstros AstrosA;
  TConjuntoAstros AstrosB;
};

// What to compute and show for a chart. The copies of the settings are written by the
// requirement builders (app/chart_requirements), never by hand; until then they hold what a
// reader gives for an absent key, not the first-run values ("TransOKpuntuar" 1,
// "OrbeCasaSiguiente" 5).
struct TRequisitosCarta {
  bool RevolucionSolar = false;
  int32_t AnyoRevolucion = 0;
  bool NodosVerdaderos = false;            // the setting "NodosVerdaderos"
  double OrbeCasaSiguiente = 0;            // "OrbeCasaSiguiente", degrees
  bool PuntuaTranspersonales = false;      // "TransOKpuntuar": the forces' Astros hold Uranus,
                                           // Neptune and Pluto, and the report shows their rows
  bool InfoEsquinas = false;               // corner texts of the wheel
  TConjuntoAstros Astros;                  // the points to compute
  std::vector<TAspectosMostrar> Aspectos;  // in order; the first matching requirement decides
};

// One computed point.
struct TDatosAstro {
  bool Calculado = false;
  int32_t Astro = 0;
  double Longitud = 0;     // ecliptic longitude, [0, 360)
  double AnguloRueda = 0;  // drawing angle on the wheel, degrees
  bool Retrogrado = false;
  int32_t Signo = 0;
  std::string NombreSigno;
  int32_t Casa = 0;         // 1..12, 0 when none
  int32_t CasaConOrbe = 0;  // with the next-house orb
  std::string TextoCasa;    // the numeral, or two joined by kUnionCasas
  std::string NumCasa;      // decimal digits, likewise joined
};

// Joins a house and the next one when the orb moves a point into it.
inline constexpr const char* kUnionCasas = "»";

// One found aspect; the first body always comes from the natal chart.
struct TDatosAspecto {
  int32_t Tipo = 0;
  int32_t Astro1 = 0;
  int32_t Astro2 = 0;
  double Longitud1 = 0;
  double Longitud2 = 0;
  bool Aplicativo = false;
};

using TListaAspectos = std::vector<TDatosAspecto>;

// The sect of a chart; the numbers are the stored and printed values.
enum class TSecta : int32_t { Dia = 0, Noche = 1, Mixta = 2 };

// The house system of a chart's cusps: Placidus, or Porphyry where the Placidus cusps have no
// answer (beyond the polar circles: a cusp that does not settle, or cusps that would cross).
enum class TSistemaCasas : int32_t { Placidus = 0, Porfirio = 1 };

// One computed chart.
struct TCalculosCarta {
  std::array<double, 12> Casas{};  // cusps 1..12 through Cuspide
  TSistemaCasas SistemaCasas = TSistemaCasas::Placidus;
  std::array<TDatosAstro, kUltimoAstro + 1> Astros{};
  TListaAspectos Aspectos;
  double LongitudSol = 0;
  double Ascendente = 0;  // equal to cusp 1
  bool Diurna = false;    // the Sun is above the horizon
  TSecta Secta = TSecta::Dia;
};

// Cusp of house 1..12 in degrees; 0 for another number.
double Cuspide(const TCalculosCarta& c, int casa);
// The cusp to write; throws ErrorAstro for a house outside 1..12.
double& Cuspide(TCalculosCarta& c, int casa);

// A whole chart.
struct TCartaAstral {
  TDatosCarta Datos;
  TRequisitosCarta Requisitos;
  std::array<TCalculosCarta, 2> Calculos;  // indexed by TTipoCarta
};

// Requirement list.
int CuentaAstrosRequisitos(const TRequisitosCarta& R);
void BorraAspectosMostrar(TRequisitosCarta& R);
void AnyadeAspectosMostrar(TRequisitosCarta& R, const TAspectosMostrar& A);
// Index of the first requirement that holds the type and the pair (a, b) in either order; -1
// when none.
int BuscaAspectosMostrar(const TRequisitosCarta& R, int a, int b, int tipo);

// Chart data and keywords.
void LimpiaDatosCarta(TDatosCarta& D);
void LimpiaClavesCarta(TDatosCarta& D);
// Without ",", CR, LF and TAB, trimmed and in lower case.
std::string NormalizaClave(std::string_view texto);
// The slot of the normalised keyword: the one already holding it, else the first empty one;
// -1 when the keyword is empty or all five slots are taken.
int AnyadeClaveCarta(TDatosCarta& D, std::string_view texto);
void BorraClaveCarta(TDatosCarta& D, int indice);
// The trimmed non-empty pieces between "," fill the slots in order (not normalised); the
// remaining slots are emptied.
void SeparaClaves(TDatosCarta& D, std::string_view texto);
// The non-empty keywords trimmed, sorted ignoring case, duplicates (ignoring case) dropped,
// joined with ", ": the form stored and shown.
std::string UneClaves(const TDatosCarta& D);
bool MismosDatosCarta(const TDatosCarta& a, const TDatosCarta& b);

}  // namespace astro
