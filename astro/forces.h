#pragma once
// The planetary forces: the records that hold a chart's scored cases, the 53 case identifiers
// with their setting keys and built-in points, the options record the scoring reads from the
// settings store and the dignity tables (domicile, exaltation, decans, triplicities, terms).
// The scoring itself is forces_scoring.h.
//
// Identifiers of the translatable texts: "sascendente", "sfondodecielo", "sdescendente",
// "smediocielo" (shared with the point names), "sabrevascendente", "sabrevfondodecielo",
// "sabrevdescendente", "sabrevmediocielo", "ssucedente", "scadente", "sdesconocida".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/chart_records.h"
#include "astro/time_scales.h"

namespace astro {

// Case identifiers; the name after "Puntos" builds the setting key of the case's points.
enum TCasoFuerza : int {
  cfDomicilio = 0,
  cfExaltacion = 1,
  cfTriplicidad = 2,
  cfSinCaso = 3,  // no key, always 0 points, never added
  cfTermino = 4,
  cfDecanato = 5,
  cfCazimi = 6,
  cfDirecto = 7,
  cfRapido = 8,
  cfConjJupiterVenus = 9,
  cfTrigonoJupiterVenus = 10,
  cfSextilJupiterVenus = 11,
  cfConjNodoNorte = 12,
  cfConjRegulus = 13,
  cfConjSpica = 14,
  cfRenace = 15,
  cfOrientalOk = 16,
  cfOccidentalOk = 17,
  cfLunaCreciente = 18,
  cfLibreDelSol = 19,
  cfRMDomicilio = 20,
  cfRMExaltacion = 21,
  cfRMTriplicidad = 22,
  cfRMTermino = 23,
  cfRMDecanato = 24,
  cfCasa1 = 25,  // house h is cfCasa1 + h - 1
  cfCasa12 = 36,
  cfDetrimento = 37,
  cfCaida = 38,
  cfPeregrino = 39,
  cfRetrogrado = 40,
  cfLento = 41,
  cfCombusto = 42,
  cfBajoSol = 43,
  cfLunaMenguante = 44,
  cfConjMarteSaturno = 45,
  cfOposMarteSaturno = 46,
  cfCuadraMarteSaturno = 47,
  cfSitiadoMarteSaturno = 48,
  cfOrientalMalo = 49,
  cfOccidentalMalo = 50,
  cfConjNodoSur = 51,
  cfConjAlgol = 52,
};
inline constexpr int kNumCasosDignidad = 53;

// One scored case of a body: seven 32-bit integers.
struct TCasoDignidad {
  int32_t Caso = 0;
  int32_t Param1 = 0;
  int32_t Param2 = 0;
  int32_t Param3 = 0;
  int32_t Param4 = 0;
  int32_t Param5 = 2;
  int32_t Puntos = 0;  // the case's points when it was added
};

// In the order the cases were added.
using TListaDignidades = std::vector<TCasoDignidad>;

// One body. Invariant: Puntos is the sum of the points of Dignidades.
struct TDatosFuerzaPlaneta {
  int32_t Astro = 0;
  bool Calculado = false;  // placed at the natal moment and one day earlier
  double Longitud = 0;     // degrees [0, 360) at the natal moment
  double LongitudDiaAnterior = 0;
  int32_t Casa = 0;  // without orb; 0 when none
  int32_t Puntos = 0;
  int32_t CasaConOrbe = 0;  // with the next-house orb
  int32_t Signo = 0;        // 0..11
  TListaDignidades Dignidades;
};

// The forces of one chart.
struct TFuerzasPlanetas {
  TFechaJuliana Instante;  // the natal moment
  double Latitud = 0;      // the natal place, degrees
  double Longitud = 0;
  double LongitudSol = 0;
  double Ascendente = 0;  // cusp 1
  bool Diurna = false;    // the Sun above the horizon
  TSecta Secta = TSecta::Dia;
  std::array<double, 12> Casas{};  // cusps 1..12 through Cuspide
  TSistemaCasas SistemaCasas = TSistemaCasas::Placidus;
  TRequisitosCarta Requisitos;  // Astros: the bodies placed and scored
  std::array<TDatosFuerzaPlaneta, kUltimoAstro + 1> Astros{};
};

// Cusp of house 1..12 in degrees; 0 for another number.
double Cuspide(const TFuerzasPlanetas& f, int casa);

// The canonical name after "Puntos" of a case ("Domicilio", "Casa1", ...); empty for cfSinCaso
// and outside 0..52.
std::string NomConfigCaso(int caso);
// The setting key of a case's points ("Puntos" + name); empty when the case has none.
std::string ClavePuntosCaso(int caso);
// The built-in points of a case (used when its key is absent); 0 outside 0..52.
int PuntosCasoDefecto(int caso);

// Score settings ("Puntos" + a case's name, "PuntosPlanetaFuerte") hold points in -999..999;
// orb settings ("Orbe" + a name) an orb in 0..30, degrees (arc minutes for the cazimi). A text
// that is no number or lies outside its range is not read: the built-in value stands, so no
// body's total can leave 32 bits.
inline constexpr double kLimitePuntos = 999;
inline constexpr double kLimiteOrbe = 30;
// A score or an orb as typed or stored: blanks around it, "," or "." as the decimal separator,
// no thousands separator; nullopt when it is no finite number or lies outside its range.
std::optional<double> LeeTextoPuntos(std::string_view texto);
std::optional<double> LeeTextoOrbe(std::string_view texto);
// A score as the scoring adds it and its tint shows it: the nearest whole number, halves to
// even, limited to -999..999; NaN gives 0.
int PuntosEnteros(double puntos);
// The built-in points of a score key: a case's own (keys compared ignoring case and accents),
// 0 for "PuntosPlanetaFuerte" and any other key.
int PuntosDefectoDeClave(std::string_view clave);
// What the scoring takes from a score setting now, before rounding: PuntosDefectoDeClave when
// the key is absent; else PuntosDeValorConfig of its value.
double LeeConfigPuntos(std::string_view clave);
// What the scoring takes from an orb setting now: `defecto` when the key is absent; else
// OrbeDeValorConfig of its value.
double LeeConfigOrbe(std::string_view clave, double defecto = 0);
// A stored score or orb text as the scoring takes it: the number when it reads, else the key's
// first-run default (ValorInicialConfig), else PuntosDefectoDeClave or `defecto`.
double PuntosDeValorConfig(std::string_view clave, std::string_view valor);
double OrbeDeValorConfig(std::string_view clave, std::string_view valor, double defecto = 0);

// Ruler kinds of a triplicity, in the order the scoring tests them.
enum TTipoRegenteTriplicidad : int { trDia = 0, trNoche = 1, trParticipante = 2 };

// The options the scoring reads, filled from the settings. Absent keys give 0 and false (the
// case points their built-in values); a body name that is not recognised gives no ruler (0).
struct TOpcionesFuerzas {
  std::array<int32_t, kNumCasosDignidad> PuntosCasos{};

