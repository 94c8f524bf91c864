// tTablaRAM edits: inserting, changing and deleting rows and blob cells in memory and in
// the storage, and the SQL texts of keys and literals.
#include <algorithm>
#include <utility>

#include "data/core/errors.h"
#include "data/core/ram_table.h"
#include "data/core/text_table.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/text_utils.h"

namespace bd {

namespace {

const char* const kTipoDesconocido = "Tipo de base de datos desconocido";

// One named cell of an edit, its value already of the field's type.
struct CambioCelda {
  std::int32_t campo;
  tVariantQuz valor;
};

}  // namespace

std::int32_t tTablaRAM::InsertaRegistro(const std::vector<std::string>& nombres, const tVariantQuzList& valores,
                                        bool aDisco) {
  return InsertaRegistroConexion(ConexionBDNoAbierta(), nombres, valores, aDisco);
}

std::int32_t tTablaRAM::InsertaRegistroConexion(const tConexionBD& conexion, const std::vector<std::string>& nombres,
                                                const tVariantQuzList& valores, bool aDisco) {
  if (nombres.size() != valores.Valores.size())
    throw EQuz("Número de campos diferente al de valores al insertar un registro");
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
    if (valor.Tipo != Campos[f].TipoCampo) valor.CambiaTipo(Campos[f].TipoCampo);
    registro.Celdas[f] = std::move(valor);
  }

  const std::int32_t fila = NumRegistros();
  Registros.push_back(std::move(registro));
  try {
    const std::string fichero = FicheroParaRegistro(fila);
    Registros[fila].IndiceFichero = std::max(0, IndiceFicheroLista(fichero, true));
    if (aDisco && !InsertaRegistroDisco(conexion, fila, fichero)) {
      Registros.pop_back();
      tk::MsgAviso("Error insertando registro en la tabla [" + NombreTabla + "]", "Atención");
      return -1;
    }
  } catch (...) {
    Registros.pop_back();
    throw;
  }
  for (tVariantQuz& celda : Registros[fila].Celdas) {
    if (!celda.Nulo) continue;
    celda.AsignaNulo();
    celda.Nulo = false;
  }
  IndicesTrasAnyadir(fila);
  return fila;
}

std::int32_t tTablaRAM::ModificaRegistro(std::int32_t fila, const std::vector<std::string>& nombres,
                                         const tVariantQuzList& valores, bool aDisco) {
  return ModificaRegistroConexion(ConexionBDNoAbierta(), fila, nombres, valores, aDisco);
}

std::int32_t tTablaRAM::ModificaRegistroConexion(const tConexionBD&, std::int32_t fila,
                                                 const std::vector<std::string>& nombres,
                                                 const tVariantQuzList& valores, bool aDisco) {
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
    convertidos.Valores.push_back(valor);
    cambios.push_back({f, std::move(valor)});
  }
  if (aDisco && TipoConexion != bdTexto) throw EQuz(kTipoDesconocido);

  // The line in the file still holds the old key: it is found by the key before the change.
  const tIDtxtReg localizador = aDisco ? ClaveRegistroTexto(*this, fila) : tIDtxtReg{};
  std::vector<tVariantQuz> anteriores = Registros[fila].Celdas;
  for (CambioCelda& cambio : cambios) Registros[fila].Celdas[cambio.campo] = cambio.valor;
  if (!aDisco) {
    IndicesTrasModificar(fila);
    return fila;
  }
  std::int32_t resultado = -1;
  try {
    // The written cells are the converted ones memory holds, so file and memory agree.
    resultado = ModificaRegistroTexto(*this, fila, nombres, convertidos, localizador);
  } catch (...) {
    Registros[fila].Celdas = std::move(anteriores);
    throw;
  }
  if (resultado < 0) {
    Registros[fila].Celdas = std::move(anteriores);
    return -1;
  }
  IndicesTrasModificar(fila);
  return resultado;
}

bool tTablaRAM::BorraRegistro(std::int32_t fila, bool deDisco) {
  std::string mensaje;
  if (!RegistroValidoMsg(fila, mensaje)) {
    tk::MsgError(mensaje, "Error");
    return false;
  }
  if (deDisco && !BorraRegistroDisco(fila, FicheroRegistro(fila))) {
    tk::MsgError("No se ha podido borrar el registro en el disco", "Error");
    return false;
  }
  Registros.erase(Registros.begin() + fila);
  IndicesTrasBorrar(fila);
  UltimoCambio = tk::AhoraLocal();
  return true;
}

