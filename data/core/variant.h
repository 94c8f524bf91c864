#pragma once
// tVariantQuz: the value of every table cell, key, filter and control of the data layer.
// It holds one value of one of ten kinds, or a null that keeps its kind. Dates and times
// are date-time numbers (days since 1899-12-30, time of day as the fraction); a missing
// date is tk::kSinFecha (-999999.0).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/core/errors.h"

namespace bd {

enum tVarTypeQuz : std::int32_t {
  vtqNull = 0,
  vtqBool = 1,      // Entero 0 or 1
  vtqInt = 2,       // Entero
  vtqStr = 3,       // Texto
  vtqMemo = 4,      // Texto
  vtqReal = 5,      // Doble
  vtqCurr = 6,      // Doble, a currency amount
  vtqDateTime = 7,  // Doble
  vtqDate = 8,      // Doble
  vtqTime = 9,      // Doble
  vtqBlob = 10,     // Blob
};

// Bytes of a blob. Copies of a value share them; the last holder releases them.
using tBlobQuz = std::shared_ptr<std::vector<std::uint8_t>>;

struct tVariantQuz {
  bool Nulo = true;
  std::int32_t Entero = 0;
  double Doble = 0.0;
  std::string Texto;
  tVarTypeQuz Tipo = vtqNull;
  tBlobQuz Blob;

  // Setters: clear Nulo, set Tipo and write their own field only.
  void AsignaEntero(std::int32_t n);
  void AsignaTexto(std::string s);
  void AsignaBool(bool b);
  void AsignaFechaHora(double x);
  void AsignaHora(double x);
  void AsignaReal(double x);

  // New values built with the setters.
  static tVariantQuz DesdeEntero(std::int32_t n);
  static tVariantQuz DesdeTexto(std::string s);
  static tVariantQuz DesdeBool(bool b);
  static tVariantQuz DesdeFechaHora(double x);
  static tVariantQuz DesdeHora(double x);
  static tVariantQuz DesdeReal(double x);

  // Nulo := true and the content emptied; the type stays.
  void AsignaNulo();
  // Empty content: "", 0, 0.0 (kSinFecha for vtqDateTime and vtqDate), no blob.
  void VaciaContenido();

  // Strict getters raise EQuz with the conversion message and the debug text; the
  // defaulted ones return their default instead.
  std::int32_t ComoEntero() const;
  std::int32_t ComoEnteroDef(std::int32_t defecto) const;
  double ComoReal() const;
  double ComoRealDef(double defecto) const;
  bool ComoBool() const;
  bool ComoBoolDef(bool defecto) const;
  double ComoFechaHora() const;
  double ComoFecha() const;  // whole days, truncated toward zero
  double ComoHora() const;   // the fraction, with the value's sign
  // Strict; a text converts by plain integer parsing (no separators, no extraction).
  std::int32_t AEntero() const;
  // Strict; a text is true when non-empty and not "0".
  bool ABool() const;

  // Bool, Int, Real, Curr, DateTime, Date or Time.
  bool EsNumerico() const;

  // Converts in place; a failed strict conversion raises EQuz and leaves the value as it was.
  void CambiaTipo(tVarTypeQuz nuevoTipo);

  // Takes back an edited text, keeping the type; never raises. An empty text or "null"
  // makes the value null (not for vtqBool and vtqStr; an empty date is kSinFecha, an empty
  // time 0); a number text that does not parse makes it null too.
  void AsignaDesdeTexto(std::string_view texto, int maxBytes, std::string_view simboloMoneda, bool puntoDecimal,
                        bool extraeNumero);

  // "[integer nulo]; int = 0; real = 0; str = " and the like.
  std::string TextoDepuracion() const;

  bool Igual(const tVariantQuz& otro) const;
  bool Distinto(const tVariantQuz& otro) const;
  bool Menor(const tVariantQuz& otro) const;
  bool Mayor(const tVariantQuz& otro) const;
  bool MenorOIgual(const tVariantQuz& otro) const;
  bool MayorOIgual(const tVariantQuz& otro) const;
  // Raise EQuz when an operand the chosen branch converts cannot be converted.
  tVariantQuz Suma(const tVariantQuz& otro) const;
  tVariantQuz Resta(const tVariantQuz& otro) const;

