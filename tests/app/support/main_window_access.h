/*
 * Gives tests a view into one main window, naming its private state as the window holds it.
 * TAccesoMenuFuerzas binds, when it is built, references to the window's chart, picture boxes and
 * play flags, and pointers to its controls, panels and timers. It also forwards calls to the
 * window's own steps and handlers. The controls inside PanelControles and Panel2, and the two tick
 * lists, are reached through those panels at that moment, so the window must already hold them.
 * Every member refers into the window, so an access object must not outlive the window it came
 * from.
 */
#pragma once
// The tests' way into the main window: its private controls, chart, timers and steps, as the
// window holds them. `Dentro(ventana).TxtHoraUTC` reads like the window's own code.

#include <string>
#include <vector>

#include "app/chart_data_panel.h"
#include "app/chart_requirements.h"
#include "app/choice_list.h"
#include "app/form_menu_fuerzas.h"
#include "app/step_panel.h"

struct TAccesoMenuFuerzas {
  // Every member is bound here and never rebound. The nested ones dereference f.PanelControles,
  // f.Panel2 and both groups, so those must be non-null. A pointer member keeps the control it
  // pointed to at construction. If the window swaps a control afterwards, this struct still shows
  // the old one.
  explicit TAccesoMenuFuerzas(TFormMenuFuerzas& f)
      : Ventana(f),
        CartaActual(f.CartaActual),
        CajasImagen(f.CajasImagen),
        CartaDibujada(f.CartaDibujada),
        SentidoPlay(f.SentidoPlay),
        ImagenDoc(f.ImagenDoc),
        BordeImagen(f.BordeImagen),
        BordeControles(f.BordeControles),
        EtqInfoGrafico(f.EtqInfoGrafico),
        MemoHint(f.MemoHint),
        PopupImagen(f.PopupImagen),
        MenuCopiar(f.MenuCopiar),
        PanelControles(f.PanelControles),
        BotonAtrasUno(f.PanelControles->BotonAtrasUno),
        BotonDelanteUno(f.PanelControles->BotonDelanteUno),
        BarraPeriodos(f.PanelControles->BarraPeriodos),
        BarraNumPeriodos(f.PanelControles->BarraNumPeriodos),
        EtqPeriodo(f.PanelControles->EtqPeriodo),
        EtqNumPeriodos(f.PanelControles->EtqNumPeriodos),
        BotonInfoProg(f.PanelControles->BotonInfoProg),
        Panel2(f.Panel2),
        TxtNomCarta(f.Panel2->TxtNomCarta),
        BotonPoblacion(f.Panel2->BotonPoblacion),
        BotonIrACasa(f.Panel2->BotonIrACasa),
        TxtPais(f.Panel2->TxtPais),
        TxtPoblacion(f.Panel2->TxtPoblacion),
        TxtFechaOficial(f.Panel2->TxtFechaOficial),
        TxtHoraOficial(f.Panel2->TxtHoraOficial),
        TxtFechaUTC(f.Panel2->TxtFechaUTC),
        TxtHoraUTC(f.Panel2->TxtHoraUTC),
        TxtOffset(f.Panel2->TxtOffset),
        BotonCargaCarta(f.Panel2->BotonCargaCarta),
        BotonGuardaCarta(f.Panel2->BotonGuardaCarta),
        OpcVerbosidad(f.OpcVerbosidad),
        BotonInformeFuerzasPlanetarias(f.BotonInformeFuerzasPlanetarias),
        BotonTablaFuerzas(f.BotonTablaFuerzas),
        BotonConfigUsu(f.BotonConfigUsu),
        PanelCartaNatal(f.PanelCartaNatal),
        BotonInformeCartaNatal(f.BotonInformeCartaNatal),
        PanelCartaNatal1(f.PanelCartaNatal1),
        BotonInformeRevolucionSolar(f.BotonInformeRevolucionSolar),
        BotonExpandirAstrosMostrar(f.BotonExpandirAstrosMostrar),
        BotonExpandirAspectosMostrar(f.BotonExpandirAspectosMostrar),
        GrupoAstrosMostrar(f.GrupoAstrosMostrar),
        ItemsAstros(f.GrupoAstrosMostrar->Items()),
        GrupoAspectosMostrar(f.GrupoAspectosMostrar),
        ItemsAspectos(f.GrupoAspectosMostrar->Items()),
        BotonES(f.BotonES),
        BotonCA(f.BotonCA),
        BotonFR(f.BotonFR),
        BotonEN(f.BotonEN),
        TimerRepintar(f.TimerRepintar),
        TimerPlay(f.TimerPlay),
        TimerCierreAstrosEtc(f.TimerCierreAstrosEtc),
        TimerNuevaVersion(f.TimerNuevaVersion) {}

