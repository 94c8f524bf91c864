/*
 * Holds the options that scoring planetary forces reads, in a module-wide record filled from the
 * settings store, plus small lookups over a chart's scored cases. A 53-row case table gives each
 * case its key name and built-in points. LeePuntos, LeeRegentes, LeeTerminos and
 * LeeOrbesEInterruptores each fill one part of an options record, and LeeOpcionesFuerzas runs them
 * in that order. The Carga functions write into the shared `opciones`, which CasoPuntua,
 * InicioTermino and FinTermino read, so these give zeros until a load. Text settings go through
 * LeeNumeroEn, and a rejected text lets the caller's default stand.
 */
#include "astro/forces.h"

#include <algorithm>
#include <cmath>

#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

struct DatosCaso {
  const char* nombre;  // after "Puntos"; empty for case 3
  int puntos;          // built-in
};

// Indexed by the TCasoFuerza value, so the rows must keep the enum's order: index 25 is "Casa1"
// (cfCasa1) and index 37 is "Detrimento" (cfDetrimento).
constexpr DatosCaso kCasos[kNumCasosDignidad] = {
    {"Domicilio", 5},
    {"Exaltacion", 4},
    {"Triplicidad", 3},
    {"", 0},
    {"Termino", 2},
    {"Decanato", 1},
    {"Cazimi", 5},
    {"Directo", 4},
    {"Rapido", 2},
    {"ConjJupiterVenus", 5},
    {"TrigonoJupiterVenus", 4},
    {"SextilJupiterVenus", 3},
    {"ConjNodoNorte", 5},
    {"ConjRegulus", 6},
    {"ConjSpica", 5},
    {"Renace", 4},
    {"OrientalOk", 2},
    {"OccidentalOk", 2},
    {"LunaCreciente", 2},
    {"LibreDelSol", 5},
    {"RMDomicilio", 5},
    {"RMExaltacion", 4},
    {"RMTriplicidad", 3},
    {"RMTermino", 2},
    {"RMDecanato", 1},
    {"Casa1", 5},
    {"Casa2", 3},
    {"Casa3", 1},
    {"Casa4", 4},
    {"Casa5", 3},
    {"Casa6", -2},
    {"Casa7", 4},
    {"Casa8", -2},
    {"Casa9", 2},
    {"Casa10", 5},
    {"Casa11", 4},
    {"Casa12", -5},
    {"Detrimento", -5},
    {"Caida", -4},
    {"Peregrino", -5},
    {"Retrogrado", -5},
    {"Lento", -2},
    {"Combusto", -5},
    {"BajoSol", -4},
    {"LunaMenguante", -2},
    {"ConjMarteSaturno", -5},
    {"OposMarteSaturno", -4},
    {"CuadraMarteSaturno", -3},
    {"SitiadoMarteSaturno", -5},
    {"OrientalMalo", -2},
    {"OccidentalMalo", -2},
    {"ConjNodoSur", -4},
    {"ConjAlgol", -5},
};

// Guards every index into kCasos and PuntosCasos, so an out-of-range case reads as empty or 0
// instead.
bool EsCaso(int caso) { return caso >= 0 && caso < kNumCasosDignidad; }
bool EsSigno(int signo) { return signo >= 0 && signo < 12; }

// The record OpcionesFuerzas hands out. Default-built, so its points, orbs, rulers and term ends
// are 0 before the first load.
TOpcionesFuerzas opciones;

// An absent key reads as the empty text, which then goes through AstroDeNomConfig like any other
// body name.
int Regente(const std::string& clave) { return AstroDeNomConfig(LeeConfigStr(clave, "")); }

// The number of a settings text within minimo..maximo.
std::optional<double> LeeNumeroEn(std::string_view texto, double minimo, double maximo) {
  std::string t = tk::Recorta(texto);
  // Either separator is the decimal one; a second separator makes the text no number.
  std::replace(t.begin(), t.end(), '.', ',');
  double x = 0;
  // Either a failed read or a value outside the range gives nullopt, so the caller's built-in
  // value or default stays in use.
  if (!tk::LeeReal(t, /*puntoEsDecimal=*/false, /*extraer=*/false, x) || !tk::EntreReales(x, minimo, maximo))
    return std::nullopt;
  // A typed "-0" reads as -0.0, and -0.0 + 0.0 is +0.0.
  return x + 0.0;  // no -0
}

