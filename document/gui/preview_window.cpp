/*
 * Builds the preview window: a button row, a paint box showing the document's pages with a
 * vertical scroll bar beside it, and a resize timer, all wired in the constructor before a
 * TUtilPreviewDoc is made over the paint box. Every navigation, zoom, drag or wheel action goes to
 * that helper, and ActualizaEtiquetaYScroll then copies the helper's range, steps and position
 * back to the scroll bar and the page label. FDesdeCodigo keeps those copies from feeding back
 * through AlCambiarScroll. Layout runs at once on the first show and when maximized, and otherwise
 * after a pause once the last resize ends. Preview opens the window either modeless or inside its
 * own event loop.
 */
#include "document/gui/preview_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "document/doc.h"
#include "document/export.h"
#include "document/gui/export_dialogs.h"
#include "document/gui/preview_glyphs.h"
#include "toolkit/core/language.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/gui/own_button.h"

namespace doc {
namespace {

using tk::Q;

// Height of the button row; the paint box and the scroll bar start 4 px below it.
constexpr int kAltoPanel = 38;
// Margin around the page view, also used as the button row's side padding.
constexpr int kMargen = 8;

}  // namespace

TFormDocQuzPreview::TFormDocQuzPreview(QWidget* padre) : TFormTraducible(padre) {
  setObjectName("FormDocQuzPreview");
  // The fixed start size only holds until the screen-based resize below; the minimum keeps both
  // sides at least kMinimoPreview.
  resize(kAnchoInicialPreview, kAltoInicialPreview);
  setMinimumSize(kMinimoPreview, kMinimoPreview);
  // Order matters: the connect steps use widgets that the two Crea steps make, and FUtil can only
  // be built once PaintBoxDoc exists.
  CreaPanelBotones();
  CreaVistaPaginas();
  CreaAtajos();
  ConectaBotones();
  ConectaArrastre();
  // Before the window is shown, screen() may be null, so the primary screen is used instead; an
  // available area of 1920 x 1040 gives 1248 x 832.
  if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect area = pantalla->availableGeometry();
    resize(static_cast<int>(0.65 * area.width()), static_cast<int>(0.8 * area.height()));
  }
  ColocaControles();
  FUtil = std::make_unique<TUtilPreviewDoc>(nullptr, PaintBoxDoc);
  // Whenever the helper moves the strip on its own, the scroll bar and the label are brought back
  // in line with it.
  FUtil->SetAlReubicar([this] { ActualizaEtiquetaYScroll(); });
  ActualizaEtiquetaYScroll();
  TraduceTextos();
}

