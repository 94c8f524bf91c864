/*
 * Runs the modal dialog that edits one chart's name, natal place and moment, offset, notes and up
 * to five keywords. Each box writes into FDatos through its editing-done handler, and every new
 * moment passes through TomaHoraYLugar, which fits it to the calendar before storing it.
 * CargaDatosCarta loads a chart and fixes the mode and the table row, BotonOKClick checks the data
 * and writes it with astro::GrabaCarta, and the caller gets the result from LeeDatosCarta only
 * after a successful write. Every way of closing goes through done and FormCloseQuery, which
 * commit any edit still pending and ask before changes are lost. Sub-dialogs run through the
 * replaceable EjecutaDialogo.
 */
#include "app/form_editar_carta.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

#include "app/button_glyphs.h"
#include "app/form_gestion_offset_manual.h"
#include "app/form_poblacion.h"
#include "astro/places.h"
#include "astro/saved_charts.h"
#include "data/gui/edit_bd.h"
#include "document/gui/dialog_glyphs.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"
#include "toolkit/gui/own_button.h"

namespace {

using astro::THoraYLugar;

// The text of a Qt string as UTF-8.
std::string Texto(const QString& s) { return s.toStdString(); }

void Fondo(QWidget* w, int color) { tk::FijaColorFondo(w, color, QPalette::Base); }

// A read-only, borderless box the tab key passes by.
template <class Caja>
Caja* CajaFija(const char* nombre, QWidget* padre) {
  // ClickFocus keeps the box out of the Tab order, but a click can still select its text for
  // copying.
  auto* c = new Caja(padre);
  c->setObjectName(nombre);
  c->setReadOnly(true);
  c->setFrame(false);
  c->setFocusPolicy(Qt::ClickFocus);
  Fondo(c, kFondoSoloLectura);
  return c;
}

bd::TEditBD* EditCentrado(const char* nombre, bd::tVarTypeQuz tipo, QWidget* padre) {
  auto* c = new bd::TEditBD(padre);
  c->setObjectName(nombre);
  c->setAlignment(Qt::AlignCenter);
  // DataType sets which kind of value the box reads, which is why ValorFecha, ValorHora or
  // ValorReal is used on it later.
  c->DataType = tipo;
  return c;
}

tk::TBotonQuz* BotonPequeno(const char* nombre, tGlyphBoton glyph, QWidget* padre) {
  auto* b = new tk::TBotonQuz(padre);
  b->setObjectName(nombre);
  b->setGlyph(GlyphBoton(glyph));
  // With autoDefault off, a focused small button does not become the default, so Enter keeps
  // pressing BotonOK.
  b->setAutoDefault(false);
  return b;
}

// The value is shown with at most two decimals and the process's own decimal and thousands
// separators.
std::string FormatoOffset(double horas) {
  const tk::TFormatoProceso& f = tk::FormatoProceso();
  return tk::FormateaRealSep(horas, "0.##", f.separadorDecimal, f.separadorMiles);
}

}  // namespace

