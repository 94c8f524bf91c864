#pragma once
// TFormMenuFuerzas: the main window. It holds the run's one chart and shows its wheel with
// hover texts; the moment can be typed, set to now, stepped or played in time, the place
// sent back to the start place, the bodies and aspects of the wheel chosen, and the
// interface language switched. Its buttons open the place picker, the saved charts, the
// chart editor, the settings, the forces table, both reports and the about window; each of
// those windows is made on first use, kept for the run and shown modally. Which bodies and
// aspects each drawing and report takes is chart_requirements.h's; the window only hands on
// what is ticked.
//
// The wheel is drawn into the paint box's cached picture, never inside a paint event: a
// paint only shows the cache, and restarts the repaint timer when the box's size no longer
// matches it. Closing a modal window, a language switch and a changed wheel setting restart
// the timer too, so the next wheel reflects them.

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "astro/chart_records.h"
#include "reports/chart_wheel.h"
#include "toolkit/gui/translator.h"

class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QTimer;
class TCajaHint;
class TListaMarcas;
class TPaintBoxCarta;
class TPanelDatosCarta;
class TPanelPasos;
class TFormConfig;
class TFormCreditsDonar;
class TFormEditarCarta;
class TFormListaCartas;
class TFormNuevaVersion;
class TFormPoblacion;
class TFormTablaFuerzas;

namespace doc {
class tDoc;
}

namespace bd {
class TEditBD;
class TRadioGroup;
}  // namespace bd

namespace tk {
class TBotonQuz;
}

class TFormMenuFuerzas : public tk::TFormTraducible<QMainWindow> {
 public:
  explicit TFormMenuFuerzas(QWidget* padre = nullptr);
  ~TFormMenuFuerzas() override;

  // Whether the window's creation found no settings (the about window is shown once the first
  // wheel is on screen).
  bool PrimeraEjecucion() const { return FPrimeraEjecucion; }
  // How many times the wheel was drawn (tests and benchmarks).
  int VecesRepintada() const { return FVecesRepintada; }

  // How the modal windows run, for every main window; empty: exec(). Tests and the program's test options replace it.
  inline static std::function<int(QDialog&)> EjecutaDialogo;
  // How a built report is shown; empty: the modal preview.
  std::function<void(doc::tDoc&, const std::string&)> MuestraDocumento;
  // How the forces report's wheel picture is drawn (chart, side, background); empty:
  // informes::CartaABitmap.
  std::function<QImage(const astro::TCartaAstral&, int, int)> DibujaImagenInforme;
  // How the forces report is built and shown (chart, length, picture); empty:
  // GeneraInformeFuerzas through MuestraDocumento.
  std::function<void(const astro::TCartaAstral&, int, const QImage&)> GeneraFuerzas;
  // Called once after the first paint that shows a wheel of the box's size (start-up timing).
  std::function<void()> AlPintarCarta;
  // Called once the start is over: after that paint, the place picker made ready, the about
  // window of a first run closed and the new-version check started.
  std::function<void()> AlTerminarArranque;

  // Placed where it was left before it is shown.
  void setVisible(bool visible) override;

 protected:
  void TraduceTextos() override;
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The tests' way in (tests/app/support/main_window_access.h).
  friend struct TAccesoMenuFuerzas;

  void CreaControles();
  // The size and place of a new window: its own size, within the screen's work area.
  void ColocaAlCrear();
  void CreaDisposicion();
  void Conecta();

  // What the choice lists have ticked, and the requirements they make.
  std::vector<int> AstrosMarcados() const;
  std::vector<int> AspectosMarcados() const;
  void FijaRequisitosPantalla();
  void FijaRequisitosFuerzas();

  void RepintaCarta();
  void CargaOpcionesMenu();
  void AplicaFechaHoraOficial();
  void AvanzaMomento();
  // Takes a changed moment and place into the chart and shows its dates. A moment past an end
  // of the calendar stops at that end (AjustaAlCalendario): playing stops and the user is told.
  void TomaHoraYLugar(astro::THoraYLugar nuevo);
  void MuestraDatosCarta();
  void MuestraFechasHoras();
  void MuestraNombresLugar();
  bool VaAPoblacionInicio();
  void VaAPaisUsuario();
  // The place picker's box for each country of the start place (the stored one, then the
  // chart's) whose population table is missing, so the fall-back place is not silent.
  void AvisaFaltaTablasInicio();
  // The line under the wheel: the hint, or while the wheel's houses are Porphyry's the warning
  // that says so.
  void MuestraInfoGrafico();
  void BorraImagenCarta();
  void ReiniciaCierreGrupos();
  // Restarts the repaint timer: the wheel is computed and drawn again 100 ms after the last call.
  void ReiniciaRepintado();
  // The choice lists at the picture's top right corner, in as many columns as fit.
  void ColocaListas();
  void AlternaGrupo(TListaMarcas* abrir, TListaMarcas* cerrar);
  void PintadoImagenDoc();
  // What the start leaves for after the first wheel is on screen.
  void TerminaArranque();
  int Ejecuta(QDialog& dialogo);
  void Muestra(doc::tDoc& d, const std::string& titulo);
  void GeneraInformeNatal();
  // The forces report of the chart at the chosen length (no choice: the shortest).
  void MuestraInformeFuerzas(const QImage& imagen);
  // Once the new-version check has finished: the poll stops, and a newer version is told.
  void AtiendeNuevaVersion();