void TFormDocQuzPreview::CreaPanelBotones() {
  PanelBotones = new QWidget(this);
  PanelBotones->setObjectName("PanelBotones");
  // The glyph enum is passed as an int and cast back in NuevoBoton.
  BotonPrimera = NuevoBoton("BotonPrimera", static_cast<int>(tGlyphPreview::Primera));
  BotonPujar = NuevoBoton("BotonPujar", static_cast<int>(tGlyphPreview::Anterior));
  BotonBaixar = NuevoBoton("BotonBaixar", static_cast<int>(tGlyphPreview::Siguiente));
  BotonUltima = NuevoBoton("BotonUltima", static_cast<int>(tGlyphPreview::Ultima));
  EtqPag = new QLabel(PanelBotones);
  EtqPag->setObjectName("EtqPag");
  EtqPag->setAlignment(Qt::AlignCenter);
  EtqPag->setMinimumWidth(64);
  BotonZoomIn = NuevoBoton("BotonZoomIn", static_cast<int>(tGlyphPreview::ZoomMas));
  BotonZoomOut = NuevoBoton("BotonZoomOut", static_cast<int>(tGlyphPreview::ZoomMenos));
  BotonZoomCentrar = NuevoBoton("BotonZoomCentrar", static_cast<int>(tGlyphPreview::Ajusta));
  BotonPrintActual = NuevoBoton("BotonPrintActual", static_cast<int>(tGlyphPreview::ImprimirActual));
  BotonPrintTodo = NuevoBoton("BotonPrintTodo", static_cast<int>(tGlyphPreview::ImprimirTodo));
  BotonPrintPDF = NuevoBoton("BotonPrintPDF", static_cast<int>(tGlyphPreview::Pdf));
  BotonExportarTxt = NuevoBoton("BotonExportarTxt", static_cast<int>(tGlyphPreview::Texto));
  BotonExportarWord = NuevoBoton("BotonExportarWord", static_cast<int>(tGlyphPreview::Word));
  // Created and laid out like the others but hidden; ExportaWord keeps it hidden.
  BotonExportarWord->hide();

  auto* fila = new QHBoxLayout(PanelBotones);
  fila->setContentsMargins(kMargen, 4, kMargen, 4);
  fila->setSpacing(2);
  // The page label sits between previous and next; 12 px gaps separate the navigation, zoom and
  // output groups, and the final stretch keeps every button at the left.
  for (QWidget* w :
       {static_cast<QWidget*>(BotonPrimera), static_cast<QWidget*>(BotonPujar), static_cast<QWidget*>(EtqPag),
        static_cast<QWidget*>(BotonBaixar), static_cast<QWidget*>(BotonUltima)})
    fila->addWidget(w);
  fila->addSpacing(12);
  for (QWidget* w : {BotonZoomIn, BotonZoomOut, BotonZoomCentrar}) fila->addWidget(w);
  fila->addSpacing(12);
  for (QWidget* w : {BotonPrintActual, BotonPrintTodo, BotonPrintPDF, BotonExportarTxt, BotonExportarWord})
    fila->addWidget(w);
  fila->addStretch(1);
}

void TFormDocQuzPreview::CreaVistaPaginas() {
  PaintBoxDoc = new TPaintBoxDoc(this);
  PaintBoxDoc->setObjectName("PaintBoxDoc");
  ScrollBarDoc = new QScrollBar(Qt::Vertical, this);
  ScrollBarDoc->setObjectName("ScrollBarDoc");
  TimerResize = new QTimer(this);
  TimerResize->setObjectName("TimerResize");
  // Single-shot and restarted on each resize, so a burst of resizes gives one timeout,
  // kRetardoResizeMs after the last one.
  TimerResize->setSingleShot(true);
  TimerResize->setInterval(kRetardoResizeMs);
}

void TFormDocQuzPreview::CreaAtajos() {
  // Keys go to the window first, whichever control has the focus.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  esc->setContext(Qt::WindowShortcut);
  connect(esc, &QShortcut::activated, this, [this] { close(); });
  auto* abajo = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
  abajo->setContext(Qt::WindowShortcut);
  // Page Down and Page Up go through the same path as the previous and next buttons.
  connect(abajo, &QShortcut::activated, this, [this] { GoRelativePage(1); });
  auto* arriba = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
  arriba->setContext(Qt::WindowShortcut);
  connect(arriba, &QShortcut::activated, this, [this] { GoRelativePage(-1); });
}

