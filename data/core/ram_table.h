#pragma once
// tTablaRAM: a whole table held in memory (field definitions, primary key, rows of
// tVariantQuz cells and sorted row orders) with the storage it comes from. A table is read
// at once and then queried in memory; changes go to memory and storage row by row.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/core/connection.h"
#include "data/core/variant.h"
#include "toolkit/core/int_list.h"

namespace bd {

// One field definition.
struct tDefCampoBD {
  std::string NombreCampo;  // at most 255 bytes
  tVarTypeQuz TipoCampo = vtqNull;
  std::string ValorDefecto;
  std::int32_t Tamanyo = 0;
  // The storage fills the column itself.
  bool AutoIncremento = false;
  // Display format, at most 50 bytes; empty means the default of FormatosBD.
  std::string Formato;
  std::string Titulo;  // at most 128 bytes
  // 0-based column position in the header or the source.
  std::int32_t Ordinal = 0;
  bool Indexado = false;
  // Every row number once, ascending by ComparaVariants of the field's cells.
  tk::tListaEnteros Orden;
  // vtqStr fields: every row number once, ascending by the texts ignoring case.
  tk::tListaEnteros OrdenSinCaso;
  // Text cells are stored with escapes.
  bool Escapado = false;
};
using tListaCamposBD = std::vector<tDefCampoBD>;

// One row: one cell per field, in Campos order.
struct tRegistroBD {
  std::vector<tVariantQuz> Celdas;
  // Index into Ficheros of the row's file.
  std::int32_t IndiceFichero = 0;
  // How many cells the row's line held when it was read from its text file (a line cut short
  // holds fewer than the header has columns); -1 for a row not read from a text file.
  std::int32_t CeldasLinea = -1;
};
using tListaRegistrosBD = std::vector<tRegistroBD>;

// A secondary index: rows ascending by the fields compared one after another.
struct tIndiceBD {
  std::vector<std::int32_t> CamposIndice;
  tk::tListaEnteros Orden;
};

// The values of one primary key, in key order.
struct tClavePrimaria {
  std::vector<tVariantQuz> Valores;
  void Limpia();
  void Anyade(const tVariantQuz& valor);
  void Copia(const tClavePrimaria& otra);
};

// Says in which file a row belongs: (out file name, row).
using tFicheroDeRegistro = std::function<void(std::string& fichero, std::int32_t fila)>;

// Index of the field called `nombre` in a list sorted by name with ComparaColacionSinCaso
// (case and accents ignored), by bisection; -1 when absent.
std::int32_t IndiceCampoLista(const tListaCamposBD& campos, std::string_view nombre);

struct tCabeceraTexto;

class tTablaRAM {
 public:
  // Inicializa: reads the structure at once (a missing text-table file or key ends the
  // program through ErrorFatal) and, with cargarYa, the rows.
  tTablaRAM(const std::string& nombre, const std::string& fichero, const std::string& contrasenya, tTipoConexion tipo,
            bool cargarYa, bool leerBlobs);
  // A text table through InicializaTexto.
  tTablaRAM(const std::string& nombre, const std::string& fichero, tCabeceraTexto&& cabecera, bool cargarYa);
  tTablaRAM(const tTablaRAM&) = delete;
  tTablaRAM& operator=(const tTablaRAM&) = delete;

  void Inicializa(const std::string& nombre, const std::string& fichero, const std::string& contrasenya,
                  tTipoConexion tipo, bool cargarYa, bool leerBlobs);
  // Inicializa of a text table (no password, no blobs) from its file's header line as
  // AnalizaCabeceraTexto read it, so a caller that has looked at the header already does not
  // make the file's line 1 be read and parsed again.
  void InicializaTexto(const std::string& nombre, const std::string& fichero, tCabeceraTexto&& cabecera, bool cargarYa);

  // Field definitions through the storage of TipoConexion, then the key, formats, name
  // field and column order. Always true; raises "Tipo de base de datos desconocido" and
  // "Error analizando tabla [t]: no se han encontrado campos".
  bool LeeEstructura();

