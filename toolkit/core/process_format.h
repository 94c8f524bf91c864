#pragma once
// Separators the program uses for numbers, dates and times where it shows or reads
// "the current locale's" forms. Set once at start-up from the system locale; the C and
// C++ global locales are never changed.

class QLocale;

namespace tk {

// Until IniciaFormatoProceso runs, the C locale's.
struct TFormatoProceso {
  char separadorDecimal = '.';
  char separadorMiles = ',';
  char separadorFecha = '/';
  char separadorHora = ':';
};

const TFormatoProceso& FormatoProceso();
void FijaFormatoProceso(const TFormatoProceso& formato);
// The separators of a locale: its decimal point and group separator; the date and time
// separators of its short patterns, "/" and ":" for the C/POSIX locale (whose date pattern
// has none). A separator that is not one ASCII character keeps the C locale's.
TFormatoProceso FormatoDeLocale(const QLocale& locale);
// FormatoDeLocale(QLocale::system()).
void IniciaFormatoProceso();

}  // namespace tk
