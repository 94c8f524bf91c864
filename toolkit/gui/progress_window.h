#pragma once
// Named progress windows behind the progress seam: each caller addresses its window by a
// name compared in upper case, opens it, updates its bar and texts while it works and
// closes it. Every update lets the application process pending events.

#include <QDialog>
#include <string>

#include "toolkit/core/progress.h"
#include "toolkit/gui/translator.h"

class QLabel;

namespace tk {

class TBotonQuz;
class TProgressBarQuz;

class TFormInfoProgreso : public TFormTraducible<QDialog> {
 public:
  static constexpr int kAnchoDiseno = 385;
  static constexpr int kAltoDiseno = 166;
  // How much lower the two text lines stand without the bar.
  static constexpr int kBajadaSinBarra = 30;

  explicit TFormInfoProgreso(QWidget* parent = nullptr);

  // Sets the window up and shows it (not modally): buttons and bar as asked, the bar's
  // minimum, maximum and position in that order.
  void Inicia(const std::string& clave, const std::string& caption, const std::string& texto1,
              const std::string& texto2, bool pausa, bool cancelar, bool barra, int posicion, int minimo, int maximo);
  void PonInfo1(const std::string& texto);
  void PonInfo2(const std::string& texto);
  void PonPosicion(int posicion);

  // Pause shows resume in its place, resume the opposite.
  void BotonPausaClick();
  void BotonReanudarClick();
  // Asks the cancel question; only a Yes closes the window.
  void BotonCancelarClick();

  // The caller's name in upper case.
  const std::string& Clave() const { return FClave; }
  void PonClave(const std::string& clave) { FClave = clave; }
  bool Pausado() const { return FPausado; }
  // True once a cancel has been confirmed.
  bool PuedeCerrar() const { return FPuedeCerrar; }

  QLabel* EtqInfo1() const { return FEtqInfo1; }
  QLabel* EtqInfo2() const { return FEtqInfo2; }
  TProgressBarQuz* BarraProgresoQuz() const { return FBarra; }
  TBotonQuz* BotonPausa() const { return FBotonPausa; }
  TBotonQuz* BotonReanudar() const { return FBotonReanudar; }
  TBotonQuz* BotonCancelar() const { return FBotonCancelar; }

  // Escape closes only what the close button may close.
  void reject() override;

 protected:
  void TraduceTextos() override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void CentraEnPrincipal();

  std::string FClave;
  bool FPausado = false;
  bool FPuedeCerrar = false;
  bool FIniciada = false;
  QString FPregunta;
  QLabel* FEtqInfo1 = nullptr;
  QLabel* FEtqInfo2 = nullptr;
  int FTopInfo1 = 24;
  int FTopInfo2 = 48;
  TProgressBarQuz* FBarra = nullptr;
  TBotonQuz* FBotonPausa = nullptr;
  TBotonQuz* FBotonReanudar = nullptr;
  TBotonQuz* FBotonCancelar = nullptr;
};

// Index of the named window (name compared upper-cased); a new hidden window without owner,
// scaled like a dialog over the current owner form, is appended when there is none.
int IndiceProgreso(const std::string& nombre);
// The window at an index; null outside the list.
TFormInfoProgreso* VentanaProgreso(int indice);
int NumVentanasProgreso();

// The named windows behind the progress seam.
class TManejadorProgresoVentanas : public ManejadorProgreso {
 public:
  void MuestraProgreso(const std::string& nombre, const std::string& titulo, const std::string& texto1,
                       const std::string& texto2, bool pausa, bool cancelar, bool barra, int posicion, int minimo,
                       int maximo) override;
  // Sets the bar's position, and each text line when its text is not empty.
  void ActualizaProgreso(const std::string& nombre, int posicion, const std::string& texto1,
                         const std::string& texto2) override;
  // Destroys the window and removes it from the list.
  void CierraProgreso(const std::string& nombre) override;
};

// Registers the named windows; needs the QApplication.
void RegistraVentanasProgreso();

}  // namespace tk