  // The window itself. The forwarding methods and the window getters below go through it on every
  // call, so they see its state at that time.
  TFormMenuFuerzas& Ventana;
  // These four are references, not copies. Assigning CartaActual, CartaDibujada or SentidoPlay
  // through this struct changes the window's own state.
  astro::TCartaAstral& CartaActual;
  informes::TInfosImagen& CajasImagen;
  bool& CartaDibujada;
  int& SentidoPlay;

  // The pointers are const, but the controls they point to are not. A test can click, type into or
  // read any of them as a user would.
  TPaintBoxCarta* const ImagenDoc;
  QFrame* const BordeImagen;
  QFrame* const BordeControles;
  QLabel* const EtqInfoGrafico;
  TCajaHint* const MemoHint;
  QMenu* const PopupImagen;
  QAction* const MenuCopiar;
  TPanelPasos* const PanelControles;
  tk::TBotonQuz* const BotonAtrasUno;
  tk::TBotonQuz* const BotonDelanteUno;
  QSlider* const BarraPeriodos;
  QSlider* const BarraNumPeriodos;
  QLabel* const EtqPeriodo;
  QLabel* const EtqNumPeriodos;
  tk::TBotonQuz* const BotonInfoProg;
  TPanelDatosCarta* const Panel2;
  bd::TEditBD* const TxtNomCarta;
  tk::TBotonQuz* const BotonPoblacion;
  tk::TBotonQuz* const BotonIrACasa;
  bd::TEditBD* const TxtPais;
  bd::TEditBD* const TxtPoblacion;
  bd::TEditBD* const TxtFechaOficial;
  bd::TEditBD* const TxtHoraOficial;
  bd::TEditBD* const TxtFechaUTC;
  bd::TEditBD* const TxtHoraUTC;
  bd::TEditBD* const TxtOffset;
  tk::TBotonQuz* const BotonCargaCarta;
  tk::TBotonQuz* const BotonGuardaCarta;
  bd::TRadioGroup* const OpcVerbosidad;
  tk::TBotonQuz* const BotonInformeFuerzasPlanetarias;
  tk::TBotonQuz* const BotonTablaFuerzas;
  tk::TBotonQuz* const BotonConfigUsu;
  QGroupBox* const PanelCartaNatal;
  tk::TBotonQuz* const BotonInformeCartaNatal;
  QGroupBox* const PanelCartaNatal1;
  tk::TBotonQuz* const BotonInformeRevolucionSolar;
  tk::TBotonQuz* const BotonExpandirAstrosMostrar;
  tk::TBotonQuz* const BotonExpandirAspectosMostrar;
  TListaMarcas* const GrupoAstrosMostrar;
  // Bound to what Items() returns when the struct is built. It reads the tick list's check boxes
  // in the order the list holds them.
  const std::vector<QCheckBox*>& ItemsAstros;
  TListaMarcas* const GrupoAspectosMostrar;
  const std::vector<QCheckBox*>& ItemsAspectos;
  tk::TBotonQuz* const BotonES;
  tk::TBotonQuz* const BotonCA;
  tk::TBotonQuz* const BotonFR;
  tk::TBotonQuz* const BotonEN;
  QTimer* const TimerRepintar;
  QTimer* const TimerPlay;
  QTimer* const TimerCierreAstrosEtc;
  QTimer* const TimerNuevaVersion;

