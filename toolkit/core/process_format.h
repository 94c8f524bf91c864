#pragma once
// Separators the program uses for numbers, dates and times where it shows or reads
// "the current locale's" forms. Set once at start-up from the system locale; the C and
// C++ global locales are never changed.

namespace tk {

struct TFormatoProceso {
  char separadorDecimal = ',';
  char separadorMiles = '.';
  char separadorFecha = '/';
  char separadorHora = ':';
};

const TFormatoProceso& FormatoProceso();
void FijaFormatoProceso(const TFormatoProceso& formato);
// Reads the separators of QLocale::system(); under the C/POSIX locale the defaults stay.
void IniciaFormatoProceso();

}  // namespace tk
