/*
 * Builds and runs the program's message dialog, TFormMsgAlUsuario, and TManejadorMensajesVentanas,
 * the handler the message seam calls. A new dialog is made for each message and filled by
 * IniciaMensaje (one OK button with an optional countdown) or IniciaBotones (up to four buttons
 * with result codes). Dimensiona then sizes and places it when it is shown, from the measured text
 * and the owner's monitor. Without a QApplication the handler writes to stderr; before a main
 * window is registered, a plain message gets a QMessageBox. The owner is the given window, else
 * the active one, else the main window recorded by FijaVentanaPrincipal.
 */
#include "toolkit/gui/message_box.h"

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "toolkit/core/language.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/gui/message_glyphs.h"
#include "toolkit/gui/message_layout.h"
#include "toolkit/gui/monitors.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/window_positions.h"
#include "toolkit/img/hex_images.h"

namespace tk {
namespace {

// A guarded pointer: it becomes null when the main window is destroyed, so VentanaPrincipal never
// hands out a destroyed window.
QPointer<QWidget> ventanaPrincipal;

bool HayAplicacionGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

int Redondea(double x) { return static_cast<int>(std::nearbyint(x)); }

// Line breaks as the memo keeps them: CR LF and a lone CR become LF.
QString NormalizaSaltos(QString texto) {
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // CR LF is replaced first; otherwise each pair would become two LFs.
  texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return texto;
}

// Without blanks and control characters (code 32 and below) at both ends.
QString RecortaBlancos(const QString& texto) {
  qsizetype i = 0;
  qsizetype j = texto.size();
  while (i < j && texto[i].unicode() <= 32) ++i;
  while (j > i && texto[j - 1].unicode() <= 32) --j;
  // Both ends stop at the first character above 32; an all-blank text gives an empty string.
  return texto.mid(i, j - i);
}

QImage IconoEstandar(QStyle::StandardPixmap cual) {
  return QApplication::style()->standardIcon(cual).pixmap(32, 32).toImage();
}

QMessageBox::Icon IconoCaja(TipoIcono icono) {
  switch (icono) {
    case TipoIcono::Informacion: return QMessageBox::Information;
    case TipoIcono::Error: return QMessageBox::Critical;
    case TipoIcono::Aviso: return QMessageBox::Warning;
    case TipoIcono::Pregunta: return QMessageBox::Question;
  }
  // Reached only with a value outside the enum.
  return QMessageBox::Information;
}

void EscalaFuente(QWidget* w, double factor) {
  QFont f = w->font();
  // A font set in pixels is scaled in pixels and never goes below 1 px. Otherwise a font sized in
  // points is scaled in points, and a font with neither size is set back unchanged.
  if (f.pixelSize() > 0)
    f.setPixelSize(std::max(1, Redondea(f.pixelSize() * factor)));
  else if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * factor);
  w->setFont(f);
}

// Width of a control sized to its content. A push button's size hint is never below the
// style's 80 px; here it is its caption and icon within the button's margins and frame.
int AnchoContenido(const QWidget* control) {
  const auto* boton = qobject_cast<const QPushButton*>(control);
  if (!boton) return control->sizeHint().width();
  const QStyle* estilo = boton->style();
  // Measured with TextShowMnemonic, so the & marking an accelerator counts as the button draws it
  // rather than as a character.
  int ancho = boton->fontMetrics().size(Qt::TextShowMnemonic, boton->text()).width();
  // 4 px separates icon and text only when both are present.
  if (!boton->icon().isNull()) ancho += boton->iconSize().width() + (boton->text().isEmpty() ? 0 : 4);
  ancho += 2 * estilo->pixelMetric(QStyle::PM_ButtonMargin, nullptr, boton);
  ancho += 2 * estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, boton);
  return ancho;
}

}  // namespace

void FijaVentanaPrincipal(QWidget* ventana) { ventanaPrincipal = ventana; }

QWidget* VentanaPrincipal() { return ventanaPrincipal.data(); }

QWidget* FormularioDueno(QObject* ventana) {
  // A window passed in is its own owner. A child control does not lead to its window here; it
  // falls through to the active window.
  if (auto* w = qobject_cast<QWidget*>(ventana); w && w->isWindow()) return w;
  if (HayAplicacionGui())
    if (QWidget* activa = QApplication::activeWindow()) return activa;
  return VentanaPrincipal();
}

