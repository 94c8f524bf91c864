#pragma once
// TGridBD: a grid bound to a tTablaRAM. One grid row per shown table row, one column per
// field; the current row's values live in a field cache mirrored by "detail" controls of
// the same window (linked by name), edits go back to the table and its storage, titles sort
// on click (four keys), and summary controls and a record-count label follow the rows.
// Column 0 is the row indicator (12 pixels); the titles are the horizontal header. Each
// row's table row index is kept as text in a hidden column after the last defined one, so
// the mapping survives sorting.

#include <QPointer>
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/core/ram_table.h"
#include "data/core/variant.h"
#include "data/gui/grid_link.h"
#include "toolkit/core/int_list.h"

class QImage;

namespace bd {

class TComboBD;
class TEditBD;
class TGridBD;

// Editor kind of DefineColumna.
enum class tTipoEditorGrid : std::int32_t { Edicion = 0, Boton = 1, Ninguno = 2, Lista = 3 };
// Direction of a sort key.
enum class tSentidoOrden : std::int32_t { Ninguno = 0, Ascendente = 1, Descendente = 2 };
// Summary kinds.
enum class tTipoResumen : std::int32_t {
  Cuenta = 0,
  Suma = 1,
  Media = 2,
  Maximo = 3,
  Minimo = 4,
  SumaDos = 5,
  Diferencia = 6
};

// Field index of the row-number column.
inline constexpr std::int32_t kCampoNumFila = -999;
// Alternate row colour, 0xBBGGRR (cream).
inline constexpr int kColorAlternoGrid = 0xF0FBFF;
inline constexpr int kAnchoIndicador = 12;

using tValorATexto = std::function<std::string(const tVariantQuz&)>;
// The cell text of a column by itself, for a table row.
using tTextoCelda = std::function<std::string(const TGridBD&, std::int32_t filaTabla, std::int32_t columna)>;
using tComparaTextos = std::function<int(const std::string&, const std::string&)>;

struct tInfocolumna {
  std::string Titulo;  // without the sort arrow
  bool TituloVertical = false;
  std::int32_t Campo = -1;  // -1 none, kCampoNumFila the row number
  std::string Formato;
  tVarTypeQuz Tipo = vtqNull;
  int Ancho = 0;
  bool Editable = false;
  bool Ordenable = true;
  // The column's own editor, owned by the grid; null for the default one.
  QWidget* Editor = nullptr;
  tValorATexto ValorATexto;
  tTextoCelda Visualiza;
  tComparaTextos Compara;
  // Check-box column (a vtqBool column without a format).
  bool Casilla = false;
  std::string TextoCierto = "1";
  std::string TextoFalso = "0";
  Qt::Alignment Alineacion = Qt::AlignLeft | Qt::AlignVCenter;
};

struct tClaveOrden {
  std::int32_t Columna = -1;
  tSentidoOrden Sentido = tSentidoOrden::Ninguno;
  friend bool operator==(const tClaveOrden&, const tClaveOrden&) = default;
};
using tClavesOrden = std::array<tClaveOrden, 4>;

struct tGridResumen {
  QWidget* Control = nullptr;
  std::int32_t Campo1 = -1;
  std::int32_t Campo2 = -1;
  tTipoResumen Tipo = tTipoResumen::Cuenta;
  std::string Formato;
  // Used when a count is exactly 1.
  std::string FormatoUno;
};

struct tCampoGrid {
  std::int32_t Campo = -1;
  tVariantQuz Valor;  // the current row's value
  bool Modificado = false;
  std::vector<QPointer<QWidget>> Controles;
};

// Whether a control of that name is linked to the field: both lower-cased, the field's
// first occurrence ends the name after at least three characters, with "_" just before it,
// the name begins with "db" or "bd", and what stands between is empty or a whole number.
bool NombreVinculadoACampo(std::string_view control, std::string_view campo);
// Two "DD/MM/YYYY..." texts by year, month, day, then the whole texts ignoring case; a text
// shorter than 10 characters sorts before a full one, two short ones are equal.
int ComparaFechasTexto(std::string_view a, std::string_view b);
// The fill of an editable cell of the current row: each channel +35 when the luma
// 0.3 R + 0.59 G + 0.11 B (to the nearest) is below 128, else -35, clamped to 0..255.
int ColorResaltado(int colorBGR);
// The keys with every one lacking a column (below 1) or a direction dropped, the later
// ones moving up.
tClavesOrden CompactaClaves(const tClavesOrden& claves);
// The keys after a click on a title: the first key's column toggles its direction; another
// column becomes the first key with the first key's direction, the others moving down.
tClavesOrden ClavesTrasClic(const tClavesOrden& claves, std::int32_t columna);
// "↑" or "↓", the subscript key number and a blank before the title; the plain title
// when the column is no key with a direction.
std::string TituloConOrden(const std::string& titulo, const tClavesOrden& claves, std::int32_t columna);

// The pictures of the indicator column.
const QImage& ImagenFilaModificada();
const QImage& ImagenFilaActual();

class TGridBD : public QTableWidget, public TVinculoGridBD {
 public:
  explicit TGridBD(QWidget* padre = nullptr);
  // Unless read-only, pending changes are saved first (a failure is reported, not raised).
  ~TGridBD() override;