void LeePuntos(TOpcionesFuerzas& o) {
  for (int c = 0; c < kNumCasosDignidad; ++c) {
    const std::string clave = ClavePuntosCaso(c);
    // cfSinCaso has no key and is forced to 0. Every other case goes through PuntosEnteros, so an
    // absent "PuntosDomicilio" still scores its built-in 5.
    o.PuntosCasos[static_cast<std::size_t>(c)] = clave.empty() ? 0 : PuntosEnteros(LeeConfigPuntos(clave));
  }
}

void LeeRegentes(TOpcionesFuerzas& o) {
  // Keys are built as kind + NomConfigSigno(sign) + ordinal, for example "Domicilio" + sign name +
  // "1". Signs have two domicile and two exaltation rulers and three decan rulers.
  for (int s = 0; s < 12; ++s) {
    const std::string signo = NomConfigSigno(s);
    for (int n = 0; n < 2; ++n) {
      o.Domicilio[s][n] = Regente("Domicilio" + signo + std::to_string(n + 1));
      o.Exaltacion[s][n] = Regente("Exaltacion" + signo + std::to_string(n + 1));
    }
    for (int n = 0; n < 3; ++n) o.Decanato[s][n] = Regente("Decanato" + signo + std::to_string(n + 1));
  }
  // The order matches TTipoRegenteTriplicidad, so column t of Triplicidad is trDia, trNoche or
  // trParticipante.
  static const char* const kTipos[3] = {"Dia", "Noche", "Participante"};
  for (int e = 0; e < 4; ++e)
    for (int t = 0; t < 3; ++t) o.Triplicidad[e][t] = Regente("Triplicidad" + NomConfigElemento(e) + kTipos[t]);
}

void LeeTerminos(TOpcionesFuerzas& o) {
  for (int s = 0; s < 12; ++s) {
    const std::string base = "Termino" + NomConfigSigno(s);
    // The stored end is the last whole degree of the term, so 1 is added. A setting of 5 gives an
    // end of 6, and the term holds degrees below 6. An absent key reads as 0 and gives 1.
    for (int n = 0; n < 4; ++n) o.FinTerminos[s][n] = LeeConfigInt(base + std::to_string(n + 1) + "fin", 0) + 1;
    // The fifth term has no setting and always closes the sign at 30 degrees.
    o.FinTerminos[s][4] = 30;
    for (int n = 0; n < 5; ++n) o.RegenteTermino[s][n] = Regente(base + "Planeta" + std::to_string(n + 1));
  }
}