// Without a form the scale is 1.
float EscalaFormulario(const QWidget* form) { return form ? EscalaForm(form) : 1.0f; }

void AjustaMemoATexto(QPlainTextEdit* memo, int maxAncho, int maxAlto) {
  if (!memo) return;
  // Logical pixels follow the monitor: current and design pixels per inch are the same.
  const double s = 1.0;
  memo->resize(maxAncho, memo->height());
  const tMedidaMemo m =
      MideLineasMemo(memo->toPlainText().split(QLatin1Char('\n')), memo->font(), maxAncho, maxAlto, s);
  // A scroll bar is allowed only when the measurement asks for one. Its width is then added to the
  // memo so the bar takes no room from the text.
  memo->setVerticalScrollBarPolicy(m.barraVertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  const int barra = m.barraVertical ? memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo) : 0;
  const int marco = 2 * memo->frameWidth();
  // The measured size is widened by the scroll bar and by the frame on both sides and at top and
  // bottom.
  memo->resize(m.ancho + barra + marco, m.alto + marco);
}

void AjustaAnchoControl(QWidget* control, int minimo, int maximo) {
  if (!control) return;
  // The width comes from the content and is clamped by LimitaAnchoControl; the height is
  // unchanged.
  control->resize(LimitaAnchoControl(AnchoContenido(control), minimo, maximo), control->height());
}

void EscalaVentana(QWidget* ventana, double factor) {
  // Returns early for a factor of 1, zero, a negative factor or NaN; !(factor > 0) is what catches
  // NaN.
  if (!ventana || factor == 1.0 || !(factor > 0)) return;
  // findChildren reaches every descendant, and each geometry is relative to its own parent, so all
  // are scaled alike: a child at (10, 20) with factor 1.5 moves to (15, 30).
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (w->isWindow()) continue;
    const QRect g = w->geometry();
    w->setGeometry(Redondea(g.x() * factor), Redondea(g.y() * factor), Redondea(g.width() * factor),
                   Redondea(g.height() * factor));
    // Only fonts set explicitly on a widget are scaled. The others inherit the window's scaled
    // font, and scaling them as well would apply the factor twice.
    if (w->testAttribute(Qt::WA_SetFont)) EscalaFuente(w, factor);
  }
  EscalaFuente(ventana, factor);
  ventana->resize(Redondea(ventana->width() * factor), Redondea(ventana->height() * factor));
}