void TFormDocQuzPreview::ConectaBotones() {
  connect(BotonPrimera, &QPushButton::clicked, this, [this] { GoToPage(0); });
  connect(BotonPujar, &QPushButton::clicked, this, [this] { GoRelativePage(-1); });
  connect(BotonBaixar, &QPushButton::clicked, this, [this] { GoRelativePage(1); });
  connect(BotonUltima, &QPushButton::clicked, this, [this] {
    // An empty document has no last page: PageCount() - 1 would be -1.
    if (!FUtil->IsEmpty()) GoToPage(FUtil->Doc()->PageCount() - 1);
  });
  connect(BotonZoomIn, &QPushButton::clicked, this, [this] { ZoomBySteps(1); });
  connect(BotonZoomOut, &QPushButton::clicked, this, [this] { ZoomBySteps(-1); });
  connect(BotonZoomCentrar, &QPushButton::clicked, this, [this] { Ajusta(); });
  connect(BotonPrintActual, &QPushButton::clicked, this, [this] { ImprimeActual(); });
  connect(BotonPrintTodo, &QPushButton::clicked, this, [this] { ImprimeTodo(); });
  connect(BotonPrintPDF, &QPushButton::clicked, this, [this] { ExportaPdf(); });
  connect(BotonExportarTxt, &QPushButton::clicked, this, [this] { ExportaTexto(); });
  connect(BotonExportarWord, &QPushButton::clicked, this, [this] { ExportaWord(); });
  // Changes made by ActualizaEtiquetaYScroll also arrive here; AlCambiarScroll drops them while
  // FDesdeCodigo is set.
  connect(ScrollBarDoc, &QScrollBar::valueChanged, this, [this](int valor) { AlCambiarScroll(valor); });
  connect(TimerResize, &QTimer::timeout, this, [this] { AlVencerTimerResize(); });
}

void TFormDocQuzPreview::ConectaArrastre() {
  // Wheel events on these two children are caught in eventFilter before the children see them.
  PaintBoxDoc->installEventFilter(this);
  ScrollBarDoc->installEventFilter(this);
  PaintBoxDoc->AlPulsar = [this](QMouseEvent* e) {
    FArrastrando = true;
    // The press point is the origin of the first drag step; Arrastra moves it forward after each
    // step.
    FPuntoArrastre = e->position().toPoint();
    PaintBoxDoc->setCursor(Qt::SizeAllCursor);
  };
  PaintBoxDoc->AlMover = [this](QMouseEvent* e) {
    if (FArrastrando) Arrastra(e->position().toPoint());
  };
  // The release point is applied as a last step, so motion between the final move and the release
  // is not lost.
  PaintBoxDoc->AlSoltar = [this](QMouseEvent* e) {
    if (FArrastrando) Arrastra(e->position().toPoint());
    PaintBoxDoc->setCursor(Qt::OpenHandCursor);
    FArrastrando = false;
  };
  PaintBoxDoc->AlEntrar = [this] { PaintBoxDoc->setCursor(Qt::OpenHandCursor); };
  PaintBoxDoc->AlSalir = [this] {
    // Leaving the box ends the drag, so a later move without a new press does not scroll.
    FArrastrando = false;
    PaintBoxDoc->unsetCursor();
  };
}

TFormDocQuzPreview::~TFormDocQuzPreview() = default;

tk::TBotonQuz* TFormDocQuzPreview::NuevoBoton(const char* nombre, int glifo) {
  auto* b = new tk::TBotonQuz(PanelBotones);
  b->setObjectName(nombre);
  // Every button gets the same 34 x 30 size and both the normal and the large form of its glyph.
  b->setFixedSize(34, 30);
  b->setGlyph(GlyphPreview(static_cast<tGlyphPreview>(glifo)));
  b->setGlyphBig(GlyphPreview(static_cast<tGlyphPreview>(glifo), true));
  return b;
}

void TFormDocQuzPreview::TraduceTextos() {
  const tk::CaptionsIdioma& c = tk::Captions();
  // Runs from the constructor and again on each show that the program itself makes.
  BotonPrimera->setToolTip(Q(c.primeraPagina));
  BotonPujar->setToolTip(Q(c.paginaAnterior));
  BotonBaixar->setToolTip(Q(c.paginaSiguiente));
  BotonUltima->setToolTip(Q(c.ultimaPagina));
  BotonZoomIn->setToolTip(Q(c.aumentarZoom));
  BotonZoomOut->setToolTip(Q(c.disminuirZoom));
  BotonZoomCentrar->setToolTip(QCoreApplication::translate("TFormDocQuzPreview", "Ajusta"));
  BotonPrintActual->setToolTip(Q(c.imprimirPaginaActual));
  BotonPrintTodo->setToolTip(Q(c.imprimirTodo));
  BotonPrintPDF->setToolTip(Q(c.exportarPDF));
  BotonExportarTxt->setToolTip(Q(c.exportarTexto));
  BotonExportarWord->setToolTip(Q(c.exportarWord));
}

