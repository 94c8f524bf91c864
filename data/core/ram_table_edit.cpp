// tTablaRAM edits: inserting, changing and deleting rows and blob cells in memory and in
// the storage, and the SQL texts of keys and literals.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "data/core/access_storage.h"
#include "data/core/errors.h"
#include "data/core/ram_table.h"
#include "data/core/sqlite_storage.h"
#include "data/core/text_table.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/text_scrambler.h"
#include "toolkit/core/text_utils.h"

namespace bd {

namespace {

// Shared text of the errors raised for a storage type that is neither text nor one of the SQL
// kinds.
const char* const kTipoDesconocido = "Tipo de base de datos desconocido";

// One named cell of an edit, its value already of the field's type.
struct CambioCelda {
  // Index into Campos, found by IndiceCampo from the edit's name list.
  std::int32_t campo;
  tVariantQuz valor;
};

// Access and SQLite are the storages reached through SQL statements; edits on them build UPDATE,
// INSERT and DELETE texts.
bool EsSQL(tTipoConexion tipo) { return tipo == bdAccess || tipo == bdSQLite; }

// Read at once after a text writer failed: it leaves the system's error in errno (0 when no
// system call failed). The SQL storages report their own errors.
int ErrorEscrituraTexto(tTipoConexion tipo) { return tipo == bdTexto ? errno : 0; }

// The same file by name or on disk.
bool MismoFichero(const std::string& a, const std::string& b) {
  // Equal names are the same file without touching the disk; otherwise std::filesystem::equivalent
  // is asked with an error_code, so a missing file gives false instead of throwing.
  if (a == b) return true;
  std::error_code ec;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

// The given connection is open, of the table's storage and on the file.
bool ConexionUtil(const tConexionBD& conexion, tTipoConexion tipo, const std::string& fichero) {
  // Only such a connection is reused by the edits; any other makes them open their own.
  return conexion.Conectada && conexion.TipoConexion == tipo && MismoFichero(conexion.Fichero, fichero);
}

// Disconnects the held connection when the scope ends, on normal returns, early returns and
// exceptions alike.
struct DesconectaAlSalir {
  tConexionBD& conexion;
  ~DesconectaAlSalir() { DesconectaBD(conexion); }
};

}  // namespace

std::int32_t tTablaRAM::InsertaRegistro(const std::vector<std::string>& nombres, const tVariantQuzList& valores,
                                        bool aDisco) {
  // Passes ConexionBDNoAbierta() as the connection, so the storage step connects on its own
  // whenever that value fails ConexionUtil.
  return InsertaRegistroConexion(ConexionBDNoAbierta(), nombres, valores, aDisco);
}

std::int32_t tTablaRAM::InsertaRegistroConexion(const tConexionBD& conexion, const std::vector<std::string>& nombres,
                                                const tVariantQuzList& valores, bool aDisco) {
  if (nombres.size() != valores.Valores.size())
    throw EQuz("Número de campos diferente al de valores al insertar un registro");
  // Every cell starts null and typed by its field; cells not named stay null until after the
  // write.
  tRegistroBD registro;
  registro.Celdas.resize(Campos.size());
  for (std::size_t f = 0; f < Campos.size(); ++f) {
    registro.Celdas[f].Tipo = Campos[f].TipoCampo;
    registro.Celdas[f].AsignaNulo();
  }
  // Names and values are checked before the row exists, so a bad one leaves no row behind.
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    const std::int32_t f = IndiceCampo(nombres[i], true);
    if (f < 0)
      throw EQuz("El campo [" + nombres[i] + "] no existe en la tabla [" + NombreTabla + "] al insertar un registro.");
    tVariantQuz valor = valores.Valores[i];
    // CambiaTipo may raise here; the row has not been pushed yet, so nothing is left to undo.
    if (valor.Tipo != Campos[f].TipoCampo) valor.CambiaTipo(Campos[f].TipoCampo);
    registro.Celdas[f] = std::move(valor);
  }