  // The windows made so far; null before their first use.
  TFormPoblacion* FormPoblacion() const { return Ventana.FFormPoblacion; }
  TFormListaCartas* FormListaCartas() const { return Ventana.FFormListaCartas; }
  TFormEditarCarta* FormEditarCarta() const { return Ventana.FFormEditarCarta; }
  TFormConfig* FormConfig() const { return Ventana.FFormConfig; }
  TFormTablaFuerzas* FormTablaFuerzas() const { return Ventana.FFormTablaFuerzas; }
  TFormCreditsDonar* FormCreditsDonar() const { return Ventana.FFormCreditsDonar; }
  TFormNuevaVersion* FormNuevaVersion() const { return Ventana.FFormNuevaVersion; }

  // The hover box's text as joined (CR LF between the boxes' texts).
  const std::string& TextoMemoHint() const { return Ventana.FTextoHint; }
  // The screen wheel's bodies for what is ticked now.
  astro::TConjuntoAstros AstrosMostrados() const {
    // The :: prefix calls the free function AstrosMostrados rather than this member of the same
    // name. The free function is given the window's ticks as they are now, plus the requirement
    // settings LeeAjustesRequisitos returns.
    return ::AstrosMostrados(Ventana.AstrosMarcados(), LeeAjustesRequisitos());
  }

  // Each forwarder calls the window's method of the same name and adds nothing. A test can
  // therefore run one step directly instead of sending the event or signal that would start it.
  void RepintaCarta() { Ventana.RepintaCarta(); }
  void FijaRequisitosPantalla() { Ventana.FijaRequisitosPantalla(); }
  void FijaRequisitosFuerzas() { Ventana.FijaRequisitosFuerzas(); }
  void MuestraFechasHoras() { Ventana.MuestraFechasHoras(); }
  bool VaAPoblacionInicio() { return Ventana.VaAPoblacionInicio(); }
  void AvanzaMomento() { Ventana.AvanzaMomento(); }
  void BorraImagenCarta() { Ventana.BorraImagenCarta(); }
  void MuestraInformeFuerzas(const QImage& imagen) { Ventana.MuestraInformeFuerzas(imagen); }
  void AtiendeNuevaVersion() { Ventana.AtiendeNuevaVersion(); }
  // Timer handlers called directly. A test runs one tick at once instead of waiting for the
  // timer's interval.
  void TimerPlayTimer() { Ventana.TimerPlayTimer(); }
  void TimerRepintarTimer() { Ventana.TimerRepintarTimer(); }
  void ImagenDocMouseMove(const QPoint& p) { Ventana.ImagenDocMouseMove(p); }
  void MenuCopiarClick() { Ventana.MenuCopiarClick(); }
  void TxtFechaHoraOficialEditingDone() { Ventana.TxtFechaHoraOficialEditingDone(); }
  void BotonAhoraClick() { Ventana.BotonAhoraClick(); }
  void BotonAtrasUnoClick() { Ventana.BotonAtrasUnoClick(); }
  void BotonDelanteUnoClick() { Ventana.BotonDelanteUnoClick(); }
  void BotonHaciaAtrasClick() { Ventana.BotonHaciaAtrasClick(); }
  void BotonHaciaDelanteClick() { Ventana.BotonHaciaDelanteClick(); }
  void BotonExpandirAstrosMostrarClick() { Ventana.BotonExpandirAstrosMostrarClick(); }
  void BotonExpandirAspectosMostrarClick() { Ventana.BotonExpandirAspectosMostrarClick(); }
  void BotonPoblacionClick() { Ventana.BotonPoblacionClick(); }
  void BotonCargaCartaClick() { Ventana.BotonCargaCartaClick(); }
  void BotonInformeFuerzasPlanetariasClick() { Ventana.BotonInformeFuerzasPlanetariasClick(); }
  void BotonInformeCartaNatalClick() { Ventana.BotonInformeCartaNatalClick(); }
  void BotonInformeRevolucionSolarClick() { Ventana.BotonInformeRevolucionSolarClick(); }
};

// Returned by value, holding references into `ventana`. It must not be kept past the window's
// life; using it within one expression, as in `Dentro(ventana).TxtHoraUTC`, always satisfies that.
inline TAccesoMenuFuerzas Dentro(TFormMenuFuerzas& ventana) { return TAccesoMenuFuerzas(ventana); }
