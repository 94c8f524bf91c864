#pragma once
// The program's own message window and the window half of the message seam: information,
// warning and error boxes, the box with caller-chosen buttons, the fatal error and the wait
// cursor. Plain boxes use the platform's QMessageBox while there is no main window.

#include <QDialog>
#include <QImage>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/messages.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace tk {

class TBotonQuz;

// The application's main window, followed until it is destroyed; null before it exists.
void FijaVentanaPrincipal(QWidget* ventana);
QWidget* VentanaPrincipal();

// The owner of a new dialog: the given object when it is a window; else the active window;
// else the main window; else null.
QWidget* FormularioDueno(QObject* ventana);
// Scale factor of a dialog opened over the form: 1.0 without one, else the form's registered
// factor (EscalaForm). Design and current pixels per inch are the same logical 96 under Qt.
float EscalaFormulario(const QWidget* form);

// Fits a memo to its text: width up to maxAncho, height up to maxAlto, with a vertical scroll
// bar only when the text is taller. Nothing without a memo.
void AjustaMemoATexto(QPlainTextEdit* memo, int maxAncho, int maxAlto);
// Sets the control's width to its content's (its height is kept), then, only when minimo > 0,
// keeps it within minimo..maximo (LimitaAnchoControl).
void AjustaAnchoControl(QWidget* control, int minimo, int maximo);
// Scales a window: every control's position and size, explicit fonts and the window's own
// size and font by the factor. Nothing for a factor of 1 or below 0.
void EscalaVentana(QWidget* ventana, double factor);

class TFormMsgAlUsuario : public QDialog {
 public:
  static constexpr int kAnchoDiseno = 553;
  static constexpr int kAltoDiseno = 130;
  static constexpr int kIntervaloCuentaMs = 1000;

  // The owner is the window the box opens over, or null.
  explicit TFormMsgAlUsuario(QWidget* dueno = nullptr);

  // Set-up of both kinds: countdown off, the monitor, the text and title, buttons hidden.
  void IniciaComun(const std::string& titulo, const std::string& texto);
  // A plain box: scaled by f, icon by the flag, Boton1 with the OK caption, the countdown
  // started when segundos > 0.
  void IniciaMensaje(const std::string& titulo, const std::string& texto, int segundos, bool monoespacio,
                     TipoIcono icono, double f);
  // A box with up to four buttons (later pairs are ignored), scaled by f, icon by kind.
  void IniciaBotones(const std::string& titulo, const std::string& texto, unsigned char tipo,
                     const std::vector<BotonMsg>& botones, double f);

  // One second of the countdown: closes the window once no second is left, else shows the
  // seconds left on Boton1.
  void TimerAutoCierreTimer();
  // Sizes the window to its text and places it; run when the window is shown.
  void Dimensiona();

  int SegundosRestantes() const { return FSegundos; }
  // The monitor the window lies on (index in Monitores()).
  int Monitor() const { return FMonitor; }
  // Button 1..4.
  TBotonQuz* Boton(int n) const;
  // The modal result of button 1..4.
  int ResultadoBoton(int n) const;
  QLabel* IconoInformativo() const { return FIconoInformativo; }
  QPlainTextEdit* TxtInfo() const { return FTxtInfo; }
  QTimer* TimerAutoCierre() const { return FTimerAutoCierre; }

  // Closing without a button answers mrCancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  QLabel* NuevaImagen(const char* nombre, const QImage& imagen);
  QLabel* NuevoGlyph(const char* nombre, const char* hex16, const char* hex32);
  // The glyph of a source image (null: none) with its 32 x 32 drawing.
  void PonGlyph(TBotonQuz* boton, const QLabel* fuente);
  void PonIcono(const QLabel* fuente);
  void MuestraBoton(int i, int resultado, const QString& caption);

  QWidget* FDueno;
  QLabel* FIconoInformativo = nullptr;
  QPlainTextEdit* FTxtInfo = nullptr;
  std::array<TBotonQuz*, 4> FBotones{};
  std::array<int, 4> FResultados{};
  QLabel* FImgInfo = nullptr;
  QLabel* FImgError = nullptr;
  QLabel* FImgExcl = nullptr;
  QLabel* FImgPreg = nullptr;
  QLabel* FIcoAceptar = nullptr;
  QLabel* FIcoCancelar = nullptr;
  QLabel* FIcoReintentar = nullptr;
  QLabel* FIcoIgnorar = nullptr;
  QLabel* FIcoGuardar = nullptr;
  QLabel* FIcoNoGuardar = nullptr;
  QLabel* FIcoError = nullptr;
  std::vector<std::pair<const QLabel*, QImage>> FGlyphsGrandes;
  QTimer* FTimerAutoCierre = nullptr;
  int FSegundos = 0;
  int FMonitor = 0;
  QString FCaptionOK;
};

// The real boxes behind the message seam.
class TManejadorMensajesVentanas : public ManejadorMensajes {
 public:
  void MsgConIcono(QObject* dueno, const std::string& texto, const std::string& titulo, int segundos, TipoIcono icono,
                   bool monoespacio, bool modal) override;
  int MsgBotones(QObject* dueno, const std::string& texto, const std::string& titulo, unsigned char tipo,
                 const std::vector<BotonMsg>& botones) override;
  // The platform box with the error icon (without a QApplication: title, CR LF and text on
  // stderr), then the process ends with kCodigoErrorFatal.
  [[noreturn]] void ErrorFatal(const std::string& texto, const std::string& titulo) override;
  // The wait cursor over the whole application; returns the previous cursor shape.
  int CursorEspera(bool procesarEventos) override;
  // Back to the normal cursor, however many waits were set.
  void CursorNormal() override;

 protected:
  // The platform's own box, shown modally.
  virtual void CajaPlataforma(const std::string& texto, const std::string& titulo, TipoIcono icono);
};

// Registers the real boxes; needs the QApplication.
void RegistraVentanasMensajes();

}  // namespace tk
