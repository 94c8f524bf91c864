/*
 * Keeps the user settings of one section of the settings file in a memory cache and writes changes
 * back to the file. The cache is two parallel vectors, the entries and their folded keys, kept
 * sorted so that every lookup is a binary search; PonConfig is the one place that inserts and
 * keeps them aligned. CargaConfig fills the cache from the file, and the typed readers parse the
 * cached text on each call. Writers first make body names canonical, update the cache and then the
 * file, and they remember which keys failed to reach the file. The default values are built as
 * "Key=Value" text from constant tables and are written by CreaConfigInicial on a first run.
 */
#include "astro/settings_store.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <unordered_set>

#include "astro/chart_points.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/core/system_errors.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

// Every key this module reads or writes lives under this section of the settings file.
constexpr const char* kSeccion = "OpcUsuario";

// The cache and, at the same index, each key folded by MayusculasSinAcentos (the sort key).
std::vector<TAstroConfig> lista;
// Holds the same number of entries as `lista` and is sorted ascending; every std::lower_bound
// below relies on that order, and PonConfig inserts into both vectors at the same position.
std::vector<std::string> orden;
// Sort keys whose last write to the file failed.
std::unordered_set<std::string> sinEscribir;
// Set once the "changes are not saved" box has been shown, so that box appears at most once until
// ReiniciaConfig.
bool avisadoSinGuardar = false;

// Whether this run writes the settings file: not when it is read only or there is none.
bool SeGuardaEnFichero() { return tk::EstadoIni().modo == tk::TModoIni::Fichero; }

// The box of a failed write; with the file and the system's reason when there is one to see.
void AvisaErrorGuardando() {
  std::string texto = tk::Traduce("serrorguardandoconfig", "Error guardando configuraciones");
  // When ErrorEscrituraIni gives 0 there is no reason to show, so the box holds only the generic
  // line.
  if (const int error = tk::ErrorEscrituraIni()) {
    texto += "\r\n" + tk::RutaIni() + "\r\n" + tk::TextoErrorSistema(error) + "\r\n\r\n" +
             tk::Traduce("scambiosinguardar", "El cambio se usa mientras el programa siga abierto.");
    // The advice and the "do the change again" line are added only when ConsejoErrorSistema has
    // something to say for that error and path.
    if (const std::string consejo = tk::ConsejoErrorSistema(error, tk::RutaIni()); !consejo.empty())
      texto += "\r\n" + consejo + "\r\n" +
               tk::Traduce("sdespuesrepitecambio", "Después, vuelve a hacer el cambio.");
  }
  tk::MsgError(texto, "Error");
}

// Keys whose values are free text: a place called "Mercury" must stay "Mercury".
bool ClaveTextoLibre(std::string_view clave) {
  static const char* const kLibres[] = {"PaisAlInicio", "PoblacionAlInicio", "IDPoblacionAlInicio",
                                        "Idioma",       "VersionTablas",     "UltimaFechaComprobacionVersion"};
  // Both sides are folded with MayusculasSinAcentos, so "idioma" or "IDIOMA" count as the
  // free-text key "Idioma".
  const std::string k = tk::MayusculasSinAcentos(clave);
  return std::any_of(std::begin(kLibres), std::end(kLibres),
                     [&](const char* l) { return tk::MayusculasSinAcentos(l) == k; });
}

// A body's display name in the interface language becomes its canonical name.
std::string ValorCanonico(std::string_view clave, std::string_view valor) {
  // Empty values and free-text keys are returned unchanged, so a town whose name matches a body
  // keeps its name.
  if (valor.empty() || ClaveTextoLibre(clave)) return std::string(valor);
  // A positive code means the text names a body; its canonical config name is stored, so the
  // stored value does not depend on the interface language.
  const int code = AstroDeNombre(valor);
  return code > 0 ? NomConfigAstro(code) : std::string(valor);
}

// Physical lines: CR LF, LF and a lone CR each end one; a last line without an end counts.
int CuentaLineas(std::string_view texto) {
  int n = 0;
  // Example: "a\r\nb\rc" gives 3: the CR LF counts once because its LF is skipped, the lone CR
  // counts once, and the final "c" without an end counts once. "" gives 0 and "a\n" gives 1.
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\n') {
      ++n;
    } else if (texto[i] == '\r') {
      ++n;
      if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    }
  }
  if (!texto.empty() && texto.back() != '\n' && texto.back() != '\r') ++n;
  return n;
}