TFormEditarCarta::TFormEditarCarta(QWidget* padre) : TFormTraducible(padre) {
  setObjectName("FormEditarCarta");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  // The originals start as a copy of the cleared data, so a form that was never loaded compares as
  // unchanged and closes without asking.
  astro::LimpiaDatosCarta(FDatos);
  FDatosOriginales = FDatos;
  // Runs a sub-dialog modally by default; the member can be replaced to run the population and
  // offset dialogs another way.
  EjecutaDialogo = [](QDialog& d) { return d.exec(); };

  EtqNom = tk::Etiqueta("EtqNom", this);
  TxtNomCarta = new QLineEdit(this);
  TxtNomCarta->setObjectName("TxtNomCarta");
  TxtPais = CajaFija<bd::TEditBD>("TxtPais", this);
  TxtPoblacion = CajaFija<bd::TEditBD>("TxtPoblacion", this);
  BotonPoblacion = new tk::TBotonQuz(this);
  BotonPoblacion->setObjectName("BotonPoblacion");
  BotonPoblacion->setGlyph(GlyphBoton(tGlyphBoton::Buscar));
  BotonPoblacion->setAutoDefault(false);

  etqFechaOficial = tk::Etiqueta("etqFechaOficial", this);
  TxtFechaOficial = EditCentrado("TxtFechaOficial", bd::vtqDate, this);
  etqHoraOficial = tk::Etiqueta("etqHoraOficial", this);
  TxtHoraOficial = EditCentrado("TxtHoraOficial", bd::vtqTime, this);
  EtqOffset = tk::Etiqueta("EtqOffset", this);
  TxtOffset = EditCentrado("TxtOffset", bd::vtqReal, this);
  TxtOffset->FormatStr = kFormatoOffsetCarta;
  BotonGestionaOffset = BotonPequeno("BotonGestionaOffset", tGlyphBoton::Propiedades, this);

  etqComentariosNotas = tk::Etiqueta("etqComentariosNotas", this);
  TxtNotas = new QPlainTextEdit(this);
  TxtNotas->setObjectName("TxtNotas");
  TxtNotas->setTabChangesFocus(true);

  GroupBoxClaves = new QGroupBox(this);
  GroupBoxClaves->setObjectName("GroupBoxClaves");
  etqAnyadirClave = tk::Etiqueta("etqAnyadirClave", GroupBoxClaves);
  ComboClaves = new QComboBox(GroupBoxClaves);
  ComboClaves->setObjectName("ComboClaves");
  ComboClaves->setEditable(true);
  ComboClaves->setInsertPolicy(QComboBox::NoInsert);
  BotonAnyadeClave = BotonPequeno("BotonAnyadeClave", tGlyphBoton::Anadir, GroupBoxClaves);
  // Each name ends in its 1-based slot number, which BotonBorraClaveClick reads back to find the
  // keyword to delete.
  static const char* const kNombresClave[5] = {"TxtClave1", "TxtClave2", "TxtClave3", "TxtClave4", "TxtClave5"};
  static const char* const kNombresBorra[5] = {"BotonBorraClave1", "BotonBorraClave2", "BotonBorraClave3",
                                               "BotonBorraClave4", "BotonBorraClave5"};
  for (int i = 0; i < 5; ++i) {
    TxtClave[i] = CajaFija<QLineEdit>(kNombresClave[i], GroupBoxClaves);
    BotonBorraClave[i] = BotonPequeno(kNombresBorra[i], tGlyphBoton::Limpiar, GroupBoxClaves);
  }

  BotonCancelar = new tk::TBotonQuz(this);
  BotonCancelar->setObjectName("BotonCancelar");
  BotonCancelar->setGlyph(doc::GlyphDialogo(doc::tGlyphDialogo::Cancelar));
  BotonCancelar->setAutoDefault(false);
  BotonOK = new tk::TBotonQuz(this);
  BotonOK->setObjectName("BotonOK");
  BotonOK->setGlyph(doc::GlyphDialogo(doc::tGlyphDialogo::Aceptar));
  // Default button: Enter in a single-line box presses OK.
  BotonOK->setDefault(true);

  // Left column: name, place and moment; right column: the keywords.
  auto* datos = new QGridLayout;
  datos->addWidget(EtqNom, 0, 0, 1, 3);
  datos->addWidget(TxtNomCarta, 1, 0, 1, 3);
  datos->addWidget(TxtPais, 2, 0, 1, 3);
  datos->addWidget(TxtPoblacion, 3, 0, 1, 3);
  datos->addWidget(BotonPoblacion, 4, 0, 1, 3, Qt::AlignLeft);
  datos->addWidget(etqFechaOficial, 5, 0);
  datos->addWidget(etqHoraOficial, 5, 1);
  datos->addWidget(EtqOffset, 5, 2);
  datos->addWidget(TxtFechaOficial, 6, 0);
  datos->addWidget(TxtHoraOficial, 6, 1);
  auto* offset = new QHBoxLayout;
  offset->setSpacing(2);
  offset->addWidget(TxtOffset, 1);
  offset->addWidget(BotonGestionaOffset);
  datos->addLayout(offset, 6, 2);
  datos->setColumnStretch(0, 3);
  datos->setColumnStretch(1, 3);
  datos->setColumnStretch(2, 3);
  // The stretch in the empty row 7 keeps the fields packed at the top when the dialog grows.
  datos->setRowStretch(7, 1);

  auto* claves = new QGridLayout(GroupBoxClaves);
  claves->addWidget(etqAnyadirClave, 0, 0, 1, 2);
  claves->addWidget(ComboClaves, 1, 0);
  claves->addWidget(BotonAnyadeClave, 1, 1);
  for (int i = 0; i < 5; ++i) {
    claves->addWidget(TxtClave[i], 2 + i, 0);
    claves->addWidget(BotonBorraClave[i], 2 + i, 1);
  }
  claves->setColumnStretch(0, 1);
  claves->setRowStretch(7, 1);

  auto* arriba = new QHBoxLayout;
  arriba->addLayout(datos, 3);
  arriba->addWidget(GroupBoxClaves, 2);

  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(BotonCancelar);
  pie->addWidget(BotonOK);

  auto* todo = new QVBoxLayout(this);
  todo->addLayout(arriba);
  todo->addWidget(etqComentariosNotas);
  todo->addWidget(TxtNotas, 1);
  todo->addLayout(pie);

  // The name is committed when editing finishes, but the notes on every change, so FDatos.Notas
  // always matches the box.
  connect(TxtNomCarta, &QLineEdit::editingFinished, this, [this] { TxtNomCartaEditingDone(); });
  TxtFechaOficial->AlTerminarEdicion = [this](bd::TEditBD*) { TxtFechaHoraOficialEditingDone(); };
  TxtHoraOficial->AlTerminarEdicion = [this](bd::TEditBD*) { TxtFechaHoraOficialEditingDone(); };
  TxtOffset->AlTerminarEdicion = [this](bd::TEditBD*) { TxtOffsetEditingDone(); };
  connect(TxtNotas, &QPlainTextEdit::textChanged, this, [this] { TxtNotasEditingDone(); });
  connect(BotonPoblacion, &QPushButton::clicked, this, [this] { BotonPoblacionClick(); });
  connect(BotonGestionaOffset, &QPushButton::clicked, this, [this] { BotonGestionaOffsetClick(); });
  connect(BotonAnyadeClave, &QPushButton::clicked, this, [this] { BotonAnyadeClaveClick(); });
  for (tk::TBotonQuz* b : BotonBorraClave)
    connect(b, &QPushButton::clicked, this, [this, b] { BotonBorraClaveClick(b); });
  connect(BotonOK, &QPushButton::clicked, this, [this] { BotonOKClick(); });
  connect(BotonCancelar, &QPushButton::clicked, this, [this] { BotonCancelarClick(); });

  resize(541, 400);
  // The texts come first: MuestraDatos then fills the boxes, and MuestraModoOffset relabels the
  // offset for the empty data.
  TraduceTextos();
  LlenaComboClaves();
  MuestraDatos();
}

