/*
 * Tests the chart records module: keyword slots, chart data comparison and clearing, aspect
 * display requirements and the cusp accessor. TDatosCarta holds five keyword slots, which the
 * Claves helper prints in order so empty slots stay visible. AnyadeClaveCarta, BorraClaveCarta,
 * SeparaClaves and UneClaves all work on those slots, and each keyword is first reduced by
 * NormalizaClave. Chart-data tests start from DatosBase and change one field per case.
 */
#include "astro/chart_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "astro/astro_error.h"
#include "toolkit/core/clock.h"

namespace {

// Each slot is bracketed, so four empty slots after "amigos" print as "[amigos][][][][]".
std::string Claves(const astro::TDatosCarta& D) {
  std::string r;
  for (const std::string& c : D.Claves) r += "[" + c + "]";
  return r;
}

TEST(ClavesCarta, NormalizaClave) {
  struct Caso {
    const char* texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {" Amigos, ", "amigos"}, {"  Hola,\tMundo\r\n ", "holamundo"}, {"ÁRBOL", "árbol"}, {", \t", ""}, {"", ""},
  };
  // Normalising lower-cases accented letters too. It removes spaces, tabs, line breaks and commas
  // anywhere in the text, so "Hola,\tMundo" becomes "holamundo".
  for (const Caso& c : casos) EXPECT_EQ(astro::NormalizaClave(c.texto), c.esperado) << "'" << c.texto << "'";
}

TEST(ClavesCarta, AnyadeYBorraClaves) {
  astro::TDatosCarta D;
  struct Paso {
    const char* accion;  // "+" adds the text, "-" clears the slot given as text
    const char* texto;
    int indice;
    const char* claves;
  };
  // Adding returns the slot index. A keyword equal after normalising returns its existing slot
  // ("AMIGOS" gives 0, "C" gives 2). A blank keyword, or any keyword when all five slots are full,
  // returns -1. Clearing slot 1 frees it, slots 5 and -1 are ignored, and the next add fills the
  // freed slot.
  const Paso pasos[] = {
      {"+", " Amigos, ", 0, "[amigos][][][][]"},
      {"+", "AMIGOS", 0, "[amigos][][][][]"},
      {"+", " ", -1, "[amigos][][][][]"},
      {"+", "b", 1, "[amigos][b][][][]"},
      {"+", "c", 2, "[amigos][b][c][][]"},
      {"+", "d", 3, "[amigos][b][c][d][]"},
      {"+", "e", 4, "[amigos][b][c][d][e]"},
      {"+", "sexta", -1, "[amigos][b][c][d][e]"},
      {"+", "C", 2, "[amigos][b][c][d][e]"},
      {"-", "1", 0, "[amigos][][c][d][e]"},
      {"-", "5", 0, "[amigos][][c][d][e]"},
      {"-", "-1", 0, "[amigos][][c][d][e]"},
      {"+", "sexta", 1, "[amigos][sexta][c][d][e]"},
  };
  for (const Paso& p : pasos) {
    if (std::string(p.accion) == "+") {
      EXPECT_EQ(astro::AnyadeClaveCarta(D, p.texto), p.indice) << "adding '" << p.texto << "'";
    } else {
      astro::BorraClaveCarta(D, std::stoi(p.texto));
    }
    EXPECT_EQ(Claves(D), p.claves) << p.accion << " '" << p.texto << "'";
  }
  // Clearing keeps five empty slots rather than an empty list.
  astro::LimpiaClavesCarta(D);
  EXPECT_EQ(Claves(D), "[][][][][]");
}

TEST(ClavesCarta, SeparaYUneClaves) {
  struct Caso {
    const char* texto;
    const char* claves;
    const char* unidas;
  };
  // Splitting trims each item, skips empty ones, keeps case and keeps at most five, so "f" and "g"
  // are lost. Joining sorts without regard to case, skips empty slots and keeps one of "A" and
  // "a": "b,A, a,c" joins as "A, b, c".
  const Caso casos[] = {
      {"a, b,,c ,d, e,f,g", "[a][b][c][d][e]", "a, b, c, d, e"},
      {" Zeta ,alfa", "[Zeta][alfa][][][]", "alfa, Zeta"},
      {"b,A, a,c", "[b][A][a][c][]", "A, b, c"},
      {"", "[][][][][]", ""},
  };
  for (const Caso& c : casos) {
    astro::TDatosCarta D;
    // The slots start filled, showing that splitting replaces every slot, even with empty text.
    D.Claves = {"x", "x", "x", "x", "x"};
    astro::SeparaClaves(D, c.texto);
    EXPECT_EQ(Claves(D), c.claves) << "'" << c.texto << "'";
    EXPECT_EQ(astro::UneClaves(D), c.unidas) << "'" << c.texto << "'";
  }
  astro::TDatosCarta D;
  D.Claves = {"b", "", "A", "a", "c"};
  EXPECT_EQ(astro::UneClaves(D), "A, b, c");
}

// Both time-and-place entries get identical values, and the keywords have gaps, so slot order can
// be tested.
astro::TDatosCarta DatosBase() {
  astro::TDatosCarta D;
  D.Nombre = "Ana";
  D.Claves = {"familia", "", "amigos", "", ""};
  D.Notas = "notas";
  for (astro::THoraYLugar& H : D.HoraYLugar) {
    H.IDPais = "ES";
    H.IDPoblacion = 3117735;
    H.NomPoblacion = "Madrid";
    H.NomCortoPoblacion = "Madrid";
    H.FechaHoraUTC = 30000.5;
    H.FechaHoraOficial = 30000.5 + 1.0 / 24;
    H.OffsetEstandar = 1;
    H.Latitud = 40.4165;
    H.Longitud = -3.70256;
  }
  return D;
}

TEST(DatosCarta, MismosDatosCarta) {
  struct Caso {
    const char* cambio;
    std::function<void(astro::TDatosCarta&)> aplica;
    bool mismos;
  };
  // Keyword order across slots does not count, but case does. Times closer than one second count
  // as equal (0.9 s does, 1.1 s does not). The short place name is ignored. A latitude change of
  // 1e-10 is ignored, but a longitude change of 1e-8 is not. Offsets and manual marks always
  // count.
  const Caso casos[] = {
      {"nothing", [](astro::TDatosCarta&) {}, true},
      {"name", [](astro::TDatosCarta& D) { D.Nombre = "ana"; }, false},
      {"keyword slots",
       [](astro::TDatosCarta& D) {
         D.Claves = {"", "amigos", "familia", "", ""};
       },
       true},
      {"keyword case", [](astro::TDatosCarta& D) { D.Claves[2] = "Amigos"; }, false},
      {"keywords", [](astro::TDatosCarta& D) { D.Claves[4] = "trabajo"; }, false},
      {"notes", [](astro::TDatosCarta& D) { D.Notas += " "; }, false},
      {"natal UTC +0.9 s", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].FechaHoraUTC += 0.9 / 86400; },
       true},
      {"natal UTC +1.1 s", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].FechaHoraUTC += 1.1 / 86400; },
       false},
      {"return official time +1.1 s",
       [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CRevol].FechaHoraOficial -= 1.1 / 86400; }, false},
      {"return population", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CRevol].IDPoblacion = 1; }, false},
      {"return country", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CRevol].IDPais = "es"; }, false},
      {"natal short name", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].NomCortoPoblacion = "M"; }, true},
      {"natal name", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].NomPoblacion = "M"; }, false},
      {"natal latitude +1e-10", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].Latitud += 1e-10; }, true},
      {"natal longitude +1e-8", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].Longitud += 1e-8; }, false},
      {"natal summer offset", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].OffsetVerano = 1; }, false},
      {"natal standard offset", [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].OffsetEstandar = 2; }, false},
      {"natal manual offsets",
       [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CNatal].MarcaOffsetManual = astro::kMarcaManual; }, false},
      {"return manual place",
       [](astro::TDatosCarta& D) { D.HoraYLugar[astro::CRevol].MarcaLugarManual = astro::kMarcaManual; }, false},
  };
  for (const Caso& c : casos) {
    const astro::TDatosCarta a = DatosBase();
    astro::TDatosCarta b = DatosBase();
    c.aplica(b);
    EXPECT_EQ(astro::MismosDatosCarta(a, b), c.mismos) << c.cambio;
    // Reversing the arguments must give the same answer, so the comparison is symmetric.
    EXPECT_EQ(astro::MismosDatosCarta(b, a), c.mismos) << c.cambio << " (reversed)";
  }
}

