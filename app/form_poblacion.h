#pragma once
// TFormPoblacion, "País / Población": the modal place picker. A country and one of its
// populations are chosen from two lists narrowed by search boxes; a country's populations are
// loaded from its table only once it has stayed chosen for 350 ms. The window shows the
// place's coordinates, zone, kind and inhabitants, opens it in a web map and can store it as
// the place used at program start.
//
// Callers prepare it with PreparaPoblacion before every showing and read Aceptado(),
// PaisResultado() and IDPoblacionResultado() afterwards. The window is made once and kept:
// the loaded country and the last filter texts live as long as it does, so reopening it on the
// same country does not read the table again.

#include <QDialog>
#include <cstdint>
#include <string>

#include "toolkit/gui/translator.h"

class QGroupBox;
class QLabel;
class QTimer;
class QWidget;

namespace bd {
class TComboBD;
class TEditBD;
}  // namespace bd

namespace tk {
class TBotonQuz;
}

// Setting that holds the web map's place-page address, and its value when unset.
inline constexpr const char* kClaveDireccionMapa = "DireccionMapa";
inline constexpr const char* kDireccionMapaDefecto = "https://www.google.com/maps/place/";

// The map address of a place: the place page, the latitude and longitude in degrees, minutes
// and seconds ("º", "'", '"' and the hemisphere letter) joined by "+", then "/@", the decimal
// latitude and longitude ("0.0000" with a point) and ",10z". Unencoded.
std::string TextoMapaPoblacion(const std::string& direccion, double latitud, double longitud);

// The error box of a country whose population table is missing: its name, ": ", "No se
// encuentra la tabla de poblaciones.", a line break and the advice to reinstall; title "Error".
void MsgFaltaTablaPoblaciones(QWidget* padre, const std::string& pais);

class TFormPoblacion : public tk::TFormTraducible<QDialog> {
 public:
  explicit TFormPoblacion(QWidget* padre = nullptr);
  ~TFormPoblacion() override;

  // Fills the country list, selects the country (its name goes into the country search box)
  // and schedules the load of its populations, with that population to select once loaded
  // (-1: the first). Resets the result.
  void PreparaPoblacion(const std::string& pais, std::int32_t idPoblacion);

  // The selected country's code; empty when none.
  std::string PaisSeleccionado() const;
  // The selected population's id; -1 when none, and while the selected country is not the
  // one whose populations are listed.
  std::int32_t PoblacionSeleccionada() const;

  bool Aceptado() const { return FAceptado; }
  const std::string& PaisResultado() const { return FPaisResultado; }
  std::int32_t IDPoblacionResultado() const { return FIDResultado; }

  // The code of the country whose populations are in ComboPoblacion; empty for none.
  const std::string& PaisCargadoLista() const { return FPaisCargado; }
  // How many times a population table has been put into ComboPoblacion.
  int CargasPoblaciones() const { return FCargas; }
  std::int32_t IDPendiente() const { return FIDPendiente; }

  // The steps the timers and buttons run; tests call them directly.
  void LlenaListaPaises();
  void BuscaPais();
  void BuscaPoblacion();
  void ProgramaCargaPoblaciones(std::int32_t idPendiente);
  void CargaPoblaciones();
  bool SeleccionaPendiente();
  void ActualizaPais();
  void MuestraInfoPoblacion();
  void GuardaInicio();
  void AbreMapa();
  void Acepta();

  bd::TEditBD* TxtBuscaPais;
  bd::TComboBD* ComboPaises;
  QWidget* PanelPoblacion;
  bd::TEditBD* TxtBuscaPoblacion;
  bd::TComboBD* ComboPoblacion;
  QLabel* EtqNumRegistros;
  QGroupBox* GrupoPoblacion;
  QLabel* EtqInfoCoords;
  QLabel* EtqInfoTimeZone;
  QLabel* EtqInfoTipoRegistro;
  QLabel* EtqInfoHabitantes;
  tk::TBotonQuz* BotonGuardarInicio;
  tk::TBotonQuz* BotonOK;
  tk::TBotonQuz* BotonMapa;
  QTimer* TimerBuscaPais;
  QTimer* TimerBuscaPoblacion;
  QTimer* TimerCargarPoblaciones;

 protected:
  void TraduceTextos() override;
  void showEvent(QShowEvent* evento) override;

 private:
  // Sets a search box's text and restarts its timer even when the text stays the same.
  void PonTextoBusqueda(bd::TEditBD* caja, QTimer* temporizador, const std::string& texto);

  QLabel* EtqBuscaPais;
  QLabel* EtqPais;
  QLabel* EtqBuscaPoblacion;
  QLabel* EtqPob;
  QLabel* EtqInfoCoords1;
  QLabel* EtqInfoTimeZone1;
  QLabel* EtqInfoTipoRegistro1;
  QLabel* EtqInfoHabitantes1;

  bool FPreparado = false;
  std::string FPaisCargado;
  std::string FFiltroPais;
  std::string FFiltroPoblacion;
  std::int32_t FIDPendiente = -1;
  int FCargas = 0;
  bool FAceptado = false;
  std::string FPaisResultado;
  std::int32_t FIDResultado = -1;
};
