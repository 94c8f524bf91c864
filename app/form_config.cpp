/*
 * Builds the settings menu, a modal dialog of six buttons in three rows of two: five open settings
 * pages and the last one closes the menu. Each button shows a glyph painted in code, drawn above
 * its caption by a private button class. A page is made on its first click through Prepara and
 * stored in its member, so later clicks reuse the same page with its state. The page then runs
 * with exec, so the menu waits until the page closes.
 */
#include "app/form_config.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "app/form_config_domicilio.h"
#include "app/form_config_orbes_otros.h"
#include "app/form_config_puntos.h"
#include "app/form_config_terminos.h"
#include "app/form_config_triplicidad_decanatos.h"
#include "toolkit/core/progress.h"
#include "toolkit/gui/own_button.h"

namespace {

// The glyphs of the menu, drawn here: 32 x 32, Tango's palette.
enum class Glifo { Puntos, Orbes, Terminos, Triplicidad, Domicilio, Salir };

// Each glyph is painted into a transparent 32 x 32 image, in pixel coordinates centred on (16,
// 16), with antialiasing on.
QImage DibujaGlifo(Glifo glifo) {
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor azul(0x34, 0x65, 0xa4), verde(0x4e, 0x9a, 0x06), rojo(0xcc, 0x00, 0x00), naranja(0xf5, 0x79, 0x00),
      gris(0x55, 0x57, 0x53), amarillo(0xed, 0xd4, 0x00);
  switch (glifo) {
    case Glifo::Puntos:  // bars up and down from a base line
      p.fillRect(QRectF(5, 16, 5, 12), verde);
      p.fillRect(QRectF(13, 8, 5, 20), verde);
      p.fillRect(QRectF(21, 20, 5, 8), rojo);
      p.setPen(QPen(gris, 2));
      p.drawLine(3, 29, 29, 29);
      break;
    case Glifo::Orbes:  // a body inside its orb
      p.setPen(QPen(azul, 2));
      p.setBrush(QColor(0x72, 0x9f, 0xcf, 90));
      p.drawEllipse(QPointF(16, 16), 13, 13);
      p.setBrush(amarillo);
      p.setPen(QPen(naranja, 1.5));
      p.drawEllipse(QPointF(16, 16), 5, 5);
      break;
    case Glifo::Terminos:  // a circle cut into unequal spans
      p.setPen(QPen(gris, 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(16, 16), 13, 13);
      p.setPen(QPen(azul, 2));
      // Five spokes of length 13 from the centre. QLineF::setAngle counts degrees anticlockwise
      // from three o'clock, so 90 - grados turns the list into degrees clockwise from twelve: 0
      // points straight up and 90 would point right.
      for (double grados : {0.0, 72.0, 130.0, 210.0, 290.0}) {
        QLineF l(QPointF(16, 16), QPointF(16, 3));
        l.setAngle(90 - grados);
        p.drawLine(l);
      }
      break;
    case Glifo::Triplicidad: {  // a triangle in a circle
      p.setPen(QPen(gris, 2));
      p.drawEllipse(QPointF(16, 16), 13, 13);
      QPainterPath t;
      // The three corners lie 12 pixels from the centre: the apex is 12 above it, and (26.4, 22)
      // is 10.4 right and 6 down, with 10.4² + 6² ≈ 144.
      t.moveTo(16, 4);
      t.lineTo(26.4, 22);
      t.lineTo(5.6, 22);
      t.closeSubpath();
      p.setPen(QPen(naranja, 2));
      p.setBrush(QColor(0xfc, 0xaf, 0x3e, 120));
      p.drawPath(t);
      break;
    }
    case Glifo::Domicilio: {  // a house
      QPainterPath casa;
      casa.moveTo(16, 3);
      casa.lineTo(29, 15);
      casa.lineTo(25, 15);
      casa.lineTo(25, 29);
      casa.lineTo(7, 29);
      casa.lineTo(7, 15);
      casa.lineTo(3, 15);
      casa.closeSubpath();
      p.setPen(QPen(QColor(0x8f, 0x59, 0x02), 2));
      p.setBrush(QColor(0xe9, 0xb9, 0x6e));
      p.drawPath(casa);
      // The door is filled after the outline, so it covers part of the floor's stroke between x =
      // 13 and 19.
      p.fillRect(QRectF(13, 20, 6, 9), QColor(0x8f, 0x59, 0x02));
      break;
    }
    case Glifo::Salir: {  // an arrow leaving a door
      p.setPen(QPen(gris, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(4, 4, 14, 24));
      // Round caps and joins let the shaft and the two barbs meet in one rounded tip at (27, 16).
      p.setPen(QPen(rojo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawLine(QPointF(12, 16), QPointF(27, 16));
      p.drawLine(QPointF(22, 11), QPointF(27, 16));
      p.drawLine(QPointF(22, 21), QPointF(27, 16));
      break;
    }
  }
  return img;
}

// A menu button: the glyph above the caption.
class TBotonMenuConfig : public tk::TBotonQuz {
 public:
  using TBotonQuz::TBotonQuz;

 protected:
  // Icon and text are cleared from the option, so the style draws only the button's frame and
  // state. The glyph and caption are then drawn here, stacked and centred, instead of side by
  // side. The block of icon, a 2-pixel gap and one text line is centred in the rect inset by 4
  // pixels. For example, a 32-pixel icon and a 16-pixel line in a 70-pixel button give arriba = 4
  // + (62 - 50) / 2 = 10, with the text from 44 to 60.
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    const QIcon icono = opcion.icon;
    const QSize lado = opcion.iconSize;
    const QString texto = opcion.text;
    opcion.icon = QIcon();
    opcion.text.clear();
    p.drawControl(QStyle::CE_PushButton, opcion);
    const QRect r = rect().adjusted(4, 4, -4, -4);
    const int altoTexto = fontMetrics().height();
    const int arriba = r.top() + (r.height() - lado.height() - altoTexto - 2) / 2;
    if (!icono.isNull())
      icono.paint(&p, QRect(r.left() + (r.width() - lado.width()) / 2, arriba, lado.width(), lado.height()),
                  Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    p.drawItemText(QRect(r.left(), arriba + lado.height() + 2, r.width(), altoTexto), Qt::AlignCenter, palette(),
                   isEnabled(), texto, QPalette::ButtonText);
  }
  // Wide enough for the caption or the icon, whichever is wider, plus 16. High enough for the
  // icon, a text line and 14 pixels of insets and gap: 32 + 16 + 14 = 62.
  QSize sizeHint() const override {
    const QSize lado = iconSize();
    return {std::max(fontMetrics().horizontalAdvance(text()) + 16, lado.width() + 16),
            lado.height() + fontMetrics().height() + 14};
  }
};

}  // namespace

TFormConfig::TFormConfig(QWidget* padre) : TFormTraducible<QDialog>(padre) {
  setObjectName("FormConfig");
  // Only the system menu and its close button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);

  // Each button is a child of the dialog. Turning autoDefault off keeps a focused button from
  // becoming the dialog's default, so Enter does not open a page.
  auto boton = [this](const char* nombre, Glifo glifo) {
    auto* b = new TBotonMenuConfig(this);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setGlyph(DibujaGlifo(glifo));
    return b;
  };
  FBotonPuntuaciones = boton("BotonPuntuaciones", Glifo::Puntos);
  FBotonOrbesOtros = boton("BotonOrbesOtros", Glifo::Orbes);
  FBotonTerminos = boton("BotonTerminos", Glifo::Terminos);
  FBotonDecanatoTriplicidad = boton("BotonDecanatoTriplicidad", Glifo::Triplicidad);
  FBotonDomicilioExaltacion = boton("BotonDomicilioExaltacion", Glifo::Domicilio);
  FBotonSalir = boton("BotonSalir", Glifo::Salir);

  auto* rejilla = new QGridLayout(this);
  rejilla->setContentsMargins(18, 14, 18, 14);
  rejilla->setSpacing(8);
  // The order sets each button's cell, row i / 2 and column i % 2: FBotonTerminos (i = 2) lands in
  // row 1, column 0, and FBotonSalir (i = 5) in row 2, column 1. The loop's 6 is this array's
  // length.
  const tk::TBotonQuz* orden[] = {FBotonPuntuaciones,        FBotonOrbesOtros,          FBotonTerminos,
                                  FBotonDecanatoTriplicidad, FBotonDomicilioExaltacion, FBotonSalir};
  for (int i = 0; i < 6; ++i) {
    auto* b = const_cast<tk::TBotonQuz*>(orden[i]);
    b->setMinimumSize(176, 56);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rejilla->addWidget(b, i / 2, i % 2);
  }

  connect(FBotonPuntuaciones, &QPushButton::clicked, this, [this] { BotonPuntuacionesClick(); });
  connect(FBotonOrbesOtros, &QPushButton::clicked, this, [this] { BotonOrbesOtrosClick(); });
  connect(FBotonTerminos, &QPushButton::clicked, this, [this] { BotonTerminosClick(); });
  connect(FBotonDecanatoTriplicidad, &QPushButton::clicked, this, [this] { BotonDecanatoTriplicidadClick(); });
  connect(FBotonDomicilioExaltacion, &QPushButton::clicked, this, [this] { BotonDomicilioExaltacionClick(); });
  // Closing the menu leaves the pages made so far in place as its children.
  connect(FBotonSalir, &QPushButton::clicked, this, [this] { close(); });

  TraduceTextos();
  resize(kAnchoDiseno, kAltoDiseno);
}

void TFormConfig::TraduceTextos() {
  setWindowTitle(QCoreApplication::translate("TFormConfig", "Configuración"));
  FBotonPuntuaciones->setText(QCoreApplication::translate("TFormConfig", "Puntuaciones"));
  FBotonOrbesOtros->setText(QCoreApplication::translate("TFormConfig", "Orbes y otros"));
  FBotonTerminos->setText(QCoreApplication::translate("TFormConfig", "Términos"));
  FBotonDecanatoTriplicidad->setText(QCoreApplication::translate("TFormConfig", "Decanatos y Triplicidades"));
  FBotonDomicilioExaltacion->setText(QCoreApplication::translate("TFormConfig", "Domicilio y Exaltación"));
  FBotonSalir->setText(QCoreApplication::translate("TFormConfig", "Salir"));
}

template <class Pagina>
Pagina* TFormConfig::Prepara(Pagina*& pagina) {
  // The progress window is shown on every call, even when the page already exists; processEvents
  // lets it paint before the page's constructor runs.
  const std::string titulo = QCoreApplication::translate("TFormConfig", "Cargando").toStdString();
  const std::string texto = QCoreApplication::translate("TFormConfig", "Cargando datos").toStdString() + " ...";
  tk::MuestraProgreso("XX", titulo, texto, "", /*pausa=*/false, /*cancelar=*/false, /*barra=*/false, 0, 0, 100);
  QCoreApplication::processEvents();
  // Taking the member by reference lets one template fill whichever pointer it is given. The page
  // is parented to the menu, so Qt deletes it along with the menu.
  if (!pagina) pagina = new Pagina(this);
  tk::CierraProgreso("XX");
  return pagina;
}

TFormConfigPuntos* TFormConfig::PreparaPaginaPuntos() { return Prepara(FPuntos); }
TFormConfigOrbesOtros* TFormConfig::PreparaPaginaOrbesOtros() { return Prepara(FOrbesOtros); }
TFormConfigTerminos* TFormConfig::PreparaPaginaTerminos() { return Prepara(FTerminos); }
TFormConfigTriplicidadDecanatos* TFormConfig::PreparaPaginaTriplicidadDecanatos() {
  return Prepara(FTriplicidadDecanatos);
}
TFormConfigDomicilio* TFormConfig::PreparaPaginaDomicilio() { return Prepara(FDomicilio); }

// exec blocks until the page closes; the page is kept, so the next click shows the same object
// again.
void TFormConfig::BotonPuntuacionesClick() { PreparaPaginaPuntos()->exec(); }
void TFormConfig::BotonOrbesOtrosClick() { PreparaPaginaOrbesOtros()->exec(); }
void TFormConfig::BotonTerminosClick() { PreparaPaginaTerminos()->exec(); }
void TFormConfig::BotonDecanatoTriplicidadClick() { PreparaPaginaTriplicidadDecanatos()->exec(); }
void TFormConfig::BotonDomicilioExaltacionClick() { PreparaPaginaDomicilio()->exec(); }
