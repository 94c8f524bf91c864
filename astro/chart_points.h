#pragma once
// The vocabulary of a chart: astro codes, signs, elements, modalities, aspect types and sects
// with their display names, canonical names and colours, and the angle functions that turn
// longitudes into signs, degrees and aspect types. Pure functions; none fails.
//
// Display names are translatable (tk::Traduce, the context being the text's identifier, the
// Spanish text its default). Canonical names are fixed accent-free Spanish words that build
// setting keys, setting values and glyph file names; they never change with the language.
// Colours are 0xBBGGRR.
//
// Identifiers of the translatable texts:
//   codes 0..32  "sdesconocido" "ssol" "sluna" "smercurio" "svenus" "stierra" "smarte"
//                "sjupiter" "ssaturno" "surano" "sneptuno" "spluton" "squiron" "slilith"
//                "sjuno" "svesta" "sascendente" "smediocielo" "sdescendente" "sfondodecielo"
//                "snodonorte" "snodonorteverdadero" "snodosur" "snodosurverdadero" "sfortuna"
//                "sceres" "seros" "snessus" "spallas" "spholus" "sspica" "sregulus" "salgol";
//   with article "selsol" "slaluna" "slatierra" "selascendente" "selmediocielo"
//                "seldescendente" "selfondodecielo" "selnodonorte" "selnodonorteverdadero"
//                "selnodosur" "selnodosurverdadero" "slafortuna";
//   signs 0..11  "saries" ... "spiscis"; after an article "saries_art" ...; "de" form
//                "sdearies" ... "sdepiscis";
//   elements     "sfuego" "stierra_elemento" "saire" "sagua";
//   modalities   "scardinal" "sfija" "smutable";
//   aspects 1..7 "sconjuncion" "ssemisextil" "ssextil" "scuadratura" "strigono"
//                "squincuncio" "soposicion";
//   houses       "scasa1" ... "scasa12", the abbreviation "sabrevcasa".

#include <cmath>
#include <string>
#include <string_view>

#include "astro/angles.h"

