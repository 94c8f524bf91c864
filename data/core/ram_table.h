#pragma once
// tTablaRAM: a whole table held in memory (field definitions, primary key, rows of
// tVariantQuz cells and sorted row orders) with the storage it comes from. A table is read
// at once and then queried in memory; changes go to memory and storage row by row.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

class tTablaRAM {
 public:
  // Inicializa: reads the structure at once (a missing text-table file or key ends the
  // program through ErrorFatal) and, with cargarYa, the rows.
  tTablaRAM(const std::string& nombre, const std::string& fichero, const std::string& contrasenya,
            tTipoConexion tipo, bool cargarYa, bool leerBlobs);
  tTablaRAM(const tTablaRAM&) = delete;
  tTablaRAM& operator=(const tTablaRAM&) = delete;

  void Inicializa(const std::string& nombre, const std::string& fichero, const std::string& contrasenya,
                  tTipoConexion tipo, bool cargarYa, bool leerBlobs);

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

 private:
  // The rules every structure follows once its fields are read.
  void AplicaReglasEstructura();
  void InsertaEnOrdenes(std::int32_t fila);
  // Removes the row from every order; with renumera, lowers the rows above it by one.
  void ExtraeDeOrdenes(std::int32_t fila, bool renumera);
  // Compares two rows by the fields of a secondary index, one after another.
  std::function<int(std::int32_t, std::int32_t)> ComparadorIndice(const tIndiceBD& indice) const;
};

}  // namespace bd