TFormEditarCarta::~TFormEditarCarta() = default;

// Runs on every language change. It ends with MuestraModoOffset because the offset label's text is
// also translated there.
void TFormEditarCarta::TraduceTextos() {
  // "Editar carta" until a chart is loaded, then the caption of the mode.
  if (!FCargada)
    setWindowTitle(QCoreApplication::translate("TFormEditarCarta", "Editar carta"));
  else
    setWindowTitle(tk::Q(FModo == kModoModificar ? tk::Traduce("smodificarcarta", "Modificar carta")
                                                 : tk::Traduce("sguardarcarta", "Guardar carta")));
  EtqNom->setText(QCoreApplication::translate("TFormEditarCarta", "Nombre de la carta"));
  BotonPoblacion->setText(QCoreApplication::translate("TFormEditarCarta", "Cambiar población ..."));
  etqFechaOficial->setText(QCoreApplication::translate("TFormEditarCarta", "Fecha oficial"));
  etqHoraOficial->setText(QCoreApplication::translate("TFormEditarCarta", "Hora oficial"));
  BotonGestionaOffset->setToolTip(QCoreApplication::translate("TFormEditarCarta", "Gestionar el offset"));
  etqComentariosNotas->setText(QCoreApplication::translate("TFormEditarCarta", "Comentarios y notas"));
  GroupBoxClaves->setTitle(QCoreApplication::translate("TFormEditarCarta", "Palabras clave para búsquedas"));
  etqAnyadirClave->setText(QCoreApplication::translate("TFormEditarCarta", "Añadir palabra clave"));
  BotonCancelar->setText(QCoreApplication::translate("TFormEditarCarta", "Cancelar"));
  BotonOK->setText(QCoreApplication::translate("TFormEditarCarta", "Confirmar"));
  MuestraModoOffset();
}

