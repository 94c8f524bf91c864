#include "app/form_tabla_fuerzas.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QShowEvent>
#include <cmath>
#include <utility>

#include "app/chart_paint_box.h"
#include "reports/forces_table.h"
#include "toolkit/gui/window_positions.h"

bool TFormTablaFuerzas::FRedimensionando = false;

namespace {

constexpr int kAnchoInicial = 590, kAltoInicial = 342;

}  // namespace

TFormTablaFuerzas::TFormTablaFuerzas(QWidget* padre) : TFormTraducible<QDialog>(padre) {
  setObjectName("FormTablaFuerzas");
  // Only the system menu among the border icons.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  PaintBox = new TPaintBoxCarta(this);
  PaintBox->setObjectName("PaintBox");
  FRedimensionando = true;
  resize(kAnchoInicial, kAltoInicial);
  FRedimensionando = false;
  PaintBox->setGeometry(rect());
  TraduceTextos();
}

void TFormTablaFuerzas::TraduceTextos() {
  setWindowTitle(QCoreApplication::translate("TFormTablaFuerzas", "Tabla de fuerzas planetarias"));
}

QSize TFormTablaFuerzas::TamanoCliente(QSize cliente) {
  const double area = static_cast<double>(cliente.width()) * cliente.height();
  const double alto = std::nearbyint(std::sqrt(area / informes::kProporcionTablaFuerzas));
  const double ancho = std::nearbyint(informes::kProporcionTablaFuerzas * alto);
  return {static_cast<int>(ancho), static_cast<int>(alto)};
}

void TFormTablaFuerzas::AsignaCarta(astro::TCartaAstral carta) {
  FCarta = std::move(carta);
  FConCarta = true;
  PaintBox->PonImagen(QImage());
  // At the screen's own pixels, so the table is sharp on a scaled screen.
  const QSize pixeles = PaintBox->TamanoPixeles();
  PaintBox->PonImagenPantalla(informes::BitmapTablaFuerzas(FCarta, pixeles.width(), pixeles.height()));
}

void TFormTablaFuerzas::setVisible(bool visible) {
  // Before the base class makes the native window (see tk::RestauraPosForm).
  if (visible && !isVisible()) {
    if (QWidget* duenyo = parentWidget()) move(duenyo->frameGeometry().center() - rect().center());
    tk::RestauraPosForm(this);
  }
  TFormTraducible<QDialog>::setVisible(visible);
}

void TFormTablaFuerzas::resizeEvent(QResizeEvent* evento) {
  TFormTraducible<QDialog>::resizeEvent(evento);
  // The paint box fills the client area at every size.
  PaintBox->setGeometry(rect());
  if (FRedimensionando || isMinimized()) return;
  const QSize nuevo = TamanoCliente(size());
  FRedimensionando = true;
  resize(nuevo);
  FRedimensionando = false;
  // Where the window system resizes later, the resize event of the new size draws again.
  PaintBox->setGeometry(rect());
  if (FConCarta) AsignaCarta(FCarta);
  PaintBox->update();
}

void TFormTablaFuerzas::done(int resultado) {
  tk::GuardaPosForm(this);
  PaintBox->PonImagen(QImage());
  TFormTraducible<QDialog>::done(resultado);
}