void TFormDocQuzPreview::SetPreviewDoc(tDoc* documento) {
  FUtil->SetDoc(documento);
  // Invalidated after the new document is attached so its pages get repainted; the scroll bar then
  // takes the new layout's range.
  FUtil->Invalidate();
  ActualizaEtiquetaYScroll();
}

void TFormDocQuzPreview::ColocaControles() {
  PanelBotones->setGeometry(0, 0, width(), kAltoPanel);
  const int izquierda = kMargen, arriba = kAltoPanel + 4;
  const int anchoScroll = ScrollBarDoc->sizeHint().width();
  // For an 800 x 600 window and a 17 px scroll bar: width 800 - 8 - 17 - 16 = 759, height 600 - 42
  // - 8 = 550, scroll bar at x 775, leaving 8 px at the right. std::max keeps both sizes at 0
  // instead of negative in a tiny window.
  const int ancho = std::max(0, width() - izquierda - anchoScroll - 16);
  const int alto = std::max(0, height() - arriba - kMargen);
  PaintBoxDoc->setGeometry(izquierda, arriba, ancho, alto);
  ScrollBarDoc->setGeometry(izquierda + ancho + kMargen, arriba, anchoScroll, alto);
}

void TFormDocQuzPreview::AlVencerTimerResize() {
  // Stopping here covers the direct calls from showEvent and resizeEvent, so a pending timeout
  // does not lay out a second time.
  TimerResize->stop();
  ColocaControles();
  // Controls are placed before LayoutPages so the pages are laid out for the paint box's new size.
  FUtil->LayoutPages();
  ActualizaEtiquetaYScroll();
}

void TFormDocQuzPreview::ActualizaEtiquetaYScroll() {
  // setRange and setValue emit valueChanged; while the flag is set, AlCambiarScroll ignores them
  // instead of pushing the same position back into the helper.
  FDesdeCodigo = true;
  if (FUtil->IsEmpty()) {
    // Empty document: a zero-length range and the label 0/0.
    ScrollBarDoc->setRange(0, 0);
    ScrollBarDoc->setValue(0);
    EtqPag->setText("0/0");
  } else {
    ScrollBarDoc->setRange(FUtil->ScrollMin(), FUtil->ScrollMax());
    ScrollBarDoc->setSingleStep(FUtil->SmallStep());
    ScrollBarDoc->setPageStep(FUtil->LargeStep());
    ScrollBarDoc->setValue(FUtil->ScrollPosition());
    ActualizaEtiqueta();
  }
  FDesdeCodigo = false;
}

void TFormDocQuzPreview::ActualizaEtiqueta() {
  if (FUtil->IsEmpty()) return;
  // CurrentPage is 0-based: page index 2 of 5 pages reads 3/5.
  EtqPag->setText(QString::number(FUtil->CurrentPage() + 1) + "/" + QString::number(FUtil->Doc()->PageCount()));
}

void TFormDocQuzPreview::AlCambiarScroll(int valor) {
  if (FDesdeCodigo) return;
  // A user move of the bar scrolls the strip; only the label has to follow, since the bar already
  // shows the value.
  FUtil->SetScrollPosition(valor);
  ActualizaEtiqueta();
}

void TFormDocQuzPreview::GoToPage(int n) {
  FUtil->GoToPage(n);
  ActualizaEtiquetaYScroll();
}

void TFormDocQuzPreview::GoRelativePage(int delta) {
  FUtil->GoRelativePage(delta);
  ActualizaEtiquetaYScroll();
}