// Lays out the dialog at its design size: the icon label, a read-only frameless memo, four hidden
// buttons at fixed places, the hidden labels the icons and button glyphs are copied from, and the
// countdown timer.
TFormMsgAlUsuario::TFormMsgAlUsuario(QWidget* dueno) : QDialog(dueno), FDueno(dueno) {
  setObjectName("FormMsgAlUsuario");
  // Fixed dialog border with the system menu only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QCoreApplication::translate("TFormMsgAlUsuario", "Info"));
  resize(kAnchoDiseno, kAltoDiseno);

  FIconoInformativo = new QLabel(this);
  FIconoInformativo->setObjectName("IconoInformativo");
  FIconoInformativo->setGeometry(16, 24, 32, 32);
  FIconoInformativo->setScaledContents(true);

  FTxtInfo = new QPlainTextEdit(this);
  FTxtInfo->setObjectName("TxtInfo");
  FTxtInfo->setGeometry(64, 32, 465, 49);
  FTxtInfo->setReadOnly(true);
  FTxtInfo->setFrameShape(QFrame::NoFrame);
  FTxtInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FTxtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FTxtInfo->document()->setDocumentMargin(0);
  FTxtInfo->viewport()->setAutoFillBackground(false);
  QPalette p = FTxtInfo->palette();
  // The memo's Base takes the Button colour, so the text is painted like the dialog and not like
  // an edit field.
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  FTxtInfo->setPalette(p);
  // ClickFocus keeps Tab focus off the memo while still letting the mouse give it focus.
  FTxtInfo->setFocusPolicy(Qt::ClickFocus);

  static constexpr int kLeftBotones[4] = {32, 152, 272, 392};
  for (int i = 0; i < 4; ++i) {
    auto* b = new TBotonQuz(this);
    b->setObjectName(QStringLiteral("Boton%1").arg(i + 1));
    b->setGeometry(kLeftBotones[i], 96, 112, 26);
    QFont f = b->font();
    f.setPixelSize(12);
    b->setFont(f);
    b->hide();
    // The result is read from FResultados at click time, so MuestraBoton can reassign a slot
    // without reconnecting.
    QObject::connect(b, &QPushButton::clicked, this, [this, i] { done(FResultados[static_cast<std::size_t>(i)]); });
    FBotones[static_cast<std::size_t>(i)] = b;
  }

  FImgInfo = NuevaImagen("ImgInfo", IconoEstandar(QStyle::SP_MessageBoxInformation));
  FImgError = NuevaImagen("ImgError", IconoEstandar(QStyle::SP_MessageBoxCritical));
  FImgExcl = NuevaImagen("ImgExcl", IconoEstandar(QStyle::SP_MessageBoxWarning));
  FImgPreg = NuevaImagen("ImgPreg", IconoEstandar(QStyle::SP_MessageBoxQuestion));
  // Each glyph label holds the small drawing; NuevoGlyph stores the large one in FGlyphsGrandes.
  FIcoAceptar = NuevoGlyph("IcoAceptar", kGlyphAceptarHex16, kGlyphAceptarHex32);
  FIcoCancelar = NuevoGlyph("IcoCancelar", kGlyphCancelarHex16, kGlyphCancelarHex32);
  FIcoReintentar = NuevoGlyph("IcoReintentar", kGlyphReintentarHex16, kGlyphReintentarHex32);
  FIcoIgnorar = NuevoGlyph("IcoIgnorar", kGlyphIgnorarHex16, kGlyphIgnorarHex32);
  FIcoGuardar = NuevoGlyph("IcoGuardar", kGlyphGuardarHex16, kGlyphGuardarHex32);
  FIcoNoGuardar = NuevoGlyph("IcoNoGuardar", kGlyphNoGuardarHex16, kGlyphNoGuardarHex32);
  FIcoError = NuevoGlyph("IcoError", kGlyphErrorHex16, kGlyphErrorHex32);

  FTimerAutoCierre = new QTimer(this);
  FTimerAutoCierre->setObjectName("TimerAutoCierre");
  FTimerAutoCierre->setInterval(kIntervaloCuentaMs);
  // Each timeout runs one countdown step.
  QObject::connect(FTimerAutoCierre, &QTimer::timeout, this, [this] { TimerAutoCierreTimer(); });
}

QLabel* TFormMsgAlUsuario::NuevaImagen(const char* nombre, const QImage& imagen) {
  auto* l = new QLabel(this);
  l->setObjectName(nombre);
  l->setPixmap(QPixmap::fromImage(imagen));
  l->resize(imagen.size());
  l->hide();
  return l;
}

QLabel* TFormMsgAlUsuario::NuevoGlyph(const char* nombre, const char* hex16, const char* hex32) {
  QLabel* l = NuevaImagen(nombre, BitmapDesdeHex(hex16));
  // The large image is paired with its label, so PonGlyph can find it from the label alone.
  FGlyphsGrandes.emplace_back(l, BitmapDesdeHex(hex32));
  return l;
}

void TFormMsgAlUsuario::PonGlyph(TBotonQuz* boton, const QLabel* fuente) {
  QImage grande;
  // Looked up by label. A null fuente or an unlisted label leaves grande empty, and the button
  // then gets empty images.
  for (const auto& [l, imagen] : FGlyphsGrandes)
    if (l == fuente) grande = imagen;
  // The larger drawing serves buttons on high-resolution screens.
  boton->setGlyphBig(grande);
  boton->setGlyph(fuente ? fuente->pixmap().toImage() : QImage());
}

TBotonQuz* TFormMsgAlUsuario::Boton(int n) const {
  // Buttons are numbered 1 to 4; any other n gives null.
  return n >= 1 && n <= 4 ? FBotones[static_cast<std::size_t>(n - 1)] : nullptr;
}

int TFormMsgAlUsuario::ResultadoBoton(int n) const {
  // Gives mrNone for a number outside 1..4.
  return n >= 1 && n <= 4 ? FResultados[static_cast<std::size_t>(n - 1)] : mrNone;
}

