#pragma once
// Dates and times as date-time numbers: whole days since 1899-12-30 plus the time of day
// as a fraction. Before that day the whole part is negative and the fraction keeps the
// sign of the whole part while still counting forwards from midnight (-1.25 is
// 1899-12-29 06:00), so sums and differences go through linear days, which are continuous.
// Proleptic Gregorian calendar, years 1 to 9999.

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// Marks a missing or unparsable date or date-time; texts of values at or below it are empty.
inline constexpr double kSinFecha = -999999.0;
// Half a millisecond in days: whole days closer than this snap to the integer.
inline constexpr double kToleranciaDias = 5.787037037037037e-9;

// Continuous day number of a date-time (-1.25 -> -0.75) and back.
double DateTimeToLinearDays(double fechaHora);
double LinearDaysToDateTime(double dias);

// Linear days of the value plus `dias`, back to a date-time.
double SumaDias(double fechaHora, double dias);
// Linear days of a minus linear days of b.
double DiferenciaDias(double a, double b);
bool EsPosterior(double a, double b);
// The date (truncated toward zero) at the time of day held in `hora` (its absolute fraction).
double CombinaFechaHora(double fecha, double hora);

// Days of the month; 0 when the month is not 1 to 12.
int DiasDelMes(int mes, int anyo);
// The date-time number of a date; `defecto` when the date does not exist or lies outside
// years 1 to 9999.
double CreaFecha(int dia, int mes, int anyo, double defecto);
double PrimeroDeAnyo(int anyo);
// The same day, month and time of day in another year; the value itself when that date
// does not exist (29 February of a common year).
double CambiaAnyo(double fechaHora, int anyo);
// 1 Monday to 7 Sunday; 0 for a value outside years 1 to 9999.
int DiaSemanaISO(double fechaHora);

// A date-time split into its fields, rounded to the millisecond in linear days (so 23:59:59.9996
// is the next midnight). `valida` is false for NaN, infinities, the no-value marker and
// anything outside years 1 to 9999.
struct TFechaHoraDesglosada {
  bool valida = false;
  int64_t dias = 0;  // days since 1899-12-30
  int anyo = 0;
  int mes = 0;
  int dia = 0;
  int hora = 0;
  int minuto = 0;
  int segundo = 0;
  int milisegundo = 0;
};
TFechaHoraDesglosada DesglosaFechaHora(double fechaHora);

// dd sep mm sep yyyy; empty for the no-value marker or below.
std::string FechaATexto(double fechaHora, std::string_view separador);
// yyyy sep mm sep dd; empty likewise.
std::string FechaATextoAMD(double fechaHora, std::string_view separador);
// hh sep nn sep ss, two digits each; empty likewise.
std::string HoraATexto(double fechaHora, std::string_view separador);
// hh sep nn.
std::string HoraMinATexto(double fechaHora, std::string_view separador);

// The date of a text in the fixed form dd?mm?yyyy (characters 1-2 day, 4-5 month, 7-10
// year, any separators). The no-value marker when a field is not all digits or the date
// does not exist.
double TextoAFechaRapido(std::string_view texto);

// Day-first date parser: whole days; false with kSinFecha when it fails. A year of one or
// two digits falls in the hundred years from the current year - 80 to + 19; a missing month
// or year is the current one (clock seam).
bool LeeFecha(std::string_view texto, double& fecha);
// The same with the year written first.
bool LeeFechaAMD(std::string_view texto, double& fecha);
bool LeeFechaISO(std::string_view texto, double& fecha);
double TextoAFecha(std::string_view texto, double defecto);
double TextoAFechaDef(std::string_view texto, double defecto);
// Day-first date and/or time; false with kSinFecha when neither parses.
bool LeeFechaHora(std::string_view texto, double& fechaHora);
// Date and/or time; kSinFecha when nothing parses.
double TextoAFechaHora(std::string_view texto);
double TextoAFechaHoraDef(std::string_view texto, double defecto);
// The time of the text on `fechaBase`; `defecto` itself when the text holds no valid time.
double TextoAHora(std::string_view texto, double defecto, double fechaBase);
double TextoAHoraDef(std::string_view texto, double defecto);
// A time of day below 1.0; false with 0 when the text holds none.
bool LeeHora(std::string_view texto, double& hora);

// Date and time texts reduced to digits, ":" and single blanks ('12/03/2020, 10:30' ->
// '12 03 2020 10:30').
std::string NormalizaFechaHora(std::string_view texto);

}  // namespace tk
