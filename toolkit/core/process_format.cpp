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

void IniciaFormatoProceso() {
  const QLocale sistema = QLocale::system();
  TFormatoProceso f;
  if (sistema.language() != QLocale::C) {
    f.separadorDecimal = CaracterAscii(sistema.decimalPoint(), f.separadorDecimal);
    f.separadorMiles = CaracterAscii(sistema.groupSeparator(), f.separadorMiles);
    f.separadorFecha = SeparadorDePatron(sistema.dateFormat(QLocale::ShortFormat), f.separadorFecha);
    f.separadorHora = SeparadorDePatron(sistema.timeFormat(QLocale::ShortFormat), f.separadorHora);
  }
  formato = f;
}

}  // namespace tk