void LeeOrbesEInterruptores(TOpcionesFuerzas& o) {
  // The member pointers let one loop fill every field from its key. A new option needs only a row
  // here.
  struct Real {
    const char* clave;
    double TOpcionesFuerzas::*campo;
  };
  static const Real kReales[] = {
      {"OrbeLunaLlena", &TOpcionesFuerzas::OrbeLunaLlena},
      {"OrbeLunaNueva", &TOpcionesFuerzas::OrbeLunaNueva},
      {"OrbeConjJupiterVenus", &TOpcionesFuerzas::OrbeConjJupiterVenus},
      {"OrbeTrigonoJupiterVenus", &TOpcionesFuerzas::OrbeTrigonoJupiterVenus},
      {"OrbeSextilJupiterVenus", &TOpcionesFuerzas::OrbeSextilJupiterVenus},
      {"OrbeConjMarteSaturno", &TOpcionesFuerzas::OrbeConjMarteSaturno},
      {"OrbeOposMarteSaturno", &TOpcionesFuerzas::OrbeOposMarteSaturno},
      {"OrbeCuadraMarteSaturno", &TOpcionesFuerzas::OrbeCuadraMarteSaturno},
      {"OrbeCazimiMinutos", &TOpcionesFuerzas::OrbeCazimiMinutos},
      {"OrbeCombusto", &TOpcionesFuerzas::OrbeCombusto},
      {"OrbeBajoElSol", &TOpcionesFuerzas::OrbeBajoElSol},
      {"OrbeConjRegulus", &TOpcionesFuerzas::OrbeConjRegulus},
      {"OrbeConjSpica", &TOpcionesFuerzas::OrbeConjSpica},
      {"OrbeConjAlgol", &TOpcionesFuerzas::OrbeConjAlgol},
      {"OrbeConjNodoNorte", &TOpcionesFuerzas::OrbeConjNodoNorte},
      {"OrbeConjNodoSur", &TOpcionesFuerzas::OrbeConjNodoSur},
  };
  struct Interruptor {
    const char* clave;
    bool TOpcionesFuerzas::*campo;
  };
  static const Interruptor kInterruptores[] = {
      {"PartilConjJupiterVenus", &TOpcionesFuerzas::PartilConjJupiterVenus},
      {"PartilTrigonoJupiterVenus", &TOpcionesFuerzas::PartilTrigonoJupiterVenus},
      {"PartilSextilJupiterVenus", &TOpcionesFuerzas::PartilSextilJupiterVenus},
      {"PartilConjMarteSaturno", &TOpcionesFuerzas::PartilConjMarteSaturno},
      {"PartilOposMarteSaturno", &TOpcionesFuerzas::PartilOposMarteSaturno},
      {"PartilCuadraMarteSaturno", &TOpcionesFuerzas::PartilCuadraMarteSaturno},
      {"PartilConjRegulus", &TOpcionesFuerzas::PartilConjRegulus},
      {"PartilConjSpica", &TOpcionesFuerzas::PartilConjSpica},
      {"PartilConjAlgol", &TOpcionesFuerzas::PartilConjAlgol},
      {"PartilConjNodoNorte", &TOpcionesFuerzas::PartilConjNodoNorte},
      {"PartilConjNodoSur", &TOpcionesFuerzas::PartilConjNodoSur},
      {"NoCombustoYOrientalidad", &TOpcionesFuerzas::NoCombustoYOrientalidad},
      {"NodosVerdaderos", &TOpcionesFuerzas::NodosVerdaderos},
      {"AfectadoSolJupiter", &TOpcionesFuerzas::AfectadoSolJupiter},
      {"AfectadoSolSaturno", &TOpcionesFuerzas::AfectadoSolSaturno},
      {"TransOKdomicilio", &TOpcionesFuerzas::TransOKdomicilio},
      {"TransOKexaltacion", &TOpcionesFuerzas::TransOKexaltacion},
      {"TransOKaspectosPlanetas", &TOpcionesFuerzas::TransOKaspectosPlanetas},
      {"TransOKconjEstrellas", &TOpcionesFuerzas::TransOKconjEstrellas},
      {"TransOKconjNodos", &TOpcionesFuerzas::TransOKconjNodos},
      {"RecepcionFuerte", &TOpcionesFuerzas::RecepcionFuerte},
  };
  // An absent orb key gives LeeConfigOrbe's default of 0.
  for (const Real& r : kReales) o.*r.campo = LeeConfigOrbe(r.clave);
  // A threshold compared with whole totals, read as the whole number its tint shows.
  o.PuntosPlanetaFuerte = PuntosEnteros(LeeConfigPuntos("PuntosPlanetaFuerte"));
  for (const Interruptor& i : kInterruptores) o.*i.campo = LeeConfigBool(i.clave);
  // The set is cleared first, so the result depends only on the two switches read just above.
  // Mercury, Venus and Mars are added unconditionally.
  o.AfectadosSol.reset();
  o.AfectadosSol.set(ptMercurio);
  o.AfectadosSol.set(ptVenus);
  o.AfectadosSol.set(ptMarte);
  if (o.AfectadoSolJupiter) o.AfectadosSol.set(ptJupiter);
  if (o.AfectadoSolSaturno) o.AfectadosSol.set(ptSaturno);
}

bool ExisteCaso(const TFuerzasPlanetas& f, int code, bool (*cumple)(const TCasoDignidad&)) {
  // A code outside 0..kUltimoAstro counts as having no case, which keeps the Astros index in
  // range.
  if (code < 0 || code > kUltimoAstro) return false;
  const TListaDignidades& l = f.Astros[static_cast<std::size_t>(code)].Dignidades;
  return std::any_of(l.begin(), l.end(), cumple);
}

}  // namespace

