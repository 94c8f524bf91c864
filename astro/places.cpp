/*
 * Loads the country table and one population table at a time from text files in the program folder
 * and answers lookups by country code, population id or row. A single static EstadoLugares holds
 * both tables, the code of the loaded country and a count of population loads. Asking for a
 * different country drops the loaded population table and opens the new one, so lookups that
 * alternate between countries re-read a file each time. Most getters go from id to row to cell and
 * return 0, an empty string or -1 when the table, the field or the row is missing. Name search
 * with scoring, the nearest population and feature-code descriptions are built on the same tables.
 */
#include "astro/places.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "astro/astro_error.h"
#include "data/core/errors.h"
#include "data/core/ram_table.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

// A catalogue id for tk::Traduce with the Spanish text used as its default.
struct TTextoTraducible {
  const char* id;
  const char* defecto;
};
constexpr TTextoTraducible kErrorTablaPaises{"serrortablapaisesp", "No se encuentra la tabla de países."};
constexpr TTextoTraducible kReinstalar{"spodrianecesitarreinstalarp",
                                       "Podría ser necesario reinstalar el programa para solucionarlo."};
constexpr TTextoTraducible kErrorSinPais{"serrorpoblnopaisp", "TablaPoblaciones: no se ha especificado el país."};

std::string Texto(const TTextoTraducible& t) { return tk::Traduce(t.id, t.defecto); }

// GeoNames feature codes and their descriptions.
struct TClaseGeo {
  const char* codigo;
  TTextoTraducible texto;
};
constexpr TClaseGeo kClasesGeo[] = {
    {"PPL", {"sclasegeoppl", "Población"}},
    {"PPLA", {"sclasegeoppla", "Sede o capital de 1er orden"}},
    {"PPLA2", {"sclasegeoppla2", "Sede o capital de 2.º orden"}},
    {"PPLA3", {"sclasegeoppla3", "Sede o capital de 3er orden"}},
    {"PPLA4", {"sclasegeoppla4", "Sede o capital de 4.º orden"}},
    {"PPLA5", {"sclasegeoppla5", "Sede o capital de 5.º orden"}},
    {"PPLC", {"sclasegeopplc", "Capital"}},
    {"PPLCH", {"sclasegeopplch", "Capital histórica"}},
    {"PPLF", {"sclasegeopplf", "Pueblo agrícola"}},
    {"PPLG", {"sclasegeopplg", "Sede de gobierno"}},
    {"PPLH", {"sclasegeopplh", "Población histórica (ya no existe)"}},
    {"PPLL", {"sclasegeoppll", "Pequeño grupo de viviendas/edificios"}},
    {"PPLQ", {"sclasegeopplq", "Población abandonada"}},
    {"PPLR", {"sclasegeopplr", "Población de carácter religioso"}},
    {"PPLS", {"sclasegeoppls", "Agrupación de lugares poblados"}},
    {"PPLW", {"sclasegeopplw", "Población destruida (desastre/guerra)"}},
    {"PPLX", {"sclasegeopplx", "Barrio o sección de una población"}},
    {"STLMT", {"sclasegeostlmt", "Asentamiento israelí"}},
    {"PCLI", {"sclasegeopcli", "País soberano"}},
    {"PCLD", {"sclasegeopcld", "Estado dependiente"}},
    {"PCLF", {"sclasegeopclf", "Estado libremente asociado"}},
    {"PCLS", {"sclasegeopcls", "Estado semi-independiente"}},
};
// The description returned for any code that is not in kClasesGeo.
constexpr TTextoTraducible kClaseGeoOtros{"sclasegeootros", "Otros tipos de lugares"};

// paisCargado stays empty until a population table loads; cargasPoblaciones counts every read of a
// population file; avisoPaisesMostrado limits the missing-table error to one showing.
struct EstadoLugares {
  std::unique_ptr<bd::tTablaRAM> paises;
  std::unique_ptr<bd::tTablaRAM> poblaciones;
  std::string paisCargado;
  int cargasPoblaciones = 0;
  bool avisoPaisesMostrado = false;
};

