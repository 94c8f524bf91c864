/*
 * A database grid over a tTablaRAM. Each grid row keeps its table record index in a hidden column,
 * while the current record's field values are cached in CamposGrid and shared with the window's
 * controls whose names link them to fields. Table data reaches the cells through CargaFilas and
 * RellenaFila, and reaches the cache and controls through CargaControles. Edits from cells (the
 * delegate, TerminaEdicionCelda, CasillaCambiada) or from linked controls (MarcaModificado,
 * ControlModificado) all meet in AsignaValorCampo, which marks the field and spreads the value.
 * GuardaCambios writes the marked fields back with ModificaRegistro when the row changes, focus
 * leaves, the indicator is clicked or the window closes. FCargando blocks re-entry while the grid
 * writes its own cells or controls, and FGuardando does so while a save runs.
 */
#include "data/gui/grid_bd.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/core/db_formats.h"
#include "data/gui/combo_bd.h"
#include "data/gui/control_values.h"
#include "data/gui/edit_bd.h"
#include "data/gui/grid_bd_icons.h"
#include "data/gui/image_bd.h"
#include "data/gui/list_box_bd.h"
#include "data/gui/simple_controls_bd.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/core/utf8.h"
#include "toolkit/gui/controls.h"
#include "toolkit/img/hex_images.h"

