/*
 * Runs progress windows that are found by a case-insensitive name: one dialog per upper-cased
 * name, kept in a list in the order they were opened. IndiceProgreso finds or creates the window,
 * and the handler's show, update and close calls all go through it, so they always reach a window.
 * Each setter processes pending events so the window keeps painting while the caller works. The
 * window cannot be closed by its frame or by Escape; only a confirmed cancel or CierraProgreso
 * removes it.
 */
#include "toolkit/gui/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/message_box.h"
#include "toolkit/gui/message_layout.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/progress_bar.h"

namespace tk {
namespace {

// Pending events are handled here, so clicks on Pause, Resume and Cancel are delivered during
// these calls.
void ProcesaEventos() { QCoreApplication::processEvents(); }

// The named windows in the order they were opened. They have no parent: the list owns them.
std::vector<QPointer<TFormInfoProgreso>>& Ventanas() {
  static std::vector<QPointer<TFormInfoProgreso>> ventanas;
  // Windows deleted elsewhere drop out here, so indexes shift and an index holds only until the
  // next call.
  ventanas.erase(std::remove_if(ventanas.begin(), ventanas.end(), [](const auto& v) { return v.isNull(); }),
                 ventanas.end());
  return ventanas;
}

TBotonQuz* NuevoBoton(QWidget* padre, const char* nombre, int left) {
  auto* b = new TBotonQuz(padre);
  b->setObjectName(nombre);
  // Fixed design coordinates; Pause and Resume share the left position 88.
  b->setGeometry(left, 120, 96, 30);
  return b;
}

}  // namespace

TFormInfoProgreso::TFormInfoProgreso(QWidget* parent) : TFormTraducible<QDialog>(parent) {
  setObjectName("FormInfoProgreso");
  // Dialog border without border icons: no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(kAnchoDiseno, kAltoDiseno);

  FEtqInfo1 = new QLabel(this);
  FEtqInfo1->setObjectName("EtqInfo1");
  FEtqInfo1->move(32, FTopInfo1);
  FEtqInfo2 = new QLabel(this);
  FEtqInfo2->setObjectName("EtqInfo2");
  FEtqInfo2->move(32, FTopInfo2);

  FBarra = new TProgressBarQuz(this);
  FBarra->setObjectName("BarraProgresoQuz");
  FBarra->setGeometry(32, 78, 320, 24);
  // The bar counts from 1 unless Inicia gives another minimum.
  FBarra->setMin(1);

  FBotonPausa = NuevoBoton(this, "BotonPausa", 88);
  FBotonReanudar = NuevoBoton(this, "BotonReanudar", 88);
  FBotonReanudar->hide();
  FBotonCancelar = NuevoBoton(this, "BotonCancelar", 200);
  QObject::connect(FBotonPausa, &QPushButton::clicked, this, [this] { BotonPausaClick(); });
  QObject::connect(FBotonReanudar, &QPushButton::clicked, this, [this] { BotonReanudarClick(); });
  QObject::connect(FBotonCancelar, &QPushButton::clicked, this, [this] { BotonCancelarClick(); });
  TraduceTextos();
}

void TFormInfoProgreso::TraduceTextos() {
  // A caller's caption stays until the window is set up again.
  if (!FIniciada) setWindowTitle(QCoreApplication::translate("TFormInfoProgreso", "Progreso"));
  const CaptionsIdioma& c = Captions();
  FBotonCancelar->setText(Q(c.cancelar));
  FBotonPausa->setText(Q(c.pausa));
  FBotonReanudar->setText(Q(c.reanudar));
  FPregunta = Q(c.seguroCancelar);
}

void TFormInfoProgreso::Inicia(const std::string& clave, const std::string& caption, const std::string& texto1,
                               const std::string& texto2, bool pausa, bool cancelar, bool barra, int posicion,
                               int minimo, int maximo) {
  if (!FIniciada) {
    // The layout's tops as the window was scaled.
    FTopInfo1 = FEtqInfo1->y();
    FTopInfo2 = FEtqInfo2->y();
  }
  FIniciada = true;
  FPausado = false;
  FPuedeCerrar = false;
  TraduceTextos();
  // Resume takes Pause's place so the two swap in the same spot.
  FBotonReanudar->setGeometry(FBotonPausa->geometry());
  FClave = clave;
  setWindowTitle(Q(caption));
  FEtqInfo1->setText(Q(texto1));
  FEtqInfo1->adjustSize();
  FEtqInfo2->setText(Q(texto2));
  FEtqInfo2->adjustSize();
  FBotonPausa->setVisible(pausa);
  FBotonReanudar->hide();
  FBotonCancelar->setVisible(cancelar);
  FBarra->setVisible(barra);
  // Without a bar, both labels move down by kBajadaSinBarra.
  const int bajada = barra ? 0 : kBajadaSinBarra;
  FEtqInfo1->move(FEtqInfo1->x(), FTopInfo1 + bajada);
  FEtqInfo2->move(FEtqInfo2->x(), FTopInfo2 + bajada);
  FBarra->setMin(minimo);
  FBarra->setMax(maximo);
  FBarra->setPosition(posicion);
  // Only a hidden window is centred, so a window that is reused keeps the position it already has.
  if (!isVisible()) CentraEnPrincipal();
  show();
  ProcesaEventos();
}

void TFormInfoProgreso::CentraEnPrincipal() {
  QRect sobre;
  if (const QWidget* p = VentanaPrincipal())
    sobre = QRect(p->pos(), p->size());
  else if (const QScreen* s = QGuiApplication::primaryScreen())
    sobre = s->availableGeometry();
  else
    return;
  // Centred on the main window, else on the primary screen's work area; with neither, the position
  // stays.
  move(sobre.left() + (sobre.width() - width()) / 2, sobre.top() + (sobre.height() - height()) / 2);
}

void TFormInfoProgreso::PonInfo1(const std::string& texto) {
  FEtqInfo1->setText(Q(texto));
  FEtqInfo1->adjustSize();
  ProcesaEventos();
}

void TFormInfoProgreso::PonInfo2(const std::string& texto) {
  FEtqInfo2->setText(Q(texto));
  FEtqInfo2->adjustSize();
  ProcesaEventos();
}

void TFormInfoProgreso::PonPosicion(int posicion) {
  FBarra->setPosition(posicion);
  ProcesaEventos();
}

void TFormInfoProgreso::BotonPausaClick() {
  FPausado = true;
  FBotonPausa->hide();
  FBotonReanudar->show();
}

void TFormInfoProgreso::BotonReanudarClick() {
  FPausado = false;
  FBotonReanudar->hide();
  FBotonPausa->show();
}

void TFormInfoProgreso::BotonCancelarClick() {
  // Kind 3: the question icon.
  if (!PreguntaSiNo(this, FPregunta.toStdString(), "", 3)) return;
  // Confirming clears the pause and unlocks closing; declining leaves the window as it was.
  FPausado = false;
  FPuedeCerrar = true;
  close();
}

void TFormInfoProgreso::reject() {
  // Escape reaches reject(), which is refused until a cancel.
  if (FPuedeCerrar) QDialog::reject();
}

void TFormInfoProgreso::closeEvent(QCloseEvent* evento) {
  if (FPuedeCerrar)
    QDialog::closeEvent(evento);
  else
    evento->ignore();
}

int IndiceProgreso(const std::string& nombre) {
  // Names are compared upper-cased, so "copy" and "COPY" find the same window.
  const std::string clave = Mayusculas(nombre);
  auto& ventanas = Ventanas();
  for (std::size_t i = 0; i < ventanas.size(); ++i)
    if (ventanas[i]->Clave() == clave) return static_cast<int>(i);
  auto* v = new TFormInfoProgreso(nullptr);
  v->PonClave(clave);
  // A new window has no parent; it is scaled like the owner form's scale, then kept by the list.
  EscalaVentana(v, EscalaCentesimas(EscalaFormulario(FormularioDueno(nullptr))));
  ventanas.emplace_back(v);
  return static_cast<int>(ventanas.size()) - 1;
}

TFormInfoProgreso* VentanaProgreso(int indice) {
  auto& ventanas = Ventanas();
  // An index outside the list gives null.
  return indice >= 0 && indice < static_cast<int>(ventanas.size()) ? ventanas[static_cast<std::size_t>(indice)].data()
                                                                   : nullptr;
}

int NumVentanasProgreso() { return static_cast<int>(Ventanas().size()); }

void TManejadorProgresoVentanas::MuestraProgreso(const std::string& nombre, const std::string& titulo,
                                                 const std::string& texto1, const std::string& texto2, bool pausa,
                                                 bool cancelar, bool barra, int posicion, int minimo, int maximo) {
  // IndiceProgreso always yields an existing index, so the pointer is never null here.
  VentanaProgreso(IndiceProgreso(nombre))
      ->Inicia(Mayusculas(nombre), titulo, texto1, texto2, pausa, cancelar, barra, posicion, minimo, maximo);
}

void TManejadorProgresoVentanas::ActualizaProgreso(const std::string& nombre, int posicion, const std::string& texto1,
                                                   const std::string& texto2) {
  TFormInfoProgreso* v = VentanaProgreso(IndiceProgreso(nombre));
  v->PonPosicion(posicion);
  // Empty texts leave the labels as they are.
  if (!texto1.empty()) v->PonInfo1(texto1);
  if (!texto2.empty()) v->PonInfo2(texto2);
}

void TManejadorProgresoVentanas::CierraProgreso(const std::string& nombre) {
  // A name without a window gets one created by IndiceProgreso, which is then removed straight
  // away.
  const int i = IndiceProgreso(nombre);
  auto& ventanas = Ventanas();
  // Closing alone is refused until a cancel; the window goes however it stands. Deleted
  // later, since the caller may be running inside one of its handlers.
  TFormInfoProgreso* v = ventanas[static_cast<std::size_t>(i)].data();
  ventanas.erase(ventanas.begin() + i);
  v->hide();
  v->deleteLater();
}

void RegistraVentanasProgreso() {
  // Static, so the registered pointer stays valid for the rest of the program.
  static TManejadorProgresoVentanas manejador;
  RegistraManejadorProgreso(&manejador);
}

}  // namespace tk