void TFormDocQuzPreview::ZoomBySteps(int n) {
  if (FUtil->IsEmpty()) return;
  // The helper's zoom is replaced by the value n steps away from the current one; an empty
  // document keeps its zoom.
  FUtil->SetZoom(ZoomTrasPasos(FUtil->Zoom(), n), true);
  ActualizaEtiquetaYScroll();
}

void TFormDocQuzPreview::Ajusta() {
  if (FUtil->IsEmpty()) return;
  FUtil->SetHorizontalOffset(0);
  FUtil->GoToPage(FUtil->CurrentPage());
  FUtil->SetZoom(1.0f, false);
  ActualizaEtiquetaYScroll();
}

void TFormDocQuzPreview::Arrastra(const QPoint& punto) {
  if (punto == FPuntoArrastre) return;
  // Moves are relative to the last applied point: from (10, 10) to (15, 7) the strip shifts by (5,
  // -3), and the stored point then becomes (15, 7).
  FUtil->Desplaza(punto.x() - FPuntoArrastre.x(), punto.y() - FPuntoArrastre.y());
  ActualizaEtiquetaYScroll();
  FPuntoArrastre = punto;
}

void TFormDocQuzPreview::AlRueda(int delta, bool control) {
  // With Ctrl only the sign counts: any positive delta is one zoom-in step and any negative delta
  // is one zoom-out step.
  if (delta == 0) return;
  if (control) {
    ZoomBySteps(delta > 0 ? 1 : -1);
    return;
  }
  if (FUtil->IsEmpty()) return;
  // One usual notch of 120 with a single step of 20 gives 40, so position 100 becomes 60; turning
  // the wheel away from the user moves up the strip.
  const double filas = static_cast<double>(ScrollBarDoc->singleStep()) * delta / 60.0;
  FUtil->SetScrollPosition(ScrollBarDoc->value() - static_cast<int>(std::nearbyint(filas)));
  // The paint happens now; input waits for the next turn of the loop.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  ActualizaEtiquetaYScroll();
}

void TFormDocQuzPreview::ImprimeActual() {
  // Pages reach Print 1-based: with page index 2 shown, the range is 3 to 3 and 3 is also passed
  // as the current page.
  if (FUtil->IsEmpty()) return;
  const int actual = FUtil->CurrentPage() + 1;
  Print(*FUtil->Doc(), this, nullptr, actual, actual, actual, 1);
}

void TFormDocQuzPreview::ImprimeTodo() {
  if (FUtil->IsEmpty()) return;
  // All pages from 1 to PageCount, with the shown page passed as the current one.
  Print(*FUtil->Doc(), this, nullptr, 1, FUtil->Doc()->PageCount(), FUtil->CurrentPage() + 1, 1);
}

void TFormDocQuzPreview::ExportaPdf() {
  if (FUtil->IsEmpty()) return;
  std::string fichero;
  bool abierto = false;
  // The file name and the opened flag that come back through fichero and abierto are not used
  // here.
  ExportPDF(*FUtil->Doc(), fichero, abierto, this, FUtil->CurrentPage() + 1);
}

std::string TFormDocQuzPreview::ExportaTexto() {
  if (FUtil->IsEmpty()) return {};
  // Returns the path of the written file, or an empty string for an empty document.
  return ExportaTextoTemporal(*FUtil->Doc());
}

void TFormDocQuzPreview::ExportaWord() {
  // No word-processor model is ever attached.
  BotonExportarWord->hide();
  QApplication::beep();
}

void TFormDocQuzPreview::showEvent(QShowEvent* evento) {
  TFormTraducible::showEvent(evento);
  // Shows made by the window system, such as a restore from minimized, skip the layout, the
  // maximize and the caption refresh.
  if (evento->spontaneous()) return;
  // The pages are placed for the size it is shown at, not 300 ms later; the maximize that
  // follows is laid out as it arrives (resizeEvent).
  AlVencerTimerResize();
  // Adding Maximized keeps every other state flag that is already set.
  setWindowState(windowState() | Qt::WindowMaximized);
  TraduceTextos();
}