void TFormMsgAlUsuario::IniciaComun(const std::string& titulo, const std::string& texto) {
  // Resets what a previous message may have left: countdown, timer, monitor, font, text, title and
  // buttons.
  FSegundos = 0;
  FTimerAutoCierre->stop();
  FTimerAutoCierre->setInterval(kIntervaloCuentaMs);
  // A negative monitor answer falls back to monitor 0, and so does a missing owner.
  FMonitor = FDueno ? std::max(0, MonitorDeVentana(FDueno)) : 0;
  // The application font replaces any fixed-width font a previous monospaced message set.
  FTxtInfo->setFont(QApplication::font());
  FTxtInfo->setPlainText(NormalizaSaltos(Q(texto)));
  setWindowTitle(Q(titulo));
  for (TBotonQuz* b : FBotones) b->hide();
}

void TFormMsgAlUsuario::PonIcono(const QLabel* fuente) { FIconoInformativo->setPixmap(fuente->pixmap()); }

void TFormMsgAlUsuario::MuestraBoton(int i, int resultado, const QString& caption) {
  FResultados[static_cast<std::size_t>(i)] = resultado;
  TBotonQuz* b = FBotones[static_cast<std::size_t>(i)];
  b->setText(caption);
  b->show();
}

void TFormMsgAlUsuario::IniciaMensaje(const std::string& titulo, const std::string& texto, int segundos,
                                      bool monoespacio, TipoIcono icono, double f) {
  IniciaComun(titulo, texto);
  // Scaling multiplies the current geometry, so calling this twice on the same dialog scales it
  // twice.
  EscalaVentana(this, EscalaCentesimas(f));
  // Set after the scaling, so the fixed-width font replaces the memo's scaled font at its own
  // system size.
  if (monoespacio) FTxtInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  switch (icono) {
    case TipoIcono::Error: PonIcono(FImgError); break;
    case TipoIcono::Pregunta: PonIcono(FImgPreg); break;
    case TipoIcono::Aviso: PonIcono(FImgExcl); break;
    default: PonIcono(FImgInfo);
  }
  FCaptionOK = Q(Captions().aceptar);
  PonGlyph(FBotones[0], FIcoAceptar);
  MuestraBoton(0, mrOk, FCaptionOK);
  QApplication::beep();
  // The first step runs at once, so the seconds show before the first tick. With 5, "(5)" appears,
  // then 4 down to 1, and the close comes in the step that finds FSegundos at 0.
  if (segundos > 0) {
    FSegundos = segundos;
    FTimerAutoCierre->start(kIntervaloCuentaMs);
    TimerAutoCierreTimer();
  }
}

void TFormMsgAlUsuario::IniciaBotones(const std::string& titulo, const std::string& texto, unsigned char tipo,
                                      const std::vector<BotonMsg>& botones, double f) {
  IniciaComun(titulo, texto);
  EscalaVentana(this, EscalaCentesimas(f));
  switch (tipo) {
    // tipo picks the icon: 0 warning, 1 error, 2 information, anything else question.
    case 0: PonIcono(FImgExcl); break;
    case 1: PonIcono(FImgError); break;
    case 2: PonIcono(FImgInfo); break;
    default: PonIcono(FImgPreg);
  }
  const CaptionsIdioma& c = Captions();
  // Entries beyond the fourth are ignored. Slots past botones.size() stay hidden from IniciaComun.
  for (std::size_t i = 0; i < botones.size() && i < FBotones.size(); ++i) {
    const BotonMsg& par = botones[i];
    const QLabel* glyph = nullptr;
    switch (par.resultado) {
      case mrOk:
      case mrYes:
      case mrAll:
      case mrYesToAll: glyph = FIcoAceptar; break;
      case mrCancel:
      case mrAbort:
      case mrNo:
      case mrNoToAll:
      case mrClose: glyph = FIcoCancelar; break;
      case mrRetry: glyph = FIcoReintentar; break;
      case mrIgnore: glyph = FIcoIgnorar; break;
      default: break;
    }
    // A caption equal to either form of the language's guardar or noGuardar caption overrides the
    // glyph chosen by result.
    if (par.titulo == c.guardar || par.titulo == c.guardarAcel)
      glyph = FIcoGuardar;
    else if (par.titulo == c.noGuardar || par.titulo == c.noGuardarAcel)
      glyph = FIcoNoGuardar;
    PonGlyph(FBotones[i], glyph);
    MuestraBoton(static_cast<int>(i), par.resultado, Q(par.titulo));
  }
  // The four alert sounds are one beep here.
  QApplication::beep();
}