  // Binds a table: automatic columns for a negative count or `automatico`, else that many
  // columns made to exist; controls of the window linked by name; the window's close
  // saves pending changes.
  void AsignaTabla(std::int32_t numColumnas, tTablaRAM* tabla, bool automatico, bool conNumFila);
  // One column per field in column order, after the row-number column when asked.
  void CreaColumnas(bool conNumFila);
  void DefineColumna(std::int32_t columna, std::int32_t campo, tTipoEditorGrid editor, const std::string& formato,
                     tValorATexto valorATexto = {}, tTextoCelda visualiza = {}, tComparaTextos compara = {});
  // Raises EQuz for a fixed column.
  void PonTitulo(std::int32_t columna, const std::string& titulo, bool vertical);
  void RedibujaTitulos();
  // Makes sure grid column n exists; columns n + 1 and n + 2 are hidden, n + 1 holding the
  // table row indexes.
  void AseguraColumna(std::int32_t columna);
  void VinculaControles(QWidget* ventana);

  // Rows reloaded from the table, after saving pending changes (unless read-only).
  void Refresca();
  void CargaFilas();
  void RellenaFila(int filaGrid);
  std::string FormateaCelda(const tVariantQuz& valor, std::int32_t columna) const;
  // The table row into the field cache and the linked controls (only the field of
  // `control` when given). Raises EQuz for a null cell.
  void CargaControles(std::int32_t filaTabla, QWidget* control);
  void RecargaRegistro();
  void LimpiaControles();
  void GuardaCambios();

  void MarcaModificado(QWidget* control) override;
  void ControlModificado(QWidget* control) override;
  // The value into the field cache (a null is ignored), the field flagged modified when it
  // differs from the table cell, the other controls, the row and the summaries updated.
  void AsignaValorCampo(std::int32_t indiceCampoGrid, const tVariantQuz& valor, QWidget* origen = nullptr);
  // An edited cell's text taken back into its field.
  void TerminaEdicionCelda(int filaGrid, std::int32_t columna, const std::string& texto);
  // A check-box cell toggled to that state.
  void CasillaCambiada(int filaGrid, std::int32_t columna, bool marcada);

  void PonOrden(std::int32_t c1, tSentidoOrden s1, std::int32_t c2 = -1, tSentidoOrden s2 = tSentidoOrden::Ninguno,
                std::int32_t c3 = -1, tSentidoOrden s3 = tSentidoOrden::Ninguno, std::int32_t c4 = -1,
                tSentidoOrden s4 = tSentidoOrden::Ninguno);
  // A click on the title of the column.
  void PulsaTitulo(std::int32_t columna);
  // The data rows reordered by the keys; the current record stays current.
  void OrdenaFilas();
  int ComparaFilas(int filaA, int filaB) const;

  tVariantQuz CalculaResumen(const tGridResumen& resumen) const;
  // Every summary, or those on the field (-1: all).
  void ActualizaResumenes(std::int32_t campo);
  void ActualizaNumRegistros();