void TFormDocQuzPreview::paintEvent(QPaintEvent* evento) {
  TFormTraducible::paintEvent(evento);
  // Only the first paint gets past this check; it tells the helper that the window has now been
  // painted.
  if (FPintado) return;
  FPintado = true;
  FUtil->SetReady();
}

void TFormDocQuzPreview::resizeEvent(QResizeEvent* evento) {
  TFormTraducible::resizeEvent(evento);
  // A minimized window has no useful size to lay out for.
  if (isMinimized()) return;
  // A maximized window is not resized by dragging its border: this is the one resize of the
  // maximize, laid out at once. Only the normal window's resizes are folded by the timer.
  if (isMaximized() || isFullScreen()) {
    AlVencerTimerResize();
    return;
  }
  // Restarting drops the earlier countdown, so only the last resize of a border drag lays out.
  TimerResize->start(kRetardoResizeMs);
}

void TFormDocQuzPreview::closeEvent(QCloseEvent* evento) {
  // Runs before deleteLater and the callback, so it happens for modal and modeless windows alike.
  BorraTextosExportadosHoy();
  evento->accept();
  // Deletion waits for the event loop, so the code below still runs on a live window.
  deleteLater();
  if (AlCerrar) {
    // A copy is called, so the call does not run from the member itself.
    const std::function<void()> aviso = AlCerrar;
    aviso();
  }
}

void TFormDocQuzPreview::wheelEvent(QWheelEvent* evento) {
  // Ctrl is read from the event's modifiers; the event is always accepted so it does not go on to
  // a parent.
  AlRueda(evento->angleDelta().y(), evento->modifiers() & Qt::ControlModifier);
  evento->accept();
}

bool TFormDocQuzPreview::eventFilter(QObject* objeto, QEvent* evento) {
  // The wheel is the window's wherever it turns (the scroll bar would use its own steps).
  if ((objeto == ScrollBarDoc || objeto == PaintBoxDoc) && evento->type() == QEvent::Wheel) {
    auto* rueda = static_cast<QWheelEvent*>(evento);
    AlRueda(rueda->angleDelta().y(), rueda->modifiers() & Qt::ControlModifier);
    // Returning true consumes the event, so the child never scrolls by its own amount.
    return true;
  }
  return TFormTraducible::eventFilter(objeto, evento);
}

TFormDocQuzPreview* Preview(tDoc& d, const std::string& Caption, bool Modal) {
  // Pending runs are placed first so the preview's page count and layout include them.
  d.FlushRuns();
  auto* ventana = new TFormDocQuzPreview(nullptr);
  ventana->SetPreviewDoc(&d);
  ventana->setWindowTitle(Q(Caption));
  // Modeless: nothing owns the window, and it frees itself when closed.
  if (!Modal) {
    ventana->show();
    return ventana;
  }
  // The QPointer becomes null if the window is already destroyed, and the final delete then does
  // nothing.
  QPointer<TFormDocQuzPreview> guarda(ventana);
  QEventLoop bucle;
  bool cerrada = false;
  // bucle and cerrada live until the window is deleted below, so the captured references stay
  // valid for every call.
  ventana->AlCerrar = [&bucle, &cerrada] {
    cerrada = true;
    bucle.quit();
  };
  // ApplicationModal blocks input to all other windows while the local loop runs.
  ventana->setWindowModality(Qt::ApplicationModal);
  ventana->show();
  // If the window already closed during show, exec is skipped, since no later quit would end it.
  if (!cerrada) bucle.exec();
  // Deleting it here drops the release it asked for when it closed.
  delete guarda.data();
  return nullptr;
}

// The result is dropped: the modal Preview always returns null.
void ShowPreview(tDoc& d, const std::string& Caption) { Preview(d, Caption, true); }

}  // namespace doc