  double OrbeLunaLlena = 0;
  double OrbeLunaNueva = 0;
  double OrbeConjJupiterVenus = 0;
  double OrbeTrigonoJupiterVenus = 0;
  double OrbeSextilJupiterVenus = 0;
  double OrbeConjMarteSaturno = 0;
  double OrbeOposMarteSaturno = 0;
  double OrbeCuadraMarteSaturno = 0;
  bool PartilConjJupiterVenus = false;
  bool PartilTrigonoJupiterVenus = false;
  bool PartilSextilJupiterVenus = false;
  bool PartilConjMarteSaturno = false;
  bool PartilOposMarteSaturno = false;
  bool PartilCuadraMarteSaturno = false;
  double OrbeCazimiMinutos = 0;  // arc minutes
  double OrbeCombusto = 0;
  double OrbeBajoElSol = 0;
  double OrbeConjRegulus = 0;
  double OrbeConjSpica = 0;
  double OrbeConjAlgol = 0;
  double OrbeConjNodoNorte = 0;
  double OrbeConjNodoSur = 0;
  bool PartilConjRegulus = false;
  bool PartilConjSpica = false;
  bool PartilConjAlgol = false;
  bool PartilConjNodoNorte = false;
  bool PartilConjNodoSur = false;
  bool NoCombustoYOrientalidad = false;
  bool NodosVerdaderos = false;
  bool AfectadoSolJupiter = false;
  bool AfectadoSolSaturno = false;
  bool TransOKdomicilio = false;
  bool TransOKexaltacion = false;
  bool TransOKaspectosPlanetas = false;
  bool TransOKconjEstrellas = false;
  bool TransOKconjNodos = false;
  bool RecepcionFuerte = false;
  double PuntosPlanetaFuerte = 0;