  // Loads the rows of Ficheros[0] through a connection of its own. `origen` is a table
  // name or a SELECT text (empty: this table). A file that cannot be opened shows an
  // error box and leaves the rows as they were.
  void Carga(const std::string& origen, bool leerBlobs, bool vaciarAntes);
  void CargaConexion(const std::string& fichero, const std::string& origen, const std::string& contrasenya,
                     bool leerBlobs, bool vaciarAntes);
  // The last load again, with its SELECT text and blob flag.
  void Recarga();
  // The load proper on an open connection. A text load always replaces every row.
  void LeeRegistros(const tConexionBD& conexion, const std::string& origen, bool leerBlobs, bool vaciarAntes);
  // Appends the rows of an SQL cursor, each cell read by its field's type, until its end.
  void AnyadeRegistrosConsulta(tTablaBD& consulta, std::int32_t indiceFichero, bool leerBlobs);
  // No rows left; the row orders emptied.
  void VaciaRegistros();

  std::int32_t NumRegistros() const;
  bool RegistroValido(std::int32_t fila) const;
  bool CampoValido(std::int32_t campo) const;

  // Fields by name, ignoring case; -1 when absent, after the error box "No se ha encontrado
  // el campo [f] de la tabla [t]" when muestraError. Every by-name operation shows it.
  std::int32_t IndiceCampo(std::string_view nombre, bool muestraError = true) const;

  // Index checks. The text is that of the last failing check, in the order row below 0,
  // field below 0, row past the end, field past the end ("Índice de registro [n] menor de
  // cero accediendo a T" and the like, T the table name upper-cased).
  bool RegistroValidoMsg(std::int32_t fila, std::string& mensaje) const;
  bool CeldaValidaMsg(std::int32_t fila, std::int32_t campo, std::string& mensaje) const;
  bool CeldaValida(std::int32_t fila, std::int32_t campo) const;
  // Raises EQuz with the index error.
  void CompruebaCelda(std::int32_t fila, std::int32_t campo) const;

  // Row searches: a row index or -1. An indexed field is searched by bisection in its order
  // (the first equal row met); any other from the last row down (the last equal row in
  // table order). Ignoring case counts for vtqStr fields only. -1 for a table without
  // rows; a bad field index raises the index error.
  std::int32_t BuscaRegistroIdx(std::int32_t campo, const tVariantQuz& valor, bool sinCaso) const;
  std::int32_t BuscaRegistro(std::string_view campo, const tVariantQuz& valor, bool sinCaso) const;
  // Without an order the cells are compared through ValorIntIdx, which raises for a cell
  // that is not a number.
  std::int32_t BuscaRegistroIntIdx(std::int32_t campo, std::int32_t valor) const;
  std::int32_t BuscaRegistroInt(std::string_view campo, std::int32_t valor) const;
  std::int32_t BuscaRegistroStrIdx(std::int32_t campo, std::string_view valor, bool sinCaso) const;
  std::int32_t BuscaRegistroStr(std::string_view campo, std::string_view valor, bool sinCaso) const;
  // The only row whose key cells equal the values; -1 for an empty key or no row. Raises
  // when the number of values differs from the key's or when several rows match.
  std::int32_t BuscaClave(const tClavePrimaria& clave) const;
  // The rows whose cell satisfies `operador` ("=", "<", ">", "<=", ">=", "<>", or "c" for
  // contains) against the value, sorted by the field. Empty for a bad field or operator.
  void ListaRegistrosIdx(tk::tListaEnteros& filas, std::int32_t campo, const tVariantQuz& valor,
                         std::string_view operador, bool sinCaso) const;

  // Cell values. The by-name getters look the field up first (box when absent), so a
  // missing name then fails the index check, or gives the default.
  // A copy of the cell; raises the index error.
  tVariantQuz Valor(std::int32_t fila, std::int32_t campo) const;
  // A copy of the cell, or the default when an index is out of range.
  tVariantQuz ValorDef(std::int32_t fila, std::int32_t campo, const tVariantQuz& defecto) const;
  // Strict conversions: raise the index error or the conversion error.
  std::int32_t ValorIntIdx(std::int32_t fila, std::int32_t campo) const;
  std::int32_t ValorInt(std::int32_t fila, std::string_view campo) const;
  double ValorRealIdx(std::int32_t fila, std::int32_t campo) const;
  double ValorReal(std::int32_t fila, std::string_view campo) const;
  double ValorFechaHoraIdx(std::int32_t fila, std::int32_t campo) const;
  double ValorFechaHora(std::int32_t fila, std::string_view campo) const;
  // The default for a bad index and for a cell that does not convert.
  std::int32_t ValorIntDefIdx(std::int32_t fila, std::int32_t campo, std::int32_t defecto) const;
  std::int32_t ValorIntDef(std::int32_t fila, std::string_view campo, std::int32_t defecto) const;
  double ValorRealDefIdx(std::int32_t fila, std::int32_t campo, double defecto) const;
  double ValorRealDef(std::int32_t fila, std::string_view campo, double defecto) const;
  bool ValorBoolDefIdx(std::int32_t fila, std::int32_t campo, bool defecto) const;
  bool ValorBoolDef(std::int32_t fila, std::string_view campo, bool defecto) const;
  // Display text: TextoVariant for a vtqStr field, else FormateaValorCampo with the field's
  // Formato. Raises the index error.
  std::string ValorStrIdx(std::int32_t fila, std::int32_t campo) const;
  std::string ValorStr(std::int32_t fila, std::string_view campo) const;
  // The display text, or the default for a bad index.
  std::string ValorStrDefIdx(std::int32_t fila, std::int32_t campo, const std::string& defecto) const;
  // A new copy of a blob cell's bytes; null for a null cell or no or empty bytes. Raises the
  // index error, and "El campo [f] de la tabla [t] no es un Stream" for a cell of another kind.
  tBlobQuz ValorStream(std::int32_t fila, std::int32_t campo) const;

