/*
 * Holds name and value pairs with the subset a text filter shows, and loads them from a RAM table.
 * Carga picks the ID and name columns of a tTablaRAM, keeps the rows passing an optional column
 * filter, sorts through FijaOrden and Ordena, and ends with Filtra so the shown indexes match the
 * sorted pairs. Every lookup by shown index goes through IndicePar, which turns an index outside
 * the shown pairs into -1, and so into an empty name or ValorNulo.
 */
#include "data/core/name_list.h"

#include <utility>

#include "data/core/errors.h"
#include "data/core/ram_table.h"
#include "toolkit/core/text_utils.h"

namespace bd {

TListaNomID::TListaNomID() { Limpia(); }

TListaNomID::~TListaNomID() { Limpia(); }

void TListaNomID::Limpia() {
  Pares.clear();
  IndicesMostrados.Clear();
  Filtro.clear();
  ValorNulo = VariantNulo;
}

std::int32_t TListaNomID::NumItems() const { return IndicesMostrados.Count(); }

std::int32_t TListaNomID::IndicePar(std::int32_t mostrado) const {
  if (mostrado < 0 || mostrado >= NumItems()) return -1;
  const std::int32_t par = IndicesMostrados.GetItem(mostrado);
  // After a Borra without Refiltra an index may point past the pairs left.
  return par < static_cast<std::int32_t>(Pares.size()) ? par : -1;
}

std::string TListaNomID::Nombre(std::int32_t mostrado) const {
  const std::int32_t par = IndicePar(mostrado);
  return par < 0 ? std::string() : Pares[par].Nombre;
}

tVariantQuz TListaNomID::Valor(std::int32_t mostrado) const {
  const std::int32_t par = IndicePar(mostrado);
  return par < 0 ? ValorNulo : Pares[par].Valor;
}

// The scan runs in shown order, so with duplicate values the lowest shown index wins, and hidden
// pairs are never found.
std::int32_t TListaNomID::IndiceValor(const tVariantQuz& valor) const {
  for (std::int32_t i = 0; i < NumItems(); ++i) {
    const std::int32_t par = IndicePar(i);
    if (par >= 0 && Pares[par].Valor.Igual(valor)) return i;
  }
  return -1;
}

std::int32_t TListaNomID::IndiceNombre(std::string_view nombre) const {
  for (std::int32_t i = 0; i < NumItems(); ++i) {
    const std::int32_t par = IndicePar(i);
    if (par >= 0 && tk::ComparaColacionSinCaso(Pares[par].Nombre, nombre) == 0) return i;
  }
  return -1;
}

std::string TListaNomID::NombreDeValor(const tVariantQuz& valor) const { return Nombre(IndiceValor(valor)); }

// The new pair's index is the largest so far, so adding it at the end keeps IndicesMostrados
// ascending. Its folded name waits for the first non-empty Filtra.
void TListaNomID::Anyade(std::string nombre, const tVariantQuz& valor) {
  TParNomID par;
  par.Mostrado = PasaFiltro(nombre);
  par.Nombre = std::move(nombre);
  par.Valor = valor;
  Pares.push_back(std::move(par));
  if (Pares.back().Mostrado) IndicesMostrados.Add(static_cast<std::int32_t>(Pares.size()) - 1);
}

// Pairs after the removed one move down while IndicesMostrados keeps their old positions. Until
// Refiltra, a shown index may name the next pair, or give -1 at the end.
void TListaNomID::Borra(std::int32_t mostrado) {
  const std::int32_t par = IndicePar(mostrado);
  if (par < 0) throw EQuz("TListaNomID: índice erróneo");
  Pares.erase(Pares.begin() + par);
}

void TListaNomID::Filtra(std::string_view texto) {
  Filtro = std::string(texto);
  IndicesMostrados.Clear();
  // PasaFiltro folds both texts at every call; folding a name costs far more than searching
  // it, and a list of 21,000 places is filtered at each keystroke.
  const std::string filtroPlegado = tk::MayusculasSinAcentos(Filtro);
  for (std::size_t i = 0; i < Pares.size(); ++i) {
    TParNomID& par = Pares[i];
    if (Filtro.empty()) {
      par.Mostrado = true;
    } else {
      if (!par.Plegado) {
        par.NombrePlegado = tk::MayusculasSinAcentos(par.Nombre);
        par.Plegado = true;
      }
      // A result above 0 counts as found. Example: filter "avi" folds to "AVI" and the name
      // "Ávila" to "AVILA", so the pair is shown.
      par.Mostrado = tk::PosicionTexto(filtroPlegado, par.NombrePlegado, 1) > 0;
    }
    if (par.Mostrado) IndicesMostrados.Add(static_cast<std::int32_t>(i));
  }
}

void TListaNomID::Refiltra() {
  // The copy keeps the view Filtra receives from pointing into Filtro, which Filtra reassigns.
  const std::string filtro = Filtro;
  Filtra(filtro);
}

bool TListaNomID::PasaFiltro(std::string_view nombre) const {
  return Filtro.empty() || tk::ContieneTexto(Filtro, nombre, tk::kOpcSinCaso | tk::kOpcSinAcentos);
}

void TListaNomID::ConfiguraOrden(std::int32_t modo, std::int32_t sentido, bool sensibleAcentos,
                                 bool sensibleMayusculas) {
  FijaOrden(modo, sentido, sensibleAcentos, sensibleMayusculas);
  Ordena();
}

void TListaNomID::FijaOrden(std::int32_t modo, std::int32_t sentido, bool sensibleAcentos, bool sensibleMayusculas) {
  ModoOrden = modo;
  SentidoOrden = sentido;
  SensibleAcentos = sensibleAcentos;
  SensibleMayusculas = sensibleMayusculas;
  FuncionCompara = EligeFuncionCompara();
}

// Modes 0 and 1 get no function. Significant accents choose the plain string comparisons,
// otherwise the collation ones, each case-sensitive or not.
TFuncionComparaTexto TListaNomID::EligeFuncionCompara() const {
  if (ModoOrden < 2) return nullptr;
  if (SensibleAcentos) return SensibleMayusculas ? &tk::ComparaCadenas : &tk::ComparaCadenasSinCaso;
  return SensibleMayusculas ? &tk::ComparaColacion : &tk::ComparaColacionSinCaso;
}

int TListaNomID::ComparaPares(const TParNomID& a, const TParNomID& b) const {
  int c;
  if (ModoOrden == 2) {
    // A null FuncionCompara, as when ModoOrden is set without FijaOrden, falls back to collation
    // ignoring case. Any SentidoOrden other than 2 keeps the ascending sign.
    const TFuncionComparaTexto f = FuncionCompara ? FuncionCompara : &tk::ComparaColacionSinCaso;
    c = f(a.Nombre, b.Nombre);
  } else {
    c = ComparaVariants(a.Valor, b.Valor);
  }
  return SentidoOrden == 2 ? -c : c;
}

void TListaNomID::Ordena() {
  if (ModoOrden == 0 || SentidoOrden == 0 || Pares.size() < 2) return;
  OrdenaRango(0, static_cast<std::int32_t>(Pares.size()) - 1);
}

void TListaNomID::OrdenaRango(std::int32_t izq, std::int32_t der) {
  // Hoare partition around a copy of the middle pair. The bounds on i and j only matter for
  // a comparison that is not a consistent order (values of mixed kinds).
  const TParNomID pivote = Pares[izq + (der - izq) / 2];
  std::int32_t i = izq;
  std::int32_t j = der;
  // Example: values 3, 1, 2 with pivot 1. i stops at 3 and j stops at 1; they swap into 1, 3, 2,
  // then i and j cross, and only the range from i, holding 3 and 2, is sorted next.
  do {
    while (i < der && ComparaPares(pivote, Pares[i]) > 0) ++i;
    while (j > izq && ComparaPares(pivote, Pares[j]) < 0) --j;
    if (i <= j) {
      if (i != j) std::swap(Pares[i], Pares[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (izq < j) OrdenaRango(izq, j);
  if (i < der) OrdenaRango(i, der);
}

void TListaNomID::Carga(const tTablaRAM* tabla, std::int32_t modoOrden, const TFuncionNombreID& funcionNombre,
                        std::string_view campoFiltro, const tVariantQuz& valorFiltro, bool exacta,
                        std::string_view campoID, std::string_view campoNombre) {
  // These checks run before Limpia, so a missing table, ID column or name column leaves the pairs
  // as they were.
  if (!tabla) throw EQuz("TListaNomID.Carga: tabla no asignada ");

  std::int32_t columnaID = -1;
  if (!campoID.empty())
    columnaID = tabla->IndiceCampo(campoID, false);
  else if (tabla->CamposClave.size() == 1)
    columnaID = tabla->CamposClave[0];
  if (columnaID < 0) throw EQuz("TListaNomID: error obteniendo campo ID de la tabla [" + tabla->NombreTabla + "]");

  const std::int32_t columnaNombre = campoNombre.empty() ? tabla->CampoNombre : tabla->IndiceCampo(campoNombre, false);
  if (columnaNombre < 0) throw EQuz("TListaNomID: error obteniendo campo NOM de la tabla [" + tabla->NombreTabla + "]");

  Limpia();

  std::int32_t columnaFiltro = -1;
  bool filtroTexto = false;
  std::string textoFiltro;
  if (!campoFiltro.empty()) {
    columnaFiltro = tabla->IndiceCampo(campoFiltro, true);
    if (columnaFiltro < 0)
      throw EQuz("TComboBD: error - campo [" + std::string(campoFiltro) + "] no existe en la tabla [" +
                 tabla->NombreTabla + "]");
    const tVarTypeQuz tipo = tabla->Campos[columnaFiltro].TipoCampo;
    // Example: a non-exact valorFiltro "mad" on a text column keeps a cell "Madrid", since both
    // sides are upper-cased. An exact filter, or another column type, compares with Igual.
    filtroTexto = !exacta && (tipo == vtqStr || tipo == vtqMemo);
    if (filtroTexto) textoFiltro = tk::Mayusculas(TextoCanonico(valorFiltro));
  }

  Pares.reserve(static_cast<std::size_t>(tabla->NumRegistros()));
  for (std::int32_t fila = 0; fila < tabla->NumRegistros(); ++fila) {
    if (columnaFiltro >= 0) {
      const bool pasa =
          filtroTexto ? tk::Mayusculas(tabla->ValorStrIdx(fila, columnaFiltro)).find(textoFiltro) != std::string::npos
                      : tabla->Valor(fila, columnaFiltro).Igual(valorFiltro);
      if (!pasa) continue;
    }
    const tVariantQuz valor = tabla->Valor(fila, columnaID);
    Anyade(funcionNombre ? funcionNombre(valor) : tabla->ValorStrIdx(fila, columnaNombre), valor);
  }

  // Carga always sorts ascending, ignoring accents and case; modoOrden 0 keeps table row order.
  if (modoOrden != 0) {
    FijaOrden(modoOrden, 1, /*sensibleAcentos=*/false, /*sensibleMayusculas=*/false);
    Ordena();
  }
  // Limpia emptied the filter, so every pair is shown. Filtra still rebuilds the shown indexes
  // because Ordena moved the pairs they point to.
  Filtra("");
}

}  // namespace bd
