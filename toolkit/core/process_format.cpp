#include "toolkit/core/process_format.h"

#include <QLocale>
#include <QString>

namespace tk {
namespace {

TFormatoProceso formato;

// The single ASCII character of a separator, or `defecto` for anything else.
char CaracterAscii(const QString& s, char defecto) {
  if (s.size() == 1 && s.at(0).unicode() > 32 && s.at(0).unicode() < 127) return static_cast<char>(s.at(0).unicode());
  if (s.size() == 1 && s.at(0).isSpace()) return ' ';
  return defecto;
}

// First separator between the fields of a date or time pattern ("dd/MM/yyyy" -> '/').
char SeparadorDePatron(const QString& patron, char defecto) {
  for (const QChar c : patron) {
    if (c.isLetter() || c == QLatin1Char('\'')) continue;
    return CaracterAscii(QString(c), defecto);
  }
  return defecto;
}

}  // namespace

const TFormatoProceso& FormatoProceso() { return formato; }

void FijaFormatoProceso(const TFormatoProceso& nuevo) { formato = nuevo; }

TFormatoProceso FormatoDeLocale(const QLocale& locale) {
  TFormatoProceso f;
  f.separadorDecimal = CaracterAscii(locale.decimalPoint(), f.separadorDecimal);
  f.separadorMiles = CaracterAscii(locale.groupSeparator(), f.separadorMiles);
  // A group separator that is no ASCII character ("’" in de_CH) must not fall back onto the
  // decimal one.
  if (f.separadorMiles == f.separadorDecimal) f.separadorMiles = f.separadorDecimal == ',' ? '.' : ',';
  if (locale.language() != QLocale::C) {
    f.separadorFecha = SeparadorDePatron(locale.dateFormat(QLocale::ShortFormat), f.separadorFecha);
    f.separadorHora = SeparadorDePatron(locale.timeFormat(QLocale::ShortFormat), f.separadorHora);
  }
  return f;
}

void IniciaFormatoProceso() { formato = FormatoDeLocale(QLocale::system()); }

}  // namespace tk