  // The new row's index is the current count: with 7 rows it becomes row 7.
  const std::int32_t fila = NumRegistros();
  // The row is pushed before the write because FicheroParaRegistro and InsertaRegistroDisco
  // address it by index.
  Registros.push_back(std::move(registro));
  try {
    const std::string fichero = FicheroParaRegistro(fila);
    // IndiceFicheroLista with anyadir appends an unknown file; max sends a -1 to file 0.
    Registros[fila].IndiceFichero = std::max(0, IndiceFicheroLista(fichero, true));
    ErrorDisco = 0;
    if (aDisco && !InsertaRegistroDisco(conexion, fila, fichero)) {
      // errno is read right after the failed write, before the pop and the box can overwrite it.
      ErrorDisco = ErrorEscrituraTexto(TipoConexion);
      // The orders were not touched yet, so dropping the last row restores the table exactly.
      Registros.pop_back();
      if (AvisosDisco) tk::MsgAviso("Error insertando registro en la tabla [" + NombreTabla + "]", "Atención");
      return -1;
    }
  } catch (...) {
    // Any exception from the file lookup or the write also removes the row before it propagates.
    Registros.pop_back();
    throw;
  }
  // Done after the write, so the INSERT skipped these null cells and the storage filled them; in
  // memory they become empty non-null values of their type.
  for (tVariantQuz& celda : Registros[fila].Celdas) {
    if (!celda.Nulo) continue;
    celda.AsignaNulo();
    celda.Nulo = false;
  }
  // The orders learn of the row only once it is committed.
  IndicesTrasAnyadir(fila);
  return fila;
}

std::int32_t tTablaRAM::ModificaRegistro(std::int32_t fila, const std::vector<std::string>& nombres,
                                         const tVariantQuzList& valores, bool aDisco) {
  return ModificaRegistroConexion(ConexionBDNoAbierta(), fila, nombres, valores, aDisco);
}

std::int32_t tTablaRAM::ModificaRegistroConexion(const tConexionBD& conexion, std::int32_t fila,
                                                 const std::vector<std::string>& nombres,
                                                 const tVariantQuzList& valores, bool aDisco) {
  // Unlike insert, an edit with no names at all is rejected.
  if (nombres.empty() || nombres.size() != valores.Valores.size())
    throw EQuz("Número de campos y valores erróneo al modificar un registro de la tabla [" + NombreTabla + "]");
  if (!RegistroValido(fila)) throw EQuz("Índice de registro erróneo al modificar la tabla [" + NombreTabla + "]");
  std::vector<CambioCelda> cambios;
  tVariantQuzList convertidos;
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    const std::int32_t f = IndiceCampo(nombres[i], true);
    if (f < 0)
      throw EQuz("El campo [" + nombres[i] + "] no existe en la tabla [" + NombreTabla + "] al modificar un registro.");
    tVariantQuz valor = valores.Valores[i];
    if (valor.Tipo != Campos[f].TipoCampo) valor.CambiaTipo(Campos[f].TipoCampo);
    // The converted values go both to the text writer (parallel to nombres) and, through cambios,
    // into memory.
    convertidos.Valores.push_back(valor);
    cambios.push_back({f, std::move(valor)});
  }
  // An unknown storage type raises here, before any cell changes.
  if (aDisco && TipoConexion != bdTexto && !EsSQL(TipoConexion)) throw EQuz(kTipoDesconocido);
  const bool sql = aDisco && EsSQL(TipoConexion);