  // The distinct texts of a vtqStr field, sorted ignoring case, a text equal to an earlier
  // one ignoring case dropped; nothing for another type or a bad index.
  std::optional<std::vector<std::string>> ListaValoresCampoIdx(std::int32_t campo) const;
  std::optional<std::vector<std::string>> ListaValoresCampo(std::string_view campo) const;
  // The row's key cells in key order; empty for a bad row.
  void ClaveRegistro(std::int32_t fila, tClavePrimaria& clave) const;

  // Edits. Names and values travel as parallel lists; each value is converted to its
  // field's type. With aDisco the storage is written too and memory follows it: a failed
  // write leaves the table as it was. Raise EQuz for bad lists, names and conversions
  // before anything changes.
  // The new row (the last), or -1 when the storage write failed (warning box "Error
  // insertando registro en la tabla [t]" unless AvisosDisco is off; ErrorDisco tells why).
  // Fields not named get empty non-null values.
  std::int32_t InsertaRegistro(const std::vector<std::string>& nombres, const tVariantQuzList& valores, bool aDisco);
  std::int32_t InsertaRegistroConexion(const tConexionBD& conexion, const std::vector<std::string>& nombres,
                                       const tVariantQuzList& valores, bool aDisco);
  // The row, or for a text table written to disk the row's position among the file's data
  // lines; -1 when the storage write failed, with the cells as they were.
  std::int32_t ModificaRegistro(std::int32_t fila, const std::vector<std::string>& nombres,
                                const tVariantQuzList& valores, bool aDisco);
  std::int32_t ModificaRegistroConexion(const tConexionBD& conexion, std::int32_t fila,
                                        const std::vector<std::string>& nombres, const tVariantQuzList& valores,
                                        bool aDisco);
  // False, after an error box, for a bad row or when the storage could not delete it; the
  // table is unchanged then.
  bool BorraRegistro(std::int32_t fila, bool deDisco);
  // A new copy of the bytes into a blob cell (null bytes make it null). Raises the index
  // error and "El campo [f] de la tabla [t] no es tipo blob al guardar un Stream".
  bool AsignaValorStream(std::int32_t fila, std::int32_t campo, const tBlobQuz& bytes, bool aDisco);
  bool AsignaValorStreamConexion(const tConexionBD& conexion, std::int32_t fila, std::int32_t campo,
                                 const tBlobQuz& bytes, bool aDisco);

  // Storage steps of the edits.
  bool InsertaRegistroDisco(const tConexionBD& conexion, std::int32_t fila, const std::string& fichero);
  // False, after the index error box, for a bad row.
  bool BorraRegistroDisco(std::int32_t fila, const std::string& fichero);
  bool MueveRegistroAFichero(std::int32_t fila, const std::string& nuevoFichero);
  bool GuardaBlobSQL(const tConexionBD& conexion, std::int32_t fila, std::int32_t campo, const tBlobQuz& bytes);

  // Records affected by one statement on a fresh connection to the file (Ficheros[0] when
  // empty), 0 when it fails; UltimoCambio becomes now. bdNinguna runs nothing and gives 0;
  // text tables and unknown types raise "Tipo de base de datos desconocido".
  std::int32_t EjecutaSQL(const std::string& sentencia, const std::string& fichero);
  // The WHERE condition of the row's key: "[f]=literal", several parts each in parentheses
  // joined by " and "; empty for a bad row.
  std::string ClaveSQL(std::int32_t fila) const;