void TFormMsgAlUsuario::TimerAutoCierreTimer() {
  // Once the count reaches 0, the timer stops and the dialog is closed in this step.
  if (FSegundos < 1) {
    FTimerAutoCierre->stop();
    close();
  }
  // The caption shows the seconds left before FSegundos is decremented.
  FBotones[0]->setText(FCaptionOK + QStringLiteral(" (") + QString::number(FSegundos) + QLatin1Char(')'));
  --FSegundos;
}

void TFormMsgAlUsuario::Dimensiona() {
  const std::vector<tMonitor> monitores = Monitores();
  if (monitores.empty()) return;
  // FMonitor is clamped to the monitors present now, which may differ from those present at
  // IniciaComun.
  const tMonitor& mon =
      monitores[static_cast<std::size_t>(std::clamp<int>(FMonitor, 0, static_cast<int>(monitores.size()) - 1))];
  // Logical pixels already follow the monitor: d = 1.
  const double d = 1.0;
  auto u = [&](int n) { return Redondea(n * d); };

  tEntradaLayoutMsg e;
  e.d = d;
  e.monitor = mon.limites;
  e.barraTareas = AlturaBarraTareas(mon);
  if (FDueno) e.dueno = QRect(FDueno->pos(), FDueno->size());
  for (TBotonQuz* b : FBotones) {
    // Visible buttons run contiguously from the first, so the first hidden one ends the row.
    if (b->isHidden()) break;
    // Each button is fitted to its caption, between 60 and 300 px.
    AjustaAnchoControl(b, u(60), u(300));
    e.anchosBotones.push_back(b->width());
  }
  // The height is taken from the first button; all four share it.
  e.altoBoton = FBotones[0]->height();

  const QSize max = MaxMemoMsg(mon.limites);
  AjustaMemoATexto(FTxtInfo, max.width(), max.height());
  // The memo was sized on the untrimmed text. lineasMemo counts the trimmed blocks, and an empty
  // memo counts 0, though an empty document still holds one block.
  FTxtInfo->setPlainText(RecortaBlancos(FTxtInfo->toPlainText()));
  e.icono = FIconoInformativo->geometry();
  e.posMemo = FTxtInfo->pos();
  e.memo = FTxtInfo->size();
  e.lineasMemo = FTxtInfo->toPlainText().isEmpty() ? 0 : FTxtInfo->document()->blockCount();

  // Only r.botones.size() buttons are placed; the client size is fixed, so the user cannot resize
  // the dialog.
  const tLayoutMsg r = CalculaLayoutMsg(e);
  FTxtInfo->setGeometry(r.memo);
  setFixedSize(r.cliente);
  for (std::size_t i = 0; i < r.botones.size(); ++i) FBotones[i]->setGeometry(r.botones[i]);
  move(r.pos);
}

// Escape and closing the dialog end it with mrCancel instead of QDialog's 0.
void TFormMsgAlUsuario::reject() { done(mrCancel); }

void TFormMsgAlUsuario::showEvent(QShowEvent* evento) {
  // Sized just before showing, once text, buttons and owner are final.
  Dimensiona();
  QDialog::showEvent(evento);
  // Focus goes to the first button, so Enter or Space answers it.
  if (!FBotones[0]->isHidden()) FBotones[0]->setFocus();
}

void TFormMsgAlUsuario::resizeEvent(QResizeEvent* evento) {
  QDialog::resizeEvent(evento);
  if (isMinimized() || FBotones[0]->isHidden()) return;
  // The client ends 10 px below Boton1.
  const int alto = FBotones[0]->y() + FBotones[0]->height() + 10;
  // Keeps the client 10 px below the first button, within the height limits. After one resize the
  // height equals alto, so the check also stops this handler from resizing again.
  if (height() != alto && minimumHeight() <= alto && alto <= maximumHeight()) resize(width(), alto);
}