  // The handlers.
  void TimerRepintarTimer();
  void TimerPlayTimer();
  void TimerCierreAstrosEtcTimer();
  void ImagenDocMouseMove(const QPoint& p);
  void ImagenDocClick();
  void ImagenDocMouseDownDerecho(const QPoint& p);
  void MenuCopiarClick();
  void OpcVerbosidadClick();
  void TxtFechaHoraOficialEditingDone();
  void TxtNomCartaEditingDone();
  void BotonAhoraClick();
  void BotonAtrasUnoClick();
  void BotonDelanteUnoClick();
  void BotonHaciaAtrasClick();
  void BotonHaciaDelanteClick();
  void BotonExpandirAstrosMostrarClick();
  void BotonExpandirAspectosMostrarClick();
  void GrupoAstrosMostrarClick();
  void GrupoAspectosMostrarClick();
  void BotonIrACasaClick();
  void BotonIdiomaClick(const QObject* boton);
  void BotonPoblacionClick();
  void BotonCargaCartaClick();
  void BotonGuardaCartaClick();
  void BotonConfigUsuClick();
  void BotonTablaFuerzasClick();
  void BotonInformeFuerzasPlanetariasClick();
  void BotonInformeCartaNatalClick();
  void BotonInformeRevolucionSolarClick();
  void BotonInfoProgClick();
  void TimerNuevaVersionTimer();

  // The run's chart and the hover boxes of the picture shown.
  astro::TCartaAstral CartaActual;
  informes::TInfosImagen CajasImagen;
  bool CartaDibujada = false;
  int SentidoPlay = 1;
  std::string FTextoHint;       // the hover box's text as joined (CR LF between the boxes')
  bool FCasasPorfirio = false;  // the wheel drawn last has Porphyry houses
  int FVecesRepintada = 0;
  bool FCreada = false;
  bool FPrimeraEjecucion = false;
  bool FMostrada = false;
  bool FArrancada = false;  // the first wheel of the box's size has been painted

  QWidget* FCentral = nullptr;
  QWidget* FColumna = nullptr;

  TPaintBoxCarta* ImagenDoc = nullptr;
  QFrame* BordeImagen = nullptr;
  QFrame* BordeControles = nullptr;
  QLabel* EtqInfoGrafico = nullptr;
  QLabel* ImgOjo = nullptr;
  TCajaHint* MemoHint = nullptr;
  QMenu* PopupImagen = nullptr;
  QAction* MenuCopiar = nullptr;
  TPanelPasos* PanelControles = nullptr;
  TPanelDatosCarta* Panel2 = nullptr;
  QGroupBox* PanelFuerzas = nullptr;
  bd::TRadioGroup* OpcVerbosidad = nullptr;
  tk::TBotonQuz* BotonInformeFuerzasPlanetarias = nullptr;
  tk::TBotonQuz* BotonTablaFuerzas = nullptr;
  tk::TBotonQuz* BotonConfigUsu = nullptr;
  QGroupBox* PanelCartaNatal = nullptr;
  tk::TBotonQuz* BotonInformeCartaNatal = nullptr;
  QGroupBox* PanelCartaNatal1 = nullptr;
  tk::TBotonQuz* BotonInformeRevolucionSolar = nullptr;
  tk::TBotonQuz* BotonExpandirAstrosMostrar = nullptr;
  tk::TBotonQuz* BotonExpandirAspectosMostrar = nullptr;
  TListaMarcas* GrupoAstrosMostrar = nullptr;
  TListaMarcas* GrupoAspectosMostrar = nullptr;
  tk::TBotonQuz* BotonES = nullptr;
  tk::TBotonQuz* BotonCA = nullptr;
  tk::TBotonQuz* BotonFR = nullptr;
  tk::TBotonQuz* BotonEN = nullptr;
  QTimer* TimerRepintar = nullptr;
  QTimer* TimerPlay = nullptr;
  QTimer* TimerCierreAstrosEtc = nullptr;
  QTimer* TimerNuevaVersion = nullptr;

  // The windows made so far; null before their first use.
  TFormPoblacion* FFormPoblacion = nullptr;
  TFormListaCartas* FFormListaCartas = nullptr;
  TFormEditarCarta* FFormEditarCarta = nullptr;
  TFormConfig* FFormConfig = nullptr;
  TFormTablaFuerzas* FFormTablaFuerzas = nullptr;
  TFormCreditsDonar* FFormCreditsDonar = nullptr;
  TFormNuevaVersion* FFormNuevaVersion = nullptr;
};
