#include "app/step_panel.h"

#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <algorithm>
#include <array>
#include <vector>

#include "app/button_glyphs.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"

namespace {

// The six step units in days, indexed by the unit slider: minute, hour, day, week, month, year.
constexpr std::array<double, 6> DuracionPeriodos = {1.0 / 1440, 1.0 / 24, 1, 7, 30, 365};
// Fixed Spanish names of the units: the step labels do not follow the interface language.
constexpr std::array<const char*, 6> NombresPeriodoSingular = {"Minuto", "Hora", "Día", "Semana", "Mes", "Año"};
constexpr std::array<const char*, 6> NombresPeriodoPlural = {"Minutos", "Horas", "Días", "Semanas", "Meses", "Años"};
constexpr int kMaxNumPeriodos = 24;

int Unidad(int valor) { return std::clamp(valor, 0, static_cast<int>(DuracionPeriodos.size()) - 1); }

// The panel's measures, in pixels: 58 high; the step buttons from the left, the sliders with
// their labels over them sharing what is left 2:3, the about button at the right.
struct TMedidasPanel {
  int Alto = 58;
  int AnchoMin = 360;  // the buttons and two usable sliders
  int LadoBoton = 30;
  int IzquierdaBotones = 6;
  int EntreBotones = 2;
  int AntesBarras = 8;  // after the last step button, and between the two sliders
  int TrasBarras = 16;  // what the sliders leave before the about button, with its margin
  int DerechaInfo = 6;
  int SobreEtiquetas = 4;  // the labels' top, and the sliders' margin at the bottom
  int BajoEtiquetas = 2;
};
constexpr TMedidasPanel kMedidas;

// The panel's measures as a layout, over the widgets in the order: step buttons (four), unit label,
// unit slider, count label, count slider, about button.
class TDisposicionPanelPasos : public QLayout {
 public:
  explicit TDisposicionPanelPasos(QWidget* panel) : QLayout(panel) { setContentsMargins(0, 0, 0, 0); }
  ~TDisposicionPanelPasos() override {
    for (QLayoutItem* item : FItems) delete item;
  }
  void addItem(QLayoutItem* item) override { FItems.push_back(item); }
  int count() const override { return static_cast<int>(FItems.size()); }
  QLayoutItem* itemAt(int i) const override { return i >= 0 && i < count() ? FItems[i] : nullptr; }
  QLayoutItem* takeAt(int i) override {
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* item = FItems[i];
    FItems.erase(FItems.begin() + i);
    return item;
  }
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override { return {kMedidas.AnchoMin, kMedidas.Alto}; }
  void setGeometry(const QRect& r) override;

 private:
  std::vector<QLayoutItem*> FItems;
};

void TDisposicionPanelPasos::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  if (FItems.size() != 9) return;
  const TMedidasPanel& m = kMedidas;
  const auto coloca = [this](int i, const QRect& rect) { FItems[i]->widget()->setGeometry(rect); };
  const int yBoton = r.top() + (r.height() - m.LadoBoton) / 2;
  int x = r.left() + m.IzquierdaBotones;
  for (int i = 0; i < 4; ++i) {
    coloca(i, QRect(x, yBoton, m.LadoBoton, m.LadoBoton));
    x += m.LadoBoton + m.EntreBotones;
  }
  const int izquierda = x + m.AntesBarras;
  const int b = std::max(r.right() + 1 - izquierda - m.LadoBoton - m.TrasBarras, 2);
  const int altoEtq = FItems[4]->widget()->sizeHint().height();
  const int yEtq = r.top() + m.SobreEtiquetas;
  const int yBarra = yEtq + altoEtq + m.BajoEtiquetas;
  const int altoBarra = r.bottom() + 1 - m.SobreEtiquetas - yBarra;
  const int xNum = izquierda + 2 * b / 5 + m.AntesBarras;
  coloca(4, QRect(izquierda, yEtq, 2 * b / 5, altoEtq));
  coloca(5, QRect(izquierda, yBarra, 2 * b / 5, altoBarra));
  coloca(6, QRect(xNum, yEtq, 3 * b / 5, altoEtq));
  coloca(7, QRect(xNum, yBarra, 3 * b / 5, altoBarra));
  coloca(8, QRect(r.right() + 1 - m.LadoBoton - m.DerechaInfo, yBoton, m.LadoBoton, m.LadoBoton));
}