  friend bool operator==(const tVariantQuz& a, const tVariantQuz& b) { return a.Igual(b); }
  friend bool operator!=(const tVariantQuz& a, const tVariantQuz& b) { return a.Distinto(b); }
  friend bool operator<(const tVariantQuz& a, const tVariantQuz& b) { return a.Menor(b); }
  friend bool operator>(const tVariantQuz& a, const tVariantQuz& b) { return a.Mayor(b); }
  friend bool operator<=(const tVariantQuz& a, const tVariantQuz& b) { return a.MenorOIgual(b); }
  friend bool operator>=(const tVariantQuz& a, const tVariantQuz& b) { return a.MayorOIgual(b); }
  friend tVariantQuz operator+(const tVariantQuz& a, const tVariantQuz& b) { return a.Suma(b); }
  friend tVariantQuz operator-(const tVariantQuz& a, const tVariantQuz& b) { return a.Resta(b); }
};

// Null, vtqNull, no content.
extern const tVariantQuz VariantNulo;

// "?", "boolean", "integer", "string", "memo", "real", "currency", "datetime", "date",
// "time", "blob"; "?" for any ordinal outside 1..10.
std::string NombreTipoVariant(tVarTypeQuz tipo);

// The cell parser of the text-table reader: the value of a cell text for a field type,
// built through the setters and never null. vtqNull and vtqBlob give a null of that type.
tVariantQuz TextoAVariant(std::string_view texto, tVarTypeQuz tipo);

// The text of a value. puntoDecimal: '.' decimal and ',' thousands, else the reverse.
// Dates and times use the process separators for "/" and ":".
void FormateaVariant(const tVariantQuz& valor, std::string& texto, bool entrecomillaTextos, bool puntoDecimal,
                     std::string_view formatoFecha, std::string_view formatoHora, std::string_view formatoEntero,
                     std::string_view formatoReal, std::string_view formatoMoneda, std::string_view textoSi,
                     std::string_view textoNo, std::string_view textoNulo);
void VariantATexto(const tVariantQuz& valor, std::string& texto, bool entrecomillaTextos, bool puntoDecimal,
                   std::string_view formatoFecha, std::string_view formatoHora, std::string_view formatoEntero,
                   std::string_view formatoReal, std::string_view formatoMoneda, std::string_view textoSi,
                   std::string_view textoNo, std::string_view textoNulo);

// Display text: ',' decimal, "DD/MM/YYYY", "hh:nn:ss", "#,##0", "#,##0.00", "#,##0.00 €",
// "SÍ"/"NO", null empty.
std::string TextoVariant(const tVariantQuz& valor);
// Canonical text, for ordering, sum and difference: '.' decimal, "YYYY-MM-DD", "hh:nn:ss",
// "0", "0.##########", "0.00", "True"/"False", null empty.
std::string TextoCanonico(const tVariantQuz& valor);

// Upper-case hexadecimal of a blob's bytes; empty for a null value or a blob without
// bytes. Raises EQuz for any other kind.
std::string CadenaHEX(const tVariantQuz& valor);

// The tag of an automation variant type code and of a database field-type ordinal.
tVarTypeQuz TipoVariantDeVarType(int codigo);
tVarTypeQuz TipoVariantDeFieldType(int ordinal);

// -1, 0 or 1 by Igual and Menor.
int ComparaVariants(const tVariantQuz& a, const tVariantQuz& b);
// Two vtqStr with the flag set: collation ignoring case and accents; else ComparaVariants.
int ComparaVariantsSinCaso(const tVariantQuz& a, const tVariantQuz& b, bool sinCaso);
// Two vtqStr with an option set: the text comparison those options pick; else ComparaVariants.
int ComparaVariantsOpciones(const tVariantQuz& a, const tVariantQuz& b, bool ignoraCaso, bool ignoraAcentos);
// Collation of the two texts ignoring case and accents, whatever the types.
int ComparaTextosVariantSinCaso(const tVariantQuz& a, const tVariantQuz& b);

// A growable list of values, optionally kept sorted on insert.
class tVariantQuzList {
 public:
  bool Ordenada = false;
  bool SensibleAcentos = true;
  bool SensibleMayusculas = true;
  std::vector<tVariantQuz> Valores;

  std::int32_t Cuenta() const;
  // A copy of the value at `indice`; std::out_of_range outside 0..Cuenta()-1.
  tVariantQuz Valor(std::int32_t indice) const;
  // The index where the value was placed; an equal value goes before the equal one found.
  std::int32_t Anyade(const tVariantQuz& valor);
  std::int32_t AnyadeEntero(std::int32_t n);
  std::int32_t AnyadeTexto(std::string s);
  std::int32_t AnyadeReal(double x);
  std::int32_t AnyadeFechaHora(double x);
  std::int32_t AnyadeBool(bool b);
};

}  // namespace bd
