#pragma once
// TFormListaCartas: the saved-charts list. It lists the charts of the saved-charts table by
// name (sorted ignoring accents and case), narrowed by up to five keywords and by a part of
// the name, shows the selected chart's data, and loads, modifies (through the chart editor)
// or deletes it. The caller calls RecargaLista before every showing and, when Aceptada is
// true afterwards, reads the row CartaElegida with astro::LeeCarta.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/gui/translator.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class TFormEditarCarta;

namespace bd {
class TListBoxBD;
}

namespace tk {
class TBotonQuz;
}

// The name filter is applied this long after its last change.
inline constexpr int kRetardoFiltroNombreMs = 200;
// The filter timer's interval at creation: its first tick applies the name filter once.
inline constexpr int kRetardoFiltroInicialMs = 1000;
// The memo's background: the button face lightened by this percentage.
inline constexpr int kAclaradoMemoCarta = 7;

// The memo text of a table row: name, place, official moment with its offset, keywords and
// notes, joined by CR LF with none after the last. A row whose moment cannot be read
// (astro::CartaLegible) gives its name and a line saying it is damaged.
std::string TextoInfoCarta(int fila);

class TFormListaCartas : public tk::TFormTraducible<QDialog> {
 public:
  explicit TFormListaCartas(QWidget* padre = nullptr);
  ~TFormListaCartas() override;

  // Before every showing: the list and the keyword combos refilled, nothing chosen.
  void RecargaLista();
  // The list from the table through the keyword filter, sorted by name.
  void LlenaLista();
  // LlenaLista and RestauraSeleccion, unless a refill is already under way.
  void FiltraLista();
  // After a refill: the chart selected before, else the item at its index (or the last),
  // else the first; then MuestraInfoCarta.
  void RestauraSeleccion();
  // Remembers the selection and shows its chart in the memo.
  void MuestraInfoCarta();
  // The table row of the selected item, -1 when none.
  int IndiceCartaSeleccionada() const;
  void LlenaCombosClave();
  // A blank item, then every saved keyword in its order.
  void LlenaComboClave(QComboBox* combo, const std::vector<std::string>& claves);
  // Chooses the selected chart and closes the window; a damaged row is not chosen
  // (AvisaCartaDanyada).
  void EligeCarta();
  // Reads the file again and gives the row that holds the selected chart now (UltimaCarta
  // follows it); -1, after a box with `titulo` saying so, when the file no longer holds it.
  int ReencuentraSeleccionada(const std::string& titulo);
  // For a row whose moment cannot be read: the box saying it cannot be loaded and that the
  // file keeps it, and true. False for a chart that can be loaded.
  bool AvisaCartaDanyada(int fila);

  // The handlers; tests call them directly.
  void ListaCartasClick();
  void ListaCartasDblClick();
  void BotonCargaCartaClick();
  void BotonBorrarCartaClick();
  void BotonModificaCartaClick();
  void ComboClaveChange();
  void BotonBorraClaveClick(const QObject* boton);
  void TxtFiltroNombreChange();
  void TimerBuscarTimer();

  // The chart editor, made on first use; null before.
  TFormEditarCarta* FormEditarCarta() const { return FFormEditarCarta; }

  QLabel* etqSeleccionaCarta;
  bd::TListBoxBD* ListaCartas;
  QPlainTextEdit* MemoInfoCarta;
  QGroupBox* GroupBoxFiltroClave;
  QComboBox* ComboClave[5];
  tk::TBotonQuz* BotonBorraClave[5];
  QGroupBox* GroupBoxFiltroNombre;
  QLineEdit* TxtFiltroNombre;
  tk::TBotonQuz* BotonBorrarCarta;
  tk::TBotonQuz* BotonModificaCarta;
  tk::TBotonQuz* BotonCargaCarta;
  QTimer* TimerBuscar;

  // The list index and the table row selected when the memo was last refreshed (-1: none).
  int UltimoIndice = -1;
  int UltimaCarta = -1;
  // Re-entry guard of FiltraLista.
  bool Rellenando = false;
  // A chart was chosen, and its table row.
  bool Aceptada = false;
  int CartaElegida = -1;

  // The chart editor runs modally through this; tests replace it.
  std::function<int(QDialog&)> EjecutaDialogo;

 protected:
  void TraduceTextos() override;
  void showEvent(QShowEvent* evento) override;
  // The list's keys: Down with no chart selected selects the first; Enter and Return load the
  // selected chart as "Cargar" does.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 public:
  // Placed where it was left before it is shown.
  void setVisible(bool visible) override;
  // Every way of closing stores the window's placement.
  void done(int resultado) override;

 private:
  bool FMostrada = false;
  TFormEditarCarta* FFormEditarCarta = nullptr;
};