// Default tables; body names canonical, so the stored text never depends on the language.
constexpr const char* kDecanatos[12][3] = {
    {"Marte", "Sol", "Venus"},      {"Mercurio", "Luna", "Saturno"}, {"Jupiter", "Marte", "Sol"},
    {"Venus", "Mercurio", "Luna"},  {"Saturno", "Jupiter", "Marte"}, {"Sol", "Venus", "Mercurio"},
    {"Luna", "Saturno", "Jupiter"}, {"Marte", "Sol", "Venus"},       {"Mercurio", "Luna", "Saturno"},
    {"Jupiter", "Marte", "Sol"},    {"Venus", "Mercurio", "Luna"},   {"Saturno", "Jupiter", "Marte"},
};
// Indexed by sign 0..11, with two rulers per sign; an "x" entry is written as the value "x", just
// as it appears here.
constexpr const char* kDomicilios[12][2] = {
    {"Marte", "x"},   {"Venus", "x"},    {"Mercurio", "x"},    {"Luna", "x"},
    {"Sol", "x"},     {"Mercurio", "x"}, {"Venus", "x"},       {"Marte", "Pluton"},
    {"Jupiter", "x"}, {"Saturno", "x"},  {"Saturno", "Urano"}, {"Jupiter", "Neptuno"},
};
constexpr const char* kExaltaciones[12][2] = {
    {"Sol", "x"},     {"Luna", "x"},  {"x", "x"}, {"Jupiter", "x"},    {"x", "Neptuno"}, {"Mercurio", "x"},
    {"Saturno", "x"}, {"x", "Urano"}, {"x", "x"}, {"Marte", "Pluton"}, {"x", "x"},       {"Venus", "x"},
};
// The terms of each sign, by Dorotheus (the defaults) and by Ptolemy: the last degree of
// terms 1..4 and the rulers of terms 1..5, canonical.
struct TTerminosSigno {
  int fin[4];
  const char* regentes[5];
};
// The first index is the TTablaTerminos value (the Dorotheus row first, the Ptolemy row second)
// and the second is the sign; within each row the four end degrees rise.
constexpr TTerminosSigno kTerminos[2][12] = {
    {
        // ttDoroteo
        {{5, 11, 19, 24}, {"Jupiter", "Venus", "Mercurio", "Marte", "Saturno"}},
        {{7, 13, 21, 26}, {"Venus", "Mercurio", "Jupiter", "Saturno", "Marte"}},
        {{5, 11, 16, 23}, {"Mercurio", "Jupiter", "Venus", "Marte", "Saturno"}},
        {{6, 12, 18, 25}, {"Marte", "Venus", "Mercurio", "Jupiter", "Saturno"}},
        {{5, 10, 17, 23}, {"Jupiter", "Venus", "Saturno", "Mercurio", "Marte"}},
        {{6, 16, 20, 27}, {"Mercurio", "Venus", "Jupiter", "Marte", "Saturno"}},
        {{5, 13, 20, 27}, {"Saturno", "Mercurio", "Jupiter", "Venus", "Marte"}},
        {{6, 10, 18, 23}, {"Marte", "Venus", "Mercurio", "Jupiter", "Saturno"}},
        {{11, 16, 20, 25}, {"Jupiter", "Venus", "Mercurio", "Saturno", "Marte"}},
        {{6, 13, 21, 25}, {"Mercurio", "Jupiter", "Venus", "Saturno", "Marte"}},
        {{6, 12, 19, 24}, {"Mercurio", "Venus", "Jupiter", "Marte", "Saturno"}},
        {{11, 15, 18, 27}, {"Venus", "Jupiter", "Mercurio", "Marte", "Saturno"}},
    },
    {
        // ttPtolomeo
        {{5, 13, 20, 25}, {"Jupiter", "Venus", "Mercurio", "Marte", "Saturno"}},
        {{7, 14, 21, 25}, {"Venus", "Mercurio", "Jupiter", "Saturno", "Marte"}},
        {{6, 12, 20, 24}, {"Mercurio", "Jupiter", "Venus", "Saturno", "Marte"}},
        {{5, 12, 19, 26}, {"Marte", "Jupiter", "Mercurio", "Venus", "Saturno"}},
        {{5, 12, 18, 24}, {"Saturno", "Mercurio", "Venus", "Jupiter", "Marte"}},
        {{6, 12, 17, 23}, {"Mercurio", "Venus", "Jupiter", "Saturno", "Marte"}},
        {{5, 10, 18, 23}, {"Saturno", "Venus", "Jupiter", "Mercurio", "Marte"}},
        {{5, 13, 20, 26}, {"Marte", "Jupiter", "Venus", "Mercurio", "Saturno"}},
        {{7, 13, 18, 24}, {"Jupiter", "Venus", "Mercurio", "Saturno", "Marte"}},
        {{5, 11, 18, 24}, {"Venus", "Mercurio", "Jupiter", "Marte", "Saturno"}},
        {{5, 11, 19, 24}, {"Saturno", "Mercurio", "Venus", "Jupiter", "Marte"}},
        {{7, 13, 19, 25}, {"Venus", "Jupiter", "Mercurio", "Marte", "Saturno"}},
    }};