// Both moments become the local clock's now with offsets 0, and the place is cleared.
TEST(DatosCarta, LimpiaDatosCarta) {
  // Both moments are expected to take the first function's value, 45000.25, not the second's.
  tk::FijaReloj([] { return 45000.25; }, [] { return 45000.125; });
  astro::TDatosCarta D = DatosBase();
  D.HoraYLugar[astro::CNatal].MarcaOffsetManual = astro::kMarcaManual;
  D.HoraYLugar[astro::CRevol].MarcaLugarManual = astro::kMarcaManual;
  astro::LimpiaDatosCarta(D);
  // The real clock is restored before the checks, so later tests never see the fixed one.
  tk::FijaReloj({});
  EXPECT_EQ(D.Nombre, "");
  EXPECT_EQ(D.Notas, "");
  EXPECT_EQ(Claves(D), "[][][][][]");
  for (const astro::THoraYLugar& H : D.HoraYLugar) {
    EXPECT_FALSE(astro::EsOffsetManual(H));
    EXPECT_FALSE(astro::EsLugarManual(H));
    EXPECT_EQ(H.FechaHoraUTC, 45000.25);
    EXPECT_EQ(H.FechaHoraOficial, 45000.25);
    EXPECT_EQ(H.OffsetEstandar, 0);
    EXPECT_EQ(H.OffsetVerano, 0);
    EXPECT_EQ(H.IDPais, "");
    // -1 is the place identifier of a cleared entry, and such an entry is not valid.
    EXPECT_EQ(H.IDPoblacion, -1);
    EXPECT_EQ(H.NomPoblacion + H.NomCortoPoblacion, "");
    EXPECT_EQ(H.Latitud, 0);
    EXPECT_EQ(H.Longitud, 0);
    EXPECT_FALSE(astro::HoraYLugarValido(H));
  }
}