void TFormEditarCarta::showEvent(QShowEvent* evento) {
  // A spontaneous show comes from the window system (for example, restoring the window), so the
  // focus moves to OK only when the program shows the dialog.
  if (!evento->spontaneous() && BotonOK->isEnabled()) BotonOK->setFocus();
  TFormTraducible::showEvent(evento);
}

void TFormEditarCarta::LlenaComboClaves() {
  // After filling, the index is -1 and the edit text is empty, so the editable combo starts blank
  // and nothing is preselected.
  ComboClaves->clear();
  for (const std::string& clave : astro::ListaClavesCartas()) AnyadeAlCombo(clave);
  ComboClaves->setCurrentIndex(-1);
  ComboClaves->setEditText(QString());
}

// This is a linear search for the first item that sorts after the new one. For example, with
// "amor" and "viaje", "Boda" goes in at index 1 and "AMOR" is dropped. Because every item enters
// this way, the list stays sorted whatever order ListaClavesCartas returns.
void TFormEditarCarta::AnyadeAlCombo(const std::string& clave) {
  // The items stay sorted ignoring case; an item already there (in any case) is not repeated.
  const QString nueva = tk::Q(clave);
  int i = 0;
  for (; i < ComboClaves->count(); ++i) {
    const int orden = ComboClaves->itemText(i).compare(nueva, Qt::CaseInsensitive);
    if (orden == 0) return;
    if (orden > 0) break;
  }
  ComboClaves->insertItem(i, nueva);
}

// The row is -1 unless the mode is kModoModificar; then the given row is used, or the row found by
// the chart's name when fila is negative. FGuardada is cleared, so LeeDatosCarta returns nothing
// until this new data is saved.
void TFormEditarCarta::CargaDatosCarta(const astro::TDatosCarta& datos, std::uint8_t modo, int fila) {
  FModo = modo;
  FFila = modo != kModoModificar ? -1 : fila >= 0 ? fila : astro::BuscaCarta(datos.Nombre);
  FGuardada = false;
  FDatos = datos;
  FDatosOriginales = datos;
  FCargada = true;
  TraduceTextos();
  MuestraDatos();
}

// Copies nothing unless the last OK saved the data. Even then it copies only the name, the natal
// moment and place, the keywords and the notes, and leaves the caller's other fields as they were.
void TFormEditarCarta::LeeDatosCarta(astro::TDatosCarta& datos) const {
  if (!FGuardada) return;
  datos.Nombre = FDatos.Nombre;
  datos.HoraYLugar[astro::CNatal] = FDatos.HoraYLugar[astro::CNatal];
  datos.Claves = FDatos.Claves;
  datos.Notas = FDatos.Notas;
}

void TFormEditarCarta::MuestraMomento() {
  const THoraYLugar& H = FDatos.HoraYLugar[astro::CNatal];
  TxtFechaOficial->setText(tk::Q(astro::TextoFechaOficial(H)));
  TxtHoraOficial->setText(tk::Q(astro::TextoHoraOficial(H)));
  TxtOffset->setText(tk::Q(astro::TextoOffset(H, /*prefijo=*/false, /*parentesis=*/false)));
}

