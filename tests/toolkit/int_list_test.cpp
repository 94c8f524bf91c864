/*
 * Tests tk::tListaEnteros, a list of 32-bit integers whose count and capacity are separate. Table
 * cases check how capacity grows and what each edit leaves. They also check that every failure
 * throws tk::ErrorListaEnteros with a fixed message and changes nothing, and which indexes are
 * valid. The helpers build a list by repeated Add and read it back through Count and GetItem.
 * Lists are compared as "[a,b]" text, so a mismatch shows the whole list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/int_list.h"

namespace {

using tk::tListaEnteros;

// Built through Add alone, so a list of 1 to 100 items starts with capacity 100.
tListaEnteros ListaCon(const std::vector<std::int32_t>& valores) {
  tListaEnteros l;
  for (std::int32_t v : valores) l.Add(v);
  return l;
}

std::vector<std::int32_t> Items(const tListaEnteros& l) {
  std::vector<std::int32_t> v;
  // Reads only indexes below Count, the range GetItem accepts.
  for (std::int32_t i = 0; i < l.Count(); ++i) v.push_back(l.GetItem(i));
  return v;
}

std::string Texto(const std::vector<std::int32_t>& v) {
  std::string s;
  for (std::int32_t x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
  return "[" + s + "]";
}

void AddN(tListaEnteros& l, int n) {
  for (int i = 0; i < n; ++i) l.Add(i);
}

// Capacity grows in steps of 100, or by the larger step Grow or Reserve asks for.
TEST(ListaEnteros, CountAndCapacityFollowTheGrowthSteps) {
  struct Caso {
    const char* pasos;
    std::function<void(tListaEnteros&)> haz;
    std::int32_t cuenta;
    std::int32_t capacidad;
  };
  // Capacity grows by 100, or by the whole shortfall when that is larger. Grow(250) on empty needs
  // 250, so capacity is 250. Grow(3) then needs 253, so it gains a step of 100 and becomes 350.
  // Grow(50) on empty gives 100.
  const Caso casos[] = {
      {"fresh list", [](tListaEnteros&) {}, 0, 0},
      {"Add once", [](tListaEnteros& l) { l.Add(5); }, 1, 100},
      {"Add 100 times", [](tListaEnteros& l) { AddN(l, 100); }, 100, 100},
      {"Add 101 times", [](tListaEnteros& l) { AddN(l, 101); }, 101, 200},
      {"Grow(250) on empty", [](tListaEnteros& l) { l.Grow(250); }, 250, 250},
      {"Grow(250), Grow(3)",
       [](tListaEnteros& l) {
         l.Grow(250);
         l.Grow(3);
       },
       253, 350},
      {"Grow(50) on empty", [](tListaEnteros& l) { l.Grow(50); }, 50, 100},
      {"Grow(1) with room left",
       [](tListaEnteros& l) {
         l.Add(1);
         l.Grow(1);
       },
       2, 100},
      {"Reserve(300)", [](tListaEnteros& l) { l.Reserve(300); }, 0, 300},
      {"Reserve(100) twice",
       [](tListaEnteros& l) {
         // Reserving the current capacity again is accepted and changes nothing.
         l.Reserve(100);
         l.Reserve(100);
       },
       0, 100},
      {"Add, ReserveMore(20)",
       [](tListaEnteros& l) {
         l.Add(1);
         // ReserveMore adds to the capacity, not the count: 100 + 20 = 120.
         l.ReserveMore(20);
       },
       1, 120},
      {"Reserve(100), Add 100, Insert(0)",
       [](tListaEnteros& l) {
         l.Reserve(100);
         AddN(l, 100);
         // A full list of 100 takes one step of 100 to make room for the insert.
         l.Insert(0, 9);
       },
       101, 200},
      {"Add 150, Clear",
       [](tListaEnteros& l) {
         AddN(l, 150);
         // Clear releases the storage, so capacity drops back to 0.
         l.Clear();
       },
       0, 0},
      {"Add 3, Remove(0)",
       [](tListaEnteros& l) {
         AddN(l, 3);
         // Remove shrinks the count but keeps the capacity.
         l.Remove(0);
       },
       2, 100},
  };
  for (const Caso& c : casos) {
    tListaEnteros l;
    c.haz(l);
    EXPECT_EQ(l.Count(), c.cuenta) << c.pasos;
    EXPECT_EQ(l.Capacity(), c.capacidad) << c.pasos;
  }
}

TEST(ListaEnteros, EditsLeaveTheExpectedItems) {
  struct Caso {
    const char* pasos;
    std::vector<std::int32_t> inicial;
    // Operations with no result of their own return 0, and boolean results are returned as 1 or 0.
    std::function<std::int32_t(tListaEnteros&)> haz;  // returns the operation's result
    std::int32_t resultado;
    std::vector<std::int32_t> esperado;
  };
  const Caso casos[] = {
      {"Insert(count) on empty appends", {}, [](tListaEnteros& l) { return l.Insert(0, 4); }, 0, {4}},
      {"Insert(count) appends", {1, 2}, [](tListaEnteros& l) { return l.Insert(2, 4); }, 2, {1, 2, 4}},
      {"Insert(0) moves all up", {1, 2}, [](tListaEnteros& l) { return l.Insert(0, 4); }, 0, {4, 1, 2}},
      {"Insert(1) in the middle", {1, 2, 3}, [](tListaEnteros& l) { return l.Insert(1, 9); }, 1, {1, 9, 2, 3}},
      {"Remove(1)",
       {1, 2, 3},
       [](tListaEnteros& l) {
         l.Remove(1);
         return 0;
       },
       0,
       {1, 3}},
      {"Delete(last)",
       {1, 2, 3},
       [](tListaEnteros& l) {
         l.Delete(2);
         return 0;
       },
       0,
       {1, 2}},
      {"SetItem(0)",
       {1, 2},
       [](tListaEnteros& l) {
         l.SetItem(0, -7);
         return 0;
       },
       0,
       {-7, 2}},
      {"RemoveValue(7, false) removes all",
       {7, 1, 7, 7},
       [](tListaEnteros& l) { return l.RemoveValue(7, false) ? 1 : 0; },
       1,
       {1}},
      {"RemoveValue(7, true) removes the first",
       {7, 1, 7, 7},
       [](tListaEnteros& l) { return l.RemoveValue(7, true) ? 1 : 0; },
       1,
       {1, 7, 7}},
      {"RemoveValue of a missing value",
       {7, 1},
       [](tListaEnteros& l) { return l.RemoveValue(3, false) ? 1 : 0; },
       0,
       {7, 1}},
      {"Extract(1, true)", {7, 1, 1}, [](tListaEnteros& l) { return l.Extract(1, true) ? 1 : 0; }, 1, {7, 1}},
      {"RemoveValue on empty", {}, [](tListaEnteros& l) { return l.RemoveValue(0, false) ? 1 : 0; }, 0, {}},
      {"ShiftValuesAbove(4, 1)",
       {2, 5, 9},
       [](tListaEnteros& l) {
         // Each item above 4 is lowered by 1: 5 becomes 4 and 9 becomes 8, while 2 stays.
         l.ShiftValuesAbove(4, 1);
         return 0;
       },
       0,
       {2, 4, 8}},
      {"ShiftValuesAbove leaves the threshold",
       {4, 4, 5},
       [](tListaEnteros& l) {
         // Items equal to the threshold stay as they are; only 5 drops by 2, to 3.
         l.ShiftValuesAbove(4, 2);
         return 0;
       },
       0,
       {4, 4, 3}},
  };
  for (const Caso& c : casos) {
    tListaEnteros l = ListaCon(c.inicial);
    const std::int32_t resultado = c.haz(l);
    EXPECT_EQ(resultado, c.resultado) << c.pasos;
    EXPECT_EQ(Texto(Items(l)), Texto(c.esperado)) << c.pasos;
  }
}

TEST(ListaEnteros, ShiftValuesAboveOnlyTouchesItemsInUse) {
  tListaEnteros l = ListaCon({9, 9});
  // Remove(1) drops the count to 1, but the second 9 is still in storage.
  l.Remove(1);  // the storage still holds a 9 past the count
  l.ShiftValuesAbove(0, 1);
  // Grow(1) brings the removed slot back into range without clearing it. Reading 9 there proves
  // the shift skipped it, while the item in use went from 9 to 8.
  l.Grow(1);
  EXPECT_EQ(Texto(Items(l)), Texto({8, 9}));
}

// A failure raises the quoted message and leaves count, capacity and items as they were.
TEST(ListaEnteros, FailuresRaiseTheirMessageAndChangeNothing) {
  struct Caso {
    std::vector<std::int32_t> inicial;
    std::function<void(tListaEnteros&)> haz;
    const char* mensaje;
  };
  // The largest 32-bit value; adding it to any positive count or capacity passes the 32-bit limit.
  const std::int32_t kMax = 2147483647;
  const Caso casos[] = {
      {{}, [](tListaEnteros& l) { l.Insert(1, 5); }, "Índice fuera de rango (1) en tListaEnteros.Insert"},
      {{1, 2}, [](tListaEnteros& l) { l.Insert(-1, 5); }, "Índice fuera de rango (-1) en tListaEnteros.Insert"},
      {{1},
       [](tListaEnteros& l) { l.Reserve(50); },
       "Reserva menor al tamaño actual (50 < 100) en tListaEnteros.Reserve"},
      {{1},
       [](tListaEnteros& l) { l.ReserveMore(-1); },
       "Reserva menor al tamaño actual (99 < 100) en tListaEnteros.Reserve"},
      {{}, [](tListaEnteros& l) { l.Reserve(-1); }, "Reserva menor al tamaño actual (-1 < 0) en tListaEnteros.Reserve"},
      {{1}, [](tListaEnteros& l) { l.Grow(0); }, "Incremento <=0 (0) en tListaEnteros.Grow"},
      {{1}, [](tListaEnteros& l) { l.Grow(-3); }, "Incremento <=0 (-3) en tListaEnteros.Grow"},
      {{1}, [](tListaEnteros& l) { l.GetItem(1); }, "Índice fuera de rango (1) en tListaEnteros.GetItem"},
      {{1}, [](tListaEnteros& l) { l.GetItem(-1); }, "Índice fuera de rango (-1) en tListaEnteros.GetItem"},
      {{1, 2, 3}, [](tListaEnteros& l) { l.SetItem(3, 0); }, "Índice fuera de rango (3) en tListaEnteros.SetItem"},
      {{}, [](tListaEnteros& l) { l.Remove(0); }, "Índice fuera de rango (0) en tListaEnteros.Remove"},
      {{1, 2}, [](tListaEnteros& l) { l.Delete(2); }, "Índice fuera de rango (2) en tListaEnteros.Remove"},
      {{1}, [](tListaEnteros& l) { l.CheckIndex(5, "Foo"); }, "Índice fuera de rango (5) en tListaEnteros.Foo"},
      // Sizes past 32 bits would wrap the count.
      {{1},
       [kMax](tListaEnteros& l) { l.ReserveMore(kMax); },
       "Capacidad excesiva (2147483747) en tListaEnteros.ReserveMore"},
      {{1}, [kMax](tListaEnteros& l) { l.Grow(kMax); }, "Capacidad excesiva (2147483648) en tListaEnteros.Grow"},
  };
  for (const Caso& c : casos) {
    tListaEnteros l = ListaCon(c.inicial);
    const std::int32_t capacidad = l.Capacity();
    try {
      c.haz(l);
      ADD_FAILURE() << "no exception, expected: " << c.mensaje;
    } catch (const tk::ErrorListaEnteros& e) {
      EXPECT_EQ(std::string(e.what()), c.mensaje);
    }
    // The items and the capacity saved before the call must both be unchanged after the throw.
    EXPECT_EQ(Texto(Items(l)), Texto(c.inicial)) << c.mensaje;
    EXPECT_EQ(l.Capacity(), capacidad) << c.mensaje;
  }
}

TEST(ListaEnteros, ValidIndexFollowsTheCountNotTheCapacity) {
  tListaEnteros l = ListaCon({3, 4});
  struct Caso {
    std::int32_t i;
    bool valido;
  };
  // Capacity is 100 here, so 99 fails only because it is past the count of 2.
  const Caso casos[] = {{-1, false}, {0, true}, {1, true}, {2, false}, {99, false}};
  for (const Caso& c : casos) EXPECT_EQ(l.ValidIndex(c.i), c.valido) << "index " << c.i;
}

}  // namespace
