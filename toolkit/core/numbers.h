#pragma once
// Numbers: limits of integers and reals, number texts read with either decimal separator,
// numbers formatted by pattern with explicit separators, and angles in degrees, minutes and
// seconds. Plain functions without state; parsers report failure through their result.

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

int MinEntero(int a, int b);
int MenorEntero(int a, int b);
int MaxEntero(int a, int b);
// a when a < b (MaxReal: a > b), else b; with a NaN the result is b.
double MinReal(double a, double b);
double MaxReal(double a, double b);
// Pairwise from the left: Max4(a, b, c, d) = MaxReal(MaxReal(a, b), MaxReal(c, d)).
double Min3(double a, double b, double c);
double Max3(double a, double b, double c);
double Min4(double a, double b, double c, double d);
double Max4(double a, double b, double c, double d);
int LimitaEntero(int x, int minimo, int maximo);
// A NaN stays NaN.
double LimitaReal(double x, double minimo, double maximo);
// minimo <= x <= maximo; false for NaN.
bool EntreReales(double x, double minimo, double maximo);
int SignoEntero(int x);

// Decimal text of n with "0" put in front up to `ancho` characters, before a minus sign
// too (-5 at width 4 gives "00-5").
std::string CerosIzquierda(int64_t n, int ancho);
std::string EnteroConCeros(int64_t n, int ancho);
// Decimal text of n with one "0" in front when n <= 9.
std::string DosDigitos(int n);
// A 32-bit integer in plain decimal (leading blanks and a sign allowed); else `defecto`.
int TextoAEnteroDef(std::string_view texto, int defecto);
// The integer of SoloDigitos(texto, conMenos); 0 when nothing is left or it does not fit
// in 32 bits.
int DigitosAEntero(std::string_view texto, bool conMenos);
// True when the text has a "." standing after its last "," (or it has no ",").
bool PuntoEsDecimal(std::string_view texto);
// From the first "+", ",", "-", "." or digit to the last ",", "." or digit.
std::string ExtraeNumero(std::string_view texto);

// Number texts with "." as the decimal separator when puntoEsDecimal (then "," separates
// thousands and is removed), else ",". `extraer` first cuts the number out of the text
// (ExtraeNumero). On failure the result is false and the value 0.
bool LeeEntero(std::string_view texto, bool puntoEsDecimal, bool extraer, int& valor);
// An empty text, "," or "." and a text holding a blank fail with the value untouched.
bool LeeReal(std::string_view texto, bool puntoEsDecimal, bool extraer, double& valor);
// A number in C form: optional sign, digits with an optional "." and an optional exponent;
// finite only ("inf", "nan" and hex forms fail). The value is untouched on failure.
bool LeeRealC(std::string_view texto, double& valor);
// The text trimmed, a leading and then a trailing currency symbol removed, then LeeReal
// without extraction.
bool LeeMoneda(std::string_view texto, std::string_view simbolo, bool puntoEsDecimal, double& valor);
int TextoAEntero(std::string_view texto, int defecto, bool puntoEsDecimal, bool extraer);
double TextoAReal(std::string_view texto, double defecto, bool puntoEsDecimal, bool extraer);
// The decimal separator guessed by PuntoEsDecimal.
double TextoARealAuto(std::string_view texto, double defecto, bool extraer);

// x by a number pattern (format_patterns.h) with "." as decimal and "," as thousands
// separator when puntoEsDecimal, else "," and ".".
std::string FormateaRealSep(double x, std::string_view formato, bool puntoEsDecimal);
std::string FormateaReal(double x, std::string_view formato, bool puntoEsDecimal);
// The same with any pair of separators.
std::string FormateaRealSep(double x, std::string_view formato, char decimal, char miles);

// Degrees truncated toward zero (with the sign of x), minutes, and seconds rounded to 0.1
// with the carry taken into minutes and degrees, so 60 seconds never show.
struct TGradosMinSeg {
  int grados = 0;
  int minutos = 0;
  double segundos = 0;
};
TGradosMinSeg GradosMinSeg(double x);
// |degrees| deg sep minutes min sep seconds ("0.0", decimal point) sec, then "N" when x > 0,
// else "S" (so 0 is "S").
std::string LatitudATexto(double x, std::string_view separador, std::string_view signoGrado,
                          std::string_view signoMinuto, std::string_view signoSegundo);
// The same with "E" when x > 0, else "W".
std::string LongitudATexto(double x, std::string_view separador, std::string_view signoGrado,
                           std::string_view signoMinuto, std::string_view signoSegundo);

}  // namespace tk
