#pragma once
// TFormMenuFuerzas: the main window. It holds the run's one chart and shows its wheel with
// hover texts; the moment can be typed, set to now, stepped or played in time, the place
// sent back to the start place, the bodies and aspects of the wheel chosen, and the
// interface language switched. Its buttons open the place picker, the saved charts, the
// chart editor, the settings, the forces table, both reports and the about window; each of
// those windows is made on first use, kept for the run and shown modally.
//
// The wheel is drawn into the paint box's cached picture, never inside a paint event: a
// paint only shows the cache, and restarts the repaint timer when the box's size no longer
// matches it. Closing a modal window, a language switch and a changed wheel setting restart
// the timer too, so the next wheel reflects them.

#include <QImage>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "astro/chart_records.h"
#include "reports/chart_wheel.h"
#include "toolkit/gui/translator.h"

class QCheckBox;
class QDialog;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class TPaintBoxCarta;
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

// The six step units in days, indexed by the unit slider: minute, hour, day, week, month, year.
inline constexpr std::array<double, 6> DuracionPeriodos = {1.0 / 1440, 1.0 / 24, 1, 7, 30, 365};
// Fixed Spanish names of the units: the step labels do not follow the interface language.
inline constexpr std::array<const char*, 6> NombresPeriodoSingular = {"Minuto", "Hora", "Día", "Semana", "Mes", "Año"};
inline constexpr std::array<const char*, 6> NombresPeriodoPlural = {"Minutos", "Horas", "Días",
                                                                    "Semanas", "Meses", "Años"};

// The body items of the choice list, in their order, and the aspect items (types 1..7).
inline constexpr int kNumAstrosMostrar = 25;
inline constexpr std::array<int, kNumAstrosMostrar> kAstrosMostrar = {
    astro::ptSol,       astro::ptLuna,    astro::ptMercurio, astro::ptVenus,   astro::ptMarte,
    astro::ptJupiter,   astro::ptSaturno, astro::ptUrano,    astro::ptNeptuno, astro::ptPluton,
    astro::ptNodoNorte, astro::ptNodoSur, astro::ptAlgol,    astro::ptCeres,   astro::ptEros,
    astro::ptFortuna,   astro::ptJuno,    astro::ptLilith,   astro::ptNessus,  astro::ptPallas,
    astro::ptPholus,    astro::ptQuiron,  astro::ptRegulus,  astro::ptSpica,   astro::ptVesta};
inline constexpr int kNumAspectosMostrar = 7;
// Columns of the body list where the picture is wide enough.
inline constexpr int kColumnasAstrosMostrar = 5;

// Window and timer constants.
inline constexpr int kAnchoMenuFuerzas = 869;
inline constexpr int kAltoMenuFuerzas = 618;
inline constexpr int kAnchoMinMenuFuerzas = 710;
inline constexpr int kAltoMinMenuFuerzas = 618;
inline constexpr int kIntervaloRepintarMs = 100;
inline constexpr int kIntervaloPlayMs = 100;
inline constexpr int kCierreGruposMs = 10000;
// The hover box's background (0xBBGGRR: light yellow) and the copied picture's side.
inline constexpr int kColorMemoHint = 13565951;
inline constexpr int kLadoImagenCopiada = 1200;
// The forces report's wheel picture, and the points it always shows besides the screen's.
inline constexpr int kLadoImagenInformeFuerzas = 2000;
inline constexpr std::array<int, 13> kAstrosImagenFuerzas = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 30, 31, 32};
// The new-version poll.
inline constexpr int kIntervaloNuevaVersionMs = 1000;
// The fixed place of the (hidden) solar-return report.
inline constexpr const char* kPaisRevolucionSolar = "ES";
inline constexpr int kPoblacionRevolucionSolar = 3120514;

// "Paso: <n> <unit>" with the unit lower-cased, singular for n = 1.
std::string TextoEtiquetaPaso(int unidad, int n);