TEST(RequisitosCarta, BuscaAspectosMostrar) {
  using enum astro::TPuntoAstro;
  using enum astro::TTipoAspecto;
  astro::TRequisitosCarta R;
  R.Astros.set(ptSol).set(ptLuna).set(ptAlgol);
  // The count is the number of points set, here 3.
  EXPECT_EQ(astro::CuentaAstrosRequisitos(R), 3);

  astro::TAspectosMostrar luminarias;  // conjunction and opposition, Sun/Moon against Mars
  luminarias.Aspectos.set(taConjuncion).set(taOposicion);
  luminarias.AstrosA.set(ptSol).set(ptLuna);
  luminarias.AstrosB.set(ptMarte);
  astro::TAspectosMostrar todos;  // every type among Sun, Moon and Mars
  for (int t = taConjuncion; t <= taOposicion; ++t) todos.Aspectos.set(t);
  todos.AstrosA.set(ptSol).set(ptLuna).set(ptMarte);
  todos.AstrosB = todos.AstrosA;
  astro::AnyadeAspectosMostrar(R, luminarias);
  astro::AnyadeAspectosMostrar(R, todos);

  struct Caso {
    int a, b, tipo;
    int indice;
  };
  // The search returns the index of the first requirement holding the type and the pair in either
  // group order. Mars-Moon opposition matches the first requirement. Sun-Moon conjunction does
  // not, because Moon is not in the first requirement's B group, so the second (index 1) answers.
  // An invalid type, point code or unlisted point gives -1.
  const Caso casos[] = {
      {ptSol, ptMarte, taConjuncion, 0},
      {ptMarte, ptLuna, taOposicion, 0},
      {ptSol, ptMarte, taCuadratura, 1},
      {ptSol, ptLuna, taConjuncion, 1},
      {ptSol, ptUrano, taConjuncion, -1},
      {ptSol, ptMarte, taNinguno, -1},
      {ptSol, ptMarte, astro::kUltimoAspecto + 1, -1},
      {-1, ptMarte, taConjuncion, -1},
      {ptSol, 40, taConjuncion, -1},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::BuscaAspectosMostrar(R, c.a, c.b, c.tipo), c.indice)
        << "pair " << c.a << "-" << c.b << " type " << c.tipo;
  }
  // Changing the local requirement after it was added must not change the stored one.
  luminarias.Orbe = 99;
  EXPECT_EQ(R.Aspectos[0].Orbe, 0) << "the list holds a copy";
  astro::BorraAspectosMostrar(R);
  EXPECT_EQ(astro::BuscaAspectosMostrar(R, ptSol, ptMarte, taConjuncion), -1);
}

TEST(CalculosCarta, Cuspides) {
  astro::TCalculosCarta c;
  // Each cusp is its house number times 30 minus 15: house 1 is 15 and house 12 is 345.
  for (int casa = 1; casa <= 12; ++casa) astro::Cuspide(c, casa) = casa * 30.0 - 15;
  const astro::TCalculosCarta& k = c;
  EXPECT_EQ(astro::Cuspide(k, 1), 15);
  EXPECT_EQ(astro::Cuspide(k, 12), 345);
  // Read through a const reference, houses 0 and 13 give 0. Writing through the mutable accessor
  // to house 13 throws ErrorAstro.
  EXPECT_EQ(astro::Cuspide(k, 0), 0);
  EXPECT_EQ(astro::Cuspide(k, 13), 0);
  EXPECT_THROW(astro::Cuspide(c, 13) = 1, astro::ErrorAstro);
}

}  // namespace
