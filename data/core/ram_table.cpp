/*
 * Holds a whole table in memory as rows of variant cells with their field definitions, and keeps
 * sorted row orders for indexed fields and composite indices. Construction runs Prepara, then
 * reads the structure from the storage or takes a text header, then runs TerminaEstructura, which
 * settles formats, the key, the name field and the column order. Each load opens its own
 * connection, reads every row through a tTablaBD cursor and rebuilds all orders. After a caller
 * changes Registros, IndicesTrasAnyadir, IndicesTrasModificar and IndicesTrasBorrar update the
 * orders one row at a time through InsertaEnOrden, whose result ConstruyeOrden reproduces for a
 * full rebuild.
 */
#include "data/core/ram_table.h"

#include <algorithm>
#include <vector>

#include "data/core/access_storage.h"
#include "data/core/errors.h"
#include "data/core/sqlite_storage.h"
#include "data/core/text_table.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/text_utils.h"

namespace bd {

namespace {

// Puts `fila` into a sorted order by bisection: an equal row goes where the search met
// the first equal value.
template <typename Compara>
void InsertaEnOrden(tk::tListaEnteros& orden, std::int32_t fila, Compara compara) {
  if (orden.Count() == 0) {
    orden.Add(fila);
    return;
  }
  std::int32_t lo = 0;
  std::int32_t hi = orden.Count() - 1;
  std::int32_t mid = 0;
  int c = 0;
  // Example: inserting 4 into values 1, 3, 5. At mid 1, 3 is below 4, so lo becomes 2; at mid 2, 5
  // is above, so hi becomes 1. The loop stops with c > 0 and 4 goes in at position 2, giving 1, 3,
  // 4, 5.
  while (hi >= lo) {
    mid = lo + (hi - lo) / 2;
    c = compara(orden.GetItem(mid), fila);
    if (c == 0) break;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  // c keeps the last comparison: a row below means insert after mid; equal or above means insert
  // before it.
  orden.Insert(c < 0 ? mid + 1 : mid, fila);
}

// Counts at positions 0 .. n-1 (a Fenwick tree): sums of the counts before a position and
// the position where the running sum reaches k.
class TSumasParciales {
 public:
  // Slot 0 is unused. Node i, counted from 1, sums the counts of the i & (~i + 1) positions ending
  // at position i - 1; that expression is the lowest set bit of i.
  explicit TSumasParciales(std::size_t n) : t_(n + 1, 0) {}
  // Every count 1.
  void LlenaDeUnos() {
    // With every count 1, each node's sum is the number of positions it covers. For n = 4 the
    // nodes hold 1, 2, 1, 4.
    for (std::size_t i = 1; i < t_.size(); ++i) t_[i] = static_cast<std::int32_t>(i & (~i + 1));
  }
  void Suma(std::size_t i, std::int32_t d) {
    for (++i; i < t_.size(); i += i & (~i + 1)) t_[i] += d;
  }
  std::int32_t Antes(std::size_t i) const {
    // Node numbering is shifted by one from positions, so this sums positions 0 .. i-1, and
    // Antes(0) is 0.
    std::int32_t s = 0;
    for (; i > 0; i -= i & (~i + 1)) s += t_[i];
    return s;
  }
  // The first position whose running sum, itself included, is k (k >= 1, at most the total).
  std::size_t Alcanza(std::int32_t k) const {
    // paso starts at the largest power of two below t_.size(). The descent keeps i as the longest
    // prefix whose sum stays below k, so i, read as a position from 0, is where the sum reaches k.
    // Example: counts 1, 1, 1, 1 and k 3. paso 4 overshoots, paso 2 moves i to 2 with k 1, and
    // paso 1 fails, giving position 2.
    std::size_t i = 0;
    std::size_t paso = 1;
    while (paso * 2 < t_.size()) paso *= 2;
    for (; paso > 0; paso /= 2) {
      if (i + paso < t_.size() && t_[i + paso] < k) {
        i += paso;
        k -= t_[i];
      }
    }
    return i;
  }

 private:
  std::vector<std::int32_t> t_;
};

// The order InsertaEnOrden leaves after rows 0 .. n-1 are inserted one by one, built in
// n log n instead of n² moves. Where a row lands depends only on how many rows already
// placed are below it (L) and equal to it (k): the bisection over positions meets the equal
// block [L, L+k) at a position it can compute alone, and the row goes in front of the row
// there. Rows are sorted (stable, so each block is in row order, the order of insertion),
// each row's offset in its block is computed that way, and each block's inserts at offsets
// are then resolved backwards: the last row inserted takes the free slot its offset names.
template <typename Compara>
void ConstruyeOrden(tk::tListaEnteros& orden, std::int32_t n, Compara compara) {
  orden.Clear();
  if (n <= 0) return;
  std::vector<std::int32_t> filas(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) filas[static_cast<std::size_t>(i)] = i;
  // compara must be a strict order for stable_sort. Ties keep row order, so each block lists its
  // rows in insertion order.
  std::stable_sort(filas.begin(), filas.end(), [&](std::int32_t a, std::int32_t b) { return compara(a, b) < 0; });
  // Blocks of equal rows: where each starts in `filas`, and each row's block.
  std::vector<std::int32_t> inicioBloque;
  std::vector<std::int32_t> bloque(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < filas.size(); ++i) {
    if (i == 0 || compara(filas[i - 1], filas[i]) != 0) inicioBloque.push_back(static_cast<std::int32_t>(i));
    bloque[static_cast<std::size_t>(filas[i])] = static_cast<std::int32_t>(inicioBloque.size()) - 1;
  }
  inicioBloque.push_back(n);
  const std::size_t bloques = inicioBloque.size() - 1;

  std::vector<std::int32_t> desplazamiento(static_cast<std::size_t>(n), 0);
  std::vector<std::int32_t> colocadas(bloques, 0);
  // porBloque counts the rows already placed per block, so Antes(b) is how many placed rows
  // compare below the current one.
  TSumasParciales porBloque(bloques);
  for (std::int32_t fila = 0; fila < n; ++fila) {
    const auto b = static_cast<std::size_t>(bloque[static_cast<std::size_t>(fila)]);
    const std::int32_t menores = porBloque.Antes(b);
    const std::int32_t iguales = colocadas[b];
    // This repeats InsertaEnOrden's search over the fila rows already placed, with each position's
    // comparison known from the counts alone. Example: with one row below, two equal and one above
    // placed, fila is 4 and the first mid, 1, is equal. The row lands at 1, an offset of 0.
    std::int32_t lo = 0;
    std::int32_t hi = fila - 1;
    std::int32_t mid = 0;
    int c = 0;
    while (hi >= lo) {
      mid = lo + (hi - lo) / 2;
      c = mid < menores ? -1 : mid < menores + iguales ? 0 : 1;
      if (c == 0) break;
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    // The offset lies in 0 .. iguales: the row's place among the equal rows placed before it.
    desplazamiento[static_cast<std::size_t>(fila)] = (c < 0 ? mid + 1 : mid) - menores;
    porBloque.Suma(b, 1);
    ++colocadas[b];
  }

  std::vector<std::int32_t> resultado(static_cast<std::size_t>(n));
  for (std::size_t b = 0; b < bloques; ++b) {
    const auto inicio = static_cast<std::size_t>(inicioBloque[b]);
    const std::size_t tamanyo = static_cast<std::size_t>(inicioBloque[b + 1]) - inicio;
    if (tamanyo == 1) {
      resultado[inicio] = filas[inicio];
      continue;
    }
    TSumasParciales libres(tamanyo);
    libres.LlenaDeUnos();
    // Example: rows r0, r1, r2 with offsets 0, 0, 1 insert as r0, then r1 r0, then r1 r2 r0.
    // Walking backwards, r2 takes free slot 1, r1 the first free slot 0, and r0 the only one left,
    // 2: the same order.
    for (std::size_t j = tamanyo; j-- > 0;) {
      const std::int32_t fila = filas[inicio + j];
      const std::size_t hueco = libres.Alcanza(desplazamiento[static_cast<std::size_t>(fila)] + 1);
      libres.Suma(hueco, -1);
      resultado[inicio + hueco] = fila;
    }
  }
  orden.Reserve(n);
  for (const std::int32_t fila : resultado) orden.Add(fila);
}

// Only IndicesTrasBorrar passes renumera. The removed row leaves Registros, so the row numbers
// stored above it are shifted by ShiftValuesAbove.
void Extrae(tk::tListaEnteros& orden, std::int32_t fila, bool renumera) {
  orden.Extract(fila, true);
  if (renumera) orden.ShiftValuesAbove(fila, 1);
}

bool EmpiezaPorIDoCOD(const std::string& mayusculas) {
  return mayusculas.starts_with("ID") || mayusculas.starts_with("COD");
}

// Closes the connection of a load however the load ends.
struct CierraAlSalir {
  tConexionBD& conexion;
  // The destructor also runs when LeeRegistros throws, so a failed read still closes the
  // connection.
  ~CierraAlSalir() { DesconectaBD(conexion); }
};

// `razon` is what the storage said, when it said anything.
void ReportaFicheroNoAbierto(const std::string& fichero, const std::string& razon = "") {
  tk::MsgError("No se ha podido abrir el fichero:\r\n" + fichero + (razon.empty() ? "" : "\r\n" + razon), "Error");
}

}  // namespace

void tClavePrimaria::Limpia() { Valores.clear(); }

void tClavePrimaria::Anyade(const tVariantQuz& valor) { Valores.push_back(valor); }

void tClavePrimaria::Copia(const tClavePrimaria& otra) {
  Limpia();
  for (const tVariantQuz& v : otra.Valores) Anyade(v);
}

tTablaRAM::tTablaRAM(const std::string& nombre, const std::string& fichero, const std::string& contrasenya,
                     tTipoConexion tipo, bool cargarYa, bool leerBlobs)
    : UltimoCambio(tk::kSinFecha) {
  Inicializa(nombre, fichero, contrasenya, tipo, cargarYa, leerBlobs);
}

tTablaRAM::tTablaRAM(const std::string& nombre, const std::string& fichero, tCabeceraTexto&& cabecera, bool cargarYa)
    : UltimoCambio(tk::kSinFecha) {
  InicializaTexto(nombre, fichero, std::move(cabecera), cargarYa);
}

void tTablaRAM::Inicializa(const std::string& nombre, const std::string& fichero, const std::string& contrasenya,
                           tTipoConexion tipo, bool cargarYa, bool leerBlobs) {
  Prepara(nombre, fichero, contrasenya, tipo, leerBlobs);
  LeeEstructura();
  // cargarYa loads the whole table at once; otherwise rows come with a later Carga.
  if (cargarYa)
    CargaConexion(fichero, "SELECT * FROM " + DelimitaIdentificadorBD(tipo, nombre), contrasenya, leerBlobs, true);
}

void tTablaRAM::InicializaTexto(const std::string& nombre, const std::string& fichero, tCabeceraTexto&& cabecera,
                                bool cargarYa) {
  Prepara(nombre, fichero, "", bdTexto, false);
  // The given header replaces the structure read from the storage, so the file is only checked for
  // existence.
  if (!ExisteFicheroBD(fichero)) tk::ErrorFatal("No se puede conectar a la base de datos", "Error");
  AsignaCabeceraTexto(fichero, std::move(cabecera), *this);
  TerminaEstructura();
  if (cargarYa)
    CargaConexion(fichero, "SELECT * FROM " + DelimitaIdentificadorBD(bdTexto, nombre), "", /*leerBlobs=*/false,
                  /*vaciarAntes=*/true);
}

void tTablaRAM::Prepara(const std::string& nombre, const std::string& fichero, const std::string& contrasenya,
                        tTipoConexion tipo, bool leerBlobs) {
  NombreTabla = nombre;
  UltimoCambio = tk::kSinFecha;
  // After Prepara, Ficheros holds this one entry, which Fichero and FicheroRegistro read as
  // element 0.
  Ficheros.assign(1, fichero);
  FicheroDeRegistro = nullptr;
  Indices.clear();
  Contrasenya = contrasenya;
  CargaBlobs = leerBlobs;
  TipoConexion = tipo;
  VaciaRegistros();
}

bool tTablaRAM::LeeEstructura() {
  switch (TipoConexion) {
    case bdTexto: EstructuraTexto(Ficheros[0], *this); break;
    case bdAccess: EstructuraAccess(Ficheros[0], NombreTabla, Contrasenya, *this); break;
    case bdSQLite: EstructuraSQLite(Ficheros[0], NombreTabla, Contrasenya, *this); break;
    case bdNinguna: break;
    default: throw EQuz("Tipo de base de datos desconocido");
  }
  TerminaEstructura();
  return true;
}

void tTablaRAM::TerminaEstructura() {
  if (Campos.empty()) throw EQuz("Error analizando tabla [" + NombreTabla + "]: no se han encontrado campos");
  for (tDefCampoBD& campo : Campos) {
    campo.Indexado = false;
    // Every order is emptied and every Indexado reset, so after a new structure only the key
    // column, which AplicaReglasEstructura indexes, is indexed.
    campo.Orden.Clear();
    campo.OrdenSinCaso.Clear();
  }
  AplicaReglasEstructura();
}

void tTablaRAM::AplicaReglasEstructura() {
  // "#0" (no thousands separator) for years, ids and codes.
  for (tDefCampoBD& campo : Campos) {
    if (campo.TipoCampo != vtqInt) continue;
    const std::string m = tk::Mayusculas(campo.NombreCampo);
    // Example: integer fields ANYO, IDCLIENTE or CODPOSTAL get "#0", so 1234 shows without a
    // thousands separator.
    if (m == "ANYO" || m == "ANY" || m == "AÑO" || m == "YEAR" || EmpiezaPorIDoCOD(m)) campo.Formato = "#0";
  }
  for (const std::int32_t k : CamposClave)
    if (Campos[k].TipoCampo == vtqInt) Campos[k].Formato = "#0";

  // Without a declared key, the first column is the key when it looks like an id or code.
  if (CamposClave.empty()) {
    for (std::size_t i = 0; i < Campos.size(); ++i) {
      const tDefCampoBD& campo = Campos[i];
      // Only the first field at position 0 is examined; the loop stops there whether or not it
      // became the key.
      if (campo.Ordinal != 0) continue;
      if ((campo.TipoCampo == vtqInt || campo.TipoCampo == vtqStr) &&
          EmpiezaPorIDoCOD(tk::Mayusculas(campo.NombreCampo)))
        CamposClave.push_back(static_cast<std::int32_t>(i));
      break;
    }
  }
  if (CamposClave.empty()) tk::ErrorFatal("La tabla [" + NombreTabla + "] no tiene clave primaria", "Error");
  // The key's order is built at once from the rows the table holds, which are none after Prepara.
  IndexaCampo(CamposClave[0], true);

  // The name field, lowest column first within each pass.
  CampoNombre = -1;
  auto buscaNombre = [this](auto cumple) {
    std::int32_t mejor = -1;
    for (std::size_t i = 0; i < Campos.size(); ++i) {
      const tDefCampoBD& campo = Campos[i];
      // The first key column and fields at positions above 999 are never the name field. Among
      // those that pass, the lowest Ordinal wins, and a tie keeps the earlier field. CampoNombre
      // stays -1 when no pass finds one.
      if (static_cast<std::int32_t>(i) == CamposClave[0] || campo.Ordinal > 999 || !cumple(campo)) continue;
      if (mejor < 0 || campo.Ordinal < Campos[mejor].Ordinal) mejor = static_cast<std::int32_t>(i);
    }
    return mejor;
  };
  CampoNombre = buscaNombre([](const tDefCampoBD& c) {
    const std::string m = tk::Mayusculas(c.NombreCampo);
    return m == "NOM" || m == "NOMBRE" || m == "NAME";
  });
  if (CampoNombre < 0)
    CampoNombre = buscaNombre([](const tDefCampoBD& c) { return tk::Mayusculas(c.NombreCampo).starts_with("NOM"); });
  if (CampoNombre < 0) CampoNombre = buscaNombre([](const tDefCampoBD& c) { return c.TipoCampo == vtqStr; });

  // Each position takes the first field in Campos order read from it, -1 for none.
  OrdenColumnas.Clear();
  std::int32_t ultima = -1;
  for (const tDefCampoBD& campo : Campos) ultima = std::max(ultima, campo.Ordinal);
  // Example: Ordinals 0, 2, 2 map position 0 to field 0, position 1 to -1 and position 2 to field
  // 1. Negative Ordinals get no position.
  std::vector<std::int32_t> campoEnPosicion(static_cast<std::size_t>(ultima + 1), -1);
  for (std::size_t i = 0; i < Campos.size(); ++i) {
    const std::int32_t p = Campos[i].Ordinal;
    if (p >= 0 && campoEnPosicion[static_cast<std::size_t>(p)] < 0)
      campoEnPosicion[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(i);
  }
  OrdenColumnas.Reserve(ultima + 1);
  for (const std::int32_t indice : campoEnPosicion) OrdenColumnas.Add(indice);
}

void tTablaRAM::Carga(const std::string& origen, bool leerBlobs, bool vaciarAntes) {
  CargaConexion(Fichero(), origen, Contrasenya, leerBlobs, vaciarAntes);
}

void tTablaRAM::CargaConexion(const std::string& fichero, const std::string& origen, const std::string& contrasenya,
                              bool leerBlobs, bool vaciarAntes) {
  tConexionBD conexion;
  // A connection that cannot open is reported to the user, and the load returns without raising,
  // leaving the rows unchanged.
  if (!ConectaBD(conexion, TipoConexion, fichero, contrasenya, false)) {
    ReportaFicheroNoAbierto(fichero, conexion.MensajeError);
    return;
  }
  CierraAlSalir cierre{conexion};
  LeeRegistros(conexion, origen, leerBlobs, vaciarAntes);
}

// UltimaConsulta holds the full SELECT of the last load, so LeeRegistros uses it as it stands.
void tTablaRAM::Recarga() { Carga(UltimaConsulta, CargaBlobs, true); }

void tTablaRAM::LeeRegistros(const tConexionBD& conexion, const std::string& origen, bool leerBlobs, bool vaciarAntes) {
  std::string sentencia;
  // Example: origen "Provincias" on SQLite reads SELECT * FROM "Provincias". A text starting with
  // SELECT, in any case, is sent as it is.
  if (origen.empty())
    sentencia = "SELECT * FROM " + DelimitaIdentificadorBD(conexion.TipoConexion, NombreTabla);
  else if (!tk::Mayusculas(origen).starts_with("SELECT"))
    sentencia = "SELECT * FROM " + DelimitaIdentificadorBD(conexion.TipoConexion, origen);
  else
    sentencia = origen;
  UltimaConsulta = sentencia;
  CargaBlobs = leerBlobs;

  std::unique_ptr<tTablaBD> cursor;
  if (!AbreConsultaBD(conexion, cursor, sentencia)) {
    ReportaFicheroNoAbierto(conexion.Fichero, conexion.ConexionSQLite ? conexion.ConexionSQLite->UltimoError() : "");
    return;
  }
  // Rows are replaced only once their file could be read.
  if (cursor->TipoConexion == bdTexto) {
    // A text cursor carries no rows: LeeTablaTexto reads the file into the table itself, and
    // vaciarAntes plays no part.
    if (!LeeTablaTexto(*this, conexion.Fichero)) {
      ReportaFicheroNoAbierto(conexion.Fichero);
      return;
    }
  } else if (vaciarAntes) {
    VaciaRegistros();
  }
  std::int32_t indiceFichero = 0;
  // With a per-row file function, each loaded file gets its own entry in Ficheros, matched
  // ignoring case and accents or appended. Without one, the file becomes Ficheros[0] and every row
  // uses index 0.
  if (FicheroDeRegistro)
    indiceFichero = IndiceFicheroLista(conexion.Fichero, true);
  else
    AsignaFichero(conexion.Fichero);
  if (cursor->TipoConexion == bdTexto) {
    for (tRegistroBD& registro : Registros) registro.IndiceFichero = indiceFichero;
  } else {
    // A read error part-way takes back the rows it added and leaves the orders whole.
    const std::size_t antes = Registros.size();
    try {
      AnyadeRegistrosConsulta(*cursor, indiceFichero, leerBlobs);
    } catch (...) {
      Registros.resize(antes);
      ReconstruyeIndices();
      throw;
    }
  }
  // All orders are rebuilt in one pass rather than row by row.
  UltimoCambio = tk::AhoraLocal();
  ReconstruyeIndices();
  cursor->Cierra();
}

void tTablaRAM::AnyadeRegistrosConsulta(tTablaBD& consulta, std::int32_t indiceFichero, bool leerBlobs) {
  while (!consulta.GetEOF()) {
    tRegistroBD registro;
    registro.IndiceFichero = indiceFichero;
    registro.Celdas.resize(Campos.size());
    for (std::size_t f = 0; f < Campos.size(); ++f) {
      const tDefCampoBD& campo = Campos[f];
      const std::string& nombre = campo.NombreCampo;
      tVariantQuz& v = registro.Celdas[f];
      // A null SQL field becomes a non-null cell holding the reader's default: false, 0, an empty
      // text, 0.0, kSinFecha for date-times and dates, and 0.0 for times.
      v.Tipo = campo.TipoCampo;
      v.Nulo = false;
      switch (campo.TipoCampo) {
        case vtqBool: v.Entero = consulta.ValorBool(nombre, false) ? 1 : 0; break;
        case vtqInt: v.Entero = consulta.ValorInt(nombre, 0); break;
        case vtqStr:
        case vtqMemo:
          v.Texto = consulta.ValorStr(nombre, "");
          // Memo cells are stored as text cells while the field keeps vtqMemo.
          v.Tipo = vtqStr;
          break;
        case vtqReal:
        case vtqCurr: v.Doble = consulta.ValorReal(nombre, 0.0); break;
        case vtqDateTime: v.Doble = consulta.ValorFechaHora(nombre, tk::kSinFecha); break;
        case vtqDate: v.Doble = consulta.ValorFecha(nombre, tk::kSinFecha); break;
        case vtqTime: v.Doble = consulta.ValorHora(nombre, 0.0); break;
        case vtqBlob: {
          tBlobQuz bytes;
          // A blob is kept only when leerBlobs is set, the field is not null and bytes tests true;
          // otherwise the cell is null.
          if (leerBlobs && consulta.ValorStream(nombre, bytes) && bytes)
            v.Blob = std::move(bytes);
          else
            v.AsignaNulo();
          break;
        }
        default: v.AsignaNulo(); break;
      }
    }
    Registros.push_back(std::move(registro));
    consulta.Siguiente();
  }
}

void tTablaRAM::VaciaRegistros() {
  for (tDefCampoBD& campo : Campos) {
    if (!campo.Indexado) continue;
    campo.Orden.Clear();
    campo.OrdenSinCaso.Clear();
  }
  for (tIndiceBD& indice : Indices) indice.Orden.Clear();
  Registros.clear();
}

std::int32_t tTablaRAM::NumRegistros() const { return static_cast<std::int32_t>(Registros.size()); }

bool tTablaRAM::RegistroValido(std::int32_t fila) const { return fila >= 0 && fila < NumRegistros(); }

bool tTablaRAM::CampoValido(std::int32_t campo) const {
  return campo >= 0 && campo < static_cast<std::int32_t>(Campos.size());
}

const std::string& tTablaRAM::Fichero() const { return Ficheros[0]; }

void tTablaRAM::AsignaFichero(const std::string& fichero) {
  if (Ficheros.empty())
    Ficheros.push_back(fichero);
  else
    Ficheros[0] = fichero;
}

std::string tTablaRAM::FicheroRegistro(std::int32_t fila) const {
  if (FicheroDeRegistro && RegistroValido(fila)) {
    const std::int32_t i = Registros[fila].IndiceFichero;
    if (i >= 0 && i < static_cast<std::int32_t>(Ficheros.size())) return Ficheros[i];
  }
  // A row without a valid file index, and any row when there is no per-row file function, gets
  // Ficheros[0].
  return Ficheros[0];
}

std::string tTablaRAM::FicheroParaRegistro(std::int32_t fila) const {
  // FicheroRegistro gives the file a row was loaded from; this asks the per-row function instead.
  if (!FicheroDeRegistro) return Ficheros[0];
  std::string fichero;
  FicheroDeRegistro(fichero, fila);
  return fichero;
}

bool tTablaRAM::TieneFicheroDeRegistro() const { return static_cast<bool>(FicheroDeRegistro); }

std::int32_t tTablaRAM::IndiceFicheroLista(const std::string& fichero, bool anyadir) {
  for (std::size_t i = 0; i < Ficheros.size(); ++i)
    if (tk::TextosIguales(Ficheros[i], fichero, tk::kOpcSinCaso | tk::kOpcSinAcentos))
      return static_cast<std::int32_t>(i);
  if (!anyadir) return -1;
  Ficheros.push_back(fichero);
  return static_cast<std::int32_t>(Ficheros.size()) - 1;
}

// The copy reads its own structure from the storage, then takes this table's fields, index
// definitions, key and name field. It holds no rows, so its empty orders are consistent.
std::unique_ptr<tTablaRAM> tTablaRAM::CopiaEstructura() const {
  auto copia = std::make_unique<tTablaRAM>(NombreTabla, Ficheros[0], Contrasenya, TipoConexion, /*cargarYa=*/false,
                                           /*leerBlobs=*/false);
  copia->FicheroDeRegistro = FicheroDeRegistro;
  copia->Campos = Campos;
  for (tDefCampoBD& campo : copia->Campos) {
    campo.Orden.Clear();
    campo.OrdenSinCaso.Clear();
  }
  copia->Indices.clear();
  for (const tIndiceBD& indice : Indices) copia->Indices.push_back({indice.CamposIndice, {}});
  copia->CamposClave = CamposClave;
  copia->CampoNombre = CampoNombre;
  return copia;
}

bool tTablaRAM::CopiaRegistro(const tTablaRAM& origen, std::int32_t filaOrigen, std::int32_t fila) {
  if (!origen.RegistroValido(filaOrigen) || !RegistroValido(fila) || origen.Campos.size() != Campos.size())
    return false;
  // Only the cells are copied. The orders still place the row by its old values until
  // IndicesTrasModificar(fila) runs.
  Registros[fila].Celdas = origen.Registros[filaOrigen].Celdas;
  return true;
}

void tTablaRAM::IndexaCampo(std::int32_t campo, bool forzar) {
  if (!CampoValido(campo)) return;
  if (Campos[campo].Indexado && !forzar) return;
  Campos[campo].Indexado = true;
  ReconstruyeOrdenCampo(campo);
}

void tTablaRAM::ReconstruyeOrdenCampo(std::int32_t campo) {
  if (!CampoValido(campo)) return;
  tDefCampoBD& def = Campos[campo];
  // Only vtqStr fields get a case-insensitive order; memo fields do not, though their cells are
  // text.
  const bool sinCaso = def.TipoCampo == vtqStr;
  // The column side by side: the sort compares cells, and rows lie apart in memory.
  std::vector<tVariantQuz> columna;
  columna.reserve(Registros.size());
  for (const tRegistroBD& registro : Registros) columna.push_back(registro.Celdas[campo]);
  ConstruyeOrden(def.Orden, NumRegistros(),
                 [&](std::int32_t a, std::int32_t b) { return ComparaVariants(columna[a], columna[b]); });
  def.OrdenSinCaso.Clear();
  if (sinCaso)
    ConstruyeOrden(def.OrdenSinCaso, NumRegistros(),
                   [&](std::int32_t a, std::int32_t b) { return ComparaTextosVariantSinCaso(columna[a], columna[b]); });
}

void tTablaRAM::ReconstruyeIndices() {
  for (std::size_t f = 0; f < Campos.size(); ++f)
    if (Campos[f].Indexado) ReconstruyeOrdenCampo(static_cast<std::int32_t>(f));
  for (tIndiceBD& indice : Indices) ConstruyeOrden(indice.Orden, NumRegistros(), ComparadorIndice(indice));
}

void tTablaRAM::InsertaEnOrdenes(std::int32_t fila) {
  for (std::size_t f = 0; f < Campos.size(); ++f) {
    tDefCampoBD& def = Campos[f];
    if (!def.Indexado) continue;
    // The row must already be in Registros and absent from every order. Each comparison reads live
    // cells.
    InsertaEnOrden(def.Orden, fila, [&](std::int32_t a, std::int32_t b) {
      return ComparaVariants(Registros[a].Celdas[f], Registros[b].Celdas[f]);
    });
    if (def.TipoCampo == vtqStr)
      InsertaEnOrden(def.OrdenSinCaso, fila, [&](std::int32_t a, std::int32_t b) {
        return ComparaTextosVariantSinCaso(Registros[a].Celdas[f], Registros[b].Celdas[f]);
      });
  }
  for (tIndiceBD& indice : Indices) InsertaEnOrden(indice.Orden, fila, ComparadorIndice(indice));
}

void tTablaRAM::ExtraeDeOrdenes(std::int32_t fila, bool renumera) {
  for (tDefCampoBD& def : Campos) {
    if (!def.Indexado) continue;
    Extrae(def.Orden, fila, renumera);
    if (def.TipoCampo == vtqStr) Extrae(def.OrdenSinCaso, fila, renumera);
  }
  for (tIndiceBD& indice : Indices) Extrae(indice.Orden, fila, renumera);
}

std::function<int(std::int32_t, std::int32_t)> tTablaRAM::ComparadorIndice(const tIndiceBD& indice) const {
  // The index fields compare in turn, and the first difference decides. The lambda holds a
  // reference to the index, so it is used only while Indices is unchanged.
  return [this, &indice](std::int32_t a, std::int32_t b) {
    for (const std::int32_t f : indice.CamposIndice) {
      const int c = ComparaVariantsSinCaso(Registros[a].Celdas[f], Registros[b].Celdas[f], false);
      if (c != 0) return c;
    }
    return 0;
  };
}

void tTablaRAM::IndicesTrasAnyadir(std::int32_t fila) {
  if (RegistroValido(fila)) InsertaEnOrdenes(fila);
}

void tTablaRAM::IndicesTrasModificar(std::int32_t fila) {
  if (!RegistroValido(fila)) return;
  // The row keeps its number, so it is taken out without renumbering and placed again by its new
  // values.
  ExtraeDeOrdenes(fila, false);
  InsertaEnOrdenes(fila);
}

// There is no row check here. The row leaves every order and the numbers above it are renumbered,
// matching a row removed from Registros.
void tTablaRAM::IndicesTrasBorrar(std::int32_t fila) { ExtraeDeOrdenes(fila, true); }

}  // namespace bd