// (width, height) in pixels of a hover text in a font: the widest of its CR LF lines, and the
// number of lines times (the height of "Âq" plus 1).
struct TMedidaTexto {
  int Ancho = 0;
  int Alto = 0;
};
TMedidaTexto MideTextoMemo(const QLabel* memo, const std::string& texto);

class TFormMenuFuerzas : public tk::TFormTraducible<QMainWindow> {
 public:
  explicit TFormMenuFuerzas(QWidget* padre = nullptr);
  ~TFormMenuFuerzas() override;

  // The run's chart and the hover boxes of the picture shown.
  astro::TCartaAstral CartaActual;
  informes::TInfosImagen CajasImagen;
  bool CartaDibujada = false;
  int SentidoPlay = 1;

  void RepintaCarta();
  astro::TConjuntoAstros AstrosMostrados() const;
  void FijaRequisitosPantalla();
  void FijaRequisitosFuerzas();
  void TraduceTextos() override;
  void CargaOpcionesMenu();
  void AplicaFechaHoraOficial();
  double SumaPeriodos(double momento) const;
  void AvanzaMomento();
  // Takes a changed moment and place into the chart and shows its dates. A moment past an end
  // of the calendar stops at that end (AjustaAlCalendario): playing stops and the user is told.
  void TomaHoraYLugar(astro::THoraYLugar nuevo);
  void MuestraDatosCarta();
  void MuestraFechasHoras();
  void MuestraNombresLugar();
  bool VaAPoblacionInicio();
  void VaAPaisUsuario();
  void ActualizaEtiquetaPaso();
  // The line under the wheel: the hint, or while the wheel's houses are Porphyry's the warning
  // that says so.
  void MuestraInfoGrafico();
  void InicializaBarrasPeriodo();
  void BorraImagenCarta();
  void ReiniciaCierreGrupos();
  // Restarts the repaint timer: the wheel is computed and drawn again 100 ms after the last call.
  void ReiniciaRepintado();
  // Places the controls for the window's size (nothing while minimized).
  void ColocaControles();

  // The handlers; tests call them directly.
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

  // The commands.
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
  // The forces report of the chart at the chosen length (no choice: the shortest).
  void MuestraInformeFuerzas(const QImage& imagen);
  // Once the new-version check has finished: the poll stops, and a newer version is told.
  void AtiendeNuevaVersion();
  // Whether the window's creation found no settings (the about window was shown).
  bool PrimeraEjecucion() const { return FPrimeraEjecucion; }

  // The windows made so far; null before their first use.
  TFormPoblacion* FormPoblacion() const { return FFormPoblacion; }
  TFormListaCartas* FormListaCartas() const { return FFormListaCartas; }
  TFormEditarCarta* FormEditarCarta() const { return FFormEditarCarta; }
  TFormConfig* FormConfig() const { return FFormConfig; }
  TFormTablaFuerzas* FormTablaFuerzas() const { return FFormTablaFuerzas; }
  TFormCreditsDonar* FormCreditsDonar() const { return FFormCreditsDonar; }
  TFormNuevaVersion* FormNuevaVersion() const { return FFormNuevaVersion; }

  // How the modal windows run, for every main window (the about window runs inside the
  // constructor); empty: exec(). Tests and the program's test options replace it.
  inline static std::function<int(QDialog&)> EjecutaDialogo;
  // How a built report is shown; empty: the modal preview.
  std::function<void(doc::tDoc&, const std::string&)> MuestraDocumento;
  // How the forces report's wheel picture is drawn (chart, side, background); empty:
  // informes::CartaABitmap.
  std::function<QImage(const astro::TCartaAstral&, int, int)> DibujaImagenInforme;
  // How the forces report is built and shown (chart, length, picture); empty:
  // GeneraInformeFuerzas through MuestraDocumento.
  std::function<void(const astro::TCartaAstral&, int, const QImage&)> GeneraFuerzas;