namespace bd {

namespace {

QString TextoQ(const std::string& s) { return QString::fromStdString(s); }
std::string Texto(const QString& s) { return s.toStdString(); }

// The int packs red in the low byte: 0x102030 gives red 0x30, green 0x20 and blue 0x10.
QColor ColorQ(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
// The inverse of ColorQ, so colours from the palette can be compared and changed in the same
// packed form.
int ColorBGR(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The first and second line of a format, or the defaults.
std::string LineaFormato(std::string_view formato, int linea, std::string_view defecto) {
  const std::vector<std::string> lineas = tk::DivideLineas(formato);
  if (linea < static_cast<int>(lineas.size()) && !lineas[linea].empty()) return lineas[linea];
  return std::string(defecto);
}

// This relies on the enum order: vtqInt and every kind from vtqReal through vtqTime can be summed.
bool EsTipoSumable(tVarTypeQuz tipo) { return tipo == vtqInt || (tipo >= vtqReal && tipo <= vtqTime); }

// The validity check of the field's kind; text kinds cut to the field's size.
bool ValidaControlCampo(QWidget* control, const tDefCampoBD& def) {
  // Fixed colours, not the control's own; the result decides whether ControlModificado takes the
  // value at all.
  constexpr int kValido = 0;
  constexpr int kInvalido = 255;
  switch (def.TipoCampo) {
    case vtqInt: return ValidaControlEntero(control, def.Formato, kValido, kInvalido);
    case vtqReal: return ValidaControlReal(control, def.Formato, kValido, kInvalido);
    case vtqCurr: return ValidaControlMoneda(control, def.Formato, kValido, kInvalido);
    case vtqDateTime: return ValidaControlFechaHora(control, def.Formato, kValido, kInvalido);
    case vtqDate: return ValidaControlFecha(control, def.Formato, kValido, kInvalido);
    case vtqTime: return ValidaControlHora(control, def.Formato, kValido, kInvalido);
    case vtqStr:
    case vtqMemo: return ValidaControlTexto(control, def.Tamanyo);
    default: return true;
  }
}

// The value a linked control gives its field.
tVariantQuz ValorControlVinculado(QWidget* control) {
  // Controls of none of these types give null, and ControlModificado then ignores them; images are
  // handled before this is reached.
  if (auto* e = dynamic_cast<TEditBD*>(control)) return e->Valor();
  if (auto* m = dynamic_cast<TMemoBD*>(control)) return tVariantQuz::DesdeTexto(m->Texto());
  if (auto* c = dynamic_cast<TComboBD*>(control)) return c->Valor();
  if (auto* n = dynamic_cast<TNomByIdBD*>(control)) return n->IDValor;
  if (auto* c = dynamic_cast<TCheckBoxBD*>(control)) return tVariantQuz::DesdeBool(c->isChecked());
  if (auto* r = dynamic_cast<TRadioButtonBD*>(control)) return tVariantQuz::DesdeBool(r->isChecked());
  if (auto* g = dynamic_cast<TRadioGroupBD*>(control)) return g->Valor();
  if (auto* l = dynamic_cast<TListBoxBD*>(control)) return l->Valor();
  return VariantNulo;
}

std::string TextoVacioDeControl(QWidget* control) {
  // Used to tell a cleared date field from one that failed to parse.
  if (auto* e = dynamic_cast<QLineEdit*>(control)) return tk::Recorta(Texto(e->text()));
  if (auto* m = dynamic_cast<TMemoBD*>(control)) return tk::Recorta(m->Texto());
  // Other controls give a non-empty text, so they never count as cleared.
  return "x";
}

template <class... Tipos>
void FijaGridVinculadoDe(QWidget* control, TVinculoGridBD* grid) {
  (
      [&] {
        // The fold tries each listed type in turn; a control of none of them is left untouched.
        if (auto* c = dynamic_cast<Tipos*>(control)) c->GridVinculado = grid;
      }(),
      ...);
}

void FijaGridVinculado(QWidget* control, TVinculoGridBD* grid) {
  // Each linked control type that has a GridVinculado field is listed here, so that it reports its
  // changes back to this grid.
  FijaGridVinculadoDe<TEditBD, TComboBD, TListBoxBD, TNomByIdBD, TCheckBoxBD, TRadioButtonBD, TMemoBD, TRadioGroupBD,
                      TImageBD>(control, grid);
}

}  // namespace

// Decoded once, on first use.
const QImage& ImagenFilaModificada() {
  static const QImage imagen = tk::BitmapDesdeHex(kImagenFilaModificadaHex);
  return imagen;
}

const QImage& ImagenFilaActual() {
  static const QImage imagen = tk::BitmapDesdeHex(kImagenFilaActualHex);
  return imagen;
}

bool NombreVinculadoACampo(std::string_view control, std::string_view campo) {
  // The match ignores case and needs a "db" or "bd" prefix, an optional non-negative number, an
  // underscore, and the field name at the very end. For field "nombre", "DB2_Nombre" becomes
  // "db2_nombre": pos 4, '_' at 3, middle "2", so it is accepted. "db_nombre" has an empty middle
  // and is accepted; "xbd_nombre" fails the prefix.
  const std::string nombre = tk::MinusculasUTF8(control);
  const std::string c = tk::MinusculasUTF8(campo);
  if (c.empty()) return false;
  const std::size_t pos = nombre.find(c);
  if (pos == std::string::npos || pos + c.size() != nombre.size() || pos < 3) return false;
  if (nombre[pos - 1] != '_') return false;
  if (nombre.compare(0, 2, "db") != 0 && nombre.compare(0, 2, "bd") != 0) return false;
  const std::string medio = nombre.substr(2, pos - 3);
  // A middle part that does not read as a non-negative integer is rejected through the -1 default.
  return medio.empty() || tk::TextoAEnteroDef(medio, -1) >= 0;
}

int ComparaFechasTexto(std::string_view a, std::string_view b) {
  // Texts of ten or more characters are taken as DD/MM/YYYY and compared by year, month and day.
  // The rest of the text, for example a time, decides only when the dates tie.
  const bool largaA = tk::utf8::Longitud(a) >= 10;
  const bool largaB = tk::utf8::Longitud(b) >= 10;
  if (largaA && largaB) {
    // "05/03/2024" against "28/02/2024": the years tie, then month "03" beats "02", so the result
    // is 1.
    for (const auto& [desde, cuantos] : {std::pair{6, 4}, std::pair{3, 2}, std::pair{0, 2}}) {
      const int r = a.substr(desde, cuantos).compare(b.substr(desde, cuantos));
      if (r != 0) return r < 0 ? -1 : 1;
    }
    return tk::ComparaColacionSinCaso(a, b);
  }
  // A full date sorts after a short or empty text; two short texts compare equal.
  if (largaA) return 1;
  if (largaB) return -1;
  return 0;
}

int ColorResaltado(int colorBGR) {
  const int r = colorBGR & 0xFF;
  const int g = (colorBGR >> 8) & 0xFF;
  const int b = (colorBGR >> 16) & 0xFF;
  // The usual luma weights. A dark colour is lightened and a light one darkened, by 35 per channel
  // with clamping. White 0xFFFFFF gives y 255, d -35 and 0xDCDCDC; black gives 0x232323.
  const int y = static_cast<int>(std::nearbyint(0.3 * r + 0.59 * g + 0.11 * b));
  const int d = y < 128 ? 35 : -35;
  auto mueve = [d](int canal) { return std::clamp(canal + d, 0, 255); };
  return mueve(r) | (mueve(g) << 8) | (mueve(b) << 16);
}

tClavesOrden CompactaClaves(const tClavesOrden& claves) {
  // Valid keys move to the front in their order, and the rest stay default. For {(0, Asc), (3,
  // Desc)} the result is {(3, Desc), empty}.
  tClavesOrden r;
  std::size_t n = 0;
  for (const tClaveOrden& c : claves)
    if (c.Columna >= 1 && c.Sentido != tSentidoOrden::Ninguno) r[n++] = c;
  return r;
}

tClavesOrden ClavesTrasClic(const tClavesOrden& claves, std::int32_t columna) {
  tClavesOrden r = claves;
  // A click on the primary column flips its direction and leaves the other keys as they are.
  if (r[0].Columna == columna) {
    if (r[0].Sentido == tSentidoOrden::Ascendente)
      r[0].Sentido = tSentidoOrden::Descendente;
    else if (r[0].Sentido == tSentidoOrden::Descendente)
      r[0].Sentido = tSentidoOrden::Ascendente;
    return r;
  }
  // Any other column becomes the primary key with the old primary's direction; the remaining keys
  // shift down and the last one falls off. For [(2,Asc),(5,Desc),(3,Asc),(4,Asc)] and a click on
  // 3, the result is [(3,Asc),(2,Asc),(5,Desc),(4,Asc)].
  std::vector<tClaveOrden> resto;
  for (const tClaveOrden& c : claves)
    if (c.Columna != columna) resto.push_back(c);
  // A grid without keys sorts ascending on its first click.
  const tSentidoOrden sentido =
      claves[0].Sentido == tSentidoOrden::Ninguno ? tSentidoOrden::Ascendente : claves[0].Sentido;
  r = tClavesOrden{};
  r[0] = {columna, sentido};
  for (std::size_t i = 0; i + 1 < r.size() && i < resto.size(); ++i) r[i + 1] = resto[i];
  return r;
}

std::string TituloConOrden(const std::string& titulo, const tClavesOrden& claves, std::int32_t columna) {
  // The title gets an arrow and the key's position as a subscript, so the second key sorted
  // descending shows "↓₂ Title".
  static const char* const kSubindices[] = {"₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
  for (std::size_t k = 0; k < claves.size(); ++k) {
    if (claves[k].Columna != columna || claves[k].Sentido == tSentidoOrden::Ninguno) continue;
    return std::string(claves[k].Sentido == tSentidoOrden::Ascendente ? "↑" : "↓") + kSubindices[k] + " " + titulo;
  }
  return titulo;
}

// Draws the cells (colours, indicator, centred check boxes), hands out the columns' own
// editors and takes edited texts back into the grid.
class TDelegadoGridBD : public QStyledItemDelegate {
 public:
  explicit TDelegadoGridBD(TGridBD* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    // A column's own editor, made once in DefineColumna, is reparented and shown instead of being
    // created anew. FEditorAbierto records it so TerminaEditor and the combo's activated handler
    // can close it.
    QWidget* editor = EditorPropio(indice.column());
    if (editor) {
      editor->setParent(padre);
      editor->show();
    } else {
      editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
    }
    FGrid->FEditorAbierto = editor;
    return editor;
  }

  void destroyEditor(QWidget* editor, const QModelIndex& indice) const override {
    // Own editors are only hidden so they can be reused; they are deleted in DefineColumna or
    // AsignaTabla.
    if (editor == EditorPropio(indice.column())) {
      editor->hide();
      return;
    }
    QStyledItemDelegate::destroyEditor(editor, indice);
  }

  void setEditorData(QWidget* editor, const QModelIndex& indice) const override {
    // The editor starts from the cell's shown text, not from the cached field value; a combo
    // selects by that shown name.
    const std::string texto = FGrid->TextoCelda(indice.row(), indice.column());
    if (auto* combo = dynamic_cast<TComboBD*>(editor)) {
      combo->SeleccionaNombre(texto);
      return;
    }
    if (auto* edit = dynamic_cast<QLineEdit*>(editor)) {
      edit->setText(TextoQ(texto));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, indice);
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& indice) const override {
    const int fila = indice.row();
    const int columna = indice.column();
    // Own editors give a typed value straight to the field cache, converted to the field's kind.
    // Nothing is taken off the current row or while loading or saving.
    if (editor == EditorPropio(columna)) {
      const std::int32_t campo = FGrid->InfoColumnas[columna].Campo;
      const std::int32_t i = FGrid->IndiceCampoGrid(campo);
      if (i < 0 || fila != FGrid->FilaActual() || FGrid->Cargando() || FGrid->Guardando()) return;
      tVariantQuz valor;
      if (auto* combo = dynamic_cast<TComboBD*>(editor))
        valor = combo->Valor();
      else if (auto* edit = dynamic_cast<TEditBD*>(editor))
        valor = edit->Valor();
      if (!valor.Nulo && valor.Tipo != FGrid->TablaGrid->Campos[campo].TipoCampo)
        valor.CambiaTipo(FGrid->TablaGrid->Campos[campo].TipoCampo);
      FGrid->AsignaValorCampo(i, valor);
      return;
    }
    // Plain line edits go through TerminaEdicionCelda, which parses the text by field kind.
    if (auto* edit = dynamic_cast<QLineEdit*>(editor)) FGrid->TerminaEdicionCelda(fila, columna, Texto(edit->text()));
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcion, const QModelIndex&) const override {
    // TEditBD editors are placed one pixel beyond the cell on every side; other editors fit the
    // cell exactly.
    if (dynamic_cast<TEditBD*>(editor))
      editor->setGeometry(opcion.rect.adjusted(-1, -1, 1, 1));
    else
      editor->setGeometry(opcion.rect);
  }

  bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcion,
                   const QModelIndex& indice) override {
    const int columna = indice.column();
    // Only check-box columns get the custom handling; column 0 and columns beyond InfoColumnas get
    // the default.
    if (columna <= 0 || columna >= static_cast<int>(FGrid->InfoColumnas.size()) ||
        !FGrid->InfoColumnas[columna].Casilla)
      return QStyledItemDelegate::editorEvent(evento, modelo, opcion, indice);
    // Cells without the checkable flag, as RellenaFila leaves them on read-only columns, do not
    // toggle.
    if (!(modelo->flags(indice) & Qt::ItemIsUserCheckable)) return false;
    bool cambia = false;
    if (evento->type() == QEvent::MouseButtonRelease) {
      const auto* raton = static_cast<QMouseEvent*>(evento);
      cambia = raton->button() == Qt::LeftButton && opcion.rect.contains(raton->position().toPoint());
    } else if (evento->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(evento)->key();
      cambia = tecla == Qt::Key_Space || tecla == Qt::Key_Select;
    } else if (evento->type() == QEvent::MouseButtonDblClick) {
      // The double click is consumed, so the DoubleClicked edit trigger opens no editor on a
      // check-box cell.
      return true;
    }
    if (!cambia) return false;
    const bool marcada = indice.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // setData on the check state emits itemChanged, and ItemCambiado takes the new value into the
    // field.
    return modelo->setData(indice, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  }

  void paint(QPainter* lienzo, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    const int fila = indice.row();
    const int columna = indice.column();
    int fuente = 0;
    int fondo = 0;
    // Every cell, hidden columns included, is filled with the background from ColoresCelda first.
    FGrid->ColoresCelda(fila, columna, fuente, fondo);
    lienzo->fillRect(opcion.rect, ColorQ(fondo));
    if (columna == 0) {
      if (fila == FGrid->FilaActual()) {
        // The indicator column shows one image on the current row only, the modified one while any
        // field waits to be saved.
        const QImage& imagen = FGrid->HayModificados() ? ImagenFilaModificada() : ImagenFilaActual();
        const QPoint esquina(opcion.rect.x() + (opcion.rect.width() - imagen.width()) / 2,
                             opcion.rect.y() + (opcion.rect.height() - imagen.height()) / 2);
        lienzo->drawImage(esquina, imagen);
      }
      return;
    }
    if (columna >= static_cast<int>(FGrid->InfoColumnas.size())) return;
    const tInfocolumna& info = FGrid->InfoColumnas[columna];
    if (info.Casilla) {
      QStyleOptionViewItem caja(opcion);
      // A 13-pixel box is centred in the cell and always drawn as enabled.
      const int lado = 13;
      caja.rect = QRect(opcion.rect.x() + (opcion.rect.width() - lado) / 2,
                        opcion.rect.y() + (opcion.rect.height() - lado) / 2, lado, lado);
      caja.state = QStyle::State_Enabled;
      caja.state |= indice.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
      const QWidget* w = opcion.widget;
      QStyle* estilo = w ? w->style() : QApplication::style();
      estilo->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &caja, lienzo, w);
      return;
    }
    lienzo->save();
    lienzo->setPen(ColorQ(fuente));
    lienzo->setFont(opcion.font);
    // Text is inset 2 pixels on each side and clipped to the cell, with the column's alignment.
    const QRect rect = opcion.rect.adjusted(2, 0, -2, 0);
    lienzo->setClipRect(opcion.rect);
    lienzo->drawText(rect, info.Alineacion.toInt(), indice.data(Qt::DisplayRole).toString());
    lienzo->restore();
  }

 private:
  QWidget* EditorPropio(int columna) const {
    // Column 0 and columns beyond InfoColumnas have no own editor.
    if (columna <= 0 || columna >= static_cast<int>(FGrid->InfoColumnas.size())) return nullptr;
    return FGrid->InfoColumnas[columna].Editor;
  }
  TGridBD* FGrid;
};

// The title row: vertical titles are drawn rotated by 90 degrees, centred.
class TCabeceraGridBD : public QHeaderView {
 public:
  explicit TCabeceraGridBD(TGridBD* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}

 protected:
  void paintSection(QPainter* lienzo, const QRect& rect, int seccion) const override {
    // Column 0 and columns beyond InfoColumnas always use the normal header painting.
    const bool vertical = seccion > 0 && seccion < static_cast<int>(FGrid->InfoColumnas.size()) &&
                          FGrid->InfoColumnas[seccion].TituloVertical;
    if (!vertical) {
      QHeaderView::paintSection(lienzo, rect, seccion);
      return;
    }
    QStyleOptionHeader opcion;
    initStyleOption(&opcion);
    opcion.rect = rect;
    opcion.section = seccion;
    style()->drawControl(QStyle::CE_HeaderSection, &opcion, lienzo, this);
    const QString texto = model()->headerData(seccion, Qt::Horizontal).toString();
    lienzo->save();
    lienzo->translate(rect.center());
    lienzo->rotate(-90);
    // After the -90 degree turn around the centre, the box's width and height are swapped. A
    // section 20 wide and 80 tall gets a text box 80 long and 20 across.
    lienzo->drawText(QRect(-rect.height() / 2, -rect.width() / 2, rect.height(), rect.width()), Qt::AlignCenter, texto);
    lienzo->restore();
  }

 private:
  TGridBD* FGrid;
};

TGridBD::TGridBD(QWidget* padre) : QTableWidget(padre) {
  // The custom header and delegate are installed before any column exists.
  setHorizontalHeader(new TCabeceraGridBD(this));
  setItemDelegate(new TDelegadoGridBD(this));
  QFont letra = font();
  letra.setPointSize(9);
  setFont(letra);
  horizontalHeader()->setFont(letra);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultSectionSize(64);
  horizontalHeader()->setMinimumSectionSize(kAnchoIndicador);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setShowGrid(true);
  setSortingEnabled(false);
  setWordWrap(false);
  AlturaFilas();
  setColumnCount(1);
  setColumnWidth(0, kAnchoIndicador);
  setHorizontalHeaderItem(0, new QTableWidgetItem());

  // Moves within the same row are ignored, so only a row change saves and reloads.
  connect(this, &QTableWidget::currentCellChanged, this, [this](int fila, int, int filaAnterior, int) {
    if (fila != filaAnterior) FilaCambiada(fila, filaAnterior);
  });
  connect(this, &QTableWidget::cellClicked, this, [this](int fila, int columna) { CeldaPulsada(fila, columna); });
  // Every item change reaches ItemCambiado, which returns at once while FCargando is up.
  connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { ItemCambiado(item); });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) { PulsaTitulo(columna); });
}