// A function-local static, created on first use and shared by every lookup.
EstadoLugares& Estado() {
  static EstadoLugares estado;
  return estado;
}

// The error_code overload reports a missing or unreadable path as false instead of throwing; an
// empty path, as returned for an invalid code, is false as well.
bool ExisteFichero(const std::string& ruta) {
  std::error_code ec;
  return !ruta.empty() && std::filesystem::is_regular_file(ruta, ec);
}

// A text table on an existing file, rows not read yet; null when the table layer refuses
// its header.
std::unique_ptr<bd::tTablaRAM> AbreTabla(const std::string& nombre, const std::string& ruta) {
  try {
    // The header is opened now; the rows are read later by Carga.
    return std::make_unique<bd::tTablaRAM>(nombre, ruta, "", bd::bdTexto, /*cargarYa=*/false, /*leerBlobs=*/false);
  } catch (const bd::EQuz&) {
    return nullptr;
  }
}

// The population table of a lookup: none for an empty country.
bd::tTablaRAM* TablaDe(const std::string& pais) { return pais.empty() ? nullptr : TablaPoblaciones(pais); }

int32_t Campo(const bd::tTablaRAM& t, std::string_view nombre) { return t.IndiceCampo(nombre, false); }

std::string TextoCelda(const bd::tTablaRAM& t, int32_t fila, std::string_view campo) {
  // A missing field or cell reads as an empty string, and in RealCelda as 0.
  return t.ValorStrDefIdx(fila, Campo(t, campo), "");
}

double RealCelda(const bd::tTablaRAM& t, int32_t fila, std::string_view campo) {
  return t.ValorRealDefIdx(fila, Campo(t, campo), 0);
}

}  // namespace

std::string RutaTablaPaises() { return tk::CarpetaPrograma() + "tablas/paises.txt"; }

// Exactly two ASCII letters in either case; the path uppercases them, so "es" maps to
// tablas/pais/ES.txt.
bool EsIDPaisValido(std::string_view pais) {
  auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return pais.size() == 2 && letra(pais[0]) && letra(pais[1]);
}

std::string RutaTablaPoblaciones(const std::string& pais) {
  if (!EsIDPaisValido(pais)) return "";
  return tk::CarpetaPrograma() + "tablas/pais/" + tk::Mayusculas(pais) + ".txt";
}

// When the file is missing or its header is refused, nothing is cached, so the next call tries
// again. A table opened now is always loaded once; later calls re-read the rows only when recargar
// is set, emptying the table first.
bd::tTablaRAM* TablaPaises(bool recargar) {
  EstadoLugares& e = Estado();
  if (!e.paises) {
    const std::string ruta = RutaTablaPaises();
    if (!ExisteFichero(ruta)) return nullptr;
    e.paises = AbreTabla("paises", ruta);
    if (!e.paises) return nullptr;
    recargar = true;
  }
  if (recargar) e.paises->Carga("", /*leerBlobs=*/false, /*vaciarAntes=*/true);
  return e.paises.get();
}

bd::tTablaRAM* TablaPoblaciones(const std::string& paisPedido, bool recargar) {
  EstadoLugares& e = Estado();
  // An empty request means the loaded country; with none loaded it is an error.
  if (paisPedido.empty() && e.paisCargado.empty()) throw ErrorAstro(Texto(kErrorSinPais));
  const std::string pais = paisPedido.empty() ? e.paisCargado : paisPedido;
  // The old table is dropped before the new code is checked, so a refused request still unloads
  // it; paisCargado keeps the old code, and that country's table is reopened on its next use.
  if (e.paisCargado.empty() || e.paisCargado != pais) e.poblaciones.reset();
  // The code must also have a row in the country table, which may show the missing-table error.
  if (!EsIDPaisValido(pais) || IndicePais(pais) < 0) return nullptr;
  if (!e.poblaciones) {
    const std::string ruta = RutaTablaPoblaciones(pais);
    if (!ExisteFichero(ruta)) return nullptr;
    e.poblaciones = AbreTabla(tk::Mayusculas(pais), ruta);
    if (!e.poblaciones) return nullptr;
    recargar = true;
  }
  if (recargar) {
    e.poblaciones->Carga("", /*leerBlobs=*/false, /*vaciarAntes=*/true);
    ++e.cargasPoblaciones;
  }
  // paisCargado changes only once a table for the new country is open.
  e.paisCargado = pais;
  return e.poblaciones.get();
}