// Day, night and participating ruler of each element.
constexpr const char* kTriplicidades[4][3] = {
    {"Sol", "Jupiter", "Saturno"},
    {"Venus", "Luna", "Marte"},
    {"Saturno", "Mercurio", "Jupiter"},
    {"Venus", "Marte", "Luna"},
};

// A key and its default text, both literals; Pares writes the pairs in array order.
struct Par {
  const char* clave;
  const char* valor;
};

constexpr Par kMostrarAspectos[] = {
    {"MostrarConjuncion", "1"}, {"MostrarCuadratura", "1"}, {"MostrarOposicion", "1"}, {"MostrarQuincuncio", "0"},
    {"MostrarSemiSextil", "0"}, {"MostrarSextil", "1"},     {"MostrarTrigono", "1"},
};
constexpr Par kMostrarAstros[] = {
    {"MostrarSol", "1"},        {"MostrarLuna", "1"},     {"MostrarMercurio", "1"}, {"MostrarVenus", "1"},
    {"MostrarMarte", "1"},      {"MostrarJupiter", "1"},  {"MostrarSaturno", "1"},  {"MostrarUrano", "1"},
    {"MostrarNeptuno", "1"},    {"MostrarPluton", "1"},   {"MostrarNodo N", "1"},   {"MostrarNodo S", "1"},
    {"MostrarNodo Norte", "1"}, {"MostrarNodo Sur", "1"}, {"MostrarAlgol", "0"},    {"MostrarCeres", "0"},
    {"MostrarEros", "0"},       {"MostrarFortuna", "0"},  {"MostrarJuno", "0"},     {"MostrarLilith", "0"},
    {"MostrarNessus", "0"},     {"MostrarPallas", "0"},   {"MostrarPholus", "0"},   {"MostrarQuiron", "0"},
    {"MostrarRegulus", "0"},    {"MostrarSpica", "0"},    {"MostrarVesta", "0"},
};
// Values are kept as text; "8,5" is written with its comma exactly as it stands here.
constexpr Par kOrbes[] = {
    {"OrbeBajoElSol", "17"},
    {"OrbeCasaSiguiente", "5"},
    {"OrbeCazimiMinutos", "17"},
    {"OrbeCombusto", "8,5"},
    {"OrbeConjAlgol", "5"},
    {"OrbeConjJupiterVenus", "5"},
    {"OrbeConjMarteSaturno", "5"},
    {"OrbeConjNodoNorte", "2"},
    {"OrbeConjNodoSur", "2"},
    {"OrbeConjRegulus", "5"},
    {"OrbeConjSpica", "5"},
    {"OrbeCuadraMarteSaturno", "5"},
    {"OrbeLunaLlena", "5"},
    {"OrbeLunaNueva", "5"},
    {"OrbeOposMarteSaturno", "5"},
    {"OrbeSextilJupiterVenus", "5"},
    {"OrbeTrigonoJupiterVenus", "5"},
    {"PartilConjAlgol", "0"},
    {"PartilConjJupiterVenus", "0"},
    {"PartilConjMarteSaturno", "0"},
    {"PartilConjNodoNorte", "0"},
    {"PartilConjNodoSur", "0"},
    {"PartilConjRegulus", "0"},
    {"PartilConjSpica", "0"},
    {"PartilCuadraMarteSaturno", "0"},
    {"PartilOposMarteSaturno", "0"},
    {"PartilSextilJupiterVenus", "0"},
    {"PartilTrigonoJupiterVenus", "0"},
};
constexpr Par kInterruptores[] = {
    {"AfectadoSolJupiter", "1"}, {"AfectadoSolMarte", "1"},        {"AfectadoSolMercurio", "1"},
    {"AfectadoSolSaturno", "1"}, {"AfectadoSolVenus", "1"},        {"NoCombustoYOrientalidad", "0"},
    {"NodosVerdaderos", "1"},    {"TransOKaspectosPlanetas", "1"}, {"TransOKconjEstrellas", "1"},
    {"TransOKconjNodos", "1"},   {"TransOKdomicilio", "1"},        {"TransOKexaltacion", "1"},
    {"TransOKpuntuar", "1"},
};
// The 48 scored cases after "Puntos", then the two options of the same block.
constexpr Par kPuntos[] = {
    {"PuntosBajoSol", "-4"},
    {"PuntosCaida", "-4"},
    {"PuntosCasa1", "5"},
    {"PuntosCasa2", "3"},
    {"PuntosCasa3", "1"},
    {"PuntosCasa4", "4"},
    {"PuntosCasa5", "3"},
    {"PuntosCasa6", "-2"},
    {"PuntosCasa7", "4"},
    {"PuntosCasa8", "-2"},
    {"PuntosCasa9", "2"},
    {"PuntosCasa10", "5"},
    {"PuntosCasa11", "4"},
    {"PuntosCasa12", "-5"},
    {"PuntosCazimi", "5"},
    {"PuntosCombusto", "-5"},
    {"PuntosConjAlgol", "-5"},
    {"PuntosConjJupiterVenus", "5"},
    {"PuntosConjMarteSaturno", "-5"},
    {"PuntosConjNodoNorte", "5"},
    {"PuntosConjNodoSur", "-4"},
    {"PuntosConjRegulus", "6"},
    {"PuntosConjSpica", "5"},
    {"PuntosCuadraMarteSaturno", "-3"},
    {"PuntosDecanato", "1"},
    {"PuntosDetrimento", "-5"},
    {"PuntosDirecto", "4"},
    {"PuntosDomicilio", "5"},
    {"PuntosExaltacion", "4"},
    {"PuntosLento", "-2"},
    {"PuntosLibreDelSol", "5"},
    {"PuntosLunaCreciente", "2"},
    {"PuntosLunaMenguante", "-2"},
    {"PuntosOccidentalMalo", "-2"},
    {"PuntosOccidentalOk", "2"},
    {"PuntosOposMarteSaturno", "-4"},
    {"PuntosOrientalMalo", "-2"},
    {"PuntosOrientalOk", "2"},
    {"PuntosPeregrino", "-5"},
    {"PuntosRMDomicilio", "5"},
    {"PuntosRMExaltacion", "4"},
    {"PuntosRapido", "2"},
    {"PuntosRetrogrado", "-5"},
    {"PuntosSextilJupiterVenus", "3"},
    {"PuntosSitiadoMarteSaturno", "-5"},
    {"PuntosTermino", "2"},
    {"PuntosTrigonoJupiterVenus", "4"},
    {"PuntosTriplicidad", "3"},
    {"PuntosPlanetaFuerte", "5"},
    {"RecepcionFuerte", "0"},
};