void TManejadorMensajesVentanas::MsgConIcono(QObject* duenoPedido, const std::string& texto, const std::string& titulo,
                                             int segundos, TipoIcono icono, bool monoespacio, bool modal) {
  // On a console run the message goes to stderr.
  if (!HayAplicacionGui()) {
    std::fprintf(stderr, "%s: %s\n", titulo.c_str(), texto.c_str());
    return;
  }
  QWidget* dueno = FormularioDueno(duenoPedido);
  // The scale factor follows the owner's form; it is 1 without an owner.
  const double f = dueno ? FactorEscalaMsg(EscalaFormulario(dueno)) : 1.0;
  // Before a main window is registered, a QMessageBox is used instead of the dialog.
  if (!VentanaPrincipal()) {
    CajaPlataforma(texto, titulo, icono);
    return;
  }
  QPointer<TFormMsgAlUsuario> v = new TFormMsgAlUsuario(dueno);
  v->IniciaMensaje(titulo, texto, segundos, monoespacio, icono, f);
  // processEvents can destroy the box together with its owner; the QPointer then reads null.
  QCoreApplication::processEvents();
  if (!v) return;
  if (modal) {
    v->exec();
    // A modal box is deleted right after its run. A non-modal one deletes itself on close and
    // stays on top.
    delete v.data();
  } else {
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->setWindowFlag(Qt::WindowStaysOnTopHint);
    v->show();
  }
}

int TManejadorMensajesVentanas::MsgBotones(QObject* duenoPedido, const std::string& texto, const std::string& titulo,
                                           unsigned char tipo, const std::vector<BotonMsg>& botones) {
  if (!HayAplicacionGui()) {
    std::fprintf(stderr, "%s: %s\n", titulo.c_str(), texto.c_str());
    // mrNone means no box could be shown; mrCancel means the box disappeared before answering.
    return mrNone;
  }
  QWidget* dueno = FormularioDueno(duenoPedido);
  QPointer<TFormMsgAlUsuario> v = new TFormMsgAlUsuario(dueno);
  v->IniciaBotones(titulo, texto, tipo, botones, EscalaFormulario(dueno));
  QCoreApplication::processEvents();
  if (!v) return mrCancel;
  // The clicked button's stored result, or mrCancel through reject.
  const int r = v->exec();
  // The owner may have taken the box with it while it was open.
  if (!v) return mrCancel;
  delete v.data();
  return r;
}

void TManejadorMensajesVentanas::ErrorFatal(const std::string& texto, const std::string& titulo) {
  if (HayAplicacionGui()) {
    CajaPlataforma(texto, titulo, TipoIcono::Error);
    // quit asks the event loop to end, but std::exit below ends the process in any case.
    QCoreApplication::quit();
  } else {
    std::fprintf(stderr, "%s\r\n%s\n", titulo.c_str(), texto.c_str());
  }
  std::fflush(stderr);
  std::exit(kCodigoErrorFatal);
}

int TManejadorMensajesVentanas::CursorEspera(bool procesarEventos) {
  if (!HayAplicacionGui()) return Qt::ArrowCursor;
  const QCursor* actual = QGuiApplication::overrideCursor();
  // The shape in force before the call, or ArrowCursor when no override was set.
  const int previo = actual ? static_cast<int>(actual->shape()) : static_cast<int>(Qt::ArrowCursor);
  // One cursor for the whole application, not a stack: CursorNormal undoes every wait.
  if (actual)
    QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // When asked, pending events are handled so the wait cursor appears before a long task starts.
  if (procesarEventos) QCoreApplication::processEvents();
  return previo;
}

void TManejadorMensajesVentanas::CursorNormal() {
  // Every override is popped, however many were set, including ones set outside CursorEspera.
  if (!HayAplicacionGui()) return;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void TManejadorMensajesVentanas::CajaPlataforma(const std::string& texto, const std::string& titulo, TipoIcono icono) {
  QMessageBox caja(IconoCaja(icono), Q(titulo), Q(texto), QMessageBox::Ok);
  caja.exec();
}

void RegistraVentanasMensajes() {
  // One handler lives for the whole program and is registered by address.
  static TManejadorMensajesVentanas manejador;
  RegistraManejadorMensajes(&manejador);
}

}  // namespace tk