double Cuspide(const TFuerzasPlanetas& f, int casa) {
  // House h is stored at index h - 1, so 1 reads Casas[0].
  return casa >= 1 && casa <= 12 ? f.Casas[static_cast<std::size_t>(casa - 1)] : 0.0;
}

std::string NomConfigCaso(int caso) { return EsCaso(caso) ? kCasos[caso].nombre : ""; }

std::string ClavePuntosCaso(int caso) {
  const std::string nombre = NomConfigCaso(caso);
  // An empty key marks cfSinCaso and invalid cases, which have no points setting to read.
  return nombre.empty() ? std::string() : "Puntos" + nombre;
}

int PuntosCasoDefecto(int caso) { return EsCaso(caso) ? kCasos[caso].puntos : 0; }

std::optional<double> LeeTextoPuntos(std::string_view texto) {
  return LeeNumeroEn(texto, -kLimitePuntos, kLimitePuntos);
}

std::optional<double> LeeTextoOrbe(std::string_view texto) { return LeeNumeroEn(texto, 0, kLimiteOrbe); }

int PuntosEnteros(double puntos) {
  // NaN is handled before clamp, because clamp does not order a NaN value. Clamping before the
  // cast keeps it inside int.
  if (std::isnan(puntos)) return 0;
  // nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5 gives 2,
  // 3.5 gives 4, and 1500 is first limited to 999.
  return static_cast<int>(std::nearbyint(std::clamp(puntos, -kLimitePuntos, kLimitePuntos)));
}

int PuntosDefectoDeClave(std::string_view clave) {
  const std::string buscada = tk::MayusculasSinAcentos(clave);
  // Searches the table row by row after folding both keys. "puntoscasa1" matches "PuntosCasa1" and
  // gives 5. "PuntosPlanetaFuerte" has no row and gives 0.
  for (int c = 0; c < kNumCasosDignidad; ++c) {
    const std::string propia = ClavePuntosCaso(c);
    if (!propia.empty() && tk::MayusculasSinAcentos(propia) == buscada) return kCasos[c].puntos;
  }
  return 0;
}

double PuntosDeValorConfig(std::string_view clave, std::string_view valor) {
  return LeeValorConfig(clave, valor, LeeTextoPuntos).value_or(PuntosDefectoDeClave(clave));
}

double OrbeDeValorConfig(std::string_view clave, std::string_view valor, double defecto) {
  return LeeValorConfig(clave, valor, LeeTextoOrbe).value_or(defecto);
}

double LeeConfigPuntos(std::string_view clave) {
  // An absent key is never read from the store. It takes the built-in points straight away.
  if (IndiceConfig(clave) < 0) return PuntosDefectoDeClave(clave);
  return PuntosDeValorConfig(clave, LeeConfigStr(clave, ""));
}

double LeeConfigOrbe(std::string_view clave, double defecto) {
  if (IndiceConfig(clave) < 0) return defecto;
  return OrbeDeValorConfig(clave, LeeConfigStr(clave, ""), defecto);
}

TOpcionesFuerzas LeeOpcionesFuerzas() {
  // Starts from an empty record, so fields no loader touches stay 0 or false.
  TOpcionesFuerzas o;
  LeePuntos(o);
  LeeRegentes(o);
  LeeTerminos(o);
  LeeOrbesEInterruptores(o);
  return o;
}

const TOpcionesFuerzas& OpcionesFuerzas() { return opciones; }

// Replaces the whole record. The three partial loaders below overwrite only their own fields and
// keep the rest.
void CargaOpcionesFuerzas() { opciones = LeeOpcionesFuerzas(); }
void CargaPuntosCasos() { LeePuntos(opciones); }
void CargaRegentesSignos() { LeeRegentes(opciones); }
void CargaTerminos() { LeeTerminos(opciones); }
void ReiniciaOpcionesFuerzas() { opciones = TOpcionesFuerzas{}; }

bool CasoPuntua(int caso) {
  // PuntosCasos holds whole numbers, so the 0.01 threshold makes any nonzero score count.
  return EsCaso(caso) && std::abs(opciones.PuntosCasos[static_cast<std::size_t>(caso)]) > 0.01;
}