// A place typed by hand shows its typed name. Otherwise the name is looked up, and it is left
// blank without a country or with a negative population ID.
void TFormEditarCarta::MuestraDatos() {
  const THoraYLugar& H = FDatos.HoraYLugar[astro::CNatal];
  TxtNomCarta->setText(tk::Q(FDatos.Nombre));
  TxtPais->setText(tk::Q(H.IDPais.empty() ? std::string() : astro::NombrePais(H.IDPais)));
  if (astro::EsLugarManual(H))
    TxtPoblacion->setText(tk::Q(H.NomPoblacion));
  else
    TxtPoblacion->setText(tk::Q(
        H.IDPais.empty() || H.IDPoblacion < 0 ? std::string() : astro::NombreCortoPoblacion(H.IDPais, H.IDPoblacion)));
  // Long names show their beginning rather than their end.
  TxtPais->setCursorPosition(0);
  TxtPoblacion->setCursorPosition(0);
  MuestraMomento();
  // The notes box is rewritten only when it differs: setPlainText would fire textChanged, which
  // commits again, and it would move the cursor.
  if (Texto(TxtNotas->toPlainText()) != FDatos.Notas) TxtNotas->setPlainText(tk::Q(FDatos.Notas));
  MuestraClaves();
  MuestraModoOffset();
}

void TFormEditarCarta::MuestraClaves() {
  for (int i = 0; i < 5; ++i) TxtClave[i]->setText(tk::Q(FDatos.Claves[i]));
}

// A manual offset is editable, reachable with Tab and has the normal palette. An automatic one is
// read-only, click-focus only and tinted.
void TFormEditarCarta::MuestraModoOffset() {
  const bool manual = astro::EsOffsetManual(FDatos.HoraYLugar[astro::CNatal]);
  EtqOffset->setText(tk::Q(manual ? tk::Traduce("soffsetmanual", "Offset (manual)")
                                  : tk::Traduce("soffsetautomatico", "Offset (automático)")));
  TxtOffset->setReadOnly(!manual);
  TxtOffset->setFocusPolicy(manual ? Qt::StrongFocus : Qt::ClickFocus);
  if (manual)
    TxtOffset->setPalette(QPalette());
  else
    Fondo(TxtOffset, kFondoOffsetAutomatico);
}

double TFormEditarCarta::FechaHoraEditada() const {
  // The values passed stand for a box that does not read: today's date (the day part of the local
  // time) and a time of 0.
  const double fecha = TxtFechaOficial->ValorFecha(std::trunc(tk::AhoraLocal()));
  const double hora = TxtHoraOficial->ValorHora(0);
  return tk::CombinaFechaHora(fecha, hora);
}

void TFormEditarCarta::TxtNomCartaEditingDone() {
  // Trims the name. The box is rewritten only when trimming changed it.
  const std::string nombre = tk::Recorta(Texto(TxtNomCarta->text()));
  if (Texto(TxtNomCarta->text()) != nombre) TxtNomCarta->setText(tk::Q(nombre));
  FDatos.Nombre = nombre;
}

// The moment comes by value because AjustaAlCalendario may move it. When the result is Imposible,
// FDatos keeps the old moment and MuestraMomento puts the stored values back in the boxes,
// discarding what was typed. Only a result of Dentro passes silently; any other result gets a
// warning.
void TFormEditarCarta::TomaHoraYLugar(THoraYLugar nuevo) {
  const astro::TAjusteCalendario ajuste = astro::AjustaAlCalendario(nuevo);
  if (ajuste != astro::TAjusteCalendario::Imposible) FDatos.HoraYLugar[astro::CNatal] = nuevo;
  // A time that the zone skips moves forward, and the offset may change with the date.
  MuestraMomento();
  if (ajuste == astro::TAjusteCalendario::Dentro) return;
  tk::MsgAtencion(this,
                  ajuste == astro::TAjusteCalendario::Limitado ? astro::TextoMomentoLimitado()
                                                               : astro::TextoMomentoFueraCalendario(),
                  Texto(windowTitle()));
}

