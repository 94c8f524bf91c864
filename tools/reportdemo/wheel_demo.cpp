#include "tools/reportdemo/wheel_demo.h"

#include <QImage>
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
  if (!imagen.save(QString::fromStdString(a.salida), "PNG")) return "cannot write " + a.salida;
  return {};
}

}  // namespace reportdemo