  // The stored row still holds the old key: it is found by the key before the change.
  const tIDtxtReg localizador = aDisco && !sql ? ClaveRegistroTexto(*this, fila) : tIDtxtReg{};
  const std::string condicion = sql ? ClaveSQL(fila) : "";
  std::string asignaciones;
  if (sql) {
    for (const CambioCelda& cambio : cambios) {
      // Auto-increment columns are left out of the SET list, though memory still takes their new
      // value below.
      if (Campos[cambio.campo].AutoIncremento) continue;
      if (!asignaciones.empty()) asignaciones += ",";
      asignaciones += DelimitaIdentificadorBD(TipoConexion, Campos[cambio.campo].NombreCampo) + " = " +
                      LiteralValorBD(TipoConexion, cambio.valor, false);
    }
  }
  // The whole old row is kept so every failure path can put it back.
  std::vector<tVariantQuz> anteriores = Registros[fila].Celdas;
  // The cells change before the storage is written: FicheroParaRegistro, the move between files
  // and the text writer all read the new values from memory.
  for (CambioCelda& cambio : cambios) Registros[fila].Celdas[cambio.campo] = cambio.valor;
  if (!aDisco) {
    IndicesTrasModificar(fila);
    return fila;
  }
  // ModificaRegistroSQL owns the old cells from here and restores them itself.
  if (sql) return ModificaRegistroSQL(conexion, fila, asignaciones, condicion, std::move(anteriores));
  std::int32_t resultado = -1;
  ErrorDisco = 0;
  try {
    // The written cells are the converted ones memory holds, so file and memory agree.
    resultado = ModificaRegistroTexto(*this, fila, nombres, convertidos, localizador);
  } catch (...) {
    // A throwing writer leaves memory as it was before the edit.
    Registros[fila].Celdas = std::move(anteriores);
    throw;
  }
  // A negative result means the line was not found or the file was not rewritten.
  if (resultado < 0) {
    ErrorDisco = ErrorEscrituraTexto(TipoConexion);
    Registros[fila].Celdas = std::move(anteriores);
    // The line is gone or the file could not be rewritten; inserts and deletes say so too.
    if (AvisosDisco) tk::MsgError("No se ha modificado ningún registro en el fichero de datos!", "Error");
    return -1;
  }
  // On success the result may differ from fila: it is the row's position among the file's data
  // lines.
  IndicesTrasModificar(fila);
  return resultado;
}

std::int32_t tTablaRAM::ModificaRegistroSQL(const tConexionBD& conexion, std::int32_t fila,
                                            const std::string& asignaciones, const std::string& condicion,
                                            std::vector<tVariantQuz> anteriores) {
  // origen is where the row is stored now; destino is where FicheroParaRegistro puts it with its
  // new values.
  const std::string origen = FicheroRegistro(fila);
  const std::string destino = FicheroParaRegistro(fila);
  // Names equal ignoring case and accents mean no move.
  const bool mover = !tk::TextosIguales(origen, destino, tk::kOpcSinCaso | tk::kOpcSinAcentos);
  std::int32_t registros = 0;
  try {
    // Moving inserts the row, already holding its new values, into destino and deletes it from
    // origen before the UPDATE runs there.
    if (mover && !MueveRegistroAFichero(fila, destino))
      throw EQuz("Error en cambio de fichero al modificar la tabla [" + NombreTabla + "]");
    const std::string sentencia =
        "UPDATE " + DelimitaIdentificadorBD(TipoConexion, NombreTabla) + " SET " + asignaciones + " WHERE " + condicion;
    // The caller's connection serves only when there is no move and it is open on destino; it is
    // copied because EjecutaSQLBD takes a modifiable one, and UltimoCambio is set by hand since
    // EjecutaSQL is bypassed.
    if (!mover && ConexionUtil(conexion, TipoConexion, destino)) {
      tConexionBD abierta = conexion;
      registros = EjecutaSQLBD(abierta, sentencia);
      UltimoCambio = tk::AhoraLocal();
    } else {
      // EjecutaSQL opens a fresh connection on destino and sets UltimoCambio itself.
      registros = EjecutaSQL(sentencia, destino);
    }
  } catch (...) {
    // Exceptions from the move or the statement restore the old cells and propagate.
    Registros[fila].Celdas = std::move(anteriores);
    throw;
  }
  if (registros == 0)
    tk::MsgError("No se ha modificado ningún registro en el fichero de datos!", "Error");
  else if (registros > 1)
    tk::MsgAviso("¡Se han modificado " + std::to_string(registros) + " registros!", "Atención");
  // Any count but one fails: 0 shows the error box, 2 the warning, and both return -1.
  if (registros != 1) {
    // The old cells are restored before moving back, so the row written again into origen holds
    // its old values.
    Registros[fila].Celdas = std::move(anteriores);
    if (mover) MueveRegistroAFichero(fila, origen);
    return -1;
  }
  IndicesTrasModificar(fila);
  return fila;
}

bool tTablaRAM::BorraRegistro(std::int32_t fila, bool deDisco) {
  std::string mensaje;
  if (!RegistroValidoMsg(fila, mensaje)) {
    tk::MsgError(mensaje, "Error");
    return false;
  }
  ErrorDisco = 0;
  // The storage delete comes first, on the file the row came from; memory changes only after it
  // succeeds.
  if (deDisco && !BorraRegistroDisco(fila, FicheroRegistro(fila))) {
    // errno is taken before the box can change it.
    ErrorDisco = ErrorEscrituraTexto(TipoConexion);
    if (AvisosDisco) tk::MsgError("No se ha podido borrar el registro en el disco", "Error");
    return false;
  }
  Registros.erase(Registros.begin() + fila);
  // The row is erased before the orders are told, which removes it and lowers the rows above by
  // one.
  IndicesTrasBorrar(fila);
  UltimoCambio = tk::AhoraLocal();
  return true;
}