void TFormEditarCarta::TxtFechaHoraOficialEditingDone() {
  THoraYLugar nuevo = FDatos.HoraYLugar[astro::CNatal];
  astro::AsignaFechaHoraOficial(nuevo, FechaHoraEditada());
  TomaHoraYLugar(nuevo);
}

void TFormEditarCarta::TxtOffsetEditingDone() {
  // An automatic offset is not taken from the box, even if editing-done fires on it.
  if (TxtOffset->isReadOnly()) return;
  THoraYLugar nuevo = FDatos.HoraYLugar[astro::CNatal];
  // The typed number becomes the whole offset: the summer part is zeroed and the value goes into
  // the standard part.
  astro::AsignaOffsetVerano(nuevo, 0);
  astro::AsignaOffsetEstandar(nuevo, TxtOffset->ValorReal(0));
  TomaHoraYLugar(nuevo);
  // The box is refilled from what was stored, so it shows the old offset when the moment was
  // rejected.
  TxtOffset->setText(tk::Q(FormatoOffset(astro::OffsetTotal(FDatos.HoraYLugar[astro::CNatal]))));
}

void TFormEditarCarta::TxtNotasEditingDone() { FDatos.Notas = Texto(TxtNotas->toPlainText()); }

void TFormEditarCarta::BotonPoblacionClick() {
  // Made on first use and parented to this dialog, so it is reused and freed with the dialog.
  if (!FFormPoblacion) FFormPoblacion = new TFormPoblacion(this);
  THoraYLugar& H = FDatos.HoraYLugar[astro::CNatal];
  FFormPoblacion->PreparaPoblacion(H.IDPais, H.IDPoblacion);
  EjecutaDialogo(*FFormPoblacion);
  if (!FFormPoblacion->Aceptado()) return;
  THoraYLugar nuevo = H;
  astro::AsignaIDPais(nuevo, FFormPoblacion->PaisResultado());
  astro::AsignaIDPoblacion(nuevo, FFormPoblacion->IDPoblacionResultado());
  TomaHoraYLugar(nuevo);
  // TomaHoraYLugar only refreshes the moment, so the new country and population names need a full
  // refresh.
  MuestraDatos();
}

void TFormEditarCarta::BotonGestionaOffsetClick() {
  if (!FFormOffset) FFormOffset = new TFormGestionOffsetManual(this);
  THoraYLugar& H = FDatos.HoraYLugar[astro::CNatal];
  FFormOffset->FijaModoOffset(astro::EsOffsetManual(H));
  EjecutaDialogo(*FFormOffset);
  // Nothing to do when the dialog returns the mode the chart already had.
  if (FFormOffset->OffsetManual() == astro::EsOffsetManual(H)) return;
  // A place typed by hand has no zone to compute from: its offset stays manual.
  if (!FFormOffset->OffsetManual() && astro::EsLugarManual(H)) return;
  THoraYLugar nuevo = H;
  astro::AsignaOffsetManual(nuevo, FFormOffset->OffsetManual());
  // As with a typed offset, the universal time stays and the official time follows the offsets.
  astro::RecalculaFechaHoraOficial(nuevo);
  TomaHoraYLugar(nuevo);
  MuestraModoOffset();
  MuestraDatos();
}

void TFormEditarCarta::BotonAnyadeClaveClick() {
  // The keyword is normalized before it is stored and before it is added to the combo, so both
  // hold the same form.
  const std::string clave = astro::NormalizaClave(Texto(ComboClaves->currentText()));
  // A negative result means the keyword was not added, and the combo and boxes are left as they
  // were.
  if (astro::AnyadeClaveCarta(FDatos, clave) < 0) {
    tk::MsgAtencion(this, "No se ha podido añadir la clave", "Error");
    return;
  }
  ComboClaves->setEditText(QString());
  AnyadeAlCombo(clave);
  // Inserting into an empty combo makes the new item current, so the index and text are cleared
  // again afterwards.
  ComboClaves->setCurrentIndex(-1);
  ComboClaves->setEditText(QString());
  MuestraClaves();
}

