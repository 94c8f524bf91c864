/*
 * Builds the chart-data group box and fills it on demand. The constructor creates the labels,
 * edits and buttons with their object names and lays them out on a ten-row, three-column grid.
 * MuestraFechasHoras writes the five date, time and offset texts of a moment, and
 * MuestraNombresLugar writes its country and place names. TraduceTextos sets every caption and
 * tooltip, and Edits hands out the eight edits as one array. The constructor sets no captions
 * itself, and the other methods write through the member pointers it fills, so it must run first.
 */
#include "app/chart_data_panel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "app/button_glyphs.h"
#include "astro/moment_place.h"
#include "astro/places.h"
#include "data/gui/edit_bd.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/img/qt_colors.h"

namespace {

// Every edit of the panel goes through here, so each one has an object name and a data type before
// any text is put in it.
bd::TEditBD* Edit(const char* nombre, bd::tVarTypeQuz tipo, QWidget* padre) {
  auto* e = new bd::TEditBD(padre);
  e->setObjectName(nombre);
  e->DataType = tipo;
  return e;
}

// A read-only box the tab key passes by, on the button face lightened.
bd::TEditBD* EditFijo(const char* nombre, bd::tVarTypeQuz tipo, QWidget* padre, bool conBorde) {
  bd::TEditBD* e = Edit(nombre, tipo, padre);
  e->setReadOnly(true);
  // The frame is dropped for the country and place names and kept for the UTC date, time and
  // offset.
  e->setFrame(conBorde);
  e->setFocusPolicy(Qt::ClickFocus);
  // The colour goes to the Base role, which is the role a line edit fills its text area with, so
  // it is the visible box colour.
  tk::FijaColorFondo(e, tk::AclaraColor(tk::clBtnFace, 7), QPalette::Base);
  return e;
}

}  // namespace

TPanelDatosCarta::TPanelDatosCarta(QWidget* padre) : QGroupBox(padre) {
  setObjectName("Panel2");
  EtqNomCarta = tk::Etiqueta("EtqNomCarta", this);
  TxtNomCarta = Edit("TxtNomCarta", bd::vtqStr, this);
  // The buttons take the 16-pixel pictures, since grande is left at its default of false.
  BotonPoblacion = BotonConGlyph("BotonPoblacion", this, GlyphBoton(tGlyphBoton::Buscar));
  BotonIrACasa = BotonConGlyph("BotonIrACasa", this, GlyphBoton(tGlyphBoton::Inicio));
  // The country and place boxes are read-only; only MuestraNombresLugar writes to them.
  TxtPais = EditFijo("TxtPais", bd::vtqStr, this, false);
  TxtPoblacion = EditFijo("TxtPoblacion", bd::vtqStr, this, false);
  EtqFechaOficial = tk::Etiqueta("EtqFechaOficial", this);
  EtqHoraOficial = tk::Etiqueta("EtqHoraOficial", this);
  TxtFechaOficial = Edit("TxtFechaOficial", bd::vtqDate, this);
  TxtHoraOficial = Edit("TxtHoraOficial", bd::vtqTime, this);
  // The official date and time stay editable, unlike their UTC counterparts below.
  TxtFechaOficial->setAlignment(Qt::AlignCenter);
  TxtHoraOficial->setAlignment(Qt::AlignCenter);
  BotonAhora = BotonConGlyph("BotonAhora", this, GlyphBoton(tGlyphBoton::Cita));
  EtqFechaUTC = tk::Etiqueta("EtqFechaUTC", this);
  EtqHoraUTC = tk::Etiqueta("EtqHoraUTC", this);
  EtqOffset = tk::Etiqueta("EtqOffset", this);
  TxtFechaUTC = EditFijo("TxtFechaUTC", bd::vtqDate, this, true);
  TxtHoraUTC = EditFijo("TxtHoraUTC", bd::vtqTime, this, true);
  TxtOffset = EditFijo("TxtOffset", bd::vtqReal, this, true);
  TxtOffset->FormatStr = "0.#";
  for (bd::TEditBD* e : {TxtFechaUTC, TxtHoraUTC, TxtOffset}) e->setAlignment(Qt::AlignCenter);
  BotonCargaCarta = BotonConGlyph("BotonCargaCarta", this, GlyphBoton(tGlyphBoton::Abrir));
  BotonGuardaCarta = BotonConGlyph("BotonGuardaCarta", this, GlyphBoton(tGlyphBoton::Guardar));

  // The grid is owned by the panel. Rows 0–4 span all three columns; rows 5–8 put the labels over
  // their edits column by column.
  auto* datos = new QGridLayout(this);
  datos->setContentsMargins(8, 6, 8, 8);
  datos->setVerticalSpacing(3);
  datos->addWidget(EtqNomCarta, 0, 0, 1, 3);
  datos->addWidget(TxtNomCarta, 1, 0, 1, 3);
  auto* lugar = new QHBoxLayout;
  // A stretch of 1 lets the place-search button take the row's spare width, while the home button
  // keeps its hinted width.
  lugar->addWidget(BotonPoblacion, 1);
  lugar->addWidget(BotonIrACasa);
  datos->addLayout(lugar, 2, 0, 1, 3);
  datos->addWidget(TxtPais, 3, 0, 1, 3);
  datos->addWidget(TxtPoblacion, 4, 0, 1, 3);
  datos->addWidget(EtqFechaOficial, 5, 0);
  datos->addWidget(EtqHoraOficial, 5, 1);
  datos->addWidget(TxtFechaOficial, 6, 0);
  datos->addWidget(TxtHoraOficial, 6, 1);
  // The "now" button sits in column 2 beside the official time, the column the offset uses two
  // rows further down.
  datos->addWidget(BotonAhora, 6, 2);
  datos->addWidget(EtqFechaUTC, 7, 0);
  datos->addWidget(EtqHoraUTC, 7, 1);
  datos->addWidget(EtqOffset, 7, 2);
  datos->addWidget(TxtFechaUTC, 8, 0);
  datos->addWidget(TxtHoraUTC, 8, 1);
  datos->addWidget(TxtOffset, 8, 2);
  auto* cartas = new QHBoxLayout;
  cartas->addWidget(BotonCargaCarta);
  cartas->addWidget(BotonGuardaCarta);
  datos->addLayout(cartas, 9, 0, 1, 3);
  // Spare width is split 4:4:3, so of 110 extra pixels columns 0 and 1 get 40 each and column 2
  // gets 30.
  datos->setColumnStretch(0, 4);
  datos->setColumnStretch(1, 4);
  datos->setColumnStretch(2, 3);
}