const std::string& PaisCargado() { return Estado().paisCargado; }

int CargasTablaPoblaciones() { return Estado().cargasPoblaciones; }

// Frees both tables, resets the load count to 0 and lets the missing-table error show again.
void ReiniciaTablasLugares() { Estado() = EstadoLugares{}; }

int32_t IndicePais(const std::string& pais) {
  const bd::tTablaRAM* t = TablaPaises(false);
  if (!t) {
    // Shown once per run: every chart moment asks for its country.
    EstadoLugares& e = Estado();
    if (!e.avisoPaisesMostrado) {
      e.avisoPaisesMostrado = true;
      tk::MsgError(Texto(kErrorTablaPaises) + "\n" + Texto(kReinstalar), "Error");
    }
    return -1;
  }
  if (Campo(*t, "ID") < 0) return -1;
  return t->BuscaRegistroStr("ID", pais, true);
}

bool ExistePais(const std::string& pais) { return IndicePais(pais) >= 0; }

// Maps a language name to a name column of the country table by its first two letters: "en-GB"
// gives "EN", "Spanish" gives "SP" and so "ES", and "de" falls back to "EN".
std::string CampoIdiomaPaisesDe(std::string_view idioma) {
  const std::string dos = tk::Mayusculas(idioma.substr(0, 2));
  if (dos == "EN" || dos == "CA" || dos == "ES" || dos == "FR") return dos;
  // The first two letters of "Spanish", the system language's English name.
  if (dos == "SP") return "ES";
  return "EN";
}

std::string CampoIdiomaPaises() {
  // No catalogue is called after a Spanish system's "Spani": its start applies none.
  const std::string& catalogo = tk::IdiomaActual();
  return CampoIdiomaPaisesDe(catalogo.empty() ? tk::IdiomaSistemaCorto() : catalogo);
}

std::string NombrePais(const std::string& pais) {
  const int32_t fila = IndicePais(pais);
  if (fila < 0) return "";
  // TablaPaises is not null here, since IndicePais found a row in it.
  return TextoCelda(*TablaPaises(false), fila, CampoIdiomaPaises());
}

int32_t IDCapitalPais(const std::string& pais) {
  const int32_t fila = IndicePais(pais);
  if (fila < 0) return -1;
  const bd::tTablaRAM& t = *TablaPaises(false);
  return t.ValorIntDefIdx(fila, Campo(t, "IDcapital"), -1);
}

// TablaDe may switch the loaded population table to this country.
int32_t IndicePoblacion(const std::string& pais, int32_t id) {
  const bd::tTablaRAM* t = TablaDe(pais);
  if (!t || Campo(*t, "ID") < 0) return -1;
  return t->BuscaRegistroInt("ID", id);
}

bool ExistePoblacion(const std::string& pais, int32_t id) { return IndicePoblacion(pais, id) >= 0; }

std::string NombrePoblacion(const std::string& pais, int32_t id) {
  const int32_t fila = IndicePoblacion(pais, id);
  // The second TablaDe finds the same country already loaded and, since the row was found, returns
  // a table.
  return fila < 0 ? "" : TextoCelda(*TablaDe(pais), fila, "Nom");
}

std::string NombreCortoPoblacion(const std::string& pais, int32_t id) {
  const int32_t fila = IndicePoblacion(pais, id);
  return fila < 0 ? "" : NombreCortoPoblacionFila(pais, fila);
}

std::string ZonaHorariaPoblacion(const std::string& pais, int32_t id) {
  const int32_t fila = IndicePoblacion(pais, id);
  return fila < 0 ? "" : TextoCelda(*TablaDe(pais), fila, "TimeZone");
}