// The slot comes from the button's name. For example, "BotonBorraClave3" gives 3, which is index
// 2; a name without digits or outside 1..5 is ignored.
void TFormEditarCarta::BotonBorraClaveClick(const QObject* boton) {
  if (!boton) return;
  const std::string digitos = tk::SoloDigitos(Texto(boton->objectName()), false);
  if (digitos.empty()) return;
  const int n = std::atoi(digitos.c_str());
  if (n < 1 || n > 5) return;
  astro::BorraClaveCarta(FDatos, n - 1);
  MuestraClaves();
}

void TFormEditarCarta::BotonOKClick() {
  // Any return before a successful write leaves nothing for LeeDatosCarta.
  FGuardada = false;
  // A name still being typed counts as typed.
  TxtNomCartaEditingDone();
  // Nothing changed in a saved chart: nothing is written, and its row keeps its bytes.
  if (FModo == kModoModificar && astro::MismosDatosCarta(FDatos, FDatosOriginales)) {
    accept();
    return;
  }
  // Checks the name as the table would store it, so a name made only of blanks, tabs or line
  // breaks counts as missing.
  if (astro::LimpiaNombreCarta(FDatos.Nombre).empty()) {
    tk::MsgAtencion(this,
                    Texto(QCoreApplication::translate("TFormEditarCarta",
                                                      "Falta el nombre de la carta: escribe uno para guardarla.")),
                    Texto(windowTitle()));
    TxtNomCarta->setFocus();
    return;
  }
  if (!astro::MomentoGuardable(FDatos.HoraYLugar[astro::CNatal])) {
    tk::MsgAtencion(this,
                    Texto(QCoreApplication::translate("TFormEditarCarta",
                                                      "La carta no se puede guardar: su fecha queda fuera de los años "
                                                      "1 a 9999 (en hora oficial o en hora UTC).")),
                    Texto(windowTitle()));
    return;
  }
  // The names are checked against the file as it is now: another program may have changed it.
  int propia = -1;
  if (FModo == kModoModificar) {
    // If the chart is gone and the user agrees, propia stays negative, so the data is saved like a
    // new chart found by its name.
    propia = FFila = astro::ReencuentraCarta(FFila);
    if (propia < 0 &&
        !tk::PreguntaSiNo(this,
                          astro::TextoCartaDesaparecida(FDatosOriginales.Nombre) + "\r\n\r\n" +
                              Texto(QCoreApplication::translate("TFormEditarCarta",
                                                                "¿Quieres guardar estos datos como una carta nueva?")),
                          Texto(windowTitle()), 0))
      return;
  } else {
    // New charts re-read the table so that BuscaCarta below sees the file as it is now.
    astro::ReleeTablaCartas();
  }
  const bool cambiado = FDatosOriginales.Nombre != FDatos.Nombre;
  // Modify mode, name unchanged: the row is the chart itself, whatever other row shares its name.
  const bool mismaCarta = propia >= 0 && !cambiado;
  // Example: a chart at row 4 is renamed from "A" to "B", and "B" exists at row 9. Then propia is
  // 4, fila is 9 and filaAntigua is 4.
  const int fila = mismaCarta ? propia : astro::BuscaCarta(FDatos.Nombre);
  int filaAntigua = -1;
  if (cambiado) filaAntigua = FModo == kModoModificar ? propia : astro::BuscaCarta(FDatosOriginales.Nombre);

  // Choice codes: 1 is Nueva, 6 is Modificar and 2 is Cancelar. The choice stays 1 when the name
  // is unchanged or the old name has no row.
  int eleccion = 1;
  if (cambiado && filaAntigua >= 0) {
    const std::string pregunta =
        Texto(QCoreApplication::translate("TFormEditarCarta", "El nombre de la carta ha cambiado.")) + "\r\n\r\n - " +
        Texto(QCoreApplication::translate("TFormEditarCarta", "Antes:")) + " " + FDatosOriginales.Nombre + "\r\n - " +
        Texto(QCoreApplication::translate("TFormEditarCarta", "Ahora:")) + " " + FDatos.Nombre + "\r\n\r\n" +
        Texto(QCoreApplication::translate("TFormEditarCarta", "¿Quieres crear una carta nueva o modificar la existente?"));
    eleccion = tk::MsgBotones(this, pregunta, Texto(QCoreApplication::translate("TFormEditarCarta", "Confirmar")), 0,
                              {{1, Texto(QCoreApplication::translate("TFormEditarCarta", "Nueva"))},
                               {6, Texto(QCoreApplication::translate("TFormEditarCarta", "Modificar"))},
                               {2, Texto(QCoreApplication::translate("TFormEditarCarta", "Cancelar"))}});
    if (eleccion != 1 && eleccion != 6) return;
  }
  // In the example, Modificar writes row 4 with no overwrite question. Nueva asks to overwrite row
  // 9 and then writes there. When no other row has the new name, fila is -1 and that is what
  // GrabaCarta receives.
  if (eleccion == 1 && fila >= 0 && !mismaCarta) {
    const std::string pregunta =
        Texto(QCoreApplication::translate("TFormEditarCarta", "Ya existe una carta con este nombre.")) + "\r\n" +
        Texto(QCoreApplication::translate("TFormEditarCarta", "¿Quieres sobreescribirla?"));
    if (!tk::PreguntaSiNo(this, pregunta, Texto(QCoreApplication::translate("TFormEditarCarta", "Carta existente")), 0))
      return;
  }
  FGuardada = astro::GrabaCarta(eleccion == 6 ? filaAntigua : fila, FDatos);
  if (FGuardada) {
    // The name as the table holds it (blanks, tabs and line breaks reduced) goes back to the caller.
    FDatos.Nombre = astro::LimpiaNombreCarta(FDatos.Nombre);
    TxtNomCarta->setText(tk::Q(FDatos.Nombre));
    accept();
    return;
  }
  // One box: with the file and the system's reason when the file could not be written.
  std::string texto = Texto(QCoreApplication::translate("TFormEditarCarta", "Ha ocurrido un error al guardar los datos"));
  if (!astro::MotivoErrorCartas().empty()) texto += ".\r\n\r\n" + astro::MotivoErrorCartas();
  tk::MsgError(this, texto, Texto(QCoreApplication::translate("TFormEditarCarta", "Error")));
}