// Appends "clave=valor\n" without escaping, so a value that held a line break would come back from
// Lineas as two lines.
void Linea(std::string& r, const std::string& clave, std::string_view valor) {
  r += clave;
  r += '=';
  r += valor;
  r += '\n';
}

template <std::size_t N>
std::string Pares(const Par (&pares)[N]) {
  std::string r;
  for (const Par& p : pares) Linea(r, p.clave, p.valor);
  return r;
}

struct ParTexto {
  std::string clave;
  std::string valor;
};

// Splits "Key=Value" lines; lines without "=" are skipped.
std::vector<ParTexto> Lineas(std::string_view texto) {
  std::vector<ParTexto> r;
  for (const std::string& l : tk::DivideLineas(texto)) {
    // The split is at the first '=', so "A=b=c" gives the key "A" and the value "b=c"; neither
    // side is trimmed.
    const std::size_t igual = l.find('=');
    if (igual != std::string::npos) r.push_back({l.substr(0, igual), l.substr(igual + 1)});
  }
  return r;
}

}  // namespace

// Entries come in sort-key order, not in file order.
const std::vector<TAstroConfig>& ListaOpcUsuario() { return lista; }

// Also clears the failed-write set and the box flag, so a later run of CargaConfig starts from
// nothing.
void ReiniciaConfig() {
  lista.clear();
  orden.clear();
  sinEscribir.clear();
  avisadoSinGuardar = false;
}