void TPanelDatosCarta::MuestraFechasHoras(const astro::THoraYLugar& H) {
  TxtFechaUTC->setText(tk::Q(astro::TextoFechaUTC(H)));
  TxtHoraUTC->setText(tk::Q(astro::TextoHoraUTC(H)));
  TxtFechaOficial->setText(tk::Q(astro::TextoFechaOficial(H)));
  TxtHoraOficial->setText(tk::Q(astro::TextoHoraOficial(H)));
  // The offset is shown as a bare number, without a prefix or parentheses.
  TxtOffset->setText(tk::Q(astro::TextoOffset(H, /*prefijo=*/false, /*parentesis=*/false)));
}

void TPanelDatosCarta::MuestraNombresLugar(const astro::THoraYLugar& H) {
  // The empty id is tested before ExistePais is consulted. An unknown country sets both boxes to
  // the translated placeholders, even when IDPoblacion holds a value.
  if (!H.IDPais.empty() && astro::ExistePais(H.IDPais)) {
    TxtPais->setText(tk::Q(astro::NombrePais(H.IDPais)));
    TxtPoblacion->setText(tk::Q(astro::NombreCortoPoblacion(H.IDPais, H.IDPoblacion)));
  } else {
    TxtPais->setText(tk::Q(tk::Traduce("spaisdesconocido", "País desconocido")));
    TxtPoblacion->setText(tk::Q(tk::Traduce("spoblaciondesconocida", "Población desconocida")));
  }
  // The cursor goes back to 0 so that a name longer than its box shows its beginning.
  TxtPais->setCursorPosition(0);
  TxtPoblacion->setCursorPosition(0);
}

// The main window's texts: its catalogue context.
void TPanelDatosCarta::TraduceTextos() {
  // Each call looks the Spanish source text up anew, so calling this again after a language change
  // resets every caption. A text missing from the catalogue shows as its source.
  EtqNomCarta->setText(QCoreApplication::translate("TFormMenuFuerzas", "Nombre de la carta"));
  BotonPoblacion->setText(QCoreApplication::translate("TFormMenuFuerzas", "Buscar población ..."));
  BotonIrACasa->setText(QCoreApplication::translate("TFormMenuFuerzas", "Casa"));
  BotonIrACasa->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Ir a la población de inicio"));
  EtqFechaOficial->setText(QCoreApplication::translate("TFormMenuFuerzas", "Fecha oficial"));
  EtqHoraOficial->setText(QCoreApplication::translate("TFormMenuFuerzas", "Hora oficial"));
  BotonAhora->setText(QCoreApplication::translate("TFormMenuFuerzas", "Ahora"));
  BotonAhora->setToolTip(QCoreApplication::translate("TFormMenuFuerzas", "Hora actual"));
  EtqFechaUTC->setText(QCoreApplication::translate("TFormMenuFuerzas", "Fecha UTC"));
  EtqHoraUTC->setText(QCoreApplication::translate("TFormMenuFuerzas", "Hora UTC"));
  EtqOffset->setText(QCoreApplication::translate("TFormMenuFuerzas", "Offset"));
  BotonCargaCarta->setText(QCoreApplication::translate("TFormMenuFuerzas", "Cartas ..."));
  BotonGuardaCarta->setText(QCoreApplication::translate("TFormMenuFuerzas", "Guardar ..."));
}

std::array<bd::TEditBD*, 8> TPanelDatosCarta::Edits() const {
  // The order is name, country, place, official date and time, then UTC date, time and offset;
  // adding an edit means changing both this list and the array size.
  return {TxtNomCarta, TxtPais, TxtPoblacion, TxtFechaOficial, TxtHoraOficial, TxtFechaUTC, TxtHoraUTC, TxtOffset};
}
