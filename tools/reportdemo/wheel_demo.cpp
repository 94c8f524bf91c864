#include "tools/reportdemo/wheel_demo.h"

#include <QImage>
#include <QSaveFile>
#include <QString>
#include <exception>

#include "reports/chart_wheel.h"
#include "toolkit/core/colors.h"
#include "tools/reportdemo/chart_input.h"

namespace reportdemo {

std::string EscribeRueda(const Argumentos& a, int tamano) {
  QImage imagen;
  try {
    informes::TInfosImagen cajas;
    imagen = informes::DibujaCartaBitmap(tamano, tamano, tk::clWhite, CartaDeArgumentos(a), 1.0, cajas);
  } catch (const std::exception& e) {
    return std::string("cannot draw the wheel: ") + e.what();
  }
  if (imagen.isNull()) return "cannot draw the wheel";
  // Written to a temporary file beside it and renamed: an old picture stays whole on failure.
  QSaveFile f(QString::fromStdString(a.salida));
  if (!f.open(QIODevice::WriteOnly) || !imagen.save(&f, "PNG") || !f.commit()) 
    return "cannot write " + a.salida + ": " + f.errorString().toStdString();
  return {};
}

}  // namespace reportdemo