bool tTablaRAM::AsignaValorStream(std::int32_t fila, std::int32_t campo, const tBlobQuz& bytes, bool aDisco) {
  return AsignaValorStreamConexion(ConexionBDNoAbierta(), fila, campo, bytes, aDisco);
}

bool tTablaRAM::AsignaValorStreamConexion(const tConexionBD& conexion, std::int32_t fila, std::int32_t campo,
                                          const tBlobQuz& bytes, bool aDisco) {
  CompruebaCelda(fila, campo);
  if (Campos[campo].TipoCampo != vtqBlob)
    throw EQuz("El campo [" + Campos[campo].NombreCampo + "] de la tabla [" + NombreTabla +
               "] no es tipo blob al guardar un Stream");
  tVariantQuz& celda = Registros[fila].Celdas[campo];
  const tVariantQuz anterior = celda;
  celda.Tipo = vtqBlob;
  celda.AsignaNulo();
  if (bytes) {
    celda.Nulo = false;
    celda.Blob = std::make_shared<std::vector<std::uint8_t>>(*bytes);
  }
  if (!aDisco) return true;
  bool guardado = false;
  try {
    guardado = GuardaBlobSQL(conexion, fila, campo, bytes);
  } catch (...) {
    Registros[fila].Celdas[campo] = anterior;
    throw;
  }
  if (!guardado) Registros[fila].Celdas[campo] = anterior;
  return guardado;
}

bool tTablaRAM::InsertaRegistroDisco(const tConexionBD&, std::int32_t fila, const std::string&) {
  if (!RegistroValido(fila)) return false;
  if (TipoConexion != bdTexto) throw EQuz(kTipoDesconocido);
  return AnyadeRegistroTexto(*this, fila);
}

bool tTablaRAM::BorraRegistroDisco(std::int32_t fila, const std::string&) {
  std::string mensaje;
  if (!RegistroValidoMsg(fila, mensaje)) {
    tk::MsgError(mensaje, "Error");
    return false;
  }
  if (TipoConexion != bdTexto) throw EQuz(kTipoDesconocido);
  return BorraRegistroTexto(*this, fila);
}

bool tTablaRAM::MueveRegistroAFichero(std::int32_t fila, const std::string& nuevoFichero) {
  if (!RegistroValido(fila)) return false;
  const std::string antiguo = FicheroRegistro(fila);
  if (tk::TextosIguales(antiguo, nuevoFichero, tk::kOpcSinCaso | tk::kOpcSinAcentos)) return true;
  const bool insertado = InsertaRegistroDisco(ConexionBDNoAbierta(), fila, nuevoFichero);
  if (insertado && !BorraRegistroDisco(fila, antiguo))
    tk::MsgError("No se ha podido borrar el registro en el fichero antiguo, al moverlo a uno nuevo", "Error");
  return insertado;
}

bool tTablaRAM::GuardaBlobSQL(const tConexionBD&, std::int32_t, std::int32_t, const tBlobQuz&) {
  // Only the SQL storages hold blobs; a text table has no blob columns.
  if (TipoConexion == bdTexto || TipoConexion == bdNinguna) return false;
  throw EQuz(kTipoDesconocido);
}

std::int32_t tTablaRAM::EjecutaSQL(const std::string&, const std::string&) {
  if (TipoConexion != bdNinguna) throw EQuz(kTipoDesconocido);
  UltimoCambio = tk::AhoraLocal();
  return 0;
}

std::string tTablaRAM::ClaveSQL(std::int32_t fila) const {
  if (!RegistroValido(fila)) return "";
  std::string condicion;
  for (const std::int32_t k : CamposClave) {
    const std::string parte = DelimitaIdentificador(Campos[k].NombreCampo, '[', ']') + "=" +
                              LiteralValorBD(TipoConexion, Registros[fila].Celdas[k], false);
    if (CamposClave.size() == 1) return parte;
    if (!condicion.empty()) condicion += " and ";
    condicion += "(" + parte + ")";
  }
  return condicion;
}

std::string LiteralValorBD(tTipoConexion tipo, const tVariantQuz& valor, bool codificaTextos) {
  std::string literal;
  switch (tipo) {
    case bdTexto:
      literal = TextoCanonico(valor);
      break;
    case bdNinguna:
      return "";
    default:
      // The SQL storages, whose literal forms are their own, are not part of this build.
      throw EQuz(kTipoDesconocido);
  }
  if (codificaTextos && !valor.Nulo && (valor.Tipo == vtqStr || valor.Tipo == vtqMemo))
    literal = tk::CodificaTexto(literal);
  return literal;
}

}  // namespace bd