bool EsCasoDignidadEsencial(int caso) {
  switch (caso) {
    case cfDomicilio:
    case cfExaltacion:
    case cfTriplicidad:
    case cfTermino:
    case cfDecanato:
    case cfDetrimento:
    case cfCaida:
    case cfPeregrino: return true;
    default: return false;
  }
}

bool EsPeregrino(const TFuerzasPlanetas& f, int code) {
  return ExisteCaso(f, code, [](const TCasoDignidad& c) { return c.Caso == cfPeregrino; });
}

bool TieneDignidadPositiva(const TFuerzasPlanetas& f, int code) {
  return ExisteCaso(f, code, [](const TCasoDignidad& c) { return EsCasoDignidadEsencial(c.Caso) && c.Puntos > 0; });
}

bool TieneDignidadNegativa(const TFuerzasPlanetas& f, int code) {
  return ExisteCaso(f, code, [](const TCasoDignidad& c) {
    // cfPeregrino is left out here and tested alone through EsPeregrino.
    return EsCasoDignidadEsencial(c.Caso) && c.Caso != cfPeregrino && c.Puntos < 0;
  });
}

int InicioTermino(int signo, int termino) {
  if (!EsSigno(signo) || termino < 1 || termino > 5) return 0;
  // Term 1 starts at 0, and each later term starts at the previous term's end. With ends {6, 12,
  // ...}, term 2 starts at 6.
  return termino == 1 ? 0 : opciones.FinTerminos[signo][termino - 2];
}

int FinTermino(int signo, int termino) {
  if (!EsSigno(signo) || termino < 1 || termino > 5) return 0;
  return opciones.FinTerminos[signo][termino - 1];
}

int TerminoDeGrados(const TOpcionesFuerzas& o, int signo, double grados) {
  if (!EsSigno(signo)) return 0;
  double inicio = 0;
  for (int n = 0; n < 5; ++n) {
    const double fin = o.FinTerminos[signo][n];
    // The terms are half-open intervals tested in order. With ends {6, 12, 20, 25, 30}, 12.5
    // degrees gives term 3. Exactly 30 or a negative degree gives 0.
    if (inicio <= grados && grados < fin) return n + 1;
    inicio = fin;
  }
  return 0;
}

std::string NombreTipoCasa(int casa, bool abreviado) {
  switch (casa) {
    // Only the four angular houses have an abbreviated form. For the other houses, abreviado has
    // no effect.
    case 1: return abreviado ? tk::Traduce("sabrevascendente", "AC") : tk::Traduce("sascendente", "Ascendente");
    case 4: return abreviado ? tk::Traduce("sabrevfondodecielo", "IC") : tk::Traduce("sfondodecielo", "Fondo de Cielo");
    case 7: return abreviado ? tk::Traduce("sabrevdescendente", "DC") : tk::Traduce("sdescendente", "Descendente");
    case 10: return abreviado ? tk::Traduce("sabrevmediocielo", "MC") : tk::Traduce("smediocielo", "Medio Cielo");
    case 2:
    case 5:
    case 8:
    case 11: return tk::Traduce("ssucedente", "Sucedente");
    case 3:
    case 6:
    case 9:
    case 12: return tk::Traduce("scadente", "Cadente");
    default: return tk::Traduce("sdesconocida", "Desconocida");
  }
}

double VelocidadMedia(int code) {
  switch (code) {
    case ptSol: return 0.985647;
    case ptLuna: return 13.176396;
    case ptMercurio: return 1.383333;
    case ptVenus: return 1.194722;
    case ptMarte: return 0.524088;
    case ptJupiter: return 0.083056;
    case ptSaturno: return 0.033444;
    case ptUrano: return 0.011728;
    case ptNeptuno: return 0.005981;
    case ptPluton: return 0.003734;
    // The four node codes share one negative rate, since the mean nodes move backwards.
    case ptNodoNorte:
    case ptNodoNorteVerdadero:
    case ptNodoSur:
    case ptNodoSurVerdadero: return -0.052954;
    default: return 0;
  }
}

double DistanciaAlSol(const TFuerzasPlanetas& f, int code) {
  if (code < 0 || code > kUltimoAstro) return 0;
  // An out-of-range code returns 0 before any index into Astros is made.
  return DistanciaAngular(f.Astros[static_cast<std::size_t>(code)].Longitud, f.LongitudSol);
}

}  // namespace astro