double LatitudPoblacion(const std::string& pais, int32_t id) {
  const int32_t fila = IndicePoblacion(pais, id);
  return fila < 0 ? 0 : RealCelda(*TablaDe(pais), fila, "Lat");
}

double LongitudPoblacion(const std::string& pais, int32_t id) {
  const int32_t fila = IndicePoblacion(pais, id);
  return fila < 0 ? 0 : RealCelda(*TablaDe(pais), fila, "Lon");
}

// On false the outputs are left unchanged.
bool CoordenadasPoblacion(const std::string& pais, int32_t id, double& latitud, double& longitud) {
  const int32_t fila = IndicePoblacion(pais, id);
  return fila >= 0 && CoordenadasFila(pais, fila, latitud, longitud);
}

std::string ClasePoblacion(const std::string& pais, int32_t id) {
  const int32_t fila = IndicePoblacion(pais, id);
  return fila < 0 ? "" : TextoCelda(*TablaDe(pais), fila, "Clase");
}

int32_t HabitantesPoblacion(const std::string& pais, int32_t id) {
  const int32_t fila = IndicePoblacion(pais, id);
  if (fila < 0) return 0;
  const bd::tTablaRAM& t = *TablaDe(pais);
  return t.ValorIntDefIdx(fila, Campo(t, "Hab"), 0);
}

std::string NombrePoblacionFila(const std::string& pais, int32_t fila) {
  const bd::tTablaRAM* t = TablaDe(pais);
  // The row index is checked before it is read, so a bad row gives an empty name.
  return t && t->RegistroValido(fila) ? TextoCelda(*t, fila, "Nom") : "";
}

// Cut at the first '(' and trimmed: "Santiago (Chile)" gives "Santiago"; a name without a bracket
// is only trimmed.
std::string CortaNombrePoblacion(std::string_view nombre) { return tk::Recorta(nombre.substr(0, nombre.find('('))); }

std::string NombreCortoPoblacionFila(const std::string& pais, int32_t fila) {
  return CortaNombrePoblacion(NombrePoblacionFila(pais, fila));
}

bool CoordenadasFila(const std::string& pais, int32_t fila, double& latitud, double& longitud) {
  const bd::tTablaRAM* t = TablaDe(pais);
  if (!t || !t->RegistroValido(fila)) return false;
  latitud = RealCelda(*t, fila, "Lat");
  longitud = RealCelda(*t, fila, "Lon");
  return true;
}

// Compares squared differences of degrees on a flat grid, with no wrap at ±180°. Rows with the
// excluded id are skipped, and on a tie the first row wins.
int32_t PoblacionMasCercana(const std::string& pais, double latitud, double longitud, int32_t excluido) {
  const bd::tTablaRAM* t = TablaDe(pais);
  if (!t) return -1;
  const int32_t campoID = Campo(*t, "ID");
  const int32_t campoLat = Campo(*t, "Lat");
  const int32_t campoLon = Campo(*t, "Lon");
  if (campoID < 0 || campoLat < 0 || campoLon < 0) return -1;
  int32_t mejor = -1;
  // Only rows closer than 3000 squared degrees (about 54.8°) can win, so -1 comes back when none
  // is that near.
  double mejorDistancia = 3000;  // squared degrees
  for (int32_t fila = 0; fila < t->NumRegistros(); ++fila) {
    const int32_t id = t->ValorIntDefIdx(fila, campoID, -1);
    if (id == excluido) continue;
    const double dLat = latitud - t->ValorRealDefIdx(fila, campoLat, 0);
    const double dLon = longitud - t->ValorRealDefIdx(fila, campoLon, 0);
    const double d = dLat * dLat + dLon * dLon;
    if (d < mejorDistancia) {
      mejor = id;
      mejorDistancia = d;
    }
  }
  return mejor;
}