TGridBD::~TGridBD() {
  // The filter goes first so the window never calls back into the grid while it is being
  // destroyed.
  if (FVentana) FVentana->removeEventFilter(this);
  if (SoloLectura || !TablaGrid) return;
  // A destructor must not throw, so a failed final save is shown as a message instead.
  try {
    GuardaCambios();
  } catch (const std::exception& e) {
    tk::MsgError(e.what());
  }
}

void TGridBD::AlturaFilas() {
  // Rows are twice the scaled 9: 18 pixels at 96/96, or 2 × nearbyint(13.5) = 28 at 144/96.
  const int alto = 2 * static_cast<int>(std::nearbyint(PPIPantalla * 9.0 / PPIDiseno));
  // The minimum is lowered only when needed, so rows can be this short.
  verticalHeader()->setMinimumSectionSize(std::min(alto, verticalHeader()->minimumSectionSize()));
  verticalHeader()->setDefaultSectionSize(alto);
}

void TGridBD::AsignaTabla(std::int32_t numColumnas, tTablaRAM* tabla, bool automatico, bool conNumFila) {
  // Everything is reset, including every callback, so handlers and columns must be set after this
  // call.
  ClavesOrden = tClavesOrden{};
  PPIPantalla = 96;
  PPIDiseno = 96;
  AlturaFilas();
  if (FVentana) FVentana->removeEventFilter(this);
  TerminaEditor();
  // TablaGrid is null and FCargando up while clearing, so the signals fired by clear() do nothing.
  TablaGrid = nullptr;
  FCargando = true;
  FGuardando = false;
  HoraUltimaRecarga = 0;
  // The grid owns the column editors and deletes them here.
  for (tInfocolumna& info : InfoColumnas) delete info.Editor;
  InfoColumnas.clear();
  CamposGrid.clear();
  Resumenes.clear();
  ClaveActual.Limpia();
  FilasMostradas.Clear();
  FFilaActual = -1;
  clear();
  setRowCount(0);
  setColumnCount(1);
  setColumnWidth(0, kAnchoIndicador);
  setHorizontalHeaderItem(0, new QTableWidgetItem());
  InfoColumnas.resize(1);
  InfoColumnas[0].Campo = -1;
  InfoColumnas[0].Ordenable = false;
  AlGuardarRegistro = {};
  FiltroFilas = {};
  AlCargarRegistro = {};
  AlEntrarFila = {};
  AlSalirFila = {};
  AlRecargar = {};
  AlCargarOLimpiarControles = {};
  ColoresCeldaEvento = {};

  TablaGrid = tabla;
  if (tabla) {
    for (std::size_t i = 0; i < tabla->Campos.size(); ++i) {
      tCampoGrid c;
      c.Campo = static_cast<std::int32_t>(i);
      c.Valor.Tipo = tabla->Campos[i].TipoCampo;
      CamposGrid.push_back(std::move(c));
    }
  }
  // A negative count or automatico builds columns from the table; a positive count only makes
  // room; zero keeps only the indicator column.
  if (numColumnas < 0 || automatico)
    CreaColumnas(conNumFila);
  else if (numColumnas > 0)
    AseguraColumna(numColumnas);
  FVentana = window();
  // Controls are linked only after CamposGrid is filled, because linking walks its fields.
  if (tabla && FVentana) VinculaControles(FVentana);
  // window() returns the grid itself when it has no parent window, and then no close filter is
  // installed.
  if (FVentana && FVentana != this) FVentana->installEventFilter(this);
  FCargando = false;
  SoloLectura = false;
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
}

void TGridBD::AseguraColumna(std::int32_t columna) {
  if (columna < 1) return;
  const int antes = static_cast<int>(InfoColumnas.size());
  // The widget is kept two columns wider than the highest defined one: for columna 5 it has 8
  // columns.
  if (columnCount() < columna + 3) setColumnCount(columna + 3);
  while (static_cast<std::int32_t>(InfoColumnas.size()) <= columna) {
    tInfocolumna info;
    info.Ancho = horizontalHeader()->defaultSectionSize();
    InfoColumnas.push_back(std::move(info));
  }
  for (int c = std::max(antes, 1); c < static_cast<int>(InfoColumnas.size()); ++c) {
    if (!horizontalHeaderItem(c)) PonCabecera(c, "");
    setColumnHidden(c, false);
    setColumnWidth(c, InfoColumnas[c].Ancho);
  }
  // The two columns from ColumnaOculta() are always hidden; FilaTabla reads each row's record
  // index from the first of them.
  setColumnHidden(ColumnaOculta(), true);
  setColumnHidden(ColumnaOculta() + 1, true);
}

