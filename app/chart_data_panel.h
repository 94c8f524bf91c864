#pragma once
// TPanelDatosCarta: the main window's chart panel. The chart's name; the buttons that search a
// place and go back to the start place, over the country and place names; the official date
// and time with the "now" button; the UTC date, time and offset, read-only; and the buttons of
// the saved charts. What the buttons and edits do is the window's.

#include <QGroupBox>
#include <array>

#include "astro/chart_records.h"

class QLabel;

namespace bd {
class TEditBD;
}

namespace tk {
class TBotonQuz;
}

class TPanelDatosCarta : public QGroupBox {
 public:
  explicit TPanelDatosCarta(QWidget* padre = nullptr);

  // The dates, times and offset of the moment, and the names of its place (unknown when the
  // tables lack its country).
  void MuestraFechasHoras(const astro::THoraYLugar& H);
  void MuestraNombresLugar(const astro::THoraYLugar& H);
  void TraduceTextos();
  // Every edit of the panel.
  std::array<bd::TEditBD*, 8> Edits() const;

  QLabel* EtqNomCarta;
  bd::TEditBD* TxtNomCarta;
  tk::TBotonQuz* BotonPoblacion;
  tk::TBotonQuz* BotonIrACasa;
  bd::TEditBD* TxtPais;
  bd::TEditBD* TxtPoblacion;
  QLabel* EtqFechaOficial;
  QLabel* EtqHoraOficial;
  bd::TEditBD* TxtFechaOficial;
  bd::TEditBD* TxtHoraOficial;
  tk::TBotonQuz* BotonAhora;
  QLabel* EtqFechaUTC;
  QLabel* EtqHoraUTC;
  QLabel* EtqOffset;
  bd::TEditBD* TxtFechaUTC;
  bd::TEditBD* TxtHoraUTC;
  bd::TEditBD* TxtOffset;
  tk::TBotonQuz* BotonCargaCarta;
  tk::TBotonQuz* BotonGuardaCarta;
};