  // Grid rows and the table.
  int NumFilasDatos() const { return rowCount(); }
  // The table row of a grid row; -1 outside the data rows.
  std::int32_t FilaTabla(int filaGrid) const;
  // The grid row whose record is in the field cache; -1 when none.
  int FilaActual() const;
  std::int32_t ColumnaOculta() const { return static_cast<std::int32_t>(InfoColumnas.size()); }
  std::string TextoCelda(int filaGrid, std::int32_t columna) const;
  // Index in CamposGrid of the field, or of the first field whose controls hold the control.
  std::int32_t IndiceCampoGrid(std::int32_t campo) const;
  std::int32_t IndiceCampoDeControl(const QWidget* control) const;
  bool HayModificados() const;
  bool Cargando() const { return FCargando; }
  bool Guardando() const { return FGuardando; }
  // The fill and font colours of a cell, 0xBBGGRR.
  void ColoresCelda(int filaGrid, std::int32_t columna, int& colorFuente, int& colorFondo) const;
  int ColorFondoGrid() const;

  tTablaRAM* TablaGrid = nullptr;
  std::vector<tInfocolumna> InfoColumnas;
  std::int32_t PPIPantalla = 96;
  std::int32_t PPIDiseno = 96;
  bool SoloLectura = false;
  double HoraUltimaRecarga = 0;
  tClavesOrden ClavesOrden;
  std::vector<tGridResumen> Resumenes;
  tClavePrimaria ClaveActual;
  std::vector<tCampoGrid> CamposGrid;
  tk::tListaEnteros FilasMostradas;
  int ColorAlterno = kColorAlternoGrid;

  bool ResaltarFilaActual = true;
  bool OrdenarAlPulsarTitulo = true;
  bool EditarAlPulsar = false;
  bool EditoresPropios = false;

  std::function<void(const std::string& claveNueva, const std::string& claveVieja)> AlGuardarRegistro;
  std::function<bool(std::int32_t filaTabla)> FiltroFilas;
  std::function<void()> AlCargarRegistro;
  std::function<void(int filaGrid)> AlEntrarFila;
  std::function<void(int filaGrid)> AlSalirFila;
  std::function<void()> AlRecargar;
  std::function<void()> AlCargarOLimpiarControles;
  std::function<bool(int filaGrid, std::int32_t columna, int& colorFuente, int& colorFondo)> ColoresCeldaEvento;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  friend class TDelegadoGridBD;
  void FilaCambiada(int actual, int anterior);
  void CeldaPulsada(int fila, int columna);
  void ItemCambiado(QTableWidgetItem* item);
  // The open cell editor commits and closes.
  void TerminaEditor();

  // A save's changes: the key text before and after (a one-field key only), the changed
  // fields but pictures, and whether any field changed, pictures included.
  struct tCambiosRegistro {
    std::string ClaveVieja;
    std::string ClaveNueva;
    bool HayModificados = false;
    std::vector<std::string> Nombres;
    tVariantQuzList Valores;
  };
  class tGuardadoEnCurso;
  // The focused linked control's and the open cell editor's edits into the field cache.
  void TerminaEdicionesPendientes();
  // The changes of the record in the field cache, at table row filaTabla; changed pictures
  // are written into the table by their controls here.
  tCambiosRegistro ReuneCamposModificados(std::int32_t filaTabla);
  // After the save of grid row `fila` (filaNueva -1 when it failed, reported here): the row
  // takes the saved key and its new table row, the save ends and the grid reloads when the
  // record moved.
  void ReubicaFila(int fila, std::int32_t filaAntes, std::int32_t filaNueva, const tCambiosRegistro& cambios,
                   tGuardadoEnCurso& guardado);
  tVariantQuz ValorFilaCampo(std::int32_t filaTabla, std::int32_t campo) const;
  void AlturaFilas();
  QTableWidgetItem* Item(int fila, int columna);
  void PonCabecera(std::int32_t columna, const std::string& texto);

  bool FCargando = false;
  bool FGuardando = false;
  int FFilaActual = -1;
  int FRecargas = 0;
  QPointer<QWidget> FVentana;
  QPointer<QWidget> FEditorAbierto;
};

}  // namespace bd
