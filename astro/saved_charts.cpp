#include "astro/saved_charts.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "astro/places.h"
#include "astro/settings_store.h"
#include "data/core/connection.h"
#include "data/core/text_table.h"
#include "toolkit/core/backups.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/core/progress.h"
#include "toolkit/core/system_errors.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

constexpr const char* kProgreso = "CARTAS";
constexpr const char* kVersionTablas = "VersionTablas";
// Beside the table file.
constexpr const char* kCarpetaCopias = "backup/";

// Columns in header order; the positions index FilaCampos' lists.
enum Columna : int { cNom, cIDpais, cIDpobl, cNomPobl, cLat, cLon, cFechaUTC, cOffset, cManual, cClaves, cNotas };
constexpr std::array<const char*, 11> kColumnas = {"Nom",      "IDpais", "IDpobl", "NomPobl", "Lat",  "Lon",
                                                   "FechaUTC", "Offset", "Manual", "Claves",  "Notas"};

std::unique_ptr<bd::tTablaRAM>& Tabla() {
  static std::unique_ptr<bd::tTablaRAM> tabla;
  return tabla;
}

// What MotivoErrorCartas tells.
std::string& MotivoError() {
  static std::string motivo;
  return motivo;
}

// Whether the backups' failure was said in this run.
bool& CopiaFallidaDicha() {
  static bool dicha = false;
  return dicha;
}

// `antes` + the advice for errno `error` on `ruta` + the step after it, each on a line of its
// own; empty when the reason has no advice.
std::string Consejo(const char* antes, int error, const std::string& ruta) {
  const std::string consejo = tk::ConsejoErrorSistema(error, ruta);
  if (consejo.empty()) return {};
  return antes + consejo + "\r\n" + tk::Traduce("sdespuesvuelveaintentarlo", "Después, vuelve a intentarlo.");
}

// "\r\n" + the system's reason with a full stop; empty without one.
std::string Razon(int error) {
  const std::string razon = tk::TextoErrorSistema(error);
  return razon.empty() ? razon : "\r\n" + razon + ".";
}

// After a change the table layer could not write: the file, the system's reason when there
// is one, that the file is as it was and what to do.
void AnotaErrorEscritura(const bd::tTablaRAM& t) {
  std::string& motivo = MotivoError();
  motivo = tk::Traduce("serrorescribiendocartas", "No se ha podido escribir el fichero de cartas guardadas:") +
           "\r\n" + t.Fichero() + Razon(t.ErrorDisco) + "\r\n\r\n" +
           tk::Traduce("sficherocartasintacto", "El fichero sigue como estaba.") +
           Consejo("\r\n", t.ErrorDisco, t.Fichero());
}

bool MismasCeldas(const std::vector<bd::tVariantQuz>& a, const std::vector<bd::tVariantQuz>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
           return x.Tipo == y.Tipo && x.Igual(y);
         });
}

// "chartlist.txt" is a link to a file that is not there (a disk not mounted, a sync folder
// not ready): nothing is read or saved until it is back, and the link is never replaced.
std::string TextoEnlaceRoto(const std::string& ruta) {
  return tk::Traduce("senlacecartasroto",
                     "El fichero de cartas guardadas es un enlace a un fichero que no está:") +
         "\r\n" + ruta + " -> " + tk::DestinoEnlace(ruta) + "\r\n\r\n" +
         tk::Traduce("snoseguardacartas", "No se guarda ninguna carta hasta que el fichero vuelva.") + "\r\n" +
         tk::Traduce("sconectaenlacecartas",
                     "Conecta el disco o la carpeta donde está, o corrige el enlace, y vuelve a intentarlo.");
}

// `error`: why the file could not be made (0 when unknown).
std::string TextoNoCreado(const std::string& ruta = {}, int error = 0) {
  std::string r =
      tk::Traduce("serrorcreandoficherocartas", "No se ha podido crear el fichero de datos de cartas astrales");
  if (!ruta.empty()) r += ":\r\n" + ruta + Razon(error) + Consejo("\r\n\r\n", error, ruta);
  return r;
}