QSlider* Barra(const char* nombre, int minimo, int maximo, QWidget* padre) {
  auto* b = new QSlider(Qt::Horizontal, padre);
  b->setObjectName(nombre);
  b->setTickPosition(QSlider::TicksBelow);
  b->setRange(minimo, maximo);
  b->setSingleStep(1);
  b->setPageStep(1);
  return b;
}

}  // namespace

std::string TextoEtiquetaPaso(int unidad, int n) {
  unidad = Unidad(unidad);
  const char* nombre = n == 1 ? NombresPeriodoSingular[unidad] : NombresPeriodoPlural[unidad];
  return tk::Traduce("spaso", "Paso") + ": " + std::to_string(n) + " " +
         QString::fromUtf8(nombre).toLower().toStdString();
}

TPanelPasos::TPanelPasos(QWidget* padre) : QFrame(padre) {
  setObjectName("PanelControles");
  setFrameShape(QFrame::NoFrame);
  setFixedHeight(kMedidas.Alto);
  setMinimumWidth(kMedidas.AnchoMin);
  BotonAtrasUno = BotonConGlyph("BotonAtrasUno", this, GlyphBoton(tGlyphBoton::Anterior));
  BotonHaciaAtras = BotonConGlyph("BotonHaciaAtras", this, GlyphBoton(tGlyphBoton::Retroceder));
  BotonHaciaDelante = BotonConGlyph("BotonHaciaDelante", this, GlyphBoton(tGlyphBoton::Avanzar));
  BotonDelanteUno = BotonConGlyph("BotonDelanteUno", this, GlyphBoton(tGlyphBoton::Siguiente));
  BarraPeriodos = Barra("BarraPeriodos", 0, static_cast<int>(DuracionPeriodos.size()) - 1, this);
  BarraNumPeriodos = Barra("BarraNumPeriodos", 1, kMaxNumPeriodos, this);
  EtqPeriodo = tk::Etiqueta("EtqPeriodo", this);
  EtqNumPeriodos = tk::Etiqueta("EtqNumPeriodos", this);
  BotonInfoProg = BotonConGlyph("BotonInfoProg", this, GlyphBoton(tGlyphBoton::Informacion));
  auto* disposicion = new TDisposicionPanelPasos(this);
  for (QWidget* w :
       std::initializer_list<QWidget*>{BotonAtrasUno, BotonHaciaAtras, BotonHaciaDelante, BotonDelanteUno, EtqPeriodo,
                                       BarraPeriodos, EtqNumPeriodos, BarraNumPeriodos, BotonInfoProg})
    disposicion->addWidget(w);
  connect(BarraPeriodos, &QSlider::valueChanged, this, [this] { ActualizaEtiquetas(); });
  connect(BarraNumPeriodos, &QSlider::valueChanged, this, [this] { ActualizaEtiquetas(); });
  ActualizaEtiquetas();
}

double TPanelPasos::DiasPaso() const {
  return BarraNumPeriodos->value() * DuracionPeriodos[Unidad(BarraPeriodos->value())];
}

void TPanelPasos::ActualizaEtiquetas() {
  const int unidad = Unidad(BarraPeriodos->value());
  EtqPeriodo->setText(QString::fromUtf8(NombresPeriodoPlural[unidad]));
  EtqNumPeriodos->setText(tk::Q(TextoEtiquetaPaso(unidad, BarraNumPeriodos->value())));
}