  // Files.
  const std::string& Fichero() const;
  void AsignaFichero(const std::string& fichero);
  // The file the row came from.
  std::string FicheroRegistro(std::int32_t fila) const;
  // The file the row should go to.
  std::string FicheroParaRegistro(std::int32_t fila) const;
  bool TieneFicheroDeRegistro() const;
  // Index in Ficheros of the name (ignoring case and accents); appended when absent and
  // `anyadir`, else -1.
  std::int32_t IndiceFicheroLista(const std::string& fichero, bool anyadir);

  // A new empty table with this one's definitions (the structure is read again).
  std::unique_ptr<tTablaRAM> CopiaEstructura() const;
  // Copies every cell of the source row; false when a row is missing or the field counts
  // differ.
  bool CopiaRegistro(const tTablaRAM& origen, std::int32_t filaOrigen, std::int32_t fila);

  // Row-order upkeep.
  void IndexaCampo(std::int32_t campo, bool forzar);
  void ReconstruyeOrdenCampo(std::int32_t campo);
  void ReconstruyeIndices();
  void IndicesTrasAnyadir(std::int32_t fila);
  void IndicesTrasModificar(std::int32_t fila);
  void IndicesTrasBorrar(std::int32_t fila);

  // The current time after every load, row deletion and SQL statement; kSinFecha at first.
  double UltimoCambio;
  // Entry 0 is the table's file.
  std::vector<std::string> Ficheros;
  std::vector<tIndiceBD> Indices;
  std::string NombreTabla;
  tTipoConexion TipoConexion = bdTexto;
  std::string Contrasenya;
  // SELECT text of the last load.
  std::string UltimaConsulta;
  bool CargaBlobs = false;
  // Indexes into Campos of the key fields, in key order; never empty once constructed.
  std::vector<std::int32_t> CamposClave;
  // Index into Campos of the name field, or -1.
  std::int32_t CampoNombre = -1;
  // Sorted by NombreCampo ignoring case.
  tListaCamposBD Campos;
  // Index in Campos of the field at each column position (-1 for a position without one).
  tk::tListaEnteros OrdenColumnas;
  tListaRegistrosBD Registros;
  tFicheroDeRegistro FicheroDeRegistro;
  // Whether a failed storage write of an edit shows the table's own box (the insert warning,
  // the change and delete errors); a store that tells the user itself turns them off.
  bool AvisosDisco = true;
  // Why the last edit's write to a text file failed, as errno (ENOSPC, EACCES ...); 0 after a
  // write that worked or failed for another reason (the row's line not found, a value that
  // does not convert).
  int ErrorDisco = 0;

 private:
  // Inicializa up to the structure.
  void Prepara(const std::string& nombre, const std::string& fichero, const std::string& contrasenya,
               tTipoConexion tipo, bool leerBlobs);
  // LeeEstructura once the storage has filled Campos and CamposClave.
  void TerminaEstructura();
  // The rules every structure follows once its fields are read.
  void AplicaReglasEstructura();
  // The storage half of a change of an SQL table whose cells already hold the new values:
  // the UPDATE, its boxes, and the old cells back unless exactly one row changed.
  std::int32_t ModificaRegistroSQL(const tConexionBD& conexion, std::int32_t fila, const std::string& asignaciones,
                                   const std::string& condicion, std::vector<tVariantQuz> anteriores);
  void InsertaEnOrdenes(std::int32_t fila);
  // Removes the row from every order; with renumera, lowers the rows above it by one.
  void ExtraeDeOrdenes(std::int32_t fila, bool renumera);
  // Compares two rows by the fields of a secondary index, one after another.
  std::function<int(std::int32_t, std::int32_t)> ComparadorIndice(const tIndiceBD& indice) const;
};

// The display text of a value with a field's format laid over FormatosBD: for vtqBool the
// format's first and second lines are the true and false texts, for the date kinds it is
// both the date and the time format; an empty format changes nothing. Null gives "".
std::string FormateaValorCampo(const tVariantQuz& valor, std::string_view formato);

// A value as a literal of the storage's SQL: bdTexto the canonical text, bdNinguna "",
// bdAccess and bdSQLite their own forms; other types raise "Tipo de base de datos
// desconocido". With codificaTextos a text literal is scrambled (CodificaTexto).
std::string LiteralValorBD(tTipoConexion tipo, const tVariantQuz& valor, bool codificaTextos);

}  // namespace bd