// Why the file at `ruta` cannot be opened for reading, as errno; 0 when it can.
int ErrorLectura(const std::string& ruta) {
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Said once in a run: the folder, the reason and what to do; the charts are still saved.
void AvisaCopiaFallida(const std::string& carpeta, int error) {
  if (CopiaFallidaDicha()) return;
  CopiaFallidaDicha() = true;
  tk::MsgAviso(tk::Traduce("serrorcopiacartas",
                           "No se pueden hacer las copias de seguridad de las cartas guardadas en la carpeta:") +
                   "\r\n" + carpeta + Razon(error) + "\r\n\r\n" +
                   tk::Traduce("scartassincopia", "Las cartas se siguen guardando, pero sin copia de seguridad.") +
                   Consejo("\r\n", error, carpeta),
               tk::NombrePrograma());
}

std::string TextoActualizando() {
  return tk::Traduce("sactualizandotablacartas", "Actualizando tabla de cartas guardadas");
}

std::string TextoNoConvertido() {
  return tk::Traduce("serrorconvirtiendocartas",
                     "No se han podido convertir las cartas guardadas por una versión anterior. El fichero se "
                     "conserva sin cambios y la lista de cartas empieza vacía:");
}

std::string TextoApartado() {
  return tk::Traduce("scartasdanyadas",
                     "El fichero de cartas guardadas está dañado y no se puede abrir. Se ha apartado con otro "
                     "nombre y la lista de cartas empieza vacía:");
}

std::string TextoNoApartado() {
  return tk::Traduce("scartasdanyadasnoapartadas",
                     "El fichero de cartas guardadas está dañado y no se ha podido apartar:");
}

// Whether the table layer can open the file as a chart table: a header whose key is the
// column "Nom" alone. Empty when the file cannot be read at all.
// More columns than a chart table of any version has. Every row holds a cell per column, so
// a header damaged into thousands of cells would make a table of a few thousand lines take
// gigabytes and minutes to load.
constexpr std::size_t kColumnasMaximas = 100;

// A damaged header may be megabytes long: each path reads it once, and parses it only when
// it has no more cells than a chart table can have (else it reads as a header without fields).
std::optional<bd::tCabeceraTexto> LeeCabecera(const std::string& fichero) {
  return bd::LeeCabeceraFicheroTexto(fichero, kColumnasMaximas);
}

bool CabeceraDeCartas(const bd::tCabeceraTexto& cabecera) {
  return cabecera.Campos.size() <= kColumnasMaximas && cabecera.CamposClave.size() == 1 &&
         tk::TextosIguales(cabecera.Campos[cabecera.CamposClave[0]].NombreCampo, "Nom", tk::kOpcSinCaso);
}

bool CreaTablaVacia(const std::string& ruta) {
  return tk::EscribeFicheroSeguro(ruta, std::string(kCabeceraCartas) + "\r\n");
}

// Renames a damaged table to "chartlist.txt.damaged-yyyy-mm-dd" ("-2", "-3"... when taken;
// never over another file), starts an empty one and tells the user. ErrorAstro when the
// file cannot be set aside or the new one written: the old one is never overwritten.
void ApartaTablaDanyada(const std::string& ruta) {
  const std::string base = ruta + ".damaged-" + tk::FormateaFechaHora(tk::AhoraLocal(), "yyyy-mm-dd", '-', ':');
  std::string apartado;
  for (int n = 1; n < 1000 && apartado.empty(); ++n) {
    const std::string candidato = n == 1 ? base : base + "-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, ruta.c_str(), AT_FDCWD, candidato.c_str(), RENAME_NOREPLACE) == 0) {
      apartado = candidato;
    } else if (errno == EINVAL || errno == ENOSYS) {
      // A file system without the no-replace rename: look first.
      std::error_code ec;
      if (!std::filesystem::exists(candidato, ec) && ::rename(ruta.c_str(), candidato.c_str()) == 0)
        apartado = candidato;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (apartado.empty() || !CreaTablaVacia(ruta)) throw ErrorAstro(TextoNoApartado() + "\r\n" + ruta);
  tk::MsgError(TextoApartado() + "\r\n" + apartado, "Error");
}

bool MismoFichero(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// The type and escape flag of each header column, by position.
struct TipoColumna {
  bd::tVarTypeQuz tipo = bd::vtqNull;
  bool escapado = false;
};
const std::array<TipoColumna, 11>& TiposColumnas() {
  static const std::array<TipoColumna, 11> tipos = [] {
    std::array<TipoColumna, 11> r{};
    for (const bd::tDefCampoBD& campo : bd::AnalizaCabeceraTexto(kCabeceraCartas).Campos)
      r[campo.Ordinal] = {campo.TipoCampo, campo.Escapado};
    return r;
  }();
  return tipos;
}

// Whether the loaded table holds every column a chart is written to, each of its own type.
bool TieneColumnasCartas(const bd::tTablaRAM& t) {
  for (std::size_t i = 0; i < kColumnas.size(); ++i) {
    const int campo = t.IndiceCampo(kColumnas[i], false);
    if (campo < 0 || t.Campos[static_cast<std::size_t>(campo)].TipoCampo != TiposColumnas()[i].tipo) return false;
  }
  return true;
}

// False when a chart column of the file's header has another type than its own: read so,
// its cells would be lost by a rebuild and misread by every lookup.
bool TiposDeCartasSanos(const bd::tCabeceraTexto& cabecera) {
  // Fields of one name lie side by side (sorted by name): the comparisons of a name repeated
  // by the thousand are made once.
  const std::string* anterior = nullptr;
  int columnaAnterior = -1;
  for (const bd::tDefCampoBD& campo : cabecera.Campos) {
    int columna = -1;
    if (anterior && *anterior == campo.NombreCampo) {
      columna = columnaAnterior;
    } else {
      for (std::size_t i = 0; i < kColumnas.size() && columna < 0; ++i)
        if (tk::TextosIguales(campo.NombreCampo, kColumnas[i], tk::kOpcSinCaso)) columna = static_cast<int>(i);
      anterior = &campo.NombreCampo;
      columnaAnterior = columna;
    }
    if (columna >= 0 && campo.TipoCampo != TiposColumnas()[static_cast<std::size_t>(columna)].tipo) return false;
  }
  return true;
}

// The one cell writer of the file, for every path that writes a row.
std::string LineaDeValores(const bd::tVariantQuzList& valores) {
  std::string linea;
  for (std::size_t i = 0; i < kColumnas.size(); ++i) {
    if (i > 0) linea += '\t';
    const TipoColumna& t = TiposColumnas()[i];
    linea += bd::ValorATextoTab(valores.Valores[i], t.tipo, t.escapado);
  }
  return linea;
}

// A text cell as read, or "" for an absent column.
std::string Texto(const bd::tTablaRAM& t, int fila, int campo) {
  if (!t.CeldaValida(fila, campo)) return "";
  const bd::tVariantQuz& celda = t.Registros[fila].Celdas[campo];
  if (celda.Nulo) return "";
  return t.Campos[campo].TipoCampo == bd::vtqStr ? celda.Texto : t.ValorStrIdx(fila, campo);
}

// Keywords of a cell: the trimmed non-empty pieces between ",".
std::vector<std::string> PiezasClaves(std::string_view claves) {
  return tk::DivideTexto(claves, ",", /*recortar=*/true, /*saltaVacios=*/true);
}

// One row of a source table, each column -1 when the source lacks it.
struct ColumnasOrigen {
  std::array<int, 11> indice{};
  explicit ColumnasOrigen(const bd::tTablaRAM& t) {
    for (std::size_t i = 0; i < kColumnas.size(); ++i) indice[i] = t.IndiceCampo(kColumnas[i], false);
  }
  bool Tiene(Columna c) const { return indice[c] >= 0; }
  int operator[](Columna c) const { return indice[c]; }
};

// Whether the row holds a moment to take as its chart's: the "FechaUTC" cell read as a date
// and time, on a line that goes on past it (a line cut inside the moment reads as another
// one), unless the header has no column after it.
bool MomentoLegible(const bd::tTablaRAM& t, int fila, int campoFecha) {
  if (!t.CeldaValida(fila, campoFecha)) return false;
  const bd::tVariantQuz& celda = t.Registros[fila].Celdas[campoFecha];
  if (celda.Nulo || celda.Doble == tk::kSinFecha) return false;
  const std::int32_t celdas = t.Registros[fila].CeldasLinea;
  const std::int32_t ordinal = t.Campos[campoFecha].Ordinal;
  const bool ultima = std::none_of(t.Campos.begin(), t.Campos.end(),
                                   [&](const bd::tDefCampoBD& campo) { return campo.Ordinal > ordinal; });
  return celdas < 0 || celdas > ordinal + 1 || ultima;
}

// A line of blanks read as a row.
bool FilaVacia(const bd::tTablaRAM& t, const ColumnasOrigen& c, int fila) {
  for (const Columna col : {cNom, cIDpais, cNomPobl, cClaves, cNotas})
    if (!tk::Recorta(Texto(t, fila, c[col])).empty()) return false;
  return true;
}

// The population nearest to a point, or -1 when the country has no table to search.
int32_t PoblacionCercana(const std::string& pais, double lat, double lon) {
  if (pais.empty() || !TablaPoblaciones(pais)) return -1;
  return PoblacionMasCercana(pais, lat, lon, -1);
}

// Where the place of a rebuilt row comes from.
enum class Lugar {
  Tablas,     // a population of the tables
  Manual,     // typed by hand: name and coordinates as stored
  Conservado  // none the tables resolve: the stored cells unchanged
};

// The rebuilt line of one source row.
std::string LineaMigrada(const bd::tTablaRAM& t, const ColumnasOrigen& c, int fila, bool propia) {
  TDatosCarta D;
  LimpiaDatosCarta(D);
  D.Nombre = Texto(t, fila, c[cNom]);
  D.Notas = Texto(t, fila, c[cNotas]);
  const std::string claves = Texto(t, fila, c[cClaves]);
  SeparaClaves(D, claves);

  const std::string pais = Texto(t, fila, c[cIDpais]);
  const std::string nomPobl = Texto(t, fila, c[cNomPobl]);
  const double lat = t.ValorRealDefIdx(fila, c[cLat], 0);
  const double lon = t.ValorRealDefIdx(fila, c[cLon], 0);
  const double utc = t.ValorRealDefIdx(fila, c[cFechaUTC], 0);
  const bool manual = t.ValorBoolDefIdx(fila, c[cManual], false);
  const double offset = t.ValorRealDefIdx(fila, c[cOffset], 0);

  THoraYLugar& H = D.HoraYLugar[CNatal];
  if (manual) {
    AsignaOffsetManual(H, true);
    H.OffsetEstandar = offset;
    H.OffsetVerano = 0;
  }
  AsignaIDPais(H, pais);
  H.FechaHoraUTC = utc;

  const bool conId = c.Tiene(cIDpobl);
  const int32_t idOrigen = conId ? t.ValorIntDefIdx(fila, c[cIDpobl], -1) : IDPoblacionPorNombre(pais, nomPobl);
  int32_t id = idOrigen;
  Lugar lugar = Lugar::Tablas;
  if (id < 0 && conId && (propia || manual)) {
    lugar = manual ? Lugar::Manual : Lugar::Conservado;
  } else {
    if (id < 0) id = IDCapitalPais(pais);
    // A manual row keeps even a population the tables lost.
    if (id >= 0 && !ExistePoblacion(pais, id)) id = manual ? -1 : PoblacionCercana(pais, lat, lon);
    if (id < 0) lugar = manual && idOrigen < 0 ? Lugar::Manual : Lugar::Conservado;
  }
  switch (lugar) {
    case Lugar::Manual:
      AsignaLugarManual(H, true);
      AsignaNomPoblacion(H, nomPobl);
      AsignaLatitud(H, lat);
      AsignaLongitud(H, lon);
      AsignaIDPoblacion(H, -1);
      break;
    case Lugar::Tablas:
      AsignaIDPoblacion(H, id);
      AsignaFechaHoraUTC(H, utc);
      break;
    case Lugar::Conservado: break;
  }

  std::vector<std::string> nombres;
  bd::tVariantQuzList valores;
  FilaCampos(D, nombres, valores);
  // More than five keywords do not fit the record; the cell keeps them all.
  valores.Valores[cClaves] = bd::tVariantQuz::DesdeTexto(
      tk::UneTextos(PiezasClaves(claves), ", ", /*ordenados=*/true, /*saltaVacios=*/true, /*recortar=*/true));
  if (lugar == Lugar::Conservado) {
    valores.Valores[cIDpobl] = bd::tVariantQuz::DesdeEntero(conId ? idOrigen : -1);
    valores.Valores[cNomPobl] = bd::tVariantQuz::DesdeTexto(nomPobl);
    valores.Valores[cLat] = bd::tVariantQuz::DesdeReal(lat);
    valores.Valores[cLon] = bd::tVariantQuz::DesdeReal(lon);
    valores.Valores[cOffset] = bd::tVariantQuz::DesdeReal(offset);
  }
  return LineaDeValores(valores);
}

// Whether a rebuild must leave the row as it is: a cell the reader cannot take as a value of
// its type ("2020/13/45 10:00:00", an offset "una"), or no moment to take the offsets from
// (MomentoLegible). `guardadas` are the row's cell texts as stored.
bool FilaIlegible(const bd::tTablaRAM& t, const ColumnasOrigen& c, int fila,
                  const std::vector<std::string>& guardadas) {
  for (const int campo : c.indice) {
    if (campo < 0) continue;
    const auto p = static_cast<std::size_t>(t.Campos[campo].Ordinal);
    if (p < guardadas.size() && !bd::CeldaLegibleTexto(guardadas[p], t.Campos[campo])) return true;
  }
  return c.Tiene(cFechaUTC) && !MomentoLegible(t, fila, c[cFechaUTC]);
}

// The row's stored cell texts in the header's column order. The line ends with the last cell
// the stored line held, so a line cut short stays so.
std::string LineaGuardada(const bd::tTablaRAM& t, const ColumnasOrigen& c, const std::vector<std::string>& guardadas) {
  std::string linea;
  std::size_t largo = 0;
  for (std::size_t i = 0; i < kColumnas.size(); ++i) {
    if (i > 0) linea += '\t';
    const int campo = c.indice[i];
    if (campo < 0) continue;
    const auto p = static_cast<std::size_t>(t.Campos[campo].Ordinal);
    if (p >= guardadas.size()) continue;
    linea += guardadas[p];
    largo = linea.size();
  }
  linea.resize(largo);
  return linea;
}

enum class ResultadoConversion { Escrita, Conservada, Fallida };

// `cabecera`: the file's header as read by the caller, or empty to read it here.
ResultadoConversion Convierte(const std::string& origen, std::optional<bd::tCabeceraTexto> cabecera = std::nullopt) {
  const std::string destino = RutaTablaCartas();
  const bool propia = MismoFichero(origen, destino);
  if (!cabecera) cabecera = LeeCabecera(origen);
  // The table layer would end the program over a header without the key.
  if (!cabecera || !CabeceraDeCartas(*cabecera)) {
    tk::MsgError(TextoNoConvertido() + "\r\n" + origen, "Error");
    return ResultadoConversion::Fallida;
  }
  if (!bd::ExisteFicheroBD(origen)) {
    tk::MsgError("No se ha podido abrir el fichero:\r\n" + origen, "Error");
    return ResultadoConversion::Fallida;
  }
  bd::tTablaRAM fuente("cartas", origen, std::move(*cabecera), false);
  if (!bd::LeeTablaTexto(fuente)) {
    tk::MsgError("No se ha podido abrir el fichero:\r\n" + origen, "Error");
    return ResultadoConversion::Fallida;
  }
  fuente.ReconstruyeIndices();
  if (propia) {
    // A table written by a newer version: rewriting it would drop its new columns.
    for (const bd::tDefCampoBD& campo : fuente.Campos)
      if (std::none_of(kColumnas.begin(), kColumnas.end(),
                       [&](const char* n) { return tk::TextosIguales(n, campo.NombreCampo, tk::kOpcSinCaso); }))
        return ResultadoConversion::Conservada;
  }

  const ColumnasOrigen c(fuente);
  const int n = fuente.NumRegistros();
  // A rebuild keeps the rows it cannot read as they are stored: their very lines when the
  // columns are where the rebuilt file puts them.
  std::string texto;
  std::vector<std::vector<std::string>> guardadas;
  std::vector<std::string_view> lineasGuardadas;
  if (propia && tk::LeeFicheroTexto(origen, texto)) {
    guardadas = bd::LeeCeldasTexto(texto);
    lineasGuardadas = bd::LineasFilasTexto(texto);
  }
  bool enSuSitio = fuente.Campos.size() == kColumnas.size();
  for (std::size_t i = 0; i < kColumnas.size() && enSuSitio; ++i)
    enSuSitio = c.indice[i] >= 0 && fuente.Campos[c.indice[i]].Ordinal == static_cast<std::int32_t>(i);
  tk::MuestraProgreso(kProgreso, TextoActualizando(), "", "", /*pausa=*/false, /*cancelar=*/false, /*barra=*/true, 0, 0,
                      n);
  struct CierraAlSalir {
    ~CierraAlSalir() { tk::CierraProgreso(kProgreso); }
  } cierre;

  std::string contenido = std::string(kCabeceraCartas) + "\r\n";
  std::vector<bool> hecha(n, false);
  int avance = 0;
  auto emite = [&](int fila) {
    hecha[fila] = true;
    if (!FilaVacia(fuente, c, fila)) {
      const bool guardada = fila < static_cast<int>(guardadas.size()) && FilaIlegible(fuente, c, fila, guardadas[fila]);
      if (!guardada)
        contenido += LineaMigrada(fuente, c, fila, propia);
      else if (enSuSitio && fila < static_cast<int>(lineasGuardadas.size()))
        contenido += lineasGuardadas[fila];
      else
        contenido += LineaGuardada(fuente, c, guardadas[fila]);
      contenido += "\r\n";
    }
    tk::ActualizaProgreso(kProgreso, ++avance);
  };
  // Countries in sorted order, rows in table order within each; rows whose country the
  // sorted list does not name (none should be left) follow in table order.
  if (c.Tiene(cIDpais)) {
    for (const std::string& pais : fuente.ListaValoresCampoIdx(c[cIDpais]).value_or(std::vector<std::string>{}))
      for (int fila = 0; fila < n; ++fila)
        if (!hecha[fila] && tk::ComparaCadenasSinCaso(Texto(fuente, fila, c[cIDpais]), pais) == 0) emite(fila);
  }
  for (int fila = 0; fila < n; ++fila)
    if (!hecha[fila]) emite(fila);

  if (!tk::EscribeFicheroSeguro(destino, contenido)) {
    tk::MsgError("No se ha podido escribir el fichero:\r\n" + destino, "Error");
    return ResultadoConversion::Fallida;
  }
  if (Tabla()) Tabla()->Recarga();
  return ResultadoConversion::Escrita;
}

}  // namespace

std::string RutaTablaCartas() { return CarpetaDatosUsuario() + kFicheroCartas; }

bd::tTablaRAM& TablaCartas(bool recargar) {
  std::unique_ptr<bd::tTablaRAM>& tabla = Tabla();
  if (tabla) {
    if (recargar) tabla->Recarga();
    return *tabla;
  }
  const std::string ruta = RutaTablaCartas();
  const std::string carpeta = tk::RutaFichero(ruta);
  const std::string version = tk::VersionPrograma();
  // Not kept: the next call looks again.
  if (tk::EnlaceRoto(ruta)) throw ErrorAstro(TextoEnlaceRoto(ruta));
  if (!bd::ExisteFicheroBD(ruta)) {
    std::string antiguo;
    for (const char* nombre : {kFicheroDatosCartasAntiguo, kFicheroCartasAntiguo})
      if (antiguo.empty() && bd::ExisteFicheroBD(carpeta + nombre)) antiguo = carpeta + nombre;
    // A failed migration leaves the old file as it was, and the list starts empty.
    const bool creada =
        (!antiguo.empty() && Convierte(antiguo) == ResultadoConversion::Escrita) || CreaTablaVacia(ruta);
    const int error = errno;
    if (creada && bd::ExisteFicheroBD(ruta)) GuardaConfig(kVersionTablas, version);
    if (!bd::ExisteFicheroBD(ruta)) throw ErrorAstro(TextoNoCreado(ruta, creada ? 0 : error));
  }
  if (!bd::ExisteFicheroBD(ruta)) throw ErrorAstro(TextoNoCreado());
  // A file the user cannot read (one a run by root left as root's): said with its reason, and
  // not kept, so that the next call reads it once it is mended.
  if (const int error = ErrorLectura(ruta))
    throw ErrorAstro(tk::Traduce("serrorleyendocartas", "No se puede leer el fichero de cartas guardadas:") + "\r\n" +
                     ruta + Razon(error) + Consejo("\r\n\r\n", error, ruta));
  std::optional<bd::tCabeceraTexto> cabecera = LeeCabecera(ruta);
  if (cabecera && (!CabeceraDeCartas(*cabecera) || !TiposDeCartasSanos(*cabecera))) {
    ApartaTablaDanyada(ruta);
    GuardaConfig(kVersionTablas, version);
    cabecera = LeeCabecera(ruta);
  }
  // After an update; without a backup of the old file nothing is rewritten.
  if (LeeConfigStr(kVersionTablas, "") != version && !CopiaTablaCartas().empty()) {
    const ResultadoConversion r = Convierte(ruta, cabecera);
    if (r != ResultadoConversion::Fallida) GuardaConfig(kVersionTablas, version);
    if (r == ResultadoConversion::Escrita) cabecera = LeeCabecera(ruta);
  }
  // The header read above, unless the file could not be read: then the table layer says so.
  if (cabecera)
    tabla = std::make_unique<bd::tTablaRAM>("cartas", ruta, std::move(*cabecera), true);
  else
    tabla = std::make_unique<bd::tTablaRAM>("cartas", ruta, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  // A column the rebuild could not restore (a damaged name or type): saves would fail on it.
  if (!TieneColumnasCartas(*tabla)) {
    tabla.reset();
    ApartaTablaDanyada(ruta);
    tabla = std::make_unique<bd::tTablaRAM>("cartas", ruta, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  }
  // The windows tell a failed change in one box of their own, with MotivoErrorCartas.
  tabla->AvisosDisco = false;
  return *tabla;
}

void ReiniciaTablaCartas() {
  Tabla().reset();
  CopiaFallidaDicha() = false;
}

std::string LimpiaNombreCarta(std::string_view nombre) {
  return bd::LimpiaTexto(nombre, /*recortar=*/true, /*unBlanco=*/true);
}

int BuscaCarta(std::string_view nombre) {
  // Case folded, accents kept: "Jose" and "José" are two charts. The table's own text search
  // ignores accents too.
  const bd::tTablaRAM& t = TablaCartas(false);
  const int campo = t.IndiceCampo(kColumnas[cNom], true);
  const std::string buscado = tk::Mayusculas(LimpiaNombreCarta(nombre));
  for (int fila = 0; fila < t.NumRegistros(); ++fila)
    if (tk::EsMayusculasDe(Texto(t, fila, campo), buscado)) return fila;
  return -1;
}

bool CartaLegible(int fila) {
  const bd::tTablaRAM& t = TablaCartas(false);
  return MomentoLegible(t, fila, t.IndiceCampo(kColumnas[cFechaUTC], true));
}

bool FilaCartaVacia(int fila) {
  const bd::tTablaRAM& t = TablaCartas(false);
  return t.RegistroValido(fila) && !MomentoLegible(t, fila, t.IndiceCampo(kColumnas[cFechaUTC], true)) &&
         FilaVacia(t, ColumnasOrigen(t), fila);
}

bool LeeCarta(int fila, TDatosCarta& D) {
  LimpiaDatosCarta(D);
  const bd::tTablaRAM& t = TablaCartas(false);
  if (!CartaLegible(fila)) return false;
  auto campo = [&](Columna c) { return t.IndiceCampo(kColumnas[c], true); };
  D.Nombre = Texto(t, fila, campo(cNom));
  THoraYLugar& H = D.HoraYLugar[CNatal];
  LimpiaHoraYLugar(H);
  const bool manual = t.ValorBoolDefIdx(fila, campo(cManual), false);
  AsignaOffsetManual(H, manual);
  const int32_t id = t.ValorIntDefIdx(fila, campo(cIDpobl), -1);
  if (manual && id < 0) {
    AsignaLugarManual(H, true);
    AsignaNomPoblacion(H, Texto(t, fila, campo(cNomPobl)));
    AsignaLatitud(H, t.ValorRealDefIdx(fila, campo(cLat), 0));
    AsignaLongitud(H, t.ValorRealDefIdx(fila, campo(cLon), 0));
  }
  if (manual) {
    AsignaOffsetVerano(H, 0);
    AsignaOffsetEstandar(H, t.ValorRealDefIdx(fila, campo(cOffset), 0));
  }
  AsignaIDPais(H, Texto(t, fila, campo(cIDpais)));
  AsignaIDPoblacion(H, id);
  AsignaFechaHoraUTC(H, t.ValorRealDefIdx(fila, campo(cFechaUTC), 0));
  D.Notas = Texto(t, fila, campo(cNotas));
  SeparaClaves(D, Texto(t, fila, campo(cClaves)));
  return true;
}

bool MomentoGuardable(const THoraYLugar& H) {
  if (!MomentoEnCalendario(H)) return false;
  const TipoColumna& tipo = TiposColumnas()[cFechaUTC];
  const std::string celda =
      bd::ValorATextoTab(bd::tVariantQuz::DesdeFechaHora(H.FechaHoraUTC), tipo.tipo, tipo.escapado);
  // Read back as the table reads its rows.
  bd::tDefCampoBD campo;
  campo.NombreCampo = kColumnas[cFechaUTC];
  campo.TipoCampo = tipo.tipo;
  const std::vector<bd::tRegistroBD> filas = bd::LeeRegistrosTexto("\r\n" + celda + "\r\n", {campo});
  if (filas.size() != 1 || filas[0].Celdas.size() != 1) return false;
  const double leido = filas[0].Celdas[0].Doble;
  constexpr double kUnSegundo = 1.0 / 86400.0;
  if (!(std::fabs(tk::DiferenciaDias(leido, H.FechaHoraUTC)) < kUnSegundo)) return false;
  return tk::DesglosaFechaHora(tk::SumaDias(leido, OffsetTotal(H) / 24.0)).valida;
}

bool ReleeTablaCartas() {
  bd::tTablaRAM& t = TablaCartas(false);
  if (!bd::LeeTablaTexto(t)) return false;
  t.ReconstruyeIndices();
  return true;
}

int ReencuentraCarta(int fila) {
  bd::tTablaRAM& t = TablaCartas(false);
  if (!t.RegistroValido(fila)) return -1;
  const std::vector<bd::tVariantQuz> celdas = t.Registros[fila].Celdas;
  if (!ReleeTablaCartas()) return fila;
  // Outwards from the old row: of two rows alike, the one where the chart was.
  const int n = t.NumRegistros();
  for (int d = 0; fila - d >= 0 || fila + d < n; ++d) {
    if (fila - d >= 0 && fila - d < n && MismasCeldas(t.Registros[fila - d].Celdas, celdas)) return fila - d;
    if (d > 0 && fila + d < n && MismasCeldas(t.Registros[fila + d].Celdas, celdas)) return fila + d;
  }
  return -1;
}

std::string TextoCartaDesaparecida(std::string_view nombre) {
  return tk::Traduce("scartadesaparecida",
                     "Esta carta ya no está en el fichero de cartas guardadas tal como se leyó: otro programa (una "
                     "sincronización, un editor de textos) la ha borrado o cambiado.") +
         "\r\n" + std::string(nombre) + "\r\n" + RutaTablaCartas();
}

bool GrabaCarta(int fila, const TDatosCarta& D) {
  MotivoError().clear();
  bd::tTablaRAM& t = TablaCartas(false);
  const std::string nombre = LimpiaNombreCarta(D.Nombre);
  if (nombre.empty() || !MomentoGuardable(D.HoraYLugar[CNatal]) || (fila >= 0 && !t.RegistroValido(fila))) return false;
  if (tk::EnlaceRoto(t.Fichero())) {
    MotivoError() = TextoEnlaceRoto(t.Fichero());
    return false;
  }
  const int campoNom = t.IndiceCampo(kColumnas[cNom], true);
  // The row and the name are checked against the file as it is now.
  if (fila >= 0) {
    const std::string antes = Texto(t, fila, campoNom);
    fila = ReencuentraCarta(fila);
    if (fila < 0) {
      MotivoError() = TextoCartaDesaparecida(antes);
      return false;
    }
  } else {
    ReleeTablaCartas();
  }
  // One row per name: the key is the name. A chart that keeps its name is saved even when
  // another program left a second row of that name.
  const bool mismoNombre = fila >= 0 && tk::EsMayusculasDe(Texto(t, fila, campoNom), tk::Mayusculas(nombre));
  const int existente = mismoNombre ? -1 : BuscaCarta(nombre);
  if (existente >= 0 && existente != fila) return false;
  std::vector<std::string> nombres;
  bd::tVariantQuzList valores;
  FilaCampos(D, nombres, valores);
  int resultado = -1;
  try {
    resultado = fila < 0 ? t.InsertaRegistro(nombres, valores, /*aDisco=*/true)
                         : t.ModificaRegistro(fila, nombres, valores, /*aDisco=*/true);
  } catch (...) {
    t.Recarga();
    throw;
  }
  if (resultado != -1)
    CopiaTablaCartas();
  else
    AnotaErrorEscritura(t);
  t.Recarga();
  return resultado != -1;
}

bool BorraCarta(int fila) {
  MotivoError().clear();
  bd::tTablaRAM& t = TablaCartas(false);
  if (t.RegistroValido(fila) && tk::EnlaceRoto(t.Fichero())) {
    MotivoError() = TextoEnlaceRoto(t.Fichero());
    return false;
  }
  // The row of the file as it is now.
  if (t.RegistroValido(fila)) {
    const std::string nombre = Texto(t, fila, t.IndiceCampo(kColumnas[cNom], true));
    fila = ReencuentraCarta(fila);
    if (fila < 0) {
      MotivoError() = TextoCartaDesaparecida(nombre);
      return false;
    }
  }
  if (!t.BorraRegistro(fila, /*deDisco=*/true)) {
    if (t.RegistroValido(fila)) AnotaErrorEscritura(t);
    return false;
  }
  CopiaTablaCartas();
  return true;
}

const std::string& MotivoErrorCartas() { return MotivoError(); }

std::vector<std::string> ListaClavesCartas() {
  const bd::tTablaRAM& t = TablaCartas(false);
  const int campo = t.IndiceCampo(kColumnas[cClaves], true);
  std::vector<std::string> lista;
  auto menor = [](const std::string& a, const std::string& b) { return tk::ComparaCadenasSinCaso(a, b) < 0; };
  for (int fila = 0; fila < t.NumRegistros(); ++fila) {
    for (std::string& clave : PiezasClaves(Texto(t, fila, campo))) {
      auto pos = std::lower_bound(lista.begin(), lista.end(), clave, menor);
      if (pos != lista.end() && tk::ComparaCadenasSinCaso(*pos, clave) == 0) continue;
      lista.insert(pos, std::move(clave));
    }
  }
  return lista;
}

void FilaCampos(const TDatosCarta& D, std::vector<std::string>& nombres, bd::tVariantQuzList& valores) {
  const THoraYLugar& H = D.HoraYLugar[CNatal];
  nombres.assign(kColumnas.begin(), kColumnas.end());
  valores.Valores = {
      bd::tVariantQuz::DesdeTexto(LimpiaNombreCarta(D.Nombre)),
      bd::tVariantQuz::DesdeTexto(H.IDPais),
      bd::tVariantQuz::DesdeEntero(H.IDPoblacion),
      bd::tVariantQuz::DesdeTexto(H.NomCortoPoblacion),
      bd::tVariantQuz::DesdeReal(H.Latitud),
      bd::tVariantQuz::DesdeReal(H.Longitud),
      bd::tVariantQuz::DesdeFechaHora(H.FechaHoraUTC),
      bd::tVariantQuz::DesdeReal(OffsetTotal(H)),
      bd::tVariantQuz::DesdeBool(EsOffsetManual(H)),
      bd::tVariantQuz::DesdeTexto(UneClaves(D)),
      bd::tVariantQuz::DesdeTexto(D.Notas),
  };
}

std::string FilaCarta(const TDatosCarta& D) {
  std::vector<std::string> nombres;
  bd::tVariantQuzList valores;
  FilaCampos(D, nombres, valores);
  return LineaDeValores(valores);
}

std::string CopiaTablaCartas() {
  const std::string ruta = RutaTablaCartas();
  const std::string carpeta = tk::RutaFichero(ruta);
  std::string copia = tk::CopiaSeguridad(kFicheroCartas, carpeta, carpeta + kCarpetaCopias, kCopiasCartas, ' ',
                                         /*fechaPrimero=*/false, /*conSegundos=*/true, /*saltaSiIgual=*/false);
  // Two changes within one second share the copy's name; the newest copy is the file as it is.
  if (!copia.empty() && !tk::FicherosIguales(copia, ruta, false) && !tk::CopiaFichero(ruta, copia, false))
    copia.clear();
  if (copia.empty()) AvisaCopiaFallida(carpeta + kCarpetaCopias, errno);
  return copia;
}

void BorraTemporalesCartas(std::chrono::system_clock::time_point antesDe) {
  std::string carpeta;
  try {
    carpeta = tk::RutaFichero(RutaTablaCartas());
  } catch (const tk::ErrorCarpetaIni&) {
    return;  // no data folder: nothing was written there
  }
  tk::BorraTemporalesAbandonados(carpeta, antesDe);
  tk::BorraTemporalesAbandonados(carpeta + kCarpetaCopias, antesDe);
}

bool ConvierteTablaCartas(const std::string& origen) { return Convierte(origen) == ResultadoConversion::Escrita; }

}  // namespace astro