bool tTablaRAM::AsignaValorStream(std::int32_t fila, std::int32_t campo, const tBlobQuz& bytes, bool aDisco) {
  return AsignaValorStreamConexion(ConexionBDNoAbierta(), fila, campo, bytes, aDisco);
}

bool tTablaRAM::AsignaValorStreamConexion(const tConexionBD& conexion, std::int32_t fila, std::int32_t campo,
                                          const tBlobQuz& bytes, bool aDisco) {
  // A bad row or field raises before the cell is touched.
  CompruebaCelda(fila, campo);
  if (Campos[campo].TipoCampo != vtqBlob)
    throw EQuz("El campo [" + Campos[campo].NombreCampo + "] de la tabla [" + NombreTabla +
               "] no es tipo blob al guardar un Stream");
  tVariantQuz& celda = Registros[fila].Celdas[campo];
  // The old cell is kept to undo the assignment when the storage write fails or throws.
  const tVariantQuz anterior = celda;
  celda.Tipo = vtqBlob;
  // AsignaNulo clears the previous bytes; only non-null bytes make the cell non-null again, as a
  // fresh copy not shared with the caller.
  celda.AsignaNulo();
  if (bytes) {
    celda.Nulo = false;
    celda.Blob = std::make_shared<std::vector<std::uint8_t>>(*bytes);
  }
  if (!aDisco) return true;
  bool guardado = false;
  try {
    // GuardaBlobSQL gives false for text and bdNinguna tables, so a disk write on them always
    // restores the cell and returns false.
    guardado = GuardaBlobSQL(conexion, fila, campo, bytes);
  } catch (...) {
    Registros[fila].Celdas[campo] = anterior;
    throw;
  }
  if (!guardado) Registros[fila].Celdas[campo] = anterior;
  return guardado;
}

