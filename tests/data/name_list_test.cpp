// TListaNomID: the filtered view, removing and refiltering, sorting by name and by value,
// and loading from a table with its error texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/core/name_list.h"
#include "data/core/ram_table.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"
#include "toolkit/core/text_utils.h"

namespace {

using namespace bd;
using namespace prueba;

// TListaNomID keeps every pair in Pares and a separate shown view over them, built by Filtra or
// Refiltra. NumItems, Nombre, Valor and the Indice lookups all go through that view, so a hidden
// pair is invisible to them. Filters match contained text ignoring case and accents, and
// ConfiguraOrden or FijaOrden set the sort. Carga refills the list from a table and clears the
// filter. Its errors raise EQuz, and the message boxes they show are checked through Mensajes.
std::vector<std::string> Nombres(const TListaNomID& l) {
  std::vector<std::string> r;
  for (std::int32_t i = 0; i < l.NumItems(); ++i) r.push_back(l.Nombre(i));
  return r;
}

std::string Une(const std::vector<std::string>& v) {
  std::string r;
  // Joins with '|'. An empty list gives '', and so does a list whose only name is empty.
  for (const auto& s : v) r += (r.empty() ? "" : "|") + s;
  return r;
}

TListaNomID Lista(const std::vector<std::string>& nombres) {
  TListaNomID l;
  // Values start at 1, so pair i holds i+1: in San Sebastián, Bastia, SEBASTOPOL the last one has
  // value 3.
  for (std::size_t i = 0; i < nombres.size(); ++i) l.Anyade(nombres[i], Int(static_cast<std::int32_t>(i) + 1));
  return l;
}

std::unique_ptr<tTablaRAM> Tabla(const std::string& fichero, const std::string& contenido) {
  const std::string ruta = (CarpetaNueva("lista") / fichero).string();
  EscribeFichero(ruta, contenido);
  // Loaded at construction as a text table, without reading blobs.
  return std::make_unique<tTablaRAM>("t", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
}

// Each filter replaces the previous one. 'bast' also matches 'Sebastián' and 'SEBASTOPOL' because
// it is contained in them, and 'SEBÁS' equals 'sebas' once folded.
TEST(ListaNomID, FilterContainsIgnoringCaseAndAccents) {
  struct Caso {
    const char* filtro;
    const char* mostrados;
  };
  const Caso casos[] = {
      {"sebas", "San Sebastián|SEBASTOPOL"},
      {"SEBÁS", "San Sebastián|SEBASTOPOL"},
      {"bast", "San Sebastián|Bastia|SEBASTOPOL"},
      {"", "San Sebastián|Bastia|SEBASTOPOL|Ávila"},
      {"avi", "Ávila"},
      {"zz", ""},
  };
  TListaNomID l = Lista({"San Sebastián", "Bastia", "SEBASTOPOL", "Ávila"});
  for (const Caso& c : casos) {
    l.Filtra(c.filtro);
    EXPECT_EQ(Une(Nombres(l)), c.mostrados) << "filter '" << c.filtro << "'";
  }
  // A pair added under a filter is shown only when it passes.
  l.Filtra("sebas");
  // Bilbao goes into Pares but not into the view. Sebastia passes and is shown at the end, in the
  // order it was added.
  l.Anyade("Bilbao", Int(9));
  l.Anyade("Sebastia", Int(10));
  EXPECT_EQ(Une(Nombres(l)), "San Sebastián|SEBASTOPOL|Sebastia");
  // Six pairs in all, Bilbao included, though only three are shown.
  EXPECT_EQ(l.Pares.size(), 6u);
}

// Filtra folds each name once and keeps it: after sorting, after pairs added under a filter
// and for a pair put into Pares by hand it still answers as PasaFiltro does.
TEST(ListaNomID, FilterAgreesWithPasaFiltroAcrossChanges) {
  // The names cover ñ, accents, an umlaut, Polish letters, a one-letter name, an empty name and
  // parentheses, so folding is checked on each.
  TListaNomID l = Lista({"Ñuñoa", "Ávila", "São Paulo", "MÜNCHEN", "Łódź", "a", "", "Cañada (Ávila)"});
  const char* const filtros[] = {"ñu", "NU", "avila", "ÁVI", "sao", "münch", "lodz", "a", "(", " ", "zz", ""};
  // For each filter, the expected view is every pair of Pares, in order, for which PasaFiltro is
  // true, so the check holds whatever order the pairs are in.
  auto comprueba = [&](const char* momento) {
    for (const char* filtro : filtros) {
      l.Filtra(filtro);
      std::vector<std::string> esperados;
      for (const TParNomID& par : l.Pares)
        if (l.PasaFiltro(par.Nombre)) esperados.push_back(par.Nombre);
      EXPECT_EQ(Une(Nombres(l)), Une(esperados)) << momento << ", filter '" << filtro << "'";
    }
  };
  comprueba("as added");
  // Mode 2 sorts by name, ascending, ignoring accents and case. Refiltra then rebuilds the view
  // over the sorted pairs.
  l.ConfiguraOrden(2, 2, /*sensibleAcentos=*/false, /*sensibleMayusculas=*/false);
  l.Refiltra();
  comprueba("sorted");
  l.Filtra("a");
  l.Anyade("Málaga", Int(20));
  TParNomID aMano;
  aMano.Nombre = "Alcañiz";
  aMano.Valor = Int(21);
  // Pushed into Pares directly, bypassing Anyade, so Filtra must also handle a pair it never saw
  // added.
  l.Pares.push_back(aMano);
  comprueba("pairs added");
  l.Filtra("CAÑIZ");
  EXPECT_EQ(Une(Nombres(l)), "Alcañiz");
}

// Indexes are view positions. Under 'sebas' the view is San Sebastián and SEBASTOPOL, so shown
// item 1 is pair 2 and shown item 2 is out of range. Lookups by value and by name search only the
// view, so Bastia's value 2 gives -1 and an empty name.
TEST(ListaNomID, LookupsGoThroughTheShownPairs) {
  TListaNomID l = Lista({"San Sebastián", "Bastia", "SEBASTOPOL"});
  l.Filtra("sebas");
  EXPECT_EQ(l.IndicePar(1), 2);
  EXPECT_EQ(l.IndicePar(2), -1);
  EXPECT_EQ(l.IndicePar(-1), -1);
  // Valor(1) is SEBASTOPOL's value 3. Positions out of range give a null of type vtqNull.
  EXPECT_EQ(l.Valor(1).Entero, 3);
  EXPECT_TRUE(l.Valor(-1).Nulo);
  EXPECT_EQ(l.Valor(-1).Tipo, vtqNull);
  EXPECT_TRUE(l.Valor(2).Nulo);
  EXPECT_EQ(l.Nombre(5), "");
  EXPECT_EQ(l.IndiceValor(Int(3)), 1);
  EXPECT_EQ(l.IndiceValor(Int(2)), -1) << "Bastia is hidden";
  // The name lookup ignores case and accents, as the filter does.
  EXPECT_EQ(l.IndiceNombre("san sebastian"), 0);
  EXPECT_EQ(l.IndiceNombre("Bastia"), -1);
  EXPECT_EQ(l.NombreDeValor(Int(3)), "SEBASTOPOL");
  EXPECT_EQ(l.NombreDeValor(Int(2)), "");
}

// Borra takes a view position but removes the pair from Pares without rebuilding the view.
// Refiltra rebuilds the view with the same filter text, which it keeps.
TEST(ListaNomID, BorraRemovesTheShownPairAndRefiltraRebuildsTheView) {
  TListaNomID l = Lista({"San Sebastián", "Bastia", "SEBASTOPOL", "Sebastia"});
  l.Filtra("sebas");
  ASSERT_EQ(Une(Nombres(l)), "San Sebastián|SEBASTOPOL|Sebastia");
  l.Borra(1);  // SEBASTOPOL, pair 2
  ASSERT_EQ(l.Pares.size(), 3u);
  EXPECT_EQ(l.Pares[2].Nombre, "Sebastia");
  // Until Refiltra the shown indexes still point at the old pair positions.
  EXPECT_EQ(l.NumItems(), 3);
  EXPECT_EQ(l.Nombre(2), "") << "a stale index past the pairs gives nothing";
  l.Refiltra();
  EXPECT_EQ(Une(Nombres(l)), "San Sebastián|Sebastia");
  EXPECT_EQ(l.Filtro, "sebas");

  // After Refiltra two items are shown, so 2 fails as well as -1 and 7: the bound is exclusive,
  // and no pair is removed.
  for (std::int32_t malo : {-1, 2, 7})
    EXPECT_EQ(Error<EQuz>([&] { l.Borra(malo); }), "TListaNomID: índice erróneo") << malo;
  EXPECT_EQ(l.Pares.size(), 3u);

  // Limpia empties the pairs and the view and clears the filter text.
  l.Limpia();
  EXPECT_EQ(l.NumItems(), 0);
  EXPECT_TRUE(l.Pares.empty());
  EXPECT_EQ(l.Filtro, "");
}

// Values rise with insertion order here, so value order and insertion order give the same result:
// ascending puts Bolsa first, descending puts Árbol first. Mode 5 descending comes out the same as
// mode 1 descending, and direction 0 with mode 2 leaves the pairs as added.
TEST(ListaNomID, SortsByNameOrValueInBothDirections) {
  struct Caso {
    std::int32_t modo, sentido;
    // Compared folded (MayusculasSinAcentos): names equal by the collation may come in any
    // order, the sort being unstable.
    bool plegado;
    const char* orden;
  };
  // Names with their values: Bolsa 1, árbol 2, Casa 3, arbol 4, Árbol 5.
  const Caso casos[] = {
      // Accents and case ignored: the three spellings of arbol together, before Bolsa.
      {2, 1, true, "ARBOL|ARBOL|ARBOL|BOLSA|CASA"},  {2, 2, true, "CASA|BOLSA|ARBOL|ARBOL|ARBOL"},
      {1, 1, false, "Bolsa|árbol|Casa|arbol|Árbol"}, {1, 2, false, "Árbol|arbol|Casa|árbol|Bolsa"},
      {5, 2, false, "Árbol|arbol|Casa|árbol|Bolsa"}, {0, 1, false, "Bolsa|árbol|Casa|arbol|Árbol"},
      {2, 0, false, "Bolsa|árbol|Casa|arbol|Árbol"},
  };
  for (const Caso& c : casos) {
    // A new list per case, since ConfiguraOrden reorders Pares itself.
    TListaNomID l = Lista({"Bolsa", "árbol", "Casa", "arbol", "Árbol"});
    l.ConfiguraOrden(c.modo, c.sentido, /*sensibleAcentos=*/false, /*sensibleMayusculas=*/false);
    l.Refiltra();
    std::vector<std::string> orden = Nombres(l);
    if (c.plegado)
      for (auto& s : orden) s = tk::MayusculasSinAcentos(s);
    EXPECT_EQ(Une(orden), c.orden) << "mode " << c.modo << " direction " << c.sentido;
  }
}

// FijaOrden picks FuncionCompara only for name order (mode 2). Accent sensitivity chooses plain
// comparison over collation, and case sensitivity chooses the case-aware variant. Other modes
// leave it null.
TEST(ListaNomID, CompareFunctionFollowsTheFlags) {
  struct Caso {
    std::int32_t modo;
    bool acentos, mayusculas;
    TFuncionComparaTexto funcion;
  };
  const Caso casos[] = {
      {2, true, true, &tk::ComparaCadenas},
      {2, true, false, &tk::ComparaCadenasSinCaso},
      {2, false, true, &tk::ComparaColacion},
      {2, false, false, &tk::ComparaColacionSinCaso},
      {1, false, false, nullptr},
      {0, true, true, nullptr},
  };
  for (const Caso& c : casos) {
    TListaNomID l;
    l.FijaOrden(c.modo, 1, c.acentos, c.mayusculas);
    EXPECT_EQ(l.FuncionCompara, c.funcion) << "mode " << c.modo << " accents " << c.acentos << " case " << c.mayusculas;
  }
  // Limpia keeps the sort options.
  TListaNomID l;
  l.FijaOrden(2, 2, /*sensibleAcentos=*/false, /*sensibleMayusculas=*/true);
  // Limpia clears the contents but keeps ModoOrden, SentidoOrden and the chosen comparison.
  l.Limpia();
  EXPECT_EQ(l.ModoOrden, 2);
  EXPECT_EQ(l.SentidoOrden, 2);
  EXPECT_EQ(l.FuncionCompara, &tk::ComparaColacion);
}

// (i * 37) mod 500 runs through each of 0..499 once, since 37 and 500 share no factor, so every
// value appears twice in all. Sorted by value, position i must hold i/2, e.g. positions 6 and 7
// both hold 3.
TEST(ListaNomID, SortingManyPairsGivesAnOrderedList) {
  TListaNomID l;
  // A shuffled run with repeats: 0..499 by (i * 37) mod 500, each twice.
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int i = 0; i < 500; ++i) l.Anyade(std::to_string(i), Int((i * 37) % 500));
  l.ConfiguraOrden(1, 1, /*sensibleAcentos=*/false, /*sensibleMayusculas=*/false);
  ASSERT_EQ(l.Pares.size(), 1000u);
  // Pares is checked with no Refiltra, so ConfiguraOrden sorted the pairs itself.
  for (std::size_t i = 0; i < l.Pares.size(); ++i)
    ASSERT_EQ(l.Pares[i].Valor.Entero, static_cast<std::int32_t>(i / 2)) << "position " << i;
}

// Carga takes the starred column as the ID and, by default, Nom as the name. Pais and Hab serve as
// filter columns, and two rows share the Hab value 100.
const char* const kPoblaciones =
    "ID(*int)\tNom\tPais(str)\tHab(int)\r\n"
    "7\tSan Sebastián\tes\t188000\r\n"
    "3\tBastia\tfr\t48000\r\n"
    "9\tSebastopol\tua\t100\r\n"
    "1\tÁvila\tes\t58000\r\n"
    "4\tLes Escaldes\tad\t100\r\n";

// Carga empties the list and its filter, then loads an ID and a name per row. It can keep only
// rows whose filter column matches: text is compared upper-cased and by containment unless exacta
// is set, and the integer 100 matches exactly even with exacta false. campoNombre picks another
// name column.
TEST(ListaNomID, CargaTakesIdAndNameColumnsWithAnOptionalFilter) {
  const auto t = Tabla("poblaciones.txt", kPoblaciones);
  struct Caso {
    const char* descripcion;
    std::int32_t modo;
    const char* campoFiltro;
    tVariantQuz valorFiltro;
    bool exacta;
    const char* campoNombre;
    const char* nombres;
    const char* valores;
  };
  const Caso casos[] = {
      {"no filter, table order", 0, "", VariantNulo, false, "", "San Sebastián|Bastia|Sebastopol|Ávila|Les Escaldes",
       "7|3|9|1|4"},
      {"sorted by name", 2, "", VariantNulo, false, "", "Ávila|Bastia|Les Escaldes|San Sebastián|Sebastopol",
       "1|3|4|7|9"},
      {"sorted by value", 1, "", VariantNulo, false, "", "Ávila|Bastia|Les Escaldes|San Sebastián|Sebastopol",
       "1|3|4|7|9"},
      // "ES" is contained in the upper-cased "ES" and "LES ESCALDES" but not in "AD".
      {"text filter contains, upper-cased", 0, "pais", Str("es"), false, "", "San Sebastián|Ávila", "7|1"},
      {"text filter on another column", 0, "Nom", Str("es"), false, "", "Les Escaldes", "4"},
      {"exact text filter", 0, "Pais", Str("e"), true, "", "", ""},
      {"exact integer filter", 0, "Hab", Int(100), false, "", "Sebastopol|Les Escaldes", "9|4"},
      {"name column by name", 0, "Hab", Int(100), false, "Pais", "ua|ad", "9|4"},
  };
  for (const Caso& c : casos) {
    TListaNomID l;
    // A filter set before loading, to show that Carga clears it.
    l.Filtra("x");
    // Arguments: table, sort mode, name function, filter column and value, exact flag, ID column
    // and name column. Empty column names take the defaults.
    l.Carga(t.get(), c.modo, nullptr, c.campoFiltro, c.valorFiltro, c.exacta, "", c.campoNombre);
    std::vector<std::string> valores;
    for (std::int32_t i = 0; i < l.NumItems(); ++i) valores.push_back(std::to_string(l.Valor(i).Entero));
    EXPECT_EQ(Une(Nombres(l)), c.nombres) << c.descripcion;
    EXPECT_EQ(Une(valores), c.valores) << c.descripcion;
    EXPECT_EQ(l.Filtro, "") << c.descripcion;
  }
  // No case showed a box, including the one filtering on 'pais' in lower case, so filter column
  // names match regardless of case.
  EXPECT_TRUE(Mensajes().mensajes.empty());

  TListaNomID l;
  // Hab serves as the ID column. The function receives each row's Hab value, and its result
  // becomes the name.
  l.Carga(
      t.get(), 0, [](const tVariantQuz& v) { return "#" + std::to_string(v.Entero); }, "", VariantNulo, false, "Hab",
      "");
  EXPECT_EQ(Une(Nombres(l)), "#188000|#48000|#100|#58000|#100") << "ID column by name, names from the function";
}

// Each error raises EQuz with its own text. Only a missing filter column also shows a box, and
// only that case empties the list before failing; the others leave the single pair 'queda' in
// place.
TEST(ListaNomID, CargaErrors) {
  // Two starred columns leave no single ID column, and a table without Nom has no name column.
  // Each fails with its own text.
  const auto dosClaves = Tabla("dosclaves.txt", "A(*int)\tB(*int)\tNom\r\n1\t2\tuno\r\n");
  const auto sinNombre = Tabla("sinnombre.txt", "ID(*int)\tN(int)\r\n1\t2\r\n");
  const auto pob = Tabla("poblaciones.txt", kPoblaciones);
  struct Caso {
    const tTablaRAM* tabla;
    const char* campoFiltro;
    const char* campoID;
    const char* campoNombre;
    const char* error;
    std::size_t cajas;  // error boxes shown before
    bool vaciada;       // the list was emptied before the error
  };
  const Caso casos[] = {
      {nullptr, "", "", "", "TListaNomID.Carga: tabla no asignada ", 0, false},
      {dosClaves.get(), "", "", "", "TListaNomID: error obteniendo campo ID de la tabla [dosclaves]", 0, false},
      {dosClaves.get(), "", "C", "", "TListaNomID: error obteniendo campo ID de la tabla [dosclaves]", 0, false},
      {sinNombre.get(), "", "", "", "TListaNomID: error obteniendo campo NOM de la tabla [sinnombre]", 0, false},
      {pob.get(), "", "", "Nombre", "TListaNomID: error obteniendo campo NOM de la tabla [poblaciones]", 0, false},
      {pob.get(), "Region", "", "", "TComboBD: error - campo [Region] no existe en la tabla [poblaciones]", 1, true},
  };
  for (const Caso& c : casos) {
    // Cleared per case so each case counts only its own boxes.
    Mensajes().Limpia();
    // One pair, to see whether Carga emptied the list before failing.
    TListaNomID l = Lista({"queda"});
    EXPECT_EQ(
        Error<EQuz>([&] { l.Carga(c.tabla, 0, nullptr, c.campoFiltro, Str("x"), false, c.campoID, c.campoNombre); }),
        c.error);
    EXPECT_EQ(Mensajes().mensajes.size(), c.cajas) << c.error;
    if (c.cajas > 0) {
      EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha encontrado el campo [Region] de la tabla [poblaciones]");
    }
    EXPECT_EQ(l.Pares.size(), c.vaciada ? 0u : 1u) << c.error;
  }
}

}  // namespace