void TGridBD::CreaColumnas(bool conNumFila) {
  if (!TablaGrid) return;
  std::int32_t col = 0;
  // The optional row-number column comes first, wide enough for seven digits.
  if (conNumFila) {
    col = 1;
    DefineColumna(col, kCampoNumFila, tTipoEditorGrid::Ninguno, "#0",
                  [](const tVariantQuz& v) { return TextoCanonico(v); });
    tInfocolumna& info = InfoColumnas[col];
    info.Tipo = vtqInt;
    info.Alineacion = Qt::AlignCenter;
    info.Ancho = fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 4;
    setColumnWidth(col, info.Ancho);
    PonTitulo(col, "#", false);
  }
  // Field columns follow OrdenColumnas; negative entries are skipped.
  for (std::int32_t pos = 0; pos < TablaGrid->OrdenColumnas.Count(); ++pos) {
    const std::int32_t campo = TablaGrid->OrdenColumnas.GetItem(pos);
    if (campo < 0) continue;
    ++col;
    DefineColumna(col, campo, tTipoEditorGrid::Edicion, "");
    const tDefCampoBD& def = TablaGrid->Campos[campo];
    tInfocolumna& info = InfoColumnas[col];
    int ancho = 70;
    info.Alineacion = Qt::AlignCenter;
    if (def.TipoCampo == vtqBool) {
      ancho = 40;
    } else if (def.TipoCampo >= vtqDateTime && def.TipoCampo <= vtqTime) {
      // Wide enough for a whole date in the grid's font, which may be wider than 70 pixels.
      const char* muestra = def.TipoCampo == vtqDateTime ? "00/00/0000 00:00:00"
                            : def.TipoCampo == vtqDate   ? "00/00/0000"
                                                         : "00:00:00";
      ancho = std::max(ancho, fontMetrics().horizontalAdvance(QString::fromLatin1(muestra)) + 8);
    } else if (def.TipoCampo == vtqStr) {
      // Ten pixels per character between 40 and 240, or 240 when the size is 0. Size 5 gives 50
      // and centred text; size 12 gives 120 and left-aligned text.
      ancho = def.Tamanyo == 0 ? 240 : std::clamp(def.Tamanyo * 10, 40, 240);
      if (def.Tamanyo >= 7 || def.Tamanyo == 0) info.Alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    }
    // Widths are scaled for the screen's pixel density before use.
    info.Ancho = tk::EscalaPPI(this, ancho);
    setColumnHidden(col, false);
    setColumnWidth(col, info.Ancho);
    PonTitulo(col, def.NombreCampo, false);
  }
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TGridBD::DefineColumna(std::int32_t columna, std::int32_t campo, tTipoEditorGrid editor,
                            const std::string& formato, tValorATexto valorATexto, tTextoCelda visualiza,
                            tComparaTextos compara) {
  AseguraColumna(columna);
  if (columna < 1) return;
  tInfocolumna& info = InfoColumnas[columna];
  // An editor that is open is closed before it is deleted, so the view never holds a dangling
  // editor.
  if (info.Editor && info.Editor == FEditorAbierto) TerminaEditor();
  delete info.Editor;
  info.Editor = nullptr;
  info.Campo = campo;
  info.ValorATexto = std::move(valorATexto);
  info.Visualiza = std::move(visualiza);
  info.Compara = std::move(compara);
  info.Casilla = false;
  // The texts of a new column's check box.
  info.TextoCierto = tInfocolumna{}.TextoCierto;
  info.TextoFalso = tInfocolumna{}.TextoFalso;
  // The row-number column and columns of unknown fields are read-only text and keep the given
  // format.
  if (campo == kCampoNumFila || !TablaGrid || !TablaGrid->CampoValido(campo)) {
    info.Tipo = vtqStr;
    info.Editable = false;
    info.Formato = formato;
    return;
  }
  const tDefCampoBD& def = TablaGrid->Campos[campo];
  info.Tipo = def.TipoCampo;
  // Custom converters make a column read-only, because a typed text could not be turned back into
  // a value through them.
  info.Editable = editor != tTipoEditorGrid::Ninguno && !info.ValorATexto && !info.Visualiza;
  if (info.Tipo == vtqBool) {
    info.Casilla = true;
  } else if (info.Editable) {
    if (editor == tTipoEditorGrid::Lista) {
      auto* combo = new TComboBD(this);
      combo->setObjectName(QStringLiteral("ComboGrid%1").arg(columna));
      combo->hide();
      // A choice in the combo commits and closes the editor at once, without waiting for focus to
      // leave.
      connect(combo, &QComboBox::activated, this, [this, combo] {
        if (FEditorAbierto == combo) {
          commitData(combo);
          closeEditor(combo, QAbstractItemDelegate::NoHint);
        }
      });
      info.Editor = combo;
    } else if (editor == tTipoEditorGrid::Edicion && (info.Tipo < vtqStr || info.Tipo > vtqTime || EditoresPropios)) {
      auto* edit = new TEditBD(this);
      edit->setObjectName(QStringLiteral("EditGrid%1").arg(columna));
      edit->setFrame(false);
      edit->DataType = def.TipoCampo;
      edit->hide();
      info.Editor = edit;
    }
  }
  info.Formato = formato;
  if (formato.empty()) {
    info.Formato = def.Formato;
    // An empty format falls back to the field's format, then, for currency, to the database's
    // currency format.
    if (info.Formato.empty() && def.TipoCampo == vtqCurr) info.Formato = FormatosBD.FormatoMoneda;
  } else if (info.Tipo == vtqBool) {
    // A format turns a boolean column into text: "Y\nN" gives "Y" and "N", and "Y" alone gives "Y"
    // and " ".
    info.Casilla = false;
    info.TextoCierto = LineaFormato(formato, 0, "X");
    info.TextoFalso = LineaFormato(formato, 1, " ");
  }
}

void TGridBD::PonCabecera(std::int32_t columna, const std::string& texto) {
  QTableWidgetItem* item = horizontalHeaderItem(columna);
  // The header item is made on demand, and its alignment follows the column's text.
  if (!item) {
    item = new QTableWidgetItem();
    setHorizontalHeaderItem(columna, item);
  }
  item->setText(TextoQ(texto));
  if (columna < static_cast<std::int32_t>(InfoColumnas.size()))
    item->setTextAlignment(InfoColumnas[columna].Alineacion);
}

void TGridBD::PonTitulo(std::int32_t columna, const std::string& titulo, bool vertical) {
  // Column 0 is the indicator, so titles start at 1.
  if (columna < 1)
    throw EQuz(tk::Traduce("serrorindicecolumnagrid",
                           "Error en índice de columna. Normalmente deberán comenzar en 1, no en 0."));
  AseguraColumna(columna);
  // The plain title is stored so RedibujaTitulos can add the sort mark again later.
  InfoColumnas[columna].Titulo = titulo;
  InfoColumnas[columna].TituloVertical = vertical;
  PonCabecera(columna, TituloConOrden(titulo, ClavesOrden, columna));
}

void TGridBD::RedibujaTitulos() {
  // Run after every sort change, so that each header shows its current arrow and position.
  for (std::int32_t c = 1; c < static_cast<std::int32_t>(InfoColumnas.size()); ++c)
    PonCabecera(c, TituloConOrden(InfoColumnas[c].Titulo, ClavesOrden, c));
  horizontalHeader()->viewport()->update();
}

void TGridBD::VinculaControles(QWidget* ventana) {
  if (!TablaGrid || !ventana) return;
  const tk::TListaControles controles = tk::ListaControlesHijos(ventana);
  for (tCampoGrid& cg : CamposGrid) {
    const tDefCampoBD& def = TablaGrid->Campos[cg.Campo];
    for (QWidget* control : controles) {
      // The grid and its children, such as the column editors, are never linked to fields.
      if (control == this || isAncestorOf(control)) continue;
      if (!NombreVinculadoACampo(Texto(control->objectName()), def.NombreCampo)) continue;
      cg.Controles.emplace_back(control);
      FijaGridVinculado(control, this);
      if (auto* edit = dynamic_cast<TEditBD*>(control)) {
        // A linked edit takes the field's kind, format and size.
        edit->DataType = def.TipoCampo;
        edit->FormatStr = def.Formato;
        if (def.TipoCampo == vtqStr && def.Tamanyo > 0) edit->setMaxLength(def.Tamanyo);
      }
    }
  }
}

std::int32_t TGridBD::FilaTabla(int filaGrid) const {
  // Gives -1 for a row out of range or one whose hidden cell is missing.
  if (filaGrid < 0 || filaGrid >= rowCount()) return -1;
  const QTableWidgetItem* it = item(filaGrid, ColumnaOculta());
  return it ? tk::TextoAEntero(Texto(it->text()), -1, /*puntoEsDecimal=*/false, /*extraer=*/false) : -1;
}

// FFilaActual can be stale after the rows shrink, so it is checked against rowCount.
int TGridBD::FilaActual() const { return FFilaActual >= 0 && FFilaActual < rowCount() ? FFilaActual : -1; }

std::string TGridBD::TextoCelda(int filaGrid, std::int32_t columna) const {
  const QTableWidgetItem* it = item(filaGrid, columna);
  return it ? Texto(it->text()) : std::string();
}

std::int32_t TGridBD::IndiceCampoGrid(std::int32_t campo) const {
  for (std::size_t i = 0; i < CamposGrid.size(); ++i)
    if (CamposGrid[i].Campo == campo) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t TGridBD::IndiceCampoDeControl(const QWidget* control) const {
  if (!control) return -1;
  for (std::size_t i = 0; i < CamposGrid.size(); ++i)
    for (const QPointer<QWidget>& c : CamposGrid[i].Controles)
      if (c == control) return static_cast<std::int32_t>(i);
  return -1;
}

bool TGridBD::HayModificados() const {
  return std::any_of(CamposGrid.begin(), CamposGrid.end(), [](const tCampoGrid& c) { return c.Modificado; });
}

QTableWidgetItem* TGridBD::Item(int fila, int columna) {
  QTableWidgetItem* it = item(fila, columna);
  if (!it) {
    it = new QTableWidgetItem();
    setItem(fila, columna, it);
  }
  return it;
}

void TGridBD::Refresca() {
  if (FCargando) return;
  ++FRecargas;
  // The Restaura guard brings the cursor back on every exit, including a throw.
  tk::CursorEspera();
  struct Restaura {
    ~Restaura() { tk::CursorNormal(); }
  } restaura;
  // Pending edits are saved before the rows are rebuilt from the table.
  if (!SoloLectura) GuardaCambios();
  FCargando = true;
  try {
    TerminaEditor();
    CargaFilas();
    int fila = -1;
    if (TablaGrid && !ClaveActual.Valores.empty()) {
      const std::int32_t filaTabla = TablaGrid->BuscaClave(ClaveActual);
      // The grid row that holds the record with the kept key is found again; without a match the
      // first row is used.
      for (int g = 0; g < rowCount() && filaTabla >= 0; ++g)
        if (FilaTabla(g) == filaTabla) fila = g;
    }
    if (fila < 0 && rowCount() > 0) fila = 0;
    FFilaActual = fila;
    if (fila >= 0) {
      setCurrentCell(fila, std::max(1, currentColumn()));
      scrollToItem(item(fila, std::max(1, currentColumn())));
      RecargaRegistro();
      // The key is read again from the row now shown.
      TablaGrid->ClaveRegistro(FilaTabla(fila), ClaveActual);
    } else {
      LimpiaControles();
    }
    if (AlCargarOLimpiarControles) AlCargarOLimpiarControles();
  } catch (...) {
    // FCargando is lowered again before the exception leaves, so the grid keeps answering.
    FCargando = false;
    throw;
  }
  FCargando = false;
  ActualizaNumRegistros();
  if (AlRecargar) AlRecargar();
  ActualizaResumenes(-1);
  const bool hayDatos = rowCount() > 0;
  for (const tCampoGrid& cg : CamposGrid)
    for (const QPointer<QWidget>& c : cg.Controles)
      if (c) c->setEnabled(hayDatos);
  viewport()->update();
}

void TGridBD::CargaFilas() {
  const bool cargando = FCargando;
  FCargando = true;
  FilasMostradas.Clear();
  if (TablaGrid)
    for (std::int32_t f = 0; f < TablaGrid->NumRegistros(); ++f)
      if (!FiltroFilas || FiltroFilas(f)) FilasMostradas.Add(f);
  const int actual = FFilaActual;
  // With no current row, RellenaFila reads the table and not the field cache for every row.
  FFilaActual = -1;
  setRowCount(FilasMostradas.Count());
  for (int g = 0; g < rowCount(); ++g) {
    Item(g, ColumnaOculta())->setText(QString::number(FilasMostradas.GetItem(g)));
    RellenaFila(g);
  }
  // The old current row is kept only while it is still in range.
  FFilaActual = actual < rowCount() ? actual : -1;
  ClavesOrden = CompactaClaves(ClavesOrden);
  if (ClavesOrden[0].Columna >= 1) OrdenaFilas();
  RedibujaTitulos();
  FCargando = cargando;
}

tVariantQuz TGridBD::ValorFilaCampo(std::int32_t filaTabla, std::int32_t campo) const {
  const int actual = FilaActual();
  // The current row reads from the cache, so unsaved edits show in its cells and in the summaries.
  if (actual >= 0 && FilaTabla(actual) == filaTabla) {
    const std::int32_t i = IndiceCampoGrid(campo);
    if (i >= 0) return CamposGrid[i].Valor;
  }
  return TablaGrid->ValorDef(filaTabla, campo, VariantNulo);
}

std::string TGridBD::FormateaCelda(const tVariantQuz& valor, std::int32_t columna) const {
  if (valor.Nulo) return "";
  const std::string& f = columna >= 0 && columna < static_cast<std::int32_t>(InfoColumnas.size())
                             ? InfoColumnas[columna].Formato
                             : std::string();
  const tFormatosFormBD& b = FormatosBD;
  std::string fecha = b.FormatoFecha, hora = b.FormatoHora, entero = b.FormatoEntero, real = b.FormatoReal,
              moneda = b.FormatoMoneda, si = b.TextoSi, no = b.TextoNo;
  // A column format replaces only the pattern for the value's own kind; for booleans its two lines
  // give the yes and no texts.
  if (!f.empty()) {
    switch (valor.Tipo) {
      case vtqInt: entero = f; break;
      case vtqReal: real = f; break;
      case vtqCurr: moneda = f; break;
      case vtqDateTime:
      case vtqDate: fecha = f; break;
      case vtqTime: hora = f; break;
      case vtqBool:
        si = LineaFormato(f, 0, b.TextoSi);
        no = LineaFormato(f, 1, b.TextoNo);
        break;
      default: break;
    }
  }
  std::string texto;
  FormateaVariant(valor, texto, /*entrecomillaTextos=*/false, /*puntoDecimal=*/false, fecha, hora, entero, real, moneda,
                  si, no, "");
  return texto;
}

void TGridBD::RellenaFila(int filaGrid) {
  if (!TablaGrid || filaGrid < 0 || filaGrid >= rowCount()) return;
  const bool cargando = FCargando;
  FCargando = true;
  const std::int32_t filaTabla = FilaTabla(filaGrid);
  // Column 0 holds no text and is never editable.
  Item(filaGrid, 0)->setText(QString());
  Item(filaGrid, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  for (std::int32_t c = 1; c < static_cast<std::int32_t>(InfoColumnas.size()); ++c) {
    const tInfocolumna& info = InfoColumnas[c];
    QTableWidgetItem* it = Item(filaGrid, c);
    Qt::ItemFlags banderas = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool editable = info.Editable && !SoloLectura;
    std::string texto;
    // Each column's text comes from Visualiza if it has one, then from the row number, then from
    // the field's value.
    if (info.Visualiza) {
      texto = info.Visualiza(*this, filaTabla, c);
    } else if (info.Campo == kCampoNumFila) {
      texto = info.ValorATexto ? info.ValorATexto(tVariantQuz::DesdeEntero(filaTabla)) : std::to_string(filaTabla);
    } else if (TablaGrid->CampoValido(info.Campo)) {
      tVariantQuz v = ValorFilaCampo(filaTabla, info.Campo);
      // Text tables hold every date kind as vtqDate and currency as vtqReal: shown as the
      // column's kind, a date-time keeps its time and a time is not shown as a date.
      if (!v.Nulo && v.Tipo != info.Tipo && info.Tipo != vtqNull) {
        try {
          // A failed conversion leaves the value in its stored kind.
          v.CambiaTipo(info.Tipo);
        } catch (const EQuz&) {
        }
      }
      if (info.ValorATexto)
        texto = info.ValorATexto(v);
      else if (info.Tipo == vtqBool)
        texto = v.ComoBoolDef(false) ? info.TextoCierto : info.TextoFalso;
      else if (auto* combo = dynamic_cast<TComboBD*>(info.Editor))
        texto = combo->NombreDeValor(v);
      else
        texto = FormateaCelda(v, c);
      // A check-box column is made checkable, and other editable columns editable, only when the
      // grid is not read-only.
      if (info.Casilla) {
        it->setCheckState(v.ComoBoolDef(false) ? Qt::Checked : Qt::Unchecked);
        if (editable) banderas |= Qt::ItemIsUserCheckable;
      } else if (editable) {
        banderas |= Qt::ItemIsEditable;
      }
    }
    it->setText(TextoQ(texto));
    it->setFlags(banderas);
  }
  FCargando = cargando;
}

void TGridBD::CargaControles(std::int32_t filaTabla, QWidget* control) {
  if (!TablaGrid) return;
  const bool cargando = FCargando;
  FCargando = true;
  try {
    // With a control, only that control's field is loaded; a control linked to no field loads
    // nothing.
    const std::int32_t soloCampo = control ? IndiceCampoDeControl(control) : -1;
    for (std::size_t i = 0; i < CamposGrid.size(); ++i) {
      if (control && static_cast<std::int32_t>(i) != soloCampo) continue;
      tCampoGrid& cg = CamposGrid[i];
      cg.Modificado = false;
      const tDefCampoBD& def = TablaGrid->Campos[cg.Campo];
      // Blob fields are loaded by the image controls themselves and leave the value cache alone.
      if (def.TipoCampo == vtqBlob) {
        for (const QPointer<QWidget>& c : cg.Controles)
          if (auto* imagen = dynamic_cast<TImageBD*>(c.data())) {
            imagen->CargaDeTabla(TablaGrid, filaTabla, cg.Campo);
            imagen->ImagenCambiada = false;
          }
        continue;
      }
      // Each field's cache and its controls are loaded from the table, and its modified flag is
      // cleared.
      cg.Valor = TablaGrid->Valor(filaTabla, cg.Campo);
      if (cg.Valor.Nulo) {
        // Keep the cache typed as its field, not as the null cell.
        cg.Valor.Tipo = def.TipoCampo;
        throw EQuz(tk::Traduce("svariantnulocampogrid", "variant nulo cargando campo <") + def.NombreCampo + ">");
      }
      for (const QPointer<QWidget>& c : cg.Controles)
        if (c) AsignaValorControlBD(c, cg.Valor);
    }
  } catch (...) {
    FCargando = cargando;
    throw;
  }
  FCargando = cargando;
  ActualizaResumenes(-1);
  viewport()->update();
}

void TGridBD::RecargaRegistro() {
  // Remembers when the record was loaded, before the controls are filled.
  HoraUltimaRecarga = tk::AhoraLocal();
  const int fila = FilaActual();
  if (fila < 0) {
    LimpiaControles();
    return;
  }
  CargaControles(FilaTabla(fila), nullptr);
  RellenaFila(fila);
  if (AlCargarRegistro) AlCargarRegistro();
}

void TGridBD::LimpiaControles() {
  const bool cargando = FCargando;
  FCargando = true;
  for (tCampoGrid& cg : CamposGrid) {
    cg.Modificado = false;
    for (const QPointer<QWidget>& c : cg.Controles) {
      if (!c) continue;
      if (auto* imagen = dynamic_cast<TImageBD*>(c.data())) {
        imagen->FijaImageOK(false);
        imagen->ImagenCambiada = false;
      } else {
        tVariantQuz nulo;
        // Each control gets a null typed as its field, so it can show the empty form of that kind.
        nulo.Tipo = TablaGrid ? TablaGrid->Campos[cg.Campo].TipoCampo : vtqNull;
        try {
          AsignaValorControlBD(c, nulo);
        } catch (const EQuz&) {
          // A control that rejects the typed null gets an untyped one instead.
          AsignaValorControl(c, VariantNulo, "");
        }
      }
    }
  }
  FCargando = cargando;
}

void TGridBD::MarcaModificado(QWidget* control) {
  // Called on each key release of a linked edit, so the indicator shows pending typing before the
  // value is taken.
  if (FCargando) return;
  const std::int32_t i = IndiceCampoDeControl(control);
  if (i < 0 || FilaActual() < 0) return;
  CamposGrid[i].Modificado = true;
  viewport()->update();
}

void TGridBD::ControlModificado(QWidget* control) {
  if (FCargando || FilaActual() < 0) return;
  const std::int32_t i = IndiceCampoDeControl(control);
  if (i < 0) return;
  tCampoGrid& cg = CamposGrid[i];
  const tDefCampoBD& def = TablaGrid->Campos[cg.Campo];
  // Invalid text leaves the cache as it is; the validator has already coloured the control.
  if (!ValidaControlCampo(control, def)) return;
  if (auto* imagen = dynamic_cast<TImageBD*>(control)) {
    if (imagen->ImagenCambiada) cg.Modificado = true;
    // A changed image is copied to every other image control of the same field.
    for (const QPointer<QWidget>& c : cg.Controles)
      if (auto* otra = dynamic_cast<TImageBD*>(c.data()); otra && otra != imagen) imagen->CopiaImagenA(otra);
    viewport()->update();
    return;
  }
  tVariantQuz valor = ValorControlVinculado(control);
  // An emptied date edit is stored as tk::kSinFecha, so clearing a date is kept rather than
  // dropped as a null.
  if (valor.Nulo && (def.TipoCampo == vtqDateTime || def.TipoCampo == vtqDate) &&
      (dynamic_cast<QLineEdit*>(control) || dynamic_cast<TMemoBD*>(control)) && TextoVacioDeControl(control).empty())
    valor = tVariantQuz::DesdeFechaHora(tk::kSinFecha);
  if (valor.Nulo) return;
  if (valor.Tipo != def.TipoCampo) valor.CambiaTipo(def.TipoCampo);
  AsignaValorCampo(i, valor, control);
}

void TGridBD::AsignaValorCampo(std::int32_t indiceCampoGrid, const tVariantQuz& valor, QWidget* origen) {
  if (valor.Nulo || indiceCampoGrid < 0 || indiceCampoGrid >= static_cast<std::int32_t>(CamposGrid.size())) return;
  tCampoGrid& cg = CamposGrid[indiceCampoGrid];
  cg.Valor = valor;
  const int fila = FilaActual();
  const std::int32_t filaTabla = FilaTabla(fila);
  // The flag is set only when the canonical text differs from the stored value, and it is never
  // cleared here.
  if (filaTabla >= 0 && TextoCanonico(valor) != TextoCanonico(TablaGrid->ValorDef(filaTabla, cg.Campo, VariantNulo)))
    cg.Modificado = true;
  const bool cargando = FCargando;
  // FCargando stays up while the other controls are set, so their change notices come back to
  // nothing; the origin is skipped so the user's typing is not overwritten.
  FCargando = true;
  try {
    for (const QPointer<QWidget>& c : cg.Controles)
      if (c && c != origen) AsignaValorControlBD(c, valor);
  } catch (...) {
    FCargando = cargando;
    throw;
  }
  FCargando = cargando;
  RellenaFila(fila);
  viewport()->update();
  // Only the summaries that use this field are recomputed.
  ActualizaResumenes(cg.Campo);
}

void TGridBD::TerminaEdicionCelda(int filaGrid, std::int32_t columna, const std::string& texto) {
  if (FCargando || FGuardando || !TablaGrid) return;
  if (columna < 1 || columna >= static_cast<std::int32_t>(InfoColumnas.size())) return;
  const tInfocolumna& info = InfoColumnas[columna];
  // Combo columns are skipped here because their value arrives through setModelData.
  if (!info.Editable || dynamic_cast<TComboBD*>(info.Editor) || filaGrid != FilaActual()) return;
  const std::int32_t i = IndiceCampoGrid(info.Campo);
  if (i < 0) return;
  const tDefCampoBD& def = TablaGrid->Campos[info.Campo];
  tVariantQuz valor;
  if (def.TipoCampo == vtqBool) {
    // Typed text matching the column's check texts is read first; anything else goes through
    // tk::TextoABool.
    if (texto == info.TextoCierto)
      valor = tVariantQuz::DesdeBool(true);
    else if (texto == info.TextoFalso)
      valor = tVariantQuz::DesdeBool(false);
    else
      valor = tVariantQuz::DesdeBool(tk::TextoABool(texto, false));
  } else {
    valor.Tipo = def.TipoCampo;
    valor.AsignaDesdeTexto(texto, def.Tamanyo, FormatosBD.SimboloMoneda, FormatosBD.PuntoDecimal, true);
  }
  if (valor.Nulo) {
    // Nothing taken: the cell shows the field's value again.
    RellenaFila(filaGrid);
    return;
  }
  std::string mostrado;
  // A field without a format is shown with fixed patterns and the database's currency and yes or
  // no texts.
  if (def.Formato.empty()) {
    FormateaVariant(valor, mostrado, /*entrecomillaTextos=*/false, /*puntoDecimal=*/false, "DD/MM/YYYY", "hh:nn:ss",
                    "#,##0", "#,##0.00", FormatosBD.FormatoMoneda, FormatosBD.TextoSi, FormatosBD.TextoNo, "");
  } else {
    mostrado = FormateaValorCampo(valor, def.Formato);
  }
  {
    const bool cargando = FCargando;
    // FCargando stays up while the cell is set, so the change does not come back through
    // ItemCambiado.
    FCargando = true;
    Item(filaGrid, columna)->setText(TextoQ(mostrado));
    FCargando = cargando;
  }
  // A value equal in text and kind to the cache is not assigned again, so retyping the same value
  // marks nothing.
  if (TextoCanonico(valor) != TextoCanonico(CamposGrid[i].Valor) || valor.Tipo != CamposGrid[i].Valor.Tipo)
    AsignaValorCampo(i, valor);
}

void TGridBD::CasillaCambiada(int filaGrid, std::int32_t columna, bool marcada) {
  if (FCargando || FGuardando || !TablaGrid || filaGrid != FilaActual()) return;
  if (columna < 1 || columna >= static_cast<std::int32_t>(InfoColumnas.size())) return;
  const tInfocolumna& info = InfoColumnas[columna];
  if (!info.Editable || SoloLectura) return;
  // Reached from ItemCambiado after a toggle; the cell text follows the new check state.
  const std::string texto = marcada ? info.TextoCierto : info.TextoFalso;
  {
    FCargando = true;
    Item(filaGrid, columna)->setText(TextoQ(texto));
    FCargando = false;
  }
  const bool valor = tk::TextoEnListas(texto, {info.TextoCierto}, {info.TextoFalso}, false);
  AsignaValorCampo(IndiceCampoGrid(info.Campo), tVariantQuz::DesdeBool(valor));
}

void TGridBD::ItemCambiado(QTableWidgetItem* it) {
  if (FCargando || !it) return;
  const int c = it->column();
  // Only check-box columns are handled here; text cells come back through the delegate.
  if (c >= 1 && c < static_cast<int>(InfoColumnas.size()) && InfoColumnas[c].Casilla)
    CasillaCambiada(it->row(), c, it->checkState() == Qt::Checked);
}

void TGridBD::TerminaEditor() {
  QWidget* editor = FEditorAbierto;
  // The pointer is cleared first, so any call that comes back while the editor closes finds
  // nothing to close.
  FEditorAbierto = nullptr;
  if (!editor || state() != QAbstractItemView::EditingState) return;
  // The data is committed before closing so the edited text reaches setModelData.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// FGuardando up and the wait cursor shown until Termina() or the leaving of the scope,
// whichever comes first.
class TGridBD::tGuardadoEnCurso {
 public:
  explicit tGuardadoEnCurso(TGridBD& grid) : FGrid(grid) {
    FGrid.FGuardando = true;
    tk::CursorEspera();
  }
  ~tGuardadoEnCurso() { Termina(); }
  tGuardadoEnCurso(const tGuardadoEnCurso&) = delete;
  tGuardadoEnCurso& operator=(const tGuardadoEnCurso&) = delete;

  // It can be called any number of times; only the first call restores the flag and the cursor.
  void Termina() {
    if (FTerminado) return;
    FTerminado = true;
    FGrid.FGuardando = false;
    tk::CursorNormal();
  }

 private:
  TGridBD& FGrid;
  bool FTerminado = false;
};

void TGridBD::GuardaCambios() {
  if (SoloLectura)
    throw EQuz(tk::Traduce("sguardarsololecturagrid", "Intento de guardar cambios en tabla de solo lectura"));
  // Returns without saving while loading, with no table, during another save or with no current
  // row.
  if (FCargando || !TablaGrid || FGuardando) return;
  const int fila = FilaActual();
  if (fila < 0) return;
  tGuardadoEnCurso guardado(*this);
  const std::int32_t filaAntes = FilaTabla(fila);
  TerminaEdicionesPendientes();
  const tCambiosRegistro cambios = ReuneCamposModificados(filaAntes);
  // ModificaRegistro returns the record's new index, or a negative one on failure; with nothing
  // changed no write is made.
  const std::int32_t filaNueva =
      cambios.Nombres.empty()
          ? filaAntes
          : TablaGrid->ModificaRegistro(filaAntes, cambios.Nombres, cambios.Valores, /*aDisco=*/true);
  ReubicaFila(fila, filaAntes, filaNueva, cambios, guardado);
}

void TGridBD::TerminaEdicionesPendientes() {
  // With FGuardando down, so that the edits reach the field cache.
  FGuardando = false;
  // The focused linked edit or memo finishes editing first, so its text reaches the cache before
  // the fields are collected.
  if (auto* edit = dynamic_cast<TEditBD*>(QApplication::focusWidget()); edit && IndiceCampoDeControl(edit) >= 0)
    edit->EditingDone();
  else if (auto* memo = dynamic_cast<TMemoBD*>(QApplication::focusWidget()); memo && IndiceCampoDeControl(memo) >= 0)
    memo->EditingDone();
  TerminaEditor();
  FGuardando = true;
}

TGridBD::tCambiosRegistro TGridBD::ReuneCamposModificados(std::int32_t filaTabla) {
  tCambiosRegistro cambios;
  if (TablaGrid->CamposClave.size() == 1) {
    const std::int32_t campoClave = TablaGrid->CamposClave[0];
    // With a single key field, the old key comes from the table and the new one from the cache.
    // The new key uses fixed patterns so that the two can be compared as texts.
    cambios.ClaveVieja = TablaGrid->ValorStrDefIdx(filaTabla, campoClave, "");
    const std::int32_t i = IndiceCampoGrid(campoClave);
    if (i >= 0)
      FormateaVariant(CamposGrid[i].Valor, cambios.ClaveNueva, /*entrecomillaTextos=*/false, /*puntoDecimal=*/true,
                      "DD/MM/YYYY", "hh:nn:ss", "0", "0.##########", "0.00", "True", "False", "");
  }
  for (tCampoGrid& cg : CamposGrid) {
    if (!cg.Modificado) continue;
    cambios.HayModificados = true;
    const tDefCampoBD& def = TablaGrid->Campos[cg.Campo];
    // Blob fields are written by their image controls and are not listed with the other fields.
    if (def.TipoCampo == vtqBlob) {
      for (const QPointer<QWidget>& c : cg.Controles)
        if (auto* imagen = dynamic_cast<TImageBD*>(c.data())) {
          imagen->GuardaEnTabla(TablaGrid, filaTabla, cg.Campo, "", -1);
          imagen->ImagenCambiada = false;
        }
      continue;
    }
    cambios.Nombres.push_back(def.NombreCampo);
    cambios.Valores.Anyade(cg.Valor);
  }
  return cambios;
}

void TGridBD::ReubicaFila(int fila, std::int32_t filaAntes, std::int32_t filaNueva, const tCambiosRegistro& cambios,
                          tGuardadoEnCurso& guardado) {
  const bool exito = filaNueva >= 0;
  if (exito) {
    // The flags are cleared only when the save worked; after a failure they stay, so a later save
    // tries again.
    for (tCampoGrid& cg : CamposGrid) cg.Modificado = false;
    // The record is found again by its key as saved, which may have changed.
    TablaGrid->ClaveRegistro(filaAntes, ClaveActual);
    FCargando = true;
    // The hidden column takes the record's new index.
    Item(fila, ColumnaOculta())->setText(QString::number(filaNueva));
    FCargando = false;
  } else {
    const std::string nombreVentana = FVentana ? Texto(FVentana->objectName()) : std::string();
    tk::MsgError(this, tk::Traduce("serrorguardandogrid", "Error guardando los cambios en ") + nombreVentana, "Error");
  }
  if (cambios.HayModificados) {
    // Cells showing the key field take the new key when the key changed.
    if (exito && cambios.ClaveNueva != cambios.ClaveVieja && TablaGrid->CamposClave.size() == 1) {
      for (std::int32_t c = 1; c < static_cast<std::int32_t>(InfoColumnas.size()); ++c)
        if (InfoColumnas[c].Campo == TablaGrid->CamposClave[0]) {
          FCargando = true;
          Item(fila, c)->setText(TextoQ(cambios.ClaveNueva));
          FCargando = false;
        }
    }
    if (AlGuardarRegistro) AlGuardarRegistro(cambios.ClaveNueva, cambios.ClaveVieja);
  }
  viewport()->update();
  // Over before the reload, whose own save is skipped while FGuardando is up.
  guardado.Termina();
  // A record that moved in the table is reloaded from the table and then from the grid.
  if (filaNueva >= 0 && filaNueva != filaAntes) {
    TablaGrid->Recarga();
    Refresca();
  }
}

void TGridBD::FilaCambiada(int actual, int anterior) {
  if (FCargando || !TablaGrid) return;
  // The row left is saved. Then it is filled with the current row cleared, so it shows the stored
  // table values.
  if (anterior >= 0 && anterior < rowCount() && anterior == FilaActual()) {
    if (!SoloLectura) {
      const int recargas = FRecargas;
      GuardaCambios();
      // A save that moved the record reloaded the whole grid.
      if (recargas != FRecargas) return;
      FFilaActual = -1;
      RellenaFila(anterior);
    }
    FFilaActual = -1;
    if (AlSalirFila) AlSalirFila(anterior);
  }
  FFilaActual = actual >= 0 && actual < rowCount() ? actual : -1;
  // The new row's controls are loaded even when it is -1, which clears them.
  RecargaRegistro();
  if (AlCargarOLimpiarControles) AlCargarOLimpiarControles();
  if (FFilaActual >= 0) {
    if (TablaGrid->CamposClave.empty()) throw EQuz(tk::Traduce("snohaycampoclavegrid", "GridBD: no hay campo clave"));
    TablaGrid->ClaveRegistro(FilaTabla(FFilaActual), ClaveActual);
    if (AlEntrarFila) AlEntrarFila(FFilaActual);
  }
  viewport()->update();
}

void TGridBD::CeldaPulsada(int fila, int columna) {
  if (FCargando || fila < 0 || fila >= rowCount()) return;
  if (columna == 0) {
    // A click on the indicator of the current row saves it at once.
    if (fila == FilaActual() && !SoloLectura) {
      GuardaCambios();
      RellenaFila(FilaActual());
    }
    return;
  }
  if (SoloLectura || columna >= static_cast<int>(InfoColumnas.size()) || fila != FilaActual()) return;
  const tInfocolumna& info = InfoColumnas[columna];
  // Combo columns open on a single click; other editable text columns open only when
  // EditarAlPulsar is set.
  if (dynamic_cast<TComboBD*>(info.Editor) || (EditarAlPulsar && info.Editable && !info.Casilla))
    edit(model()->index(fila, columna));
}

void TGridBD::PonOrden(std::int32_t c1, tSentidoOrden s1, std::int32_t c2, tSentidoOrden s2, std::int32_t c3,
                       tSentidoOrden s3, std::int32_t c4, tSentidoOrden s4) {
  ClavesOrden = CompactaClaves({tClaveOrden{c1, s1}, tClaveOrden{c2, s2}, tClaveOrden{c3, s3}, tClaveOrden{c4, s4}});
  if (ClavesOrden[0].Columna >= 1) OrdenaFilas();
  RedibujaTitulos();
}

void TGridBD::PulsaTitulo(std::int32_t columna) {
  // The ColumnaOculta bound keeps the hidden columns from being sorted.
  if (!OrdenarAlPulsarTitulo || columna < 1 || columna >= ColumnaOculta() || !InfoColumnas[columna].Ordenable) return;
  TerminaEditor();
  ClavesOrden = ClavesTrasClic(ClavesOrden, columna);
  OrdenaFilas();
  RedibujaTitulos();
}

int TGridBD::ComparaFilas(int filaA, int filaB) const {
  // Rows are compared by their shown texts, not by field values, one key after another; a
  // descending key negates its result, and the first result that is not zero decides.
  for (const tClaveOrden& k : ClavesOrden) {
    if (k.Columna < 1 || k.Columna >= static_cast<std::int32_t>(InfoColumnas.size())) continue;
    const tInfocolumna& info = InfoColumnas[k.Columna];
    const std::string a = TextoCelda(filaA, k.Columna);
    const std::string b = TextoCelda(filaB, k.Columna);
    int r = 0;
    if (info.Compara) {
      r = info.Compara(a, b);
    } else {
      switch (info.Tipo) {
        case vtqInt: {
          // Numbers are read back from the formatted text, with 0 for text that does not parse.
          const int x = tk::TextoAEntero(a, 0, /*puntoEsDecimal=*/false, /*extraer=*/true),
                    y = tk::TextoAEntero(b, 0, /*puntoEsDecimal=*/false, /*extraer=*/true);
          r = (x > y) - (x < y);
          break;
        }
        case vtqReal:
        case vtqCurr: {
          const double x = tk::TextoAReal(a, 0, /*puntoEsDecimal=*/false, /*extraer=*/true),
                       y = tk::TextoAReal(b, 0, /*puntoEsDecimal=*/false, /*extraer=*/true);
          r = (x > y) - (x < y);
          break;
        }
        case vtqDateTime:
        case vtqDate: r = ComparaFechasTexto(a, b); break;
        default: r = tk::ComparaColacionSinCaso(a, b); break;
      }
    }
    if (k.Sentido == tSentidoOrden::Descendente) r = -r;
    if (r != 0) return r;
  }
  return 0;
}

void TGridBD::OrdenaFilas() {
  const int n = rowCount();
  if (n < 2) return;
  const bool cargando = FCargando;
  FCargando = true;
  std::vector<int> orden(n);
  std::iota(orden.begin(), orden.end(), 0);
  // A stable sort keeps the current order between rows that tie.
  std::stable_sort(orden.begin(), orden.end(), [this](int a, int b) { return ComparaFilas(a, b) < 0; });
  const int columnas = columnCount();
  std::vector<std::vector<QTableWidgetItem*>> filas(n, std::vector<QTableWidgetItem*>(columnas));
  for (int f = 0; f < n; ++f)
    for (int c = 0; c < columnas; ++c) filas[f][c] = takeItem(f, c);
  int nuevaActual = -1;
  for (int f = 0; f < n; ++f) {
    for (int c = 0; c < columnas; ++c) setItem(f, c, filas[orden[f]][c]);
    if (orden[f] == FFilaActual) nuevaActual = f;
  }
  FFilaActual = nuevaActual;
  // FCargando is up, so moving the current cell does not start FilaCambiada's save.
  if (nuevaActual >= 0) setCurrentCell(nuevaActual, std::max(1, currentColumn()));
  FCargando = cargando;
  viewport()->update();
}

tVariantQuz TGridBD::CalculaResumen(const tGridResumen& r) const {
  // Summaries cover only the rows FiltroFilas lets through; Cuenta is their count.
  const std::int32_t n = FilasMostradas.Count();
  if (r.Tipo == tTipoResumen::Cuenta) return tVariantQuz::DesdeEntero(n);
  if (!TablaGrid) return VariantNulo;
  auto suma = [&](std::int32_t campo, bool media) -> tVariantQuz {
    if (!TablaGrid->CampoValido(campo)) return VariantNulo;
    const tVarTypeQuz tipo = TablaGrid->Campos[campo].TipoCampo;
    if (!EsTipoSumable(tipo)) return VariantNulo;
    // With no rows, a sum or average is 0.
    if (n == 0) return tVariantQuz::DesdeEntero(0);
    if (tipo == vtqInt) {
      std::int64_t total = 0;
      for (std::int32_t i = 0; i < n; ++i) total += ValorFilaCampo(FilasMostradas.GetItem(i), campo).ComoEnteroDef(0);
      // Integers are summed in 64 bits, then narrowed. An average of 1 and 2 is nearbyint(1.5),
      // which is 2.
      if (media)
        return tVariantQuz::DesdeEntero(static_cast<std::int32_t>(std::nearbyint(static_cast<double>(total) / n)));
      return tVariantQuz::DesdeEntero(static_cast<std::int32_t>(total));
    }
    double total = 0;
    for (std::int32_t i = 0; i < n; ++i) total += ValorFilaCampo(FilasMostradas.GetItem(i), campo).ComoRealDef(0.0);
    return tVariantQuz::DesdeReal(media ? total / n : total);
  };
  switch (r.Tipo) {
    case tTipoResumen::Suma: return suma(r.Campo1, false);
    case tTipoResumen::Media: return suma(r.Campo1, true);
    case tTipoResumen::Maximo:
    case tTipoResumen::Minimo: {
      // Max and min skip null values; the first row's value is used as the start even when it is
      // null.
      if (n == 0 || !TablaGrid->CampoValido(r.Campo1)) return VariantNulo;
      tVariantQuz v = ValorFilaCampo(FilasMostradas.GetItem(0), r.Campo1);
      for (std::int32_t i = 1; i < n; ++i) {
        const tVariantQuz x = ValorFilaCampo(FilasMostradas.GetItem(i), r.Campo1);
        if (x.Nulo) continue;
        if (v.Nulo || (r.Tipo == tTipoResumen::Maximo ? x.Mayor(v) : x.Menor(v))) v = x;
      }
      return v;
    }
    case tTipoResumen::SumaDos:
    case tTipoResumen::Diferencia: {
      const tVariantQuz a = suma(r.Campo1, false);
      const tVariantQuz b = suma(r.Campo2, false);
      // SumaDos adds the sums of two fields, and Diferencia takes the second from the first.
      return r.Tipo == tTipoResumen::SumaDos ? a.Suma(b) : a.Resta(b);
    }
    default: return VariantNulo;
  }
}

void TGridBD::ActualizaResumenes(std::int32_t campo) {
  for (const tGridResumen& r : Resumenes) {
    // With campo -1 every summary is recomputed; otherwise only those that use the field.
    if (campo >= 0 && r.Campo1 != campo && r.Campo2 != campo) continue;
    if (!r.Control) continue;
    const tVariantQuz v = CalculaResumen(r);
    // A count of exactly one uses FormatoUno.
    const bool uno = r.Tipo == tTipoResumen::Cuenta && v.Entero == 1;
    AsignaValorControl(r.Control, v, uno ? r.FormatoUno : r.Formato);
  }
}

void TGridBD::ActualizaNumRegistros() {
  if (!FVentana) return;
  struct Etiqueta {
    const char* nombre;
    std::string palabra;
  };
  // The plain label speaks the interface language; the others always their own.
  const Etiqueta etiquetas[] = {{"EtqNumRegs", tk::Traduce("sregistrosgrid", "registros")},
                                {"EtqNumRegs_sp", "registros"},
                                {"EtqNumRegs_ca", "registres"},
                                {"EtqNumRegs_en", "records"},
                                {"EtqNumRegs_fr", "enregistrements"}};
  for (const Etiqueta& e : etiquetas) {
    if (auto* etiqueta = tk::FindControl<QLabel>(FVentana, e.nombre)) {
      etiqueta->setText(TextoQ(std::to_string(rowCount()) + " " + e.palabra));
      return;
    }
  }
}

int TGridBD::ColorFondoGrid() const { return ColorBGR(palette().color(QPalette::Base)); }

void TGridBD::ColoresCelda(int filaGrid, std::int32_t columna, int& colorFuente, int& colorFondo) const {
  colorFuente = ColorBGR(palette().color(QPalette::Text));
  if (columna == 0) {
    colorFondo = ColorBGR(palette().color(QPalette::Button));
    return;
  }
  const bool actual = filaGrid == currentRow();
  // Odd rows use ColorAlterno and even rows the palette's base colour; the current row then takes
  // the highlight colours.
  colorFondo = filaGrid % 2 == 1 ? ColorAlterno : ColorFondoGrid();
  if (actual) {
    colorFondo = ColorBGR(palette().color(QPalette::Highlight));
    colorFuente = ColorBGR(palette().color(QPalette::HighlightedText));
  }
  // The user's colour handler runs after the built-in colours, so it can change them.
  if (ColoresCeldaEvento) ColoresCeldaEvento(filaGrid, columna, colorFuente, colorFondo);
  // The editable cells of the current row are then shifted in brightness by ColorResaltado, unless
  // loading or read-only.
  if (ResaltarFilaActual && !SoloLectura && !FCargando && actual && columna < static_cast<int>(InfoColumnas.size()) &&
      InfoColumnas[columna].Editable)
    colorFondo = ColorResaltado(colorFondo);
}

bool TGridBD::eventFilter(QObject* objeto, QEvent* evento) {
  // Closing the window saves the current row first.
  if (objeto == FVentana && evento->type() == QEvent::Close && !SoloLectura) GuardaCambios();
  return QTableWidget::eventFilter(objeto, evento);
}

void TGridBD::focusOutEvent(QFocusEvent* evento) {
  QTableWidget::focusOutEvent(evento);
  QWidget* foco = QApplication::focusWidget();
  // Nothing is saved when focus moves to the grid's own editors or children, or while a cell is
  // being edited.
  if (SoloLectura || (foco && isAncestorOf(foco)) || state() == QAbstractItemView::EditingState) return;
  GuardaCambios();
}

void TGridBD::keyPressEvent(QKeyEvent* evento) {
  // A paste outside cell editing is consumed, so it never reaches the table.
  if (evento->matches(QKeySequence::Paste) && state() != QAbstractItemView::EditingState) {
    evento->accept();
    return;
  }
  QTableWidget::keyPressEvent(evento);
}

}  // namespace bd