void TFormEditarCarta::BotonCancelarClick() {
  // reject still goes through done, so a changed chart asks before closing, and answering no keeps
  // the dialog open.
  FGuardada = false;
  reject();
}

bool TFormEditarCarta::FormCloseQuery() {
  // Every edit is committed here, whichever had the focus: the data compared is what is shown.
  TxtNomCartaEditingDone();
  const THoraYLugar& H = FDatos.HoraYLugar[astro::CNatal];
  // The date and time are re-read only when the boxes differ from the stored moment's text, so
  // boxes nobody touched are not parsed again.
  if (Texto(TxtFechaOficial->text()) != astro::TextoFechaOficial(H) ||
      Texto(TxtHoraOficial->text()) != astro::TextoHoraOficial(H))
    TxtFechaHoraOficialEditingDone();
  if (!TxtOffset->isReadOnly()) {
    // A text that does not read as the chart's offset (or not as a number) was typed.
    const double escrito = TxtOffset->ValorReal(std::nan(""));
    if (std::isnan(escrito) || std::fabs(escrito - astro::OffsetTotal(H)) > 1e-9) TxtOffsetEditingDone();
  }
  TxtNotasEditingDone();
  // Events already queued run before the comparison, so their changes are included.
  QCoreApplication::processEvents();
  // A successful save, or data equal to what was loaded, closes without asking.
  if (FGuardada || astro::MismosDatosCarta(FDatos, FDatosOriginales)) return true;
  return tk::PreguntaSiNo(this, "¿Quieres cancelar la operación sin guardar estos datos?", "Confirmar", 3);
}

// Every close (OK, Cancelar, Escape or the title-bar box) ends here. Returning without calling the
// base class keeps the dialog open.
void TFormEditarCarta::done(int resultado) {
  if (!FormCloseQuery()) return;
  TFormTraducible::done(resultado);
}
