#pragma once
// The user options of section "OpcUsuario": a sorted in-memory cache read once from the
// settings file, typed reads with caller defaults, writes that update the cache and the file,
// the first-run defaults, the language switch and the per-user data folder. Main thread only.
//
// Keys are one option when equal ignoring case and accents; the cache is sorted by the bytes
// of tk::MayusculasSinAcentos(key), so the binary search and that equality agree. Reads never
// touch the file. Tests fill the cache in memory with PonConfig and clear it with
// ReiniciaConfig.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {
struct TEstadoIni;
}

namespace astro {

// One cached option.
struct TAstroConfig {
  std::string Clave;  // as last written
  std::string Valor;
  std::string Aux;  // only PonConfig with a non-empty third text sets it
};

// The cache in key order.
const std::vector<TAstroConfig>& ListaOpcUsuario();
// Empties the cache (tests; the program starts empty).
void ReiniciaConfig();

// Index of the entry of the key, else where it would be inserted (0..count).
int BuscaPosConfig(std::string_view clave);
// Index of the entry of the key; -1 when absent.
int IndiceConfig(std::string_view clave);
// Inserts or updates the entry in the cache only; the key takes the form given. Returns its index.
int PonConfig(std::string_view clave, std::string_view valor, std::string_view aux = {});

// Every key and value of "OpcUsuario" into the cache (the first line of a repeated key, as the
// settings file reads it). False, with the box "Error cargando la configuración de usuario" and
// the cache unchanged, when the file cannot be read.
bool CargaConfig();

// A key's first-run default text (the default blocks, body names canonical); nullopt for a key
// they do not hold.
std::optional<std::string> ValorInicialConfig(std::string_view clave);
// A stored value as a typed reader takes it, `lee` giving nullopt for a text it cannot read: the
// value read, else the key's first-run default read the same way, else nullopt (the reader's own
// default stands). So a value that is there but unreadable gives every reader the built-in one.
template <class Lector>
auto LeeValorConfig(std::string_view clave, std::string_view valor, Lector&& lee) -> decltype(lee(valor)) {
  if (auto v = lee(valor)) return v;
  if (const std::optional<std::string> inicial = ValorInicialConfig(clave)) return lee(std::string_view(*inicial));
  return {};
}

std::string LeeConfigStr(std::string_view clave, std::string_view defecto);
// Strict decimal integer. The default when absent; an unreadable value reads as LeeValorConfig says.
int LeeConfigInt(std::string_view clave, int defecto);
// Decimal comma, "." a thousands separator ("8.5" is 85). The default when absent; an
// unreadable value reads as LeeValorConfig says.
double LeeConfigReal(std::string_view clave, double defecto);
// tk::TextoABool; false when absent. A word that is neither true nor false reads as
// LeeValorConfig says.
bool LeeConfigBool(std::string_view clave);

// Stores one option in the cache and the file. A value that names a body in the interface
// language becomes its canonical name, except under the keys that hold free text (places,
// language, versions, dates). When the file write fails: the box "Error guardando
// configuraciones", the cache keeps the value and the key stays unwritten until a write of it
// works. When this run keeps no settings file (tk::EstadoIni not Fichero), the cache alone,
// without a box: AvisaConfigSinGuardar has said so. Returns the cache index.
int GuardaConfig(std::string_view clave, std::string_view valor);
// GuardaConfig unless the cache already holds the value, in the form GuardaConfig would store
// it, under the key and the key is not unwritten: then nothing is written and no box shows.
// True when it wrote (or tried).
bool GuardaConfigSiCambia(std::string_view clave, std::string_view valor);
// Whether the last write of the key to the file failed (and none has worked since).
bool ConfigSinEscribir(std::string_view clave);
// GuardaConfig for every "Key=Value" line in order (the key is the text before the first "=";
// lines without "=" are skipped), with one file rewrite for the whole text and at most one box.
void GuardaBloqueConfig(std::string_view texto);
// Once a run, when tk::EstadoIni says the settings cannot be kept: a warning box (title the
// program name, not modal) naming the file, the system's reason, which settings are used and
// that changes will not be kept. Nothing when the settings file is in use.
void AvisaConfigSinGuardar();
// The text of that box for a state (empty for Fichero).
std::string TextoConfigSinGuardar(const tk::TEstadoIni& estado);

// The default blocks, in writing order.
enum TBloqueConfig : int {
  bcDecanatos,
  bcDomicilios,
  bcExaltaciones,
  bcMostrarAspectos,
  bcMostrarAstros,
  bcOrbes,
  bcInterruptores,
  bcPuntos,
  bcTerminos,
  bcTriplicidades,
};
inline constexpr int kNumBloquesConfig = 10;
// "Key=Value" lines of one block, each ended by LF; body names in canonical form.
std::string BloqueConfigPorDefecto(TBloqueConfig bloque);
// The tables of terms the terms page loads; Dorotheus' is the bcTerminos block.
enum TTablaTerminos : int { ttDoroteo, ttPtolomeo };
// Its "Term..." lines as BloqueConfigPorDefecto writes them.
std::string TablaTerminos(TTablaTerminos tabla);
// The ten blocks in order (329 lines).
std::string BloquesPorDefecto();
void GuardaConfigPorDefecto();
// Writes the defaults when the settings file is missing or has fewer than 10 physical lines
// (CR LF, LF or a lone CR end a line; all sections count). True when it wrote them.
bool CreaConfigInicial();
bool ExisteFicheroConfig();

// Nothing when the code equals the current language ignoring case and accents; else
// tk::AplicaIdioma (whose listeners re-label the windows) and "Idioma" stored with the code as
// given, even when no catalogue matched.
void CambiaIdioma(std::string_view codigo);

// tk::CarpetaAppData("Merivant", true): ends in "/"; its ErrorCarpetaIni passes through.
std::string CarpetaDatosUsuario();

}  // namespace astro
