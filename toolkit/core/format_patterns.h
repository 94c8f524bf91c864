#pragma once
// Formatting of numbers and date-times by pattern. Both engines take their separators as
// arguments and read no global state, so they are safe from any thread.

#include <string>
#include <string_view>

namespace tk {

// A number by a pattern of up to three sections "positive;negative;zero":
//   "0" a digit always shown, "#" a digit shown when significant, "." the decimal point
//   (shown only when fraction digits follow), "," anywhere in the integer part groups the
//   integer digits by thousands; quoted text ('..' or "..") and any other character are
//   copied. A negative section supplies its own sign and formats the absolute value; the
//   zero section serves values that round to zero. Digits beyond the integer placeholders
//   go before the first one.
// An empty pattern gives the general form (15 significant digits).
// Rounding: the decimal form cut to 15 significant digits, then half away from zero at the
// last placeholder (2.675 with "0.00" gives 2.68). Infinities and NaN give "INF", "-INF", "NAN".
std::string FormateaNumero(double x, std::string_view patron, char decimal, char miles);
// The same with the process separators (FormatoProceso).
std::string FormateaNumero(double x, std::string_view patron);

// A date-time by pattern. Tokens (any case): yyyy (four digits), yy (two), mm/m month,
// dd/d day, hh/h hour 0-23, nn/n minute, ss/s second, zzz/z milliseconds; "mm" or "m"
// right after an hour token is the minute. "/" and ":" print the given separators; quoted
// text and other characters are copied. Names of days and months are not supported. Empty
// for the no-value marker and values outside years 1 to 9999.
std::string FormateaFechaHora(double fechaHora, std::string_view patron, char separadorFecha, char separadorHora);
// The same with the process separators (FormatoProceso).
std::string FormateaFechaHora(double fechaHora, std::string_view patron);

}  // namespace tk