bool tTablaRAM::InsertaRegistroDisco(const tConexionBD& conexion, std::int32_t fila, const std::string& fichero) {
  // A bad row gives false without writing anything.
  if (!RegistroValido(fila)) return false;
  if (TipoConexion == bdTexto) return AnyadeRegistroTexto(*this, fila);
  if (!EsSQL(TipoConexion)) throw EQuz(kTipoDesconocido);

  std::string columnas;
  std::string literales;
  std::string condicion;
  for (std::size_t f = 0; f < Campos.size(); ++f) {
    const tVariantQuz& celda = Registros[fila].Celdas[f];
    // Auto-increment columns and null cells are left to the storage's own defaults.
    if (Campos[f].AutoIncremento || celda.Nulo) continue;
    const std::string literal = LiteralValorBD(TipoConexion, celda, false);
    // A value whose literal comes out as null is skipped as well, so it is neither inserted nor
    // used in the read-back condition.
    if (tk::TextosIguales(literal, "null", tk::kOpcSinCaso | tk::kOpcSinAcentos)) continue;
    const std::string columna = DelimitaIdentificadorBD(TipoConexion, Campos[f].NombreCampo);
    if (!columnas.empty()) {
      columnas += ",";
      literales += ",";
      condicion += " and ";
    }
    columnas += columna;
    literales += literal;
    // Each written column also joins the condition that reads the row back on Access, e.g. two
    // columns give "(A=x) and (B=y)".
    condicion += "(" + columna + "=" + literal + ")";
  }
  const std::string tabla = DelimitaIdentificadorBD(TipoConexion, NombreTabla);
  // With no column left to write, the storage makes the whole row from its defaults.
  const std::string sentencia = columnas.empty()
                                    ? "INSERT INTO " + tabla + " DEFAULT VALUES"
                                    : "INSERT INTO " + tabla + " (" + columnas + ") VALUES (" + literales + ")";
  std::string lectura = "SELECT * FROM " + tabla;

  // propia is disconnected on every exit from this method through cierre.
  tConexionBD propia;
  DesconectaAlSalir cierre{propia};
  tConexionBD usada;
  if (TipoConexion == bdSQLite) {
    // The new row is read back by its rowid on the connection that inserted it: a
    // condition on every value may miss it (reals, texts the storage changed).
    if (ConexionUtil(conexion, TipoConexion, fichero))
      usada = conexion;
    else if (ConectaBD(propia, TipoConexion, fichero, Contrasenya, false))
      usada = propia;
    else
      return false;
    // Exactly one inserted row counts as success; UltimoCambio is set even when it fails.
    const std::int32_t registros = EjecutaSQLBD(usada, sentencia);
    UltimoCambio = tk::AhoraLocal();
    if (registros != 1) return false;
    // A table WITHOUT ROWID has a declared primary key, given by the row itself.
    if (TablaConRowidSQLite(usada, NombreTabla))
      lectura += " WHERE _rowid_=" + std::to_string(UltimoIdInsertadoSQLite(usada));
    else
      lectura += " WHERE " + ClaveSQL(fila);
  } else {
    // On Access, without a usable connection, the insert runs through EjecutaSQL and a connection
    // of its own is opened only to read the row back.
    std::int32_t registros = 0;
    if (ConexionUtil(conexion, TipoConexion, fichero)) {
      usada = conexion;
      registros = EjecutaSQLBD(usada, sentencia);
    } else {
      registros = EjecutaSQL(sentencia, fichero);
      // The connection is opened only after exactly one row went in; failing to open it fails the
      // insert.
      if (registros == 1 && !ConectaBD(propia, TipoConexion, fichero, Contrasenya, false)) return false;
      usada = propia;
    }
    if (registros != 1) return false;
    // With an empty condition every row is read and the last one is taken below.
    if (!condicion.empty()) lectura += " WHERE " + condicion;
  }

  // The copy reads the structure again and is filled with blobs, so the read-back row is complete.
  const std::unique_ptr<tTablaRAM> copia = CopiaEstructura();
  copia->LeeRegistros(usada, lectura, /*leerBlobs=*/true, /*vaciarAntes=*/false);
  if (copia->NumRegistros() == 0) {
    tk::MsgAviso("Error leyendo registro. Puede que algún dato no se haya cargado correctamente", "Atención");
    return false;
  }
  // The storage's version of the row (auto-increment numbers, defaults, changed texts) replaces
  // the cells in memory.
  CopiaRegistro(*copia, copia->NumRegistros() - 1, fila);
  // The row is tied to the file it was written to, appending the name to Ficheros when new.
  Registros[fila].IndiceFichero = std::max(0, IndiceFicheroLista(fichero, true));
  return true;
}

bool tTablaRAM::BorraRegistroDisco(std::int32_t fila, const std::string& fichero) {
  std::string mensaje;
  if (!RegistroValidoMsg(fila, mensaje)) {
    tk::MsgError(mensaje, "Error");
    return false;
  }
  // Text tables delete their line through the text writer.
  if (TipoConexion == bdTexto) return BorraRegistroTexto(*this, fila);
  if (!EsSQL(TipoConexion)) throw EQuz(kTipoDesconocido);
  const std::string condicion = ClaveSQL(fila);
  // A row without a key condition cannot be deleted.
  if (condicion.empty()) return false;
  // "DELETE *" is Access's own form; SQLite refuses it.
  const char* borra = TipoConexion == bdAccess ? "DELETE * FROM " : "DELETE FROM ";
  // Success only when exactly one stored row was deleted.
  return EjecutaSQL(borra + DelimitaIdentificadorBD(TipoConexion, NombreTabla) + " WHERE " + condicion, fichero) == 1;
}

bool tTablaRAM::MueveRegistroAFichero(std::int32_t fila, const std::string& nuevoFichero) {
  if (!RegistroValido(fila)) return false;
  const std::string antiguo = FicheroRegistro(fila);
  // Same name ignoring case and accents: nothing to move.
  if (tk::TextosIguales(antiguo, nuevoFichero, tk::kOpcSinCaso | tk::kOpcSinAcentos)) return true;
  // The insert always goes through a connection opened for the new file.
  const bool insertado = InsertaRegistroDisco(ConexionBDNoAbierta(), fila, nuevoFichero);
  // A failed delete of the old copy only shows a box: the row already exists in the new file, so
  // true is still returned.
  if (insertado && !BorraRegistroDisco(fila, antiguo))
    tk::MsgError("No se ha podido borrar el registro en el fichero antiguo, al moverlo a uno nuevo", "Error");
  return insertado;
}

