#pragma once
// TListaNomID: name and value pairs, usually a table reduced to an ID column and a name
// column, with a filtered view. A shown index (what a list control shows, from 0) stands for
// Pares[IndicesMostrados[i]]. Borra and Ordena change Pares only: the owner calls Refiltra
// before using shown indexes again.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/core/variant.h"
#include "toolkit/core/int_list.h"

namespace bd {

class tTablaRAM;

struct TParNomID {
  std::string Nombre;
  tVariantQuz Valor;
  // The name passes the current filter.
  bool Mostrado = false;
  // Nombre folded for the filter (MayusculasSinAcentos), made by the first filter that needs
  // it; a pair's Nombre is not changed once the pair is in a list.
  std::string NombrePlegado;
  bool Plegado = false;
};

// The text to show for an ID value.
using TFuncionNombreID = std::function<std::string(const tVariantQuz&)>;
// A text comparison giving its sign (ComparaCadenas, ComparaColacion and the like).
using TFuncionComparaTexto = int (*)(std::string_view, std::string_view);

class TListaNomID {
 public:
  TListaNomID();
  ~TListaNomID();

  // Pairs, shown indexes and filter emptied, ValorNulo null again; the sort options stay.
  void Limpia();

  std::int32_t NumItems() const;
  // Index into Pares of a shown index; -1 outside the shown pairs.
  std::int32_t IndicePar(std::int32_t mostrado) const;
  // Empty name and a copy of ValorNulo outside the shown pairs.
  std::string Nombre(std::int32_t mostrado) const;
  tVariantQuz Valor(std::int32_t mostrado) const;
  // First shown index whose value is Igual to it (the pair's value on the left); -1 when none.
  std::int32_t IndiceValor(const tVariantQuz& valor) const;
  // First shown index whose name equals it by ComparaColacionSinCaso; -1 when none.
  std::int32_t IndiceNombre(std::string_view nombre) const;
  // Name of the first shown pair with that value; empty when none.
  std::string NombreDeValor(const tVariantQuz& valor) const;

  // Appends a pair, shown when its name passes the filter.
  void Anyade(std::string nombre, const tVariantQuz& valor);
  // Removes the pair of a shown index; raises EQuz "TListaNomID: índice erróneo" outside the
  // shown pairs. The shown indexes are not rebuilt.
  void Borra(std::int32_t mostrado);

  // The filter becomes `texto` and the shown indexes are rebuilt in Pares order. Gives the
  // answers of PasaFiltro, each name folded only once.
  void Filtra(std::string_view texto);
  void Refiltra();
  // True for an empty filter or a name that contains it ignoring case and accents.
  bool PasaFiltro(std::string_view nombre) const;

  // modo: 0 none, 1 by Valor, 2 by Nombre, 3 and up by Valor; sentido: 0 none, 1 ascending,
  // 2 descending.
  void ConfiguraOrden(std::int32_t modo, std::int32_t sentido, bool sensibleAcentos, bool sensibleMayusculas);
  void FijaOrden(std::int32_t modo, std::int32_t sentido, bool sensibleAcentos, bool sensibleMayusculas);
  // Quicksort of Pares by the options; not stable.
  void Ordena();

  // Loads the pairs from a table: the ID column (campoID, else the only key column) and the
  // name column (campoNombre, else the table's name field), optionally only the rows whose
  // campoFiltro cell matches valorFiltro (a contained upper-case text for text columns
  // unless exacta, else an equal value). Raises EQuz for no table, no ID or name column and
  // an unknown filter field (after the table's box); the pairs are untouched except after
  // the last, which comes once the list was emptied.
  void Carga(const tTablaRAM* tabla, std::int32_t modoOrden, const TFuncionNombreID& funcionNombre,
             std::string_view campoFiltro, const tVariantQuz& valorFiltro, bool exacta, std::string_view campoID,
             std::string_view campoNombre);

  std::vector<TParNomID> Pares;
  // Ascending indexes into Pares of the shown pairs.
  tk::tListaEnteros IndicesMostrados;
  std::string Filtro;
  // Name comparison of mode 2; none for the other modes.
  TFuncionComparaTexto FuncionCompara = nullptr;
  tVariantQuz ValorNulo;
  std::int32_t ModoOrden = 0;
  std::int32_t SentidoOrden = 0;
  bool SensibleAcentos = false;
  bool SensibleMayusculas = false;

 private:
  TFuncionComparaTexto EligeFuncionCompara() const;
  int ComparaPares(const TParNomID& a, const TParNomID& b) const;
  void OrdenaRango(std::int32_t izq, std::int32_t der);
};

}  // namespace bd