  // The text of the hover box as joined (CR LF between the boxes' texts).
  const std::string& TextoMemoHint() const { return FTextoHint; }
  // How many times the wheel was drawn (tests and benchmarks).
  int VecesRepintada() const { return FVecesRepintada; }
  // Called once after the first paint that shows a wheel of the box's size (start-up timing).
  std::function<void()> AlPintarCarta;

  TPaintBoxCarta* ImagenDoc;
  QFrame* BordeImagen;
  QFrame* BordeControles;
  QLabel* EtqInfoGrafico;
  QLabel* ImgOjo;
  QLabel* MemoHint;
  QMenu* PopupImagen;
  QAction* MenuCopiar;
  QFrame* PanelControles;
  tk::TBotonQuz* BotonAtrasUno;
  tk::TBotonQuz* BotonDelanteUno;
  tk::TBotonQuz* BotonHaciaAtras;
  tk::TBotonQuz* BotonHaciaDelante;
  QSlider* BarraPeriodos;
  QSlider* BarraNumPeriodos;
  QLabel* EtqPeriodo;
  QLabel* EtqNumPeriodos;
  QGroupBox* Panel2;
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
  QGroupBox* PanelFuerzas;
  bd::TRadioGroup* OpcVerbosidad;
  tk::TBotonQuz* BotonInformeFuerzasPlanetarias;
  tk::TBotonQuz* BotonTablaFuerzas;
  tk::TBotonQuz* BotonConfigUsu;
  QGroupBox* PanelCartaNatal;
  tk::TBotonQuz* BotonInformeCartaNatal;
  QGroupBox* PanelCartaNatal1;
  tk::TBotonQuz* BotonInformeRevolucionSolar;
  tk::TBotonQuz* BotonExpandirAstrosMostrar;
  tk::TBotonQuz* BotonExpandirAspectosMostrar;
  QGroupBox* GrupoAstrosMostrar;
  std::array<QCheckBox*, kNumAstrosMostrar> ItemsAstros;
  QGroupBox* GrupoAspectosMostrar;
  std::array<QCheckBox*, kNumAspectosMostrar> ItemsAspectos;
  tk::TBotonQuz* BotonES;
  tk::TBotonQuz* BotonCA;
  tk::TBotonQuz* BotonFR;
  tk::TBotonQuz* BotonEN;
  tk::TBotonQuz* BotonInfoProg;
  QTimer* TimerRepintar;
  QTimer* TimerPlay;
  QTimer* TimerCierreAstrosEtc;
  QTimer* TimerNuevaVersion;

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void CreaControles();
  void Conecta();
  void ColocaColumnaDerecha(int ancho, int alto);
  void ColocaPanelControles();
  // The body list's width with the items in that many columns, and the items placed so.
  int AnchoGrupoAstros(int columnas) const;
  void ColocaItemsAstros(int columnas);
  void AlternaGrupo(QGroupBox* abrir, QGroupBox* cerrar);
  void PintadoImagenDoc();
  int Ejecuta(QDialog& dialogo);
  void Muestra(doc::tDoc& d, const std::string& titulo);
  void GeneraInformeNatal();

  QWidget* FCentral = nullptr;
  QWidget* FColumna = nullptr;
  QGridLayout* FRejillaAstros = nullptr;
  int FColumnasAstros = 0;
  std::string FTextoHint;
  bool FCasasPorfirio = false;  // the wheel drawn last has Porphyry houses
  int FVecesRepintada = 0;
  bool FCreada = false;
  bool FPrimeraEjecucion = false;
  bool FMostrada = false;
  TFormPoblacion* FFormPoblacion = nullptr;
  TFormListaCartas* FFormListaCartas = nullptr;
  TFormEditarCarta* FFormEditarCarta = nullptr;
  TFormConfig* FFormConfig = nullptr;
  TFormTablaFuerzas* FFormTablaFuerzas = nullptr;
  TFormCreditsDonar* FFormCreditsDonar = nullptr;
  TFormNuevaVersion* FFormNuevaVersion = nullptr;
};