namespace astro {

// Astro codes; the ordinal is the code used in settings, tables, drawing and forces.
enum TPuntoAstro : int {
  ptNulo = 0,
  ptSol,
  ptLuna,
  ptMercurio,
  ptVenus,
  ptTierra,
  ptMarte,
  ptJupiter,
  ptSaturno,
  ptUrano,
  ptNeptuno,
  ptPluton,
  ptQuiron,
  ptLilith,
  ptJuno,
  ptVesta,
  ptAscendente,
  ptMedioCielo,
  ptDescendente,
  ptFondoCielo,
  ptNodoNorte,
  ptNodoNorteVerdadero,
  ptNodoSur,
  ptNodoSurVerdadero,
  ptFortuna,
  ptCeres,
  ptEros,
  ptNessus,
  ptPallas,
  ptPholus,
  ptSpica,
  ptRegulus,
  ptAlgol,
};
inline constexpr int kUltimoAstro = ptAlgol;

// Aspect types; the ordinal is the type used in settings, tables, drawing and forces.
enum TTipoAspecto : int {
  taNinguno = 0,
  taConjuncion,
  taSemisextil,
  taSextil,
  taCuadratura,
  taTrigono,
  taQuincuncio,
  taOposicion,
};
inline constexpr int kUltimoAspecto = taOposicion;

// The two chart kinds.
enum TTipoCarta : int { CNatal = 0, CRevol = 1 };

// Display name of a code; "Desconocido" outside 0..32. The article form where the code has
// one; accents folded when asked; codes 21 and 23 named as 20 and 22 when sinVerdadero.
std::string NombreAstro(int code, bool conArticulo = false, bool sinAcentos = false, bool sinVerdadero = false);
// The first code 0..32 whose display name, plain or with article, equals the text ignoring
// case and accents; 0 when none.
int AstroDeNombre(std::string_view texto);
// True for the codes whose Spanish name is feminine: Luna, Tierra, Lilith, Vesta, Fortuna,
// Ceres, Pallas, Spica, Algol (2, 5, 13, 15, 24, 25, 28, 30, 32).
bool AstroFemenino(int code);
// `femenino` for a code AstroFemenino gives true, else `masculino`: the report texts that agree
// with a body's name come in such pairs.
std::string PalabraSegunGenero(int code, std::string_view masculino, std::string_view femenino);
int ColorAstro(int code);

std::string NombreAspecto(int tipo, bool sinAcentos = false);
// The first type 0..7 whose display name equals the text ignoring case and accents; 0 when none.
int AspectoDeNombre(std::string_view texto);
// Exact angle in degrees of types 1..7; -1 for any other.
int AnguloAspecto(int tipo);

std::string NombreSigno(int signo, bool trasArticulo = false);
// "de Aries" ...; "Desconocido" outside 0..11.
std::string TextoDeSigno(int signo);
bool SignoDeNombre(std::string_view texto, int& signo);
// (signo + 6) mod 12; 6 for a value outside 0..11.
int SignoOpuesto(int signo);

// Element of a sign (0 outside 0..11) and modality (2 outside 0..11).
int ElementoSigno(int signo);
std::string NombreElemento(int elemento);
int ColorElemento(int elemento, bool claro = false);
int ColorSigno(int signo);
int ColorSimboloSigno(int signo);
int ModalidadSigno(int signo);
// "Cardinal", "Fija", "Mutable"; "-" for any other value.
std::string NombreModalidad(int modalidad);
int ColorModalidad(int modalidad);

// The numeral of a house 1..12; empty for any other number.
std::string TextoNumeroCasa(int casa);
// "C3" while the numeral is the decimal number; the numeral alone when a translation changes
// it ("III").
std::string TextoAbrevCasa(int casa);
// The sentence that tells a report's reader the house cusps are Porphyry's, not Placidus'.
std::string TextoAvisoCasasPorfirio();

// Canonical names; "desconocido" (sects "desconocida") for a value outside the table.
std::string NomConfigAstro(int code);
std::string NomConfigSigno(int signo);
std::string NomConfigAspecto(int tipo);
std::string NomConfigElemento(int elemento);
std::string NomConfigSecta(int secta);
// The first code 0..32 (sign 0..11) whose canonical or plain display name equals the text
// ignoring case and accents; 0 (false) when none.
int AstroDeNomConfig(std::string_view texto);
bool SignoDeNomConfig(std::string_view texto, int& signo);

// Angles in degrees. "Reduced" means into [0, 360).
// a - b reduced.
inline double ArcoPositivo(double a, double b) { return ReduceGrados(a - b); }
// The signed way from a to b, -180..180.
inline double DiferenciaLongitudes(double a, double b) {
  double d = ReduceGrados(b) - ReduceGrados(a);
  if (d > 180)
    d -= 360;
  else if (d < -180)
    d += 360;
  return d;
}
// 0..180.
inline double DistanciaAngular(double a, double b) { return std::fabs(DiferenciaLongitudes(a, b)); }
// x reduced; its sign 0..11 and the degrees within it; returns the sign's start degree.
double SignoYGrados(double x, int& signo, double& grados);
int SignoDeLongitud(double x);
// The aspect type whose angle is nearest to a distance 0..180 (halves to even: 15 is a
// conjunction); 0 outside.
int TipoAspectoDeArco(double distancia);
// x reduced split into degrees, minutes and whole seconds. Without seconds (or at 60 seconds)
// the minutes are rounded, carrying into degrees, and 360 degrees become 0.
void GradosMinutosSegundos(double x, bool conSegundos, int& grados, int& minutos, double& segundos);
// "12º 5'" or, with seconds, "12º 5' 9\""; every number with two digits when dosDigitos.
std::string TextoGradosMinutos(double x, bool conSegundos, bool dosDigitos);
std::string TextoGrados(double x);
// The sign of x and the degrees, minutes and seconds within it; the rounding carry can give
// 30 degrees within the sign.
void DescomponeLongitud(double x, bool conSegundos, int& signo, int& grados, int& minutos, double& segundos);
// "Aries 12º 5'".
std::string TextoPosicionSigno(double x, bool conSegundos, bool dosDigitos);

}  // namespace astro
