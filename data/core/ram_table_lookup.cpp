// tTablaRAM reads: fields by name, index checks, row searches, cell values and display
// texts, value lists and keys.
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "data/core/db_formats.h"
#include "data/core/errors.h"
#include "data/core/ram_table.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/text_utils.h"

namespace bd {

namespace {

// Ninguno stands for an operator text that is not recognised; ListaRegistrosIdx returns no rows
// for it.
enum class Operador { Igual, Menor, Mayor, MenorOIgual, MayorOIgual, Distinto, Contiene, Ninguno };

// Matching is exact: "==", "!=" or an upper-case "C" all give Ninguno.
Operador LeeOperador(std::string_view op) {
  if (op == "=") return Operador::Igual;
  if (op == "<") return Operador::Menor;
  if (op == ">") return Operador::Mayor;
  if (op == "<=") return Operador::MenorOIgual;
  if (op == ">=") return Operador::MayorOIgual;
  if (op == "<>") return Operador::Distinto;
  if (op == "c") return Operador::Contiene;
  return Operador::Ninguno;
}

// Turns a three-way comparison (negative, zero, positive) into the operator's verdict. For
// example, -3 with MenorOIgual gives true. Contiene and Ninguno are always false here, so callers
// test containment themselves.
bool Cumple(int comparacion, Operador op) {
  switch (op) {
    case Operador::Igual: return comparacion == 0;
    case Operador::Menor: return comparacion < 0;
    case Operador::Mayor: return comparacion > 0;
    case Operador::MenorOIgual: return comparacion <= 0;
    case Operador::MayorOIgual: return comparacion >= 0;
    case Operador::Distinto: return comparacion != 0;
    default: return false;
  }
}

// Uses the variant's own comparisons. Contiene compares the canonical texts of both sides, so an
// empty valor text matches every cell.
bool CumpleVariant(const tVariantQuz& celda, const tVariantQuz& valor, Operador op) {
  switch (op) {
    case Operador::Igual: return celda.Igual(valor);
    case Operador::Menor: return celda.Menor(valor);
    case Operador::Mayor: return celda.Mayor(valor);
    case Operador::MenorOIgual: return celda.MenorOIgual(valor);
    case Operador::MayorOIgual: return celda.MayorOIgual(valor);
    case Operador::Distinto: return celda.Distinto(valor);
    case Operador::Contiene: return TextoCanonico(celda).find(TextoCanonico(valor)) != std::string::npos;
    default: return false;
  }
}

// Both the searched value and each cell go through this in the case-insensitive scan, so they are
// compared in the same form.
std::string Normalizado(const tVariantQuz& v) { return tk::MayusculasSinAcentos(TextoCanonico(v)); }

}  // namespace

// Binary search, which needs campos sorted by this same collation; EstructuraSQLite sorts them
// that way. An empty list gives hi = -1, so it returns -1 at once. With duplicate names, any one
// of them may be returned.
std::int32_t IndiceCampoLista(const tListaCamposBD& campos, std::string_view nombre) {
  std::int32_t lo = 0;
  std::int32_t hi = static_cast<std::int32_t>(campos.size()) - 1;
  while (hi >= lo) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const int c = tk::ComparaColacionSinCaso(campos[mid].NombreCampo, nombre);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

// With muestraError the message is modal, yet -1 is still returned. The name-based getters then
// pass -1 on, and CompruebaCelda rejects it with EQuz.
std::int32_t tTablaRAM::IndiceCampo(std::string_view nombre, bool muestraError) const {
  const std::int32_t i = IndiceCampoLista(Campos, nombre);
  if (i < 0 && muestraError)
    tk::MsgError("No se ha encontrado el campo [" + std::string(nombre) + "] de la tabla [" + NombreTabla + "]",
                 "Error", 0, /*monoespacio=*/false, /*modal=*/true);
  return i;
}

bool tTablaRAM::RegistroValidoMsg(std::int32_t fila, std::string& mensaje) const {
  mensaje.clear();
  const std::string t = tk::Mayusculas(NombreTabla);
  // Each check that fails replaces the message; an empty message means the row is valid.
  if (fila < 0) mensaje = "Índice de registro [" + std::to_string(fila) + "] menor de cero accediendo a " + t;
  if (fila >= NumRegistros())
    mensaje = "Índice de registro [" + std::to_string(fila) + "] fuera de rango accediendo a " + t;
  return mensaje.empty();
}

// Each failing check replaces the previous message, so only the last one is reported. With fila -1
// and campo 99 on a table of 10 fields, the field-out-of-range text wins.
bool tTablaRAM::CeldaValidaMsg(std::int32_t fila, std::int32_t campo, std::string& mensaje) const {
  mensaje.clear();
  const std::string t = tk::Mayusculas(NombreTabla);
  const std::string f = std::to_string(fila);
  const std::string c = std::to_string(campo);
  const auto numCampos = static_cast<std::int32_t>(Campos.size());
  if (fila < 0) mensaje = "Índice de registro [" + f + "] menor de cero accediendo a " + t;
  if (campo < 0) mensaje = "Índice de campo [" + c + "] menor de cero accediendo a " + t;
  if (fila >= NumRegistros()) mensaje = "Índice de registro [" + f + "] fuera de rango accediendo a " + t;
  if (campo >= numCampos) mensaje = "Índice de campo [" + c + "] fuera de rango accediendo a " + t;
  return mensaje.empty();
}

// The same test without building any message text.
bool tTablaRAM::CeldaValida(std::int32_t fila, std::int32_t campo) const {
  return RegistroValido(fila) && CampoValido(campo);
}

void tTablaRAM::CompruebaCelda(std::int32_t fila, std::int32_t campo) const {
  std::string mensaje;
  if (!CeldaValidaMsg(fila, campo, mensaje)) throw EQuz(mensaje);
}

// An empty table returns -1 before campo is checked; otherwise row 0 is used only to validate the
// field index. Case is ignored only on string fields. Among duplicate values, the indexed path
// returns whichever row the binary search meets, while the scan returns the highest-numbered row.
std::int32_t tTablaRAM::BuscaRegistroIdx(std::int32_t campo, const tVariantQuz& valor, bool sinCaso) const {
  if (NumRegistros() == 0) return -1;
  CompruebaCelda(0, campo);
  const tDefCampoBD& def = Campos[campo];
  sinCaso = sinCaso && def.TipoCampo == vtqStr;
  if (def.Indexado) {
    // The order lists row numbers sorted by the field's value, and the case-insensitive one has to
    // be sorted with the same comparison used below.
    const tk::tListaEnteros& orden = sinCaso ? def.OrdenSinCaso : def.Orden;
    std::int32_t lo = 0;
    std::int32_t hi = orden.Count() - 1;
    while (hi >= lo) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      const std::int32_t fila = orden.GetItem(mid);
      // The searched value is the left operand, so a negative result means it lies before mid and
      // the search moves left.
      const int c = ComparaVariantsSinCaso(valor, Registros[fila].Celdas[campo], sinCaso);
      if (c == 0) return fila;
      if (c < 0)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
    return -1;
  }
  for (std::int32_t fila = NumRegistros() - 1; fila >= 0; --fila)
    if (ComparaVariantsSinCaso(Registros[fila].Celdas[campo], valor, sinCaso) == 0) return fila;
  return -1;
}

std::int32_t tTablaRAM::BuscaRegistro(std::string_view campo, const tVariantQuz& valor, bool sinCaso) const {
  return BuscaRegistroIdx(IndiceCampo(campo, true), valor, sinCaso);
}

std::int32_t tTablaRAM::BuscaRegistroIntIdx(std::int32_t campo, std::int32_t valor) const {
  if (NumRegistros() == 0) return -1;
  CompruebaCelda(0, campo);
  // Indexed fields reuse the ordered search with case kept. Other fields are compared after
  // ComoEntero conversion, scanning from the last row.
  if (Campos[campo].Indexado) return BuscaRegistroIdx(campo, tVariantQuz::DesdeEntero(valor), false);
  for (std::int32_t fila = NumRegistros() - 1; fila >= 0; --fila)
    if (ValorIntIdx(fila, campo) == valor) return fila;
  return -1;
}

std::int32_t tTablaRAM::BuscaRegistroInt(std::string_view campo, std::int32_t valor) const {
  return BuscaRegistroIntIdx(IndiceCampo(campo, true), valor);
}

std::int32_t tTablaRAM::BuscaRegistroStrIdx(std::int32_t campo, std::string_view valor, bool sinCaso) const {
  return BuscaRegistroIdx(campo, tVariantQuz::DesdeTexto(std::string(valor)), sinCaso);
}

std::int32_t tTablaRAM::BuscaRegistroStr(std::string_view campo, std::string_view valor, bool sinCaso) const {
  return BuscaRegistroStrIdx(IndiceCampo(campo, true), valor, sinCaso);
}

// An empty key finds nothing, and a key whose value count differs from CamposClave throws.
// Example: for key (5, "A") over key fields [2, 7], rows whose field 2 equals 5 are collected, and
// only those whose field 7 is not Distinto from "A" count.
std::int32_t tTablaRAM::BuscaClave(const tClavePrimaria& clave) const {
  if (clave.Valores.empty()) return -1;
  if (clave.Valores.size() != CamposClave.size())
    throw EQuz("GridBD: la clave buscada tiene " + std::to_string(clave.Valores.size()) + " valores, pero la tabla [" +
               NombreTabla + "] tiene " + std::to_string(CamposClave.size()) + " campos de clave primaria");
  tk::tListaEnteros filas;
  ListaRegistrosIdx(filas, CamposClave[0], clave.Valores[0], "=", false);
  std::int32_t encontrada = -1;
  std::int32_t cuenta = 0;
  for (std::int32_t i = 0; i < filas.Count(); ++i) {
    const std::int32_t fila = filas.GetItem(i);
    bool coincide = true;
    // The && coincide in the condition stops at the first key field that differs.
    for (std::size_t k = 1; k < CamposClave.size() && coincide; ++k)
      coincide = !Registros[fila].Celdas[CamposClave[k]].Distinto(clave.Valores[k]);
    if (!coincide) continue;
    encontrada = fila;
    ++cuenta;
  }
  // Every candidate is checked before deciding, so a duplicate key throws instead of returning one
  // of the rows.
  if (cuenta > 1) throw EQuz("TablaRAM: existen varios registros con el mismo ID en la tabla [" + NombreTabla + "]");
  return encontrada;
}

void tTablaRAM::ListaRegistrosIdx(tk::tListaEnteros& filas, std::int32_t campo, const tVariantQuz& valor,
                                  std::string_view operador, bool sinCaso) const {
  // The list is cleared first, so an invalid field or an unknown operator yields an empty list.
  // Matches come out in value order.
  filas.Clear();
  const Operador op = LeeOperador(operador);
  if (!CampoValido(campo) || op == Operador::Ninguno) return;
  const tDefCampoBD& def = Campos[campo];
  sinCaso = sinCaso && def.TipoCampo == vtqStr;

  // Example on ordered values [1, 3, 3, 5] with valor 3: desde is 1 and hasta is 3, so "<" takes
  // position 0, ">=" positions 1 to 3, and "<>" positions 0 and 3.
  if (def.Indexado && op != Operador::Contiene) {
    const tk::tListaEnteros& orden = sinCaso ? def.OrdenSinCaso : def.Orden;
    auto compara = [&](std::int32_t pos) {
      return ComparaVariantsSinCaso(Registros[orden.GetItem(pos)].Celdas[campo], valor, sinCaso);
    };
    // The equal run is [desde, hasta) in the order.
    std::int32_t lo = 0;
    std::int32_t hi = orden.Count();
    // Lower bound: the first position whose value is not less than valor.
    while (lo < hi) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      if (compara(mid) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    const std::int32_t desde = lo;
    hi = orden.Count();
    // Upper bound, starting from desde because every earlier position is already known to be
    // smaller.
    while (lo < hi) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      if (compara(mid) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    const std::int32_t hasta = lo;
    // The whole order is walked even for "=", so the cost grows with the row count, and rows stay
    // in index order.
    for (std::int32_t pos = 0; pos < orden.Count(); ++pos) {
      const int c = pos < desde ? -1 : (pos < hasta ? 0 : 1);
      if (Cumple(c, op)) filas.Add(orden.GetItem(pos));
    }
    return;
  }

  // Without an index, every row is tested, then matches are sorted by value so the output is
  // ordered as on the indexed path. The stable sort keeps row order among equal values.
  std::vector<std::int32_t> coinciden;
  std::vector<std::string> normalizados;
  if (sinCaso) {
    const std::string buscado = Normalizado(valor);
    // Normalized texts are computed once per row and cached, so the sort comparator does not
    // normalize again.
    normalizados.resize(Registros.size());
    for (std::int32_t fila = 0; fila < NumRegistros(); ++fila) {
      normalizados[fila] = Normalizado(Registros[fila].Celdas[campo]);
      const std::string& texto = normalizados[fila];
      const bool si =
          op == Operador::Contiene ? texto.find(buscado) != std::string::npos : Cumple(texto.compare(buscado), op);
      if (si) coinciden.push_back(fila);
    }
    std::stable_sort(coinciden.begin(), coinciden.end(),
                     [&](std::int32_t a, std::int32_t b) { return normalizados[a] < normalizados[b]; });
  } else {
    for (std::int32_t fila = 0; fila < NumRegistros(); ++fila)
      if (CumpleVariant(Registros[fila].Celdas[campo], valor, op)) coinciden.push_back(fila);
    std::stable_sort(coinciden.begin(), coinciden.end(), [&](std::int32_t a, std::int32_t b) {
      // b.Mayor(a) acts as a < b, so the order rests on the variant's Mayor.
      return Registros[b].Celdas[campo].Mayor(Registros[a].Celdas[campo]);
    });
  }
  filas.Reserve(static_cast<std::int32_t>(coinciden.size()));
  for (const std::int32_t fila : coinciden) filas.Add(fila);
}

tVariantQuz tTablaRAM::Valor(std::int32_t fila, std::int32_t campo) const {
  // Throws EQuz for an invalid cell; otherwise returns the stored variant by value.
  CompruebaCelda(fila, campo);
  return Registros[fila].Celdas[campo];
}

tVariantQuz tTablaRAM::ValorDef(std::int32_t fila, std::int32_t campo, const tVariantQuz& defecto) const {
  // Never throws: an invalid row or field gives defecto.
  return CeldaValida(fila, campo) ? Registros[fila].Celdas[campo] : defecto;
}

std::int32_t tTablaRAM::ValorIntIdx(std::int32_t fila, std::int32_t campo) const {
  CompruebaCelda(fila, campo);
  return Registros[fila].Celdas[campo].ComoEntero();
}

std::int32_t tTablaRAM::ValorInt(std::int32_t fila, std::string_view campo) const {
  return ValorIntIdx(fila, IndiceCampo(campo, true));
}

double tTablaRAM::ValorRealIdx(std::int32_t fila, std::int32_t campo) const {
  CompruebaCelda(fila, campo);
  return Registros[fila].Celdas[campo].ComoReal();
}

double tTablaRAM::ValorReal(std::int32_t fila, std::string_view campo) const {
  return ValorRealIdx(fila, IndiceCampo(campo, true));
}

double tTablaRAM::ValorFechaHoraIdx(std::int32_t fila, std::int32_t campo) const {
  CompruebaCelda(fila, campo);
  return Registros[fila].Celdas[campo].ComoFechaHora();
}

double tTablaRAM::ValorFechaHora(std::int32_t fila, std::string_view campo) const {
  return ValorFechaHoraIdx(fila, IndiceCampo(campo, true));
}

std::int32_t tTablaRAM::ValorIntDefIdx(std::int32_t fila, std::int32_t campo, std::int32_t defecto) const {
  // defecto serves twice: as the value of an invalid cell, and as the fallback for the integer
  // conversion.
  return ValorDef(fila, campo, tVariantQuz::DesdeEntero(defecto)).ComoEnteroDef(defecto);
}

std::int32_t tTablaRAM::ValorIntDef(std::int32_t fila, std::string_view campo, std::int32_t defecto) const {
  return ValorIntDefIdx(fila, IndiceCampo(campo, true), defecto);
}

double tTablaRAM::ValorRealDefIdx(std::int32_t fila, std::int32_t campo, double defecto) const {
  return ValorDef(fila, campo, tVariantQuz::DesdeReal(defecto)).ComoRealDef(defecto);
}

double tTablaRAM::ValorRealDef(std::int32_t fila, std::string_view campo, double defecto) const {
  return ValorRealDefIdx(fila, IndiceCampo(campo, true), defecto);
}

bool tTablaRAM::ValorBoolDefIdx(std::int32_t fila, std::int32_t campo, bool defecto) const {
  return ValorDef(fila, campo, tVariantQuz::DesdeBool(defecto)).ComoBoolDef(defecto);
}

bool tTablaRAM::ValorBoolDef(std::int32_t fila, std::string_view campo, bool defecto) const {
  return ValorBoolDefIdx(fila, IndiceCampo(campo, true), defecto);
}

std::string tTablaRAM::ValorStrIdx(std::int32_t fila, std::int32_t campo) const {
  CompruebaCelda(fila, campo);
  const tVariantQuz& celda = Registros[fila].Celdas[campo];
  // Text fields come back as they are; every other type is formatted with the field's Formato.
  if (Campos[campo].TipoCampo == vtqStr) return TextoVariant(celda);
  return FormateaValorCampo(celda, Campos[campo].Formato);
}

std::string tTablaRAM::ValorStr(std::int32_t fila, std::string_view campo) const {
  return ValorStrIdx(fila, IndiceCampo(campo, true));
}

std::string tTablaRAM::ValorStrDefIdx(std::int32_t fila, std::int32_t campo, const std::string& defecto) const {
  // defecto is used only for an invalid cell; a valid one is always formatted.
  return CeldaValida(fila, campo) ? ValorStrIdx(fila, campo) : defecto;
}

tBlobQuz tTablaRAM::ValorStream(std::int32_t fila, std::int32_t campo) const {
  CompruebaCelda(fila, campo);
  const tVariantQuz& celda = Registros[fila].Celdas[campo];
  // A cell that is not a blob throws instead of returning nullptr.
  if (celda.Tipo != vtqBlob)
    throw EQuz("El campo [" + Campos[campo].NombreCampo + "] de la tabla [" + NombreTabla + "] no es un Stream");
  // Null, missing or empty blobs all return nullptr. Otherwise the caller gets a new vector built
  // from the cell's bytes.
  if (celda.Nulo || !celda.Blob || celda.Blob->empty()) return nullptr;
  return std::make_shared<std::vector<std::uint8_t>>(*celda.Blob);
}

std::optional<std::vector<std::string>> tTablaRAM::ListaValoresCampoIdx(std::int32_t campo) const {
  // Returns nullopt for an invalid or non-text field. The views point into the table's texts and
  // are used only within this call.
  if (!CampoValido(campo) || Campos[campo].TipoCampo != vtqStr) return std::nullopt;
  // Identical texts are one value, so only the first of each reaches the collator.
  std::unordered_set<std::string_view> vistos;
  std::vector<std::string_view> textos;
  for (const tRegistroBD& registro : Registros) {
    const std::string& texto = registro.Celdas[campo].Texto;
    if (vistos.insert(texto).second) textos.push_back(texto);
  }
  // Of the texts equal ignoring case, the first in row order stays.
  std::stable_sort(textos.begin(), textos.end(),
                   [](std::string_view a, std::string_view b) { return tk::ComparaCadenasSinCaso(a, b) < 0; });
  std::vector<std::string> lista;
  lista.reserve(textos.size());
  // Comparing with the last kept text suffices because the sort has already placed case-equal
  // texts next to each other.
  for (const std::string_view texto : textos)
    if (lista.empty() || tk::ComparaCadenasSinCaso(lista.back(), texto) != 0) lista.emplace_back(texto);
  return lista;
}

std::optional<std::vector<std::string>> tTablaRAM::ListaValoresCampo(std::string_view campo) const {
  return ListaValoresCampoIdx(IndiceCampo(campo, true));
}

void tTablaRAM::ClaveRegistro(std::int32_t fila, tClavePrimaria& clave) const {
  // The key is cleared first, so an invalid row leaves it empty, and BuscaClave treats an empty
  // key as not found. Values are added in CamposClave order.
  clave.Limpia();
  if (!RegistroValido(fila)) return;
  for (const std::int32_t k : CamposClave) clave.Anyade(Registros[fila].Celdas[k]);
}

std::string FormateaValorCampo(const tVariantQuz& valor, std::string_view formato) {
  // Starts from the global FormatosBD settings; a non-empty formato replaces only the one that
  // fits the value's type.
  const tFormatosFormBD& f = FormatosBD;
  std::string si = f.TextoSi;
  std::string no = f.TextoNo;
  std::string fecha = f.FormatoFecha;
  std::string hora = f.FormatoHora;
  std::string entero = f.FormatoEntero;
  std::string real = f.FormatoReal;
  std::string moneda = f.FormatoMoneda;
  if (!formato.empty()) {
    switch (valor.Tipo) {
      case vtqBool: {
        // For booleans, the first line is the "yes" text and the second the "no" text. "Yes\nNo"
        // gives both, "X" gives "X" and an empty "no", and missing lines become empty.
        const std::vector<std::string> lineas = tk::DivideLineas(formato);
        si = lineas.empty() ? "" : lineas[0];
        no = lineas.size() < 2 ? "" : lineas[1];
        break;
      }
      case vtqInt: entero = formato; break;
      case vtqReal: real = formato; break;
      case vtqCurr: moneda = formato; break;
      case vtqDateTime:
      case vtqDate:
      case vtqTime:
        // Date and time types use the same pattern for both the date and the time part.
        fecha = formato;
        hora = formato;
        break;
      default: break;
    }
  }
  std::string texto;
  // The decimal point always comes from FormatosBD, whatever formato says.
  FormateaVariant(valor, texto, false, f.PuntoDecimal, fecha, hora, entero, real, moneda, si, no, "");
  return texto;
}

}  // namespace bd
