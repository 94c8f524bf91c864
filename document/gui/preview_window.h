#pragma once
// TFormDocQuzPreview: the preview of a document. The pages are stacked in one strip
// (TUtilPreviewDoc) scrolled by the scroll bar, the wheel, dragging and the page keys, zoomed
// in steps (Ctrl + wheel), and from here printed (current page or all), exported to PDF or to
// a text file opened at once. Esc closes it; closing deletes today's text exports
// (BorraTextosExportadosHoy, export.h), and the window then releases itself.
//
// ShowPreview and Preview stand for tDoc.ShowPreview and tDoc.Preview: free functions here,
// since the document library has no widgets.

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "document/gui/preview_util.h"
#include "toolkit/gui/translator.h"

class QCloseEvent;
class QLabel;
class QPaintEvent;
class QResizeEvent;
class QScrollBar;
class QShortcut;
class QShowEvent;
class QTimer;
class QWheelEvent;

namespace tk {
class TBotonQuz;
}

namespace doc {

class tDoc;

// Start and minimum size of the window; it then takes 0.65 x 0.8 of its screen's available
// area. The re-layout waits this long after the last resize of the normal window; the first
// show and the resizes of the maximized window are laid out at once.
inline constexpr int kAnchoInicialPreview = 564, kAltoInicialPreview = 465;
inline constexpr int kMinimoPreview = 430;
inline constexpr int kRetardoResizeMs = 300;

class TFormDocQuzPreview : public tk::TFormTraducible<QWidget> {
 public:
  explicit TFormDocQuzPreview(QWidget* padre = nullptr);
  ~TFormDocQuzPreview() override;

  // Attaches the document (not owned; it must outlive the window), repaints and refreshes
  // the page label and the scroll bar.
  void SetPreviewDoc(tDoc* documento);
  TUtilPreviewDoc& Util() { return *FUtil; }

  // Navigation and zoom, each followed by the label and scroll-bar refresh.
  void GoToPage(int n);
  void GoRelativePage(int delta);
  // n steps of x1.25 or x0.8, snapped.
  void ZoomBySteps(int n);
  // Zoom 1 with the current page centred.
  void Ajusta();
  // Scroll bar := the layout's range, steps and position (its change handler ignores it);
  // EtqPag := "page/count".
  void ActualizaEtiquetaYScroll();

  // The buttons' actions (tests call them directly). Print, PDF and text do nothing for an
  // empty document. ExportaTexto gives the written file, or empty.
  void ImprimeActual();
  void ImprimeTodo();
  void ExportaPdf();
  std::string ExportaTexto();
  // The Word export is not available: the button hides itself and beeps.
  void ExportaWord();

  // The wheel: with Ctrl one zoom step per notch direction, else delta / 60 small steps.
  void AlRueda(int delta, bool control);
  // The resize timer: controls placed, pages laid out again.
  void AlVencerTimerResize();
  // Paint box and scroll bar placed in the client area.
  void ColocaControles();

  // Told once the window has closed (the modal preview's loop).
  std::function<void()> AlCerrar;

  QWidget* PanelBotones;
  TPaintBoxDoc* PaintBoxDoc;
  QScrollBar* ScrollBarDoc;
  QLabel* EtqPag;
  tk::TBotonQuz* BotonPrimera;
  tk::TBotonQuz* BotonPujar;
  tk::TBotonQuz* BotonBaixar;
  tk::TBotonQuz* BotonUltima;
  tk::TBotonQuz* BotonZoomIn;
  tk::TBotonQuz* BotonZoomOut;
  tk::TBotonQuz* BotonZoomCentrar;
  tk::TBotonQuz* BotonPrintActual;
  tk::TBotonQuz* BotonPrintTodo;
  tk::TBotonQuz* BotonPrintPDF;
  tk::TBotonQuz* BotonExportarTxt;
  tk::TBotonQuz* BotonExportarWord;
  QTimer* TimerResize;

 protected:
  // The hints of the buttons (built-in captions; "Ajusta" from the window's own texts).
  void TraduceTextos() override;
  void showEvent(QShowEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void wheelEvent(QWheelEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The constructor's steps, called in this order: the children are made in focus order.
  // The button row with the page label, hidden Word button included.
  void CreaPanelBotones();
  // The paint box of the pages, its scroll bar and the resize timer.
  void CreaVistaPaginas();
  // Esc, page down and page up as window shortcuts.
  void CreaAtajos();
  // Buttons, scroll bar and timer to their actions.
  void ConectaBotones();
  // The wheel filter on the paint box and the scroll bar, and dragging the strip.
  void ConectaArrastre();
  tk::TBotonQuz* NuevoBoton(const char* nombre, int glifo);
  void Arrastra(const QPoint& punto);
  void AlCambiarScroll(int valor);
  // EtqPag := "page/count"; left as it is for an empty document.
  void ActualizaEtiqueta();

  std::unique_ptr<TUtilPreviewDoc> FUtil;
  bool FPintado = false;
  bool FDesdeCodigo = false;
  bool FArrastrando = false;
  QPoint FPuntoArrastre;
};

// tDoc.Preview: places the pending runs, opens a preview of the document titled Caption with
// no owner; Modal: waits until it closes and destroys it (returns null); otherwise shows it
// and returns it (it releases itself when closed; the document must outlive it).
TFormDocQuzPreview* Preview(tDoc& d, const std::string& Caption, bool Modal);
// tDoc.ShowPreview: the modal preview.
void ShowPreview(tDoc& d, const std::string& Caption);

}  // namespace doc