bool tTablaRAM::GuardaBlobSQL(const tConexionBD& conexion, std::int32_t fila, std::int32_t campo,
                              const tBlobQuz& bytes) {
  // Only the SQL storages hold blobs; a text table has no blob columns.
  if (TipoConexion == bdTexto || TipoConexion == bdNinguna) return false;
  if (!EsSQL(TipoConexion)) throw EQuz(kTipoDesconocido);
  CompruebaCelda(fila, campo);
  tConexionBD propia;
  DesconectaAlSalir cierre{propia};
  const tConexionBD* usada = &conexion;
  // Any connected connection of the table's type is used; otherwise one is opened on the row's
  // file.
  if (!conexion.Conectada || conexion.TipoConexion != TipoConexion) {
    if (!ConectaBD(propia, TipoConexion, FicheroRegistro(fila), Contrasenya, false))
      throw EQuz("No se puede conectar con la base de datos");
    usada = &propia;
  }
  // Declared after cierre, so the cursor is destroyed before the connection is closed.
  std::unique_ptr<tTablaBD> cursor;
  if (!AbreConsultaBD(
          *usada, cursor,
          "SELECT * FROM " + DelimitaIdentificadorBD(TipoConexion, NombreTabla) + " WHERE " + ClaveSQL(fila)))
    throw EQuz("No se puede abrir la tabla");
  // No matching row gives false; otherwise the cursor writes the bytes into the field by name.
  const bool guardado = !cursor->GetEOF() && cursor->AsignaValorStream(Campos[campo].NombreCampo, bytes);
  cursor->Cierra();
  return guardado;
}

std::int32_t tTablaRAM::EjecutaSQL(const std::string& sentencia, const std::string& fichero) {
  // An empty file name means the table's own file, so Ficheros must hold at least one entry.
  const std::string destino = fichero.empty() ? Ficheros[0] : fichero;
  std::int32_t registros = 0;
  switch (TipoConexion) {
    case bdAccess: registros = EjecutaSQLFicheroAccess(destino, Contrasenya, sentencia); break;
    case bdSQLite: registros = EjecutaSQLFicheroSQLite(destino, Contrasenya, sentencia); break;
    // bdNinguna runs nothing and gives 0, yet UltimoCambio still changes.
    case bdNinguna: break;
    default: throw EQuz(kTipoDesconocido);
  }
  UltimoCambio = tk::AhoraLocal();
  return registros;
}

// A bad row, or a table with no key fields, gives an empty condition.
std::string tTablaRAM::ClaveSQL(std::int32_t fila) const {
  if (!RegistroValido(fila)) return "";
  std::string condicion;
  for (const std::int32_t k : CamposClave) {
    const std::string parte = DelimitaIdentificadorBD(TipoConexion, Campos[k].NombreCampo) + "=" +
                              LiteralValorBD(TipoConexion, Registros[fila].Celdas[k], false);
    // A single key field gives its bare part, e.g. "K=5"; two give "(K1=5) and (K2=x)".
    if (CamposClave.size() == 1) return parte;
    if (!condicion.empty()) condicion += " and ";
    condicion += "(" + parte + ")";
  }
  return condicion;
}

std::string LiteralValorBD(tTipoConexion tipo, const tVariantQuz& valor, bool codificaTextos) {
  std::string literal;
  switch (tipo) {
    case bdTexto: literal = TextoCanonico(valor); break;
    case bdAccess: literal = LiteralValorAccess(valor); break;
    case bdSQLite: literal = LiteralValorSQLite(valor); break;
    // bdNinguna gives "" before any encoding.
    case bdNinguna: return "";
    default: throw EQuz(kTipoDesconocido);
  }
  // Only non-null text and memo values are encoded, and the whole finished literal is passed to
  // CodificaTexto.
  if (codificaTextos && !valor.Nulo && (valor.Tipo == vtqStr || valor.Tipo == vtqMemo))
    literal = tk::CodificaTexto(literal);
  return literal;
}

}  // namespace bd