// Example: "San José, Costa (Alta Sierra)" gives Principal "SAN JOSE" and Palabras {"ALTA",
// "SIERRA"}. The main part is the uppercased, accent-free text before the bracket and before the
// first comma, trimmed.
TPartesNombre PartesNombreBusqueda(std::string_view texto) {
  TPartesNombre partes;
  std::string s = tk::MayusculasSinAcentos(texto);
  const std::size_t abre = s.find('(');
  if (abre != std::string::npos) {
    const std::size_t cierra = s.find(')', abre + 1);
    // With no closing bracket the words run to the end of the text.
    const std::string dentro = s.substr(abre + 1, cierra == std::string::npos ? std::string::npos : cierra - abre - 1);
    partes.Palabras = tk::DivideTexto(dentro, " ", /*recortar=*/true, /*saltaVacios=*/true);
    s.resize(abre);
  }
  const std::size_t coma = s.find(',');
  if (coma != std::string::npos) s.resize(coma);
  partes.Principal = tk::Recorta(s);
  return partes;
}

// A row is skipped when PosicionTexto of the two main parts is 0. In best-only mode each remaining
// row scores the words shared inside the brackets minus the length difference of the main parts.
// Example: a search for "Valencia (Carabobo)" scores 1 - 0 = 1 against "Valencia (Carabobo)" and 0
// - 12 = -12 against "Valencia de Don Juan". A strict comparison keeps the earlier row on a tie.
void BuscaPoblaciones(tk::tListaEnteros& filas, const std::string& pais, const std::string& texto, bool mejor) {
  filas.Clear();
  const bd::tTablaRAM* t = TablaDe(pais);
  if (!t) return;
  const int32_t campoNom = Campo(*t, "Nom");
  if (campoNom < 0) return;
  const TPartesNombre buscado = PartesNombreBusqueda(texto);
  // The lowest score still counts, so a match is always kept in the best-only mode.
  int mejorPuntos = INT_MIN;
  int32_t mejorFila = -1;
  for (int32_t fila = 0; fila < t->NumRegistros(); ++fila) {
    const TPartesNombre nombre = PartesNombreBusqueda(t->ValorStrDefIdx(fila, campoNom, ""));
    if (tk::PosicionTexto(buscado.Principal, nombre.Principal) == 0) continue;
    if (mejor) {
      int iguales = 0;
      for (const std::string& a : buscado.Palabras) {
        for (const std::string& b : nombre.Palabras) iguales += a == b ? 1 : 0;
      }
      const int puntos =
          iguales - std::abs(static_cast<int>(buscado.Principal.size()) - static_cast<int>(nombre.Principal.size()));
      if (puntos > mejorPuntos) {
        mejorPuntos = puntos;
        mejorFila = fila;
      }
    }
    filas.Add(fila);
  }
  // A single match is already the best, so the list is rebuilt only when it holds more than one
  // row.
  if (mejor && filas.Count() > 1) {
    filas.Clear();
    filas.Add(mejorFila);
  }
}

void BuscaIDPoblaciones(tk::tListaEnteros& ids, const std::string& pais, const std::string& texto, bool mejor) {
  BuscaPoblaciones(ids, pais, texto, mejor);
  const bd::tTablaRAM* t = TablaDe(pais);
  if (!t) return;
  const int32_t campoID = Campo(*t, "ID");
  // Row numbers are replaced in place by the ID cells of those rows.
  for (int32_t i = 0; i < ids.Count(); ++i) ids.SetItem(i, t->ValorIntDefIdx(ids.GetItem(i), campoID, -1));
}

int32_t IDPoblacionPorNombre(const std::string& pais, const std::string& nombre) {
  tk::tListaEnteros ids;
  BuscaIDPoblaciones(ids, pais, nombre, true);
  return ids.Count() > 0 ? ids.GetItem(0) : -1;
}

std::string DescripcionClaseGeo(std::string_view clase) {
  // Trimmed and uppercased first, so " ppla " matches "PPLA".
  const std::string codigo = tk::Mayusculas(tk::Recorta(clase));
  for (const TClaseGeo& c : kClasesGeo) {
    if (codigo == c.codigo) return Texto(c.texto);
  }
  return Texto(kClaseGeoOtros);
}

}  // namespace astro
