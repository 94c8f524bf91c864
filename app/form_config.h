#pragma once
// The settings menu "Configuración": one button per settings page, each page made on first
// use and kept, shown modally.

#include <QDialog>

#include "toolkit/gui/translator.h"

namespace tk {
class TBotonQuz;
}

class TFormConfigPuntos;
class TFormConfigOrbesOtros;
class TFormConfigTerminos;
class TFormConfigDomicilio;
class TFormConfigTriplicidadDecanatos;

class TFormConfig : public tk::TFormTraducible<QDialog> {
 public:
  static constexpr int kAnchoDiseno = 406;
  static constexpr int kAltoDiseno = 219;

  explicit TFormConfig(QWidget* padre = nullptr);

  // Each makes its page when it does not exist yet, behind the progress window "XX"
  // ("Cargando"), then shows it modally.
  void BotonPuntuacionesClick();
  void BotonOrbesOtrosClick();
  void BotonTerminosClick();
  void BotonDecanatoTriplicidadClick();
  void BotonDomicilioExaltacionClick();

  // The pages made so far; null before their first use.
  TFormConfigPuntos* PaginaPuntos() const { return FPuntos; }
  TFormConfigOrbesOtros* PaginaOrbesOtros() const { return FOrbesOtros; }
  TFormConfigTerminos* PaginaTerminos() const { return FTerminos; }
  TFormConfigTriplicidadDecanatos* PaginaTriplicidadDecanatos() const { return FTriplicidadDecanatos; }
  TFormConfigDomicilio* PaginaDomicilio() const { return FDomicilio; }
  // Makes the page when needed, behind the progress window, without showing it.
  TFormConfigPuntos* PreparaPaginaPuntos();
  TFormConfigOrbesOtros* PreparaPaginaOrbesOtros();
  TFormConfigTerminos* PreparaPaginaTerminos();
  TFormConfigTriplicidadDecanatos* PreparaPaginaTriplicidadDecanatos();
  TFormConfigDomicilio* PreparaPaginaDomicilio();

 protected:
  void TraduceTextos() override;

 private:
  template <class Pagina>
  Pagina* Prepara(Pagina*& pagina);

  tk::TBotonQuz* FBotonPuntuaciones = nullptr;
  tk::TBotonQuz* FBotonOrbesOtros = nullptr;
  tk::TBotonQuz* FBotonTerminos = nullptr;
  tk::TBotonQuz* FBotonDecanatoTriplicidad = nullptr;
  tk::TBotonQuz* FBotonDomicilioExaltacion = nullptr;
  tk::TBotonQuz* FBotonSalir = nullptr;
  TFormConfigPuntos* FPuntos = nullptr;
  TFormConfigOrbesOtros* FOrbesOtros = nullptr;
  TFormConfigTerminos* FTerminos = nullptr;
  TFormConfigTriplicidadDecanatos* FTriplicidadDecanatos = nullptr;
  TFormConfigDomicilio* FDomicilio = nullptr;
};