  // Mercury, Venus and Mars always; Jupiter and Saturn by their switches. "AfectadoSolMercurio",
  // "AfectadoSolVenus" and "AfectadoSolMarte" are never read.
  TConjuntoAstros AfectadosSol;

  // Astro codes by sign 0..11; 0 is no ruler.
  std::array<std::array<int32_t, 2>, 12> Domicilio{};
  std::array<std::array<int32_t, 2>, 12> Exaltacion{};
  std::array<std::array<int32_t, 3>, 12> Decanato{};
  // By element 0..3 and TTipoRegenteTriplicidad.
  std::array<std::array<int32_t, 3>, 4> Triplicidad{};
  // Term n (index n - 1) holds the degrees d within the sign with start <= d < end; the end of
  // term n < 5 is "Termino" + sign + n + "fin" plus 1, term 5 ends at 30, term 1 starts at 0.
  std::array<std::array<int32_t, 5>, 12> FinTerminos{};
  std::array<std::array<int32_t, 5>, 12> RegenteTermino{};
};

// The options as the settings store holds them now.
TOpcionesFuerzas LeeOpcionesFuerzas();
// The module's options record, as last loaded (empty before the first load).
const TOpcionesFuerzas& OpcionesFuerzas();
// Reloads OpcionesFuerzas from the settings: points, rulers, terms, then orbs and switches.
void CargaOpcionesFuerzas();
// The parts of CargaOpcionesFuerzas, each into OpcionesFuerzas.
void CargaPuntosCasos();
void CargaRegentesSignos();
void CargaTerminos();
// Empties OpcionesFuerzas (tests).
void ReiniciaOpcionesFuerzas();

// The case's points in OpcionesFuerzas differ from 0; false outside 0..52.
bool CasoPuntua(int caso);
// cfDomicilio, cfExaltacion, cfTriplicidad, cfTermino, cfDecanato, cfDetrimento, cfCaida and
// cfPeregrino.
bool EsCasoDignidadEsencial(int caso);
// The body's list holds cfPeregrino.
bool EsPeregrino(const TFuerzasPlanetas& f, int code);
// The list holds an essential case with points above 0.
bool TieneDignidadPositiva(const TFuerzasPlanetas& f, int code);
// The list holds an essential case other than cfPeregrino with points below 0.
bool TieneDignidadNegativa(const TFuerzasPlanetas& f, int code);

// Start and end degree of term 1..5 of sign 0..11 in OpcionesFuerzas; 0 outside.
int InicioTermino(int signo, int termino);
int FinTermino(int signo, int termino);
// The term 1..5 of the sign holding the degree within it (the first whose start <= d < end);
// 0 when none.
int TerminoDeGrados(const TOpcionesFuerzas& o, int signo, double grados);

// The kind of house 1..12: "Ascendente" ("AC"), "Fondo de Cielo" ("IC"), "Descendente" ("DC"),
// "Medio Cielo" ("MC"); "Sucedente" for 2, 5, 8, 11; "Cadente" for 3, 6, 9, 12; "Desconocida"
// for any other number.
std::string NombreTipoCasa(int casa, bool abreviado);

// Mean daily motion, degrees a day; 0 for a code without one.
double VelocidadMedia(int code);
// DistanciaAngular of the body's longitude and LongitudSol, 0..180.
double DistanciaAlSol(const TFuerzasPlanetas& f, int code);

}  // namespace astro
