#pragma once
// TPanelPasos: the main window's animation panel. Four buttons step the moment back or
// forward once or play it either way, two sliders choose the step (a unit from a minute to a
// year, and 1 to 24 of them) with their labels over them, and a button at the right opens the
// about window. The panel lays its controls out to fixed pixel measures; what the buttons do is
// the window's.

#include <QFrame>
#include <string>

class QLabel;
class QSlider;

namespace tk {
class TBotonQuz;
}

// "Paso: <n> <unit>" with the unit (0 minute .. 5 year) lower-cased, singular for n = 1.
std::string TextoEtiquetaPaso(int unidad, int n);

class TPanelPasos : public QFrame {
 public:
  explicit TPanelPasos(QWidget* padre = nullptr);

  // One step in days, forward.
  double DiasPaso() const;
  // The labels for the sliders' values ("Minutos", "Paso: 1 minuto"), in the interface's
  // language.
  void ActualizaEtiquetas();

  tk::TBotonQuz* BotonAtrasUno;
  tk::TBotonQuz* BotonHaciaAtras;
  tk::TBotonQuz* BotonHaciaDelante;
  tk::TBotonQuz* BotonDelanteUno;
  QLabel* EtqPeriodo;
  QSlider* BarraPeriodos;
  QLabel* EtqNumPeriodos;
  QSlider* BarraNumPeriodos;
  tk::TBotonQuz* BotonInfoProg;
};