namespace {

// The sort key: tk::MayusculasSinAcentos, which for a key of ASCII bytes alone (all the
// program's keys) is their ASCII upper case; the chart reads settings at every computation.
std::string ClaveOrden(std::string_view clave) {
  // Fast path: for ASCII-only keys the fold is plain upper case. The first byte at or above 0x80
  // abandons the copy and folds the whole original key, e.g. "OrbeCombusto" becomes "ORBECOMBUSTO"
  // by the loop alone.
  std::string k(clave);
  for (char& c : k) {
    if (static_cast<unsigned char>(c) >= 0x80) return tk::MayusculasSinAcentos(clave);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return k;
}

}  // namespace

// Gives the insertion position, which may equal the size when the key sorts last; it does not tell
// whether the key is present.
int BuscaPosConfig(std::string_view clave) {
  const std::string k = ClaveOrden(clave);
  return static_cast<int>(std::lower_bound(orden.begin(), orden.end(), k) - orden.begin());
}

int IndiceConfig(std::string_view clave) {
  const std::string k = ClaveOrden(clave);
  const auto it = std::lower_bound(orden.begin(), orden.end(), k);
  // -1 unless the position found really holds the same folded key.
  return it != orden.end() && *it == k ? static_cast<int>(it - orden.begin()) : -1;
}

int PonConfig(std::string_view clave, std::string_view valor, std::string_view aux) {
  const std::string k = ClaveOrden(clave);
  const auto it = std::lower_bound(orden.begin(), orden.end(), k);
  const std::ptrdiff_t pos = it - orden.begin();
  // Only a new key is inserted, at the position that keeps both vectors sorted and aligned; an
  // existing entry is overwritten in place.
  if (it == orden.end() || *it != k) {
    orden.insert(it, k);
    lista.insert(lista.begin() + pos, TAstroConfig{});
  }
  TAstroConfig& e = lista[static_cast<std::size_t>(pos)];
  // Clave takes the spelling of the latest write, so "orbecombusto" followed by "OrbeCombusto"
  // leaves the second spelling.
  e.Clave = std::string(clave);
  e.Valor = std::string(valor);
  // An empty `aux` keeps whatever Aux the entry already had.
  if (!aux.empty()) e.Aux = std::string(aux);
  // This index is valid only until the next insert shifts the entries.
  return static_cast<int>(pos);
}

bool CargaConfig() {
  std::vector<std::string> claves, valores;
  // On a failed read the cache is left as it was and the caller gets false after the box.
  if (!tk::LeeSeccionIni(kSeccion, claves, valores)) {
    tk::MsgError(tk::Traduce("serrorcargandoconfig", "Error cargando la configuración de usuario"), "Error");
    return false;
  }
  // The settings file reads and rewrites the first line of a repeated key; the cache follows it.
  std::unordered_set<std::string> vistas;
  // The cache is not cleared here; PonConfig overwrites keys that are already cached and adds the
  // rest.
  for (std::size_t i = 0; i < claves.size(); ++i) {
    // Example: the lines "Idioma=es" then "idioma=en" leave "es" in the cache, since the second
    // folds to a key already seen.
    if (vistas.insert(tk::MayusculasSinAcentos(claves[i])).second) PonConfig(claves[i], valores[i]);
  }
  return true;
}

std::string LeeConfigStr(std::string_view clave, std::string_view defecto) {
  const int i = IndiceConfig(clave);
  // This is the raw cached text; nothing is canonicalised or parsed.
  return i >= 0 ? lista[static_cast<std::size_t>(i)].Valor : std::string(defecto);
}

std::optional<std::string> ValorInicialConfig(std::string_view clave) {
  // Built on the first call from every default block and keyed by ClaveOrden; if a key appeared
  // twice in the blocks, emplace would keep the first.
  static const std::map<std::string, std::string, std::less<>> iniciales = [] {
    std::map<std::string, std::string, std::less<>> m;
    for (const ParTexto& p : Lineas(BloquesPorDefecto())) m.emplace(ClaveOrden(p.clave), p.valor);
    return m;
  }();
  const auto it = iniciales.find(ClaveOrden(clave));
  if (it == iniciales.end()) return std::nullopt;
  return it->second;
}

namespace {

// The cached value of a key; null when absent.
const std::string* ValorCacheado(std::string_view clave) {
  const int i = IndiceConfig(clave);
  return i >= 0 ? &lista[static_cast<std::size_t>(i)].Valor : nullptr;
}

std::optional<int> EnteroDe(std::string_view texto) {
  // Two defaults tell a text that is no integer: it gives each one back.
  const int v = tk::TextoAEnteroDef(texto, 0);
  if (v != tk::TextoAEnteroDef(texto, 1)) return std::nullopt;
  return v;
}

std::optional<double> RealDe(std::string_view texto) {
  double v = 0;
  // Relies on the success flag of LeeReal, not on a second default.
  if (!tk::LeeReal(texto, /*puntoEsDecimal=*/false, /*extraer=*/false, v)) return std::nullopt;
  return v;
}

std::optional<bool> BoolDe(std::string_view texto) {
  // The same two-default test as EnteroDe: only a text that reads as a bool gives the same answer
  // with both defaults.
  const bool v = tk::TextoABool(texto, false);
  if (v != tk::TextoABool(texto, true)) return std::nullopt;
  return v;
}

}  // namespace

int LeeConfigInt(std::string_view clave, int defecto) {
  const std::string* v = ValorCacheado(clave);
  // A missing key and a value that does not parse both give `defecto`; the parser is passed
  // together with the key and the cached text.
  return v ? LeeValorConfig(clave, *v, EnteroDe).value_or(defecto) : defecto;
}

double LeeConfigReal(std::string_view clave, double defecto) {
  const std::string* v = ValorCacheado(clave);
  return v ? LeeValorConfig(clave, *v, RealDe).value_or(defecto) : defecto;
}

bool LeeConfigBool(std::string_view clave) {
  const std::string* v = ValorCacheado(clave);
  // A missing or unreadable value reads as false.
  return v && LeeValorConfig(clave, *v, BoolDe).value_or(false);
}

int GuardaConfig(std::string_view clave, std::string_view valor) {
  const std::string v = ValorCanonico(clave, valor);
  // The cache changes before the file is written, so the new value is used for the rest of the run
  // even if the write fails or the file is read only.
  const int pos = PonConfig(clave, v);
  // When this run does not write the file, nothing is recorded in sinEscribir and no box is shown.
  if (!SeGuardaEnFichero()) return pos;
  if (tk::EscribeIni(kSeccion, std::string(clave), v)) {
    sinEscribir.erase(ClaveOrden(clave));
  } else {
    // The key stays marked until a later write of it succeeds, which is what makes
    // GuardaConfigSiCambia retry it.
    sinEscribir.insert(ClaveOrden(clave));
    AvisaErrorGuardando();
  }
  return pos;
}

bool GuardaConfigSiCambia(std::string_view clave, std::string_view valor) {
  const std::string* actual = ValorCacheado(clave);
  // Skips the write only when the canonical value is already cached and its last write did not
  // fail; the true result means a write was attempted, not that it succeeded.
  if (actual && *actual == ValorCanonico(clave, valor) && !ConfigSinEscribir(clave)) return false;
  GuardaConfig(clave, valor);
  return true;
}

bool ConfigSinEscribir(std::string_view clave) { return sinEscribir.count(ClaveOrden(clave)) > 0; }

// Many keys pay one read and one rewrite of the file; the file ends as after one
// GuardaConfig per line.
void GuardaBloqueConfig(std::string_view texto) {
  const std::vector<ParTexto> pares = Lineas(texto);
  if (pares.empty()) return;
  std::vector<std::string> valores;
  for (const ParTexto& p : pares) {
    // Every key is canonicalised and cached before the file is touched, in the order of the text;
    // a repeated key ends up with its last value in the cache.
    valores.push_back(ValorCanonico(p.clave, p.valor));
    PonConfig(p.clave, valores.back());
  }
  if (!SeGuardaEnFichero()) return;
  // A refused key changes nothing in `ini`; the others are still written and the box tells.
  std::vector<std::pair<std::string, std::string>> escritos;
  for (std::size_t i = 0; i < pares.size(); ++i) escritos.emplace_back(pares[i].clave, valores[i]);
  // Starts all false, so if the update never runs the lambda every key is marked unwritten below.
  std::vector<bool> escrita(pares.size(), false);
  const bool guardado = tk::ActualizaFicheroIni(tk::RutaIni(), [&](tk::IniFile& ini) {
    escrita = ini.EscribeVarios(kSeccion, escritos);
    return true;
  });
  bool todas = true;
  for (std::size_t i = 0; i < pares.size(); ++i) {
    // A failed update of the whole file marks every key as unwritten, even those that
    // EscribeVarios accepted.
    if (guardado && escrita[i]) {
      sinEscribir.erase(ClaveOrden(pares[i].clave));
    } else {
      sinEscribir.insert(ClaveOrden(pares[i].clave));
      todas = false;
    }
  }
  // One box for the whole block, whatever number of keys failed.
  if (!todas) AvisaErrorGuardando();
}

std::string TextoConfigSinGuardar(const tk::TEstadoIni& estado) {
  // Empty when the file is written normally, so callers can test the text itself.
  if (estado.modo == tk::TModoIni::Fichero) return {};
  std::string r = tk::Traduce("snoseescribeconfig", "No se puede escribir en el fichero de configuración:") + "\r\n" +
                  estado.fichero;
  if (estado.error != 0) r += "\r\n" + tk::TextoErrorSistema(estado.error);
  r += "\r\n\r\n";
  // What it means, then what to do, each on a line of its own: the advice of the reason when
  // there is one.
  const bool leida = estado.modo == tk::TModoIni::SoloLectura;
  // Read-only mode means the stored values are in use; any other mode means the defaults are.
  r += leida ? tk::Traduce("sconfigsologuardada",
                           "Se usa la configuración guardada en él, pero los cambios que hagas no se guardarán.")
             : tk::Traduce("sconfigsoloinicial",
                           "Se usa la configuración inicial, y los cambios que hagas no se guardarán.");
  r += "\r\n";
  // Advice for the specific error comes first; without any, read-only mode asks for write
  // permission and the other modes ask for the file to be creatable.
  if (const std::string consejo = tk::ConsejoErrorSistema(estado.error, estado.fichero); !consejo.empty())
    r += consejo + "\r\n" +
         tk::Traduce("sdespuesabreprograma", "Después, vuelve a abrir el programa.");
  else if (leida)
    r += tk::Traduce("sconfigpermiteescribir",
                     "Para conservarlos, permite escribir en el fichero y en su carpeta y vuelve a abrir el programa.");
  else
    r += tk::Traduce("sconfigpermitecrear",
                     "Para conservarlos, haz que ese fichero se pueda crear y escribir y vuelve a abrir el programa.");
  return r;
}

void AvisaConfigSinGuardar() {
  // Shown at most once per run, and only when this run cannot write the file.
  if (avisadoSinGuardar || SeGuardaEnFichero()) return;
  avisadoSinGuardar = true;
  // Not modal: the program goes on with the settings it has.
  tk::MsgAviso(TextoConfigSinGuardar(tk::EstadoIni()), tk::NombrePrograma(), 0, /*monoespacio=*/false,
               /*modal=*/false);
}

std::string TablaTerminos(TTablaTerminos tabla) {
  std::string r;
  // Writes 12 signs times 9 lines, 108 in all: four "…fin" end degrees numbered 1..4, then five
  // "…Planeta" rulers numbered 1..5.
  for (int s = 0; s < 12; ++s) {
    const TTerminosSigno& t = kTerminos[tabla][s];
    const std::string base = "Termino" + NomConfigSigno(s);
    for (int n = 0; n < 4; ++n) Linea(r, base + std::to_string(n + 1) + "fin", std::to_string(t.fin[n]));
    for (int n = 0; n < 5; ++n) Linea(r, base + "Planeta" + std::to_string(n + 1), t.regentes[n]);
  }
  return r;
}

std::string BloqueConfigPorDefecto(TBloqueConfig bloque) {
  std::string r;
  switch (bloque) {
    // Line counts: 36 for decans, 24 each for domiciles and exaltations, 12 for triplicities; the
    // table blocks return at once.
    case bcDecanatos:
      for (int s = 0; s < 12; ++s)
        for (int n = 0; n < 3; ++n) Linea(r, "Decanato" + NomConfigSigno(s) + std::to_string(n + 1), kDecanatos[s][n]);
      break;
    case bcDomicilios:
      for (int s = 0; s < 12; ++s)
        for (int n = 0; n < 2; ++n)
          Linea(r, "Domicilio" + NomConfigSigno(s) + std::to_string(n + 1), kDomicilios[s][n]);
      break;
    case bcExaltaciones:
      for (int s = 0; s < 12; ++s)
        for (int n = 0; n < 2; ++n)
          Linea(r, "Exaltacion" + NomConfigSigno(s) + std::to_string(n + 1), kExaltaciones[s][n]);
      break;
    case bcMostrarAspectos: return Pares(kMostrarAspectos);
    case bcMostrarAstros: return Pares(kMostrarAstros);
    case bcOrbes: return Pares(kOrbes);
    case bcInterruptores: return Pares(kInterruptores);
    case bcPuntos: return Pares(kPuntos);
    // The default block always uses the Dorotheus terms; the Ptolemy row is reached only through
    // TablaTerminos.
    case bcTerminos: return TablaTerminos(ttDoroteo);
    case bcTriplicidades: {
      static const char* const kTipos[3] = {"Dia", "Noche", "Participante"};
      for (int e = 0; e < 4; ++e)
        for (int t = 0; t < 3; ++t) Linea(r, "Triplicidad" + NomConfigElemento(e) + kTipos[t], kTriplicidades[e][t]);
      break;
    }
  }
  return r;
}

std::string BloquesPorDefecto() {
  std::string r;
  // Walks the enum by casting each integer from 0 to kNumBloquesConfig - 1, so it needs every
  // block value to be numbered in that range.
  for (int b = 0; b < kNumBloquesConfig; ++b) r += BloqueConfigPorDefecto(static_cast<TBloqueConfig>(b));
  return r;
}

// One read and one rewrite of the file for every default key.
void GuardaConfigPorDefecto() { GuardaBloqueConfig(BloquesPorDefecto()); }

bool CreaConfigInicial() {
  const std::string ruta = tk::RutaIni();
  // Example: an existing file of 3 lines is treated as a first run and gets all the defaults,
  // which overwrite any of those keys it held; a file of 10 or more lines is left alone and the
  // result is false.
  if (ExisteFicheroConfig()) {
    std::string texto;
    // A file that exists but cannot be read is not a first run: it must not be overwritten.
    if (!tk::LeeFicheroTexto(ruta, texto) || CuentaLineas(texto) >= 10) return false;
  }
  GuardaConfigPorDefecto();
  return true;
}

bool ExisteFicheroConfig() {
  std::error_code ec;
  // The error_code overload turns a filesystem error into false instead of an exception.
  return std::filesystem::exists(tk::RutaIni(), ec);
}

void CambiaIdioma(std::string_view codigo) {
  // Compared folded, so "ES" and "es" count as the same language and nothing is applied or saved.
  if (tk::MayusculasSinAcentos(codigo) == tk::MayusculasSinAcentos(tk::IdiomaActual())) return;
  tk::AplicaIdioma(codigo);
  // The language is applied before it is saved, so it takes effect even when the write fails.
  GuardaConfig("Idioma", codigo);
}

std::string CarpetaDatosUsuario() { return tk::CarpetaAppData("Merivant", true); }

}  // namespace astro
