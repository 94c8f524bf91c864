#include "astro/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "astro/angles.h"
#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/eop_table.h"
#include "astro/forces_scoring.h"
#include "astro/houses.h"
#include "astro/settings_store.h"
#include "tests/astro/support/fake_ephemeris.h"
#include "toolkit/core/dates.h"

namespace {

using astro::CNatal;
using astro::CRevol;
using enum astro::TPuntoAstro;
using enum astro::TTipoAspecto;

// 2000-01-01 12:00 UTC.
const double kJ2000 = astro_test::J2000();

using astro_test::TEfemerideFalsa;

astro::TAspectosMostrar Requisito(std::initializer_list<int> tipos, std::initializer_list<int> a,
                                  std::initializer_list<int> b, double orbe, bool partil = false) {
  astro::TAspectosMostrar r;
  for (int t : tipos) r.Aspectos.set(t);
  for (int x : a) r.AstrosA.set(x);
  for (int x : b) r.AstrosB.set(x);
  r.Orbe = orbe;
  r.Partil = partil;
  return r;
}

std::string Aspectos(const astro::TCalculosCarta& c) {
  std::string r;
  for (const astro::TDatosAspecto& a : c.Aspectos)
    r += std::to_string(a.Tipo) + ":" + std::to_string(a.Astro1) + "-" + std::to_string(a.Astro2) +
         (a.Aplicativo ? "a" : "s") + " ";
  return r;
}

class Carta : public ::testing::Test {
 protected:
  void SetUp() override { astro::ReiniciaConfig(); }
  void TearDown() override { astro::ReiniciaConfig(); }

  astro::TCartaAstral carta_;
  TEfemerideFalsa ef_;

  void Natal(double utc = kJ2000) {
    carta_.Datos.HoraYLugar[CNatal].FechaHoraUTC = utc;
    carta_.Datos.HoraYLugar[CNatal].Latitud = 40;
    carta_.Datos.HoraYLugar[CNatal].Longitud = -3;
  }
  void Puntos(std::initializer_list<int> codes) {
    carta_.Requisitos.Astros.reset();
    for (int c : codes) carta_.Requisitos.Astros.set(c);
  }
};

TEST(CasaDeLongitud, Table) {
  const std::array<double, 12> iguales{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
  const std::array<double, 12> cruzan{350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320};
  const std::array<double, 12> casiCero{0.5, 30.5, 60.5, 90.5, 120.5, 150.5, 180.5, 210.5, 240.5, 270.5, 300.5, 330.5};
  std::array<double, 12> degeneradas{};
  degeneradas.fill(100);
  struct Caso {
    const char* cuspides;
    const std::array<double, 12>* c;
    double lon;
    double orbe;
    int casa;
  };
  const Caso casos[] = {
      {"equal", &iguales, 15, 0, 1},
      {"equal", &iguales, 0, 0, 1},
      {"equal", &iguales, 359.9, 0, 12},
      {"equal", &iguales, 90, 0, 4},
      {"equal", &iguales, 89.5, 0, 3},
      {"equal", &iguales, 89.5, 1, 4},  // half a degree before cusp 4
      {"equal", &iguales, 89.5, 0.005, 3},
      {"equal", &iguales, 89.5, 0.01, 3},  // the orb must exceed 0.01
      {"equal", &iguales, 89.5, 0.02, 3},
      {"equal", &iguales, 89.99, 0.02, 4},
      {"equal", &iguales, 90.5, -1, 3},
      {"equal", &iguales, 359.5, 1, 1},
      {"across 0", &cruzan, 355, 0, 1},
      {"across 0", &cruzan, 5, 0, 1},
      {"across 0", &cruzan, 349.99, 0, 12},
      {"across 0", &cruzan, 20, 0, 2},
      {"across 0", &cruzan, 349.5, 1, 1},
      {"across 0", &cruzan, 19.5, 1, 2},
      {"orb across 0", &casiCero, 359.7, 0, 12},
      {"orb across 0", &casiCero, 359.7, 1, 1},
      {"degenerate", &degeneradas, 100, 0, 0},
      {"degenerate", &degeneradas, 50, 5, 0},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(astro::CasaDeLongitud(*c.c, c.lon, c.orbe), c.casa)
        << c.cuspides << " cusps, longitude " << c.lon << ", orb " << c.orbe;
}

TEST(Secta, DayNightAndMixed) {
  struct Caso {
    double x;  // Sun - Ascendant
    bool diurna;
    astro::TSecta secta10;  // GradosParticipante absent (10)
    astro::TSecta secta0;   // GradosParticipante 0
  };
  constexpr astro::TSecta D = astro::TSecta::Dia, N = astro::TSecta::Noche, M = astro::TSecta::Mixta;
  const Caso casos[] = {
      {355, true, M, D},  {350, true, D, D}, {190, true, D, D},  {185, true, M, D},
      {170, false, N, N}, {10, false, N, N}, {180, false, M, N}, {0, false, M, N},
  };
  for (const double asc : {100.0, 355.0}) {
    for (const Caso& c : casos) {
      const double sol = astro::ReduceGrados(asc + c.x);
      astro::ReiniciaConfig();
      EXPECT_EQ(astro::EsDiurna(asc, sol), c.diurna) << "x " << c.x << " asc " << asc;
      EXPECT_EQ(astro::SectaCarta(asc, sol), c.secta10) << "x " << c.x << " asc " << asc << ", g 10";
      astro::PonConfig("GradosParticipante", "0");
      EXPECT_EQ(astro::SectaCarta(asc, sol), c.secta0) << "x " << c.x << " asc " << asc << ", g 0";
    }
  }
  astro::ReiniciaConfig();
}

TEST_F(Carta, PointEntries) {
  Natal();
  carta_.Requisitos.OrbeCasaSiguiente = 1;
  ef_.casas = {10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 340};
  ef_.Pon(ptSol, 99.5);  // half a degree before cusp 4
  ef_.Pon(ptLuna, 300);
  ef_.Pon(ptMarte, 5.25);  // before cusp 1, house 12
  Puntos({ptSol, ptLuna, ptMarte});
  carta_.Calculos[CNatal].Astros[ptUrano].Longitud = 123;  // outside the set: kept
  carta_.Calculos[CNatal].Astros[ptUrano].NumCasa = "old";
  astro::CalculaCarta(carta_, ef_);
  const astro::TCalculosCarta& c = carta_.Calculos[CNatal];
  struct Caso {
    int code;
    double lon;
    double rueda;  // 180 - Asc + lon, not reduced
    int signo;
    int casa;
    int casaConOrbe;
    const char* num;
    const char* nombreSigno;
  };
  const Caso casos[] = {
      {ptSol, 99.5, 269.5, 3, 3, 4, "3»4", "Cáncer"},           {ptLuna, 300, 470, 10, 10, 10, "10", "Acuario"},
      {ptMarte, 5.25, 175.25, 0, 12, 12, "12", "Aries"},        {ptAscendente, 10, 180, 0, 1, 1, "1", "Aries"},
      {ptMedioCielo, 280, 450, 9, 10, 10, "10", "Capricornio"},
  };
  for (const Caso& k : casos) {
    const astro::TDatosAstro& d = c.Astros[k.code];
    EXPECT_TRUE(d.Calculado) << k.code;
    EXPECT_EQ(d.Astro, k.code);
    EXPECT_DOUBLE_EQ(d.Longitud, k.lon) << k.code;
    EXPECT_DOUBLE_EQ(d.AnguloRueda, k.rueda) << k.code;
    EXPECT_EQ(d.Signo, k.signo) << k.code;
    EXPECT_EQ(d.NombreSigno, k.nombreSigno) << k.code;
    EXPECT_EQ(d.Casa, k.casa) << k.code;
    EXPECT_EQ(d.CasaConOrbe, k.casaConOrbe) << k.code;
    EXPECT_EQ(d.NumCasa, k.num) << k.code;
    EXPECT_FALSE(d.Retrogrado) << k.code;
  }
  EXPECT_EQ(c.Astros[ptSol].TextoCasa, "3»4") << "the Spanish house numerals are the digits";
  EXPECT_EQ(c.Astros[ptUrano].NumCasa, "old");
  EXPECT_DOUBLE_EQ(c.Astros[ptUrano].Longitud, 123);
  EXPECT_DOUBLE_EQ(c.Ascendente, 10);
  EXPECT_DOUBLE_EQ(c.LongitudSol, 99.5);
  EXPECT_FALSE(c.Diurna);  // Sun - Asc = 89.5: below the horizon
  EXPECT_EQ(c.Secta, astro::TSecta::Noche);
}

TEST_F(Carta, EmptyPointSetStillGivesTheAngles) {
  Natal();
  ef_.Pon(ptSol, 200);
  ef_.Pon(ptLuna, 0);
  Puntos({});
  carta_.Requisitos.Aspectos.push_back(Requisito({taCuadratura}, {ptAscendente}, {ptMedioCielo}, 1));
  astro::CalculaCarta(carta_, ef_);
  const astro::TCalculosCarta& c = carta_.Calculos[CNatal];
  EXPECT_TRUE(c.Astros[ptAscendente].Calculado);
  EXPECT_TRUE(c.Astros[ptMedioCielo].Calculado);
  EXPECT_FALSE(c.Astros[ptSol].Calculado);
  EXPECT_EQ(Aspectos(c), "4:16-17s ");   // cusp 1 at 0, cusp 10 at 270
  EXPECT_DOUBLE_EQ(c.LongitudSol, 200);  // the Sun of the moment though it is not a point
  EXPECT_TRUE(c.Diurna);
}

TEST_F(Carta, StaleSunEntryIsNotUsed) {
  Natal();
  ef_.Pon(ptSol, 200);
  ef_.Pon(ptLuna, 0);
  Puntos({ptLuna});
  carta_.Calculos[CNatal].Astros[ptSol].Longitud = 10;  // an old Sun, at night
  carta_.Calculos[CNatal].Astros[ptSol].Calculado = true;
  astro::CalculaCarta(carta_, ef_);
  EXPECT_DOUBLE_EQ(carta_.Calculos[CNatal].LongitudSol, 200);
  EXPECT_TRUE(carta_.Calculos[CNatal].Diurna);
  EXPECT_EQ(carta_.Calculos[CNatal].Secta, astro::TSecta::Dia);
  EXPECT_DOUBLE_EQ(carta_.Calculos[CNatal].Astros[ptSol].Longitud, 10);  // the entry itself follows the set
}

TEST_F(Carta, NatalAspects) {
  struct Caso {
    const char* nombre;
    double sol, luna, marte;
    std::vector<astro::TAspectosMostrar> requisitos;
    const char* aspectos;
  };
  const std::initializer_list<int> tres = {ptSol, ptLuna, ptMarte};
  // clang-format off
  const Caso casos[] = {
      {"once per pair, lower code first", 0, 90, 200, {Requisito({taCuadratura}, tres, tres, 1)}, "4:1-2s "},
      {"groups crosswise", 0, 90, 200, {Requisito({taCuadratura}, {ptLuna}, {ptSol}, 1)}, "4:1-2s "},
      {"type not in the set", 0, 90, 200, {Requisito({taConjuncion, taOposicion}, tres, tres, 5)}, ""},
      {"nearest type only: 100 is a square 10 off", 0, 100, 200,
       {Requisito({taCuadratura, taTrigono}, {ptSol, ptLuna}, {ptSol, ptLuna}, 20)}, "4:1-2s "},
      {"orb exactly at the limit", 0, 95, 200, {Requisito({taCuadratura}, {ptSol}, {ptLuna}, 5)}, "4:1-2s "},
      {"just past the limit", 0, 95.0001, 200, {Requisito({taCuadratura}, {ptSol}, {ptLuna}, 5)}, ""},
      {"the first matching requirement decides", 0, 95, 200,
       {Requisito({taCuadratura}, {ptSol}, {ptLuna}, 1), Requisito({taCuadratura}, {ptSol}, {ptLuna}, 10)}, ""},
      {"a requirement for another type does not block", 0, 95, 200,
       {Requisito({taConjuncion}, {ptSol}, {ptLuna}, 1), Requisito({taCuadratura}, {ptSol}, {ptLuna}, 10)}, "4:1-2s "},
      {"partile 10.9 Aries, 10.1 Cancer", 10.9, 100.1, 200,
       {Requisito({taCuadratura}, {ptSol}, {ptLuna}, 0, true)}, "4:1-2s "},
      {"not partile 10.9 Aries, 11.0 Cancer", 10.9, 101, 200,
       {Requisito({taCuadratura}, {ptSol}, {ptLuna}, 30, true)}, ""},
      {"partile 29.9 Aries, 29.1 Leo (trine)", 29.9, 149.1, 200,
       {Requisito({taTrigono}, {ptSol}, {ptLuna}, 0, true)}, "5:1-2s "},
      {"three pairs", 0, 120, 240, {Requisito({taTrigono}, tres, tres, 1)}, "5:1-2s 5:1-6s 5:2-6s "},
  };
  // clang-format on
  for (const Caso& k : casos) {
    Natal();
    ef_ = TEfemerideFalsa{};
    ef_.Pon(ptSol, k.sol);
    ef_.Pon(ptLuna, k.luna);
    ef_.Pon(ptMarte, k.marte);
    Puntos({ptSol, ptLuna, ptMarte});
    carta_.Requisitos.Aspectos = k.requisitos;
    astro::CalculaCarta(carta_, ef_);
    EXPECT_EQ(Aspectos(carta_.Calculos[CNatal]), k.aspectos) << k.nombre;
  }
  ASSERT_EQ(carta_.Calculos[CNatal].Aspectos.size(), 3u);
  const astro::TDatosAspecto& a = carta_.Calculos[CNatal].Aspectos[1];
  EXPECT_DOUBLE_EQ(a.Longitud1, 0);
  EXPECT_DOUBLE_EQ(a.Longitud2, 240);
}

TEST_F(Carta, ApplyingInTheNatalChart) {
  struct Caso {
    const char* nombre;
    double luna;
    double velocidadLuna;
    bool aplicativo;
  };
  const Caso casos[] = {
      {"the Sun closes a square from 95", 95, 0, true},  // the Sun moves 1°/day
      {"the Sun widens a square from 85", 85, 0, false},
      {"the Moon closes faster than the Sun widens", 85, 13, true},
      {"exact now, then separating", 90, 0, false},
  };
  for (const Caso& k : casos) {
    Natal();
    ef_ = TEfemerideFalsa{};
    ef_.Pon(ptSol, 0, 1);
    ef_.Pon(ptLuna, k.luna, k.velocidadLuna);
    Puntos({ptSol, ptLuna});
    carta_.Requisitos.Aspectos = {Requisito({taCuadratura}, {ptSol}, {ptLuna}, 6)};
    astro::CalculaCarta(carta_, ef_);
    ASSERT_EQ(carta_.Calculos[CNatal].Aspectos.size(), 1u) << k.nombre;
    EXPECT_EQ(carta_.Calculos[CNatal].Aspectos[0].Aplicativo, k.aplicativo) << k.nombre;
  }
}

TEST_F(Carta, ReturnChartAspects) {
  const double natal = tk::CreaFecha(15, 7, 1990, 0) + 0.5;
  const double velocidadSol = 360.0 / 365.25;
  struct Caso {
    const char* nombre;
    double velocidadMarte;  // around the return moment
    const char* aspectos;
  };
  // At the return the Sun is back at its natal 100 and Mars stands at 192, 2° from a square to
  // the natal Sun: applying when it moves back towards 190. Natal Mars (192 -/+ a year's
  // motion) is more than 3° from any aspect.
  const Caso casos[] = {
      {"return Mars closes on the natal Sun", -1, "1:1-1s 4:1-6a "},
      {"return Mars moves away", 1, "1:1-1s 4:1-6s "},
  };
  for (const Caso& k : casos) {
    ef_ = TEfemerideFalsa{};
    ef_.Pon(ptSol, 100, velocidadSol, natal);
    Natal(natal);
    carta_.Requisitos.RevolucionSolar = true;
    carta_.Requisitos.AnyoRevolucion = 1991;
    carta_.Datos.HoraYLugar[CRevol].Latitud = 10;
    carta_.Datos.HoraYLugar[CRevol].MarcaOffsetManual = astro::kMarcaManual;  // offsets typed by hand stay
    carta_.Datos.HoraYLugar[CRevol].OffsetEstandar = 2;
    const double regreso = astro::MomentoRevolucionSolar(natal, 1991, ef_);
    EXPECT_NEAR(tk::DiferenciaDias(regreso, natal), 365.25, 1e-6);
    ef_.Pon(ptMarte, 192, k.velocidadMarte, regreso);
    Puntos({ptSol, ptMarte});
    carta_.Requisitos.Aspectos = {Requisito({taConjuncion, taCuadratura}, {ptSol, ptMarte}, {ptSol, ptMarte}, 3)};
    astro::CalculaCarta(carta_, ef_);
    const astro::TCalculosCarta& r = carta_.Calculos[CRevol];
    // The return Sun conjoins its own natal position (a == b).
    EXPECT_EQ(Aspectos(r), k.aspectos) << k.nombre;
    EXPECT_DOUBLE_EQ(carta_.Datos.HoraYLugar[CRevol].FechaHoraUTC, regreso);
    EXPECT_NEAR(tk::DiferenciaDias(carta_.Datos.HoraYLugar[CRevol].FechaHoraOficial, regreso), 2.0 / 24, 1e-9);
    // Both wheels turn with the natal Ascendant.
    EXPECT_DOUBLE_EQ(r.Astros[ptMarte].AnguloRueda, 180 - carta_.Calculos[CNatal].Ascendente + 192);
  }
}

// In the return chart every ordered pair counts: a natal point of a higher code against a
// return point of a lower one, and the natal angles against return planets. The Sun runs
// linearly, so at the return it stands again at its natal 100; Mars stands still at 190. An
// hour later the return Sun has moved 0.041 forwards, the natal points have not.
TEST_F(Carta, ReturnChartTakesEveryPair) {
  const double natal = tk::CreaFecha(15, 7, 1990, 0) + 0.5;
  struct Caso {
    const char* nombre;
    double cuspide1;  // the cusps are 30 apart from it and stand still
    astro::TAspectosMostrar requisito;
    const char* aspectos;
  };
  const Caso casos[] = {
      {"natal Mars 190 squares the return Sun 100, below the diagonal", 0,
       Requisito({taConjuncion, taCuadratura}, {ptSol, ptMarte}, {ptSol, ptMarte}, 3), "1:1-1s 4:1-6s 4:6-1s 1:6-6s "},
      {"the natal Ascendant 10.5 squares the return Sun, which closes on it", 10.5,
       Requisito({taCuadratura}, {ptAscendente}, {ptSol}, 3), "4:1-16s 4:16-1a "},
      {"the natal Midheaven 280.5 opposes the return Sun, which closes on it", 10.5,
       Requisito({taOposicion}, {ptMedioCielo}, {ptSol}, 3), "7:1-17s 7:17-1a "},
  };
  for (const Caso& k : casos) {
    ef_ = TEfemerideFalsa{};
    for (int i = 0; i < 12; ++i) ef_.casas[i] = k.cuspide1 + 30 * i;
    ef_.Pon(ptSol, 100, 360.0 / 365.25, natal);
    ef_.Pon(ptMarte, 190);
    Natal(natal);
    carta_.Requisitos.RevolucionSolar = true;
    carta_.Requisitos.AnyoRevolucion = 1991;
    carta_.Datos.HoraYLugar[CRevol].Latitud = 10;
    carta_.Datos.HoraYLugar[CRevol].MarcaOffsetManual = astro::kMarcaManual;
    Puntos({ptSol, ptMarte});
    carta_.Requisitos.Aspectos = {k.requisito};
    astro::CalculaCarta(carta_, ef_);
    EXPECT_EQ(Aspectos(carta_.Calculos[CRevol]), k.aspectos) << k.nombre;
  }
}

TEST_F(Carta, Retrograde) {
  struct Caso {
    int code;
    double velocidad;
    bool retrogrado;
  };
  const Caso casos[] = {
      {ptMarte, -0.5, true},
      {ptMarte, 0.5, false},
      {ptNodoNorteVerdadero, -0.05, true},
      {ptNodoSurVerdadero, -0.05, true},
      {ptQuiron, -0.01, true},
      {ptSol, -1, false},
      {ptLuna, -1, false},
      {ptNodoNorte, -0.05, false},
      {ptNodoSur, -0.05, false},
      {ptSpica, -1, false},
      {ptRegulus, -1, false},
      {ptAlgol, -1, false},
  };
  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(kJ2000);
  for (const Caso& k : casos) {
    ef_ = TEfemerideFalsa{};
    ef_.Pon(k.code, 0.01, k.velocidad);  // crossing 0° backwards within the step
    EXPECT_EQ(astro::EsRetrogrado(F, k.code, ef_), k.retrogrado) << k.code << " at " << k.velocidad;
    if (k.code != ptSol) ef_.Pon(ptSol, 200);  // the chart always asks for the Sun
    Natal();
    Puntos({k.code});
    astro::CalculaCarta(carta_, ef_);
    EXPECT_EQ(carta_.Calculos[CNatal].Astros[k.code].Retrogrado, k.retrogrado) << k.code << " in a chart";
  }
  try {
    astro::EsRetrogrado(F, astro::ptFortuna, ef_);
    ADD_FAILURE() << "code 24 accepted";
  } catch (const astro::ErrorAstro& e) {
    EXPECT_STREQ(e.what(), "Fortuna: la posición no se puede calcular aquí.");
  }
}

TEST_F(Carta, PartOfFortune) {
  struct Caso {
    const char* nombre;
    double sol;
    double luna;
    double fortuna;
    bool retrograda;  // the Moon runs 13°/day, the Sun 1°/day, the cusps stand still
  };
  const Caso casos[] = {
      {"day: Asc + Moon - Sun", 200, 50, 210, false},
      {"night: Asc - Moon + Sun", 100, 50, 50, true},
      {"day, across 0", 300, 350, 50, false},
  };
  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(kJ2000);
  for (const Caso& k : casos) {
    ef_ = TEfemerideFalsa{};
    ef_.Pon(ptSol, k.sol, 1);
    ef_.Pon(ptLuna, k.luna, 13);
    EXPECT_NEAR(astro::ParteFortuna(F, 40, -3, ef_), k.fortuna, 1e-9) << k.nombre;
    EXPECT_NEAR(astro::ParteFortunaConAsc(F, 0, ef_), k.fortuna, 1e-9) << k.nombre;
    EXPECT_EQ(astro::FortunaRetrograda(F, 40, -3, ef_), k.retrograda) << k.nombre;
    Natal();
    Puntos({ptFortuna});
    astro::CalculaCarta(carta_, ef_);
    const astro::TDatosAstro& d = carta_.Calculos[CNatal].Astros[ptFortuna];
    EXPECT_TRUE(d.Calculado) << k.nombre;
    EXPECT_NEAR(d.Longitud, k.fortuna, 1e-9) << k.nombre;
    EXPECT_EQ(d.Retrogrado, k.retrograda) << k.nombre;
  }
  // By night the Part runs backwards unless the cusps turning carry it forwards.
  ef_.Pon(ptSol, 100, 1);
  ef_.Pon(ptLuna, 50, 13);
  ASSERT_TRUE(astro::FortunaRetrograda(F, 40, -3, ef_));
  ef_.velocidadCasas = 360;
  EXPECT_FALSE(astro::FortunaRetrograda(F, 40, -3, ef_));
}

TEST_F(Carta, UnavailablePointTakesNoPart) {
  Natal(tk::CreaFecha(1, 1, 1499, 0));
  ef_.Pon(ptSol, 0);
  ef_.Pon(ptLuna, 90);
  ef_.Pon(ptMarte, 180);
  // Juno has no position, so the ephemeris answers false; its longitude 0 would conjoin the Sun.
  Puntos({ptSol, ptLuna, ptMarte, ptJuno});
  carta_.Requisitos.Aspectos = {Requisito({taConjuncion, taCuadratura, taOposicion},
                                          {ptSol, ptLuna, ptMarte, ptJuno, ptAscendente, ptMedioCielo},
                                          {ptSol, ptLuna, ptMarte, ptJuno, ptAscendente, ptMedioCielo}, 5)};
  carta_.Calculos[CNatal].Astros[ptJuno].Retrogrado = true;
  ASSERT_NO_THROW(astro::CalculaCarta(carta_, ef_));
  const astro::TDatosAstro& juno = carta_.Calculos[CNatal].Astros[ptJuno];
  EXPECT_FALSE(juno.Calculado);
  EXPECT_EQ(juno.Longitud, 0);
  EXPECT_FALSE(juno.Retrogrado);
  EXPECT_EQ(Aspectos(carta_.Calculos[CNatal]),
            "4:1-2s 7:1-6s 1:1-16s 4:1-17s 4:2-6s 4:2-16s 7:2-17s 7:6-16s 4:6-17s 4:16-17s ");
}

TEST_F(Carta, PointLostWithinTheStepIsDirect) {
  Natal();
  ef_.Pon(ptSol, 0);
  ef_.Pon(ptQuiron, 10, -1, kJ2000);
  // Quirón's table ends between the moment and the retrograde step: no position a step later.
  struct TFinDeTabla final : astro::Efemeride {
    const TEfemerideFalsa& base;
    explicit TFinDeTabla(const TEfemerideFalsa& b) : base(b) {}
    bool Posicion(const astro::TFechaJuliana& F, int a, double& lon) const override {
      return (a != 12 || F.FechaHora <= kJ2000) && base.Posicion(F, a, lon);
    }
    bool Casas(const astro::TFechaJuliana& F, double la, double lo, std::array<double, 12>& c) const override {
      return base.Casas(F, la, lo, c);
    }
  } fin(ef_);
  Puntos({ptSol, ptQuiron});
  carta_.Requisitos.Aspectos = {Requisito({taConjuncion}, {ptSol}, {ptQuiron}, 15)};
  ASSERT_NO_THROW(astro::CalculaCarta(carta_, fin));
  EXPECT_TRUE(carta_.Calculos[CNatal].Astros[ptQuiron].Calculado);
  EXPECT_FALSE(carta_.Calculos[CNatal].Astros[ptQuiron].Retrogrado);
  EXPECT_EQ(Aspectos(carta_.Calculos[CNatal]), "1:1-12s ");
}

TEST_F(Carta, ErrorMessages) {
  const astro::TFechaJuliana F =
      astro::CalculaFechaJuliana(tk::CreaFecha(2, 3, 2001, 0) + (4 * 3600 + 5 * 60 + 6) / 86400.0);
  ef_.casasOk = false;
  struct Caso {
    const char* nombre;
    void (*llama)(const astro::TFechaJuliana&, const TEfemerideFalsa&);
    const char* mensaje;
  };
  const Caso casos[] = {
      {"position", [](const astro::TFechaJuliana& f, const TEfemerideFalsa& e) { astro::LongitudAstro(f, 12, e); },
       "Quirón: Error al calcular la posición -> 02/03/2001 04:05:06"},
      {"return",
       [](const astro::TFechaJuliana& f, const TEfemerideFalsa& e) {
         astro::MomentoRevolucionSolar(f.FechaHora, 2002, e);
       },
       "Sol: Error al calcular la posición -> 02/03/2001 04:05:06"},
      {"retrograde", [](const astro::TFechaJuliana& f, const TEfemerideFalsa& e) { astro::EsRetrogrado(f, 6, e); },
       "Marte: Error al calcular la posición -> 02/03/2001 04:05:06"},
      {"houses", [](const astro::TFechaJuliana& f, const TEfemerideFalsa& e) { astro::CalculaCasas(f, 40, -3, e); },
       "Casas: Error al calcular la posición -> 02/03/2001 04:05:06"},
      {"ascendant",
       [](const astro::TFechaJuliana& f, const TEfemerideFalsa& e) { astro::LongitudAscendente(f, 40, -3, e); },
       "Ascendente: error al calcular."},
      {"midheaven",
       [](const astro::TFechaJuliana& f, const TEfemerideFalsa& e) { astro::LongitudMedioCielo(f, 40, -3, e); },
       "Medio Cielo: error al calcular."},
      {"fortune", [](const astro::TFechaJuliana& f, const TEfemerideFalsa& e) { astro::ParteFortuna(f, 40, -3, e); },
       "Ascendente: error al calcular."},
  };
  for (const Caso& c : casos) {
    try {
      c.llama(F, ef_);
      ADD_FAILURE() << c.nombre << ": no exception";
    } catch (const astro::ErrorAstro& e) {
      EXPECT_STREQ(e.what(), c.mensaje) << c.nombre;
    }
  }
  Natal(F.FechaHora);
  EXPECT_THROW(astro::CalculaCarta(carta_, ef_), astro::ErrorAstro);
}

TEST_F(Carta, PositionOfAnyPoint) {
  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(kJ2000);
  ef_.casas[0] = 5;
  ef_.Pon(ptSol, 200);
  ef_.Pon(ptLuna, 50);
  ef_.Pon(ptMarte, 77);
  struct Caso {
    int code;
    bool hay;
    double lon;
  };
  const Caso casos[] = {{ptAscendente, true, 5},
                        {ptMedioCielo, true, 270},
                        {ptFortuna, true, 215},
                        {ptMarte, true, 77},
                        {ptJupiter, false, 0}};
  for (const Caso& c : casos) {
    double lon = -1;
    EXPECT_EQ(astro::PosicionPunto(F, c.code, 40, -3, lon, ef_), c.hay) << c.code;
    if (c.hay) {
      EXPECT_NEAR(lon, c.lon, 1e-9) << c.code;
    }
  }
  EXPECT_THROW(astro::LongitudAstro(F, ptJupiter, ef_), astro::ErrorAstro);
}

// The real ephemeris.
TEST(RevolucionSolar, SunReturnsToItsNatalLongitude) {
  struct Caso {
    int dia, mes, anyo;
    double hora;  // hours UTC
    int anyoRevolucion;
  };
  const Caso casos[] = {
      {15, 7, 1990, 12, 2024},
      {29, 2, 1992, 10, 2023},  // the search starts on 1 March 00:00
      {29, 2, 1992, 10, 2024},
      {29, 12, 1899, 18, 1950},  // across the day count's origin
  };
  for (const Caso& c : casos) {
    const double natal = tk::CreaFecha(c.dia, c.mes, c.anyo, 0) + c.hora / 24;
    const double sol = astro::LongitudAstro(astro::CalculaFechaJuliana(natal), astro::ptSol);
    const double r = astro::MomentoRevolucionSolar(natal, c.anyoRevolucion);
    const double solR = astro::LongitudAstro(astro::CalculaFechaJuliana(r), astro::ptSol);
    EXPECT_LT(std::fabs(astro::DiferenciaLongitudes(sol, solR)), 1e-6)
        << c.dia << "/" << c.mes << "/" << c.anyo << " -> " << c.anyoRevolucion;
    const tk::TFechaHoraDesglosada d = tk::DesglosaFechaHora(r);
    EXPECT_EQ(d.anyo, c.anyoRevolucion);
    const bool bisiesto = c.dia == 29 && c.mes == 2;
    const double guia = tk::CreaFecha(bisiesto ? 1 : c.dia, bisiesto ? 3 : c.mes, c.anyoRevolucion, 0);
    EXPECT_LT(std::fabs(tk::DiferenciaDias(r, guia)), 3) << c.dia << "/" << c.mes << "/" << c.anyo;
  }
}

TEST(CartaReal, JunoIn1499IsLeftOut) {
  astro::ReiniciaConfig();
  astro::TCartaAstral carta;
  carta.Datos.HoraYLugar[CNatal].FechaHoraUTC = tk::CreaFecha(1, 6, 1499, 0) + 0.5;
  carta.Datos.HoraYLugar[CNatal].Latitud = 40;
  carta.Datos.HoraYLugar[CNatal].Longitud = -3;
  for (int c : {ptSol, ptLuna, ptMarte, ptJuno}) carta.Requisitos.Astros.set(c);
  carta.Requisitos.Aspectos.push_back(
      Requisito({taConjuncion, taSemisextil, taSextil, taCuadratura, taTrigono, taQuincuncio, taOposicion},
                {ptSol, ptLuna, ptMarte, ptJuno, ptAscendente, ptMedioCielo},
                {ptSol, ptLuna, ptMarte, ptJuno, ptAscendente, ptMedioCielo}, 15));
  ASSERT_NO_THROW(astro::CalculaCarta(carta));
  EXPECT_FALSE(carta.Calculos[CNatal].Astros[ptJuno].Calculado);
  EXPECT_FALSE(carta.Calculos[CNatal].Astros[ptJuno].Retrogrado);
  EXPECT_FALSE(carta.Calculos[CNatal].Aspectos.empty());
  for (const astro::TDatosAspecto& a : carta.Calculos[CNatal].Aspectos) {
    EXPECT_NE(a.Astro1, ptJuno);
    EXPECT_NE(a.Astro2, ptJuno);
  }
}

TEST(CartaReal, MadridSmokeChart) {
  astro::ReiniciaConfig();
  astro::TCartaAstral carta;
  carta.Datos.HoraYLugar[CNatal].FechaHoraUTC = kJ2000;
  carta.Datos.HoraYLugar[CNatal].Latitud = 40.4168;
  carta.Datos.HoraYLugar[CNatal].Longitud = -3.7038;
  // clang-format off
  for (int c : {ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton,
                ptQuiron, ptLilith, ptJuno, ptVesta, ptNodoNorte, ptNodoNorteVerdadero, ptNodoSur, ptNodoSurVerdadero,
                ptFortuna, ptCeres, ptEros, ptNessus, ptPallas, ptPholus, ptSpica, ptRegulus, ptAlgol})
    carta.Requisitos.Astros.set(c);
  // clang-format on
  astro::TAspectosMostrar todos =
      Requisito({taConjuncion, taSemisextil, taSextil, taCuadratura, taTrigono, taQuincuncio, taOposicion}, {}, {}, 6);
  todos.AstrosA = carta.Requisitos.Astros;
  todos.AstrosA.set(ptAscendente);
  todos.AstrosA.set(ptMedioCielo);
  todos.AstrosB = todos.AstrosA;
  carta.Requisitos.Aspectos.push_back(todos);
  carta.Requisitos.RevolucionSolar = true;
  carta.Requisitos.AnyoRevolucion = 2010;
  carta.Datos.HoraYLugar[CRevol] = carta.Datos.HoraYLugar[CNatal];
  astro::CalculaCarta(carta);
  for (const astro::TTipoCarta k : {CNatal, CRevol}) {
    const astro::TCalculosCarta& c = carta.Calculos[k];
    EXPECT_EQ(c.Ascendente, c.Casas[0]);
    EXPECT_EQ(c.Astros[ptAscendente].Longitud, c.Casas[0]);
    EXPECT_EQ(c.Astros[ptMedioCielo].Longitud, c.Casas[9]);
    EXPECT_EQ(c.Diurna, astro::EsDiurna(c.Ascendente, c.LongitudSol));
    for (int code = 0; code <= astro::kUltimoAstro; ++code) {
      if (!carta.Requisitos.Astros[code] && code != ptAscendente && code != ptMedioCielo) continue;
      const astro::TDatosAstro& d = c.Astros[code];
      EXPECT_TRUE(d.Calculado) << code;
      EXPECT_GE(d.Longitud, 0) << code;
      EXPECT_LT(d.Longitud, 360) << code;
      EXPECT_EQ(d.Signo, static_cast<int>(d.Longitud / 30)) << code;
      EXPECT_EQ(d.Casa, astro::CasaDeLongitud(c.Casas, d.Longitud, 0)) << code;
      EXPECT_EQ(d.NumCasa, std::to_string(d.Casa)) << code;
      EXPECT_DOUBLE_EQ(d.AnguloRueda, 180 - carta.Calculos[CNatal].Ascendente + d.Longitud) << code;
    }
    EXPECT_DOUBLE_EQ(c.LongitudSol, c.Astros[ptSol].Longitud);
    EXPECT_FALSE(c.Aspectos.empty());
    for (const astro::TDatosAspecto& a : c.Aspectos) {
      EXPECT_DOUBLE_EQ(a.Longitud1, carta.Calculos[CNatal].Astros[a.Astro1].Longitud);
      EXPECT_DOUBLE_EQ(a.Longitud2, c.Astros[a.Astro2].Longitud);
      const double d = astro::DistanciaAngular(a.Longitud1, a.Longitud2);
      EXPECT_EQ(a.Tipo, astro::TipoAspectoDeArco(d));
      EXPECT_LE(std::fabs(astro::AnguloAspecto(a.Tipo) - d), 6);
      if (k == CNatal) {
        EXPECT_GT(a.Astro2, a.Astro1);
      }
    }
  }
  // At noon UTC in Madrid the Sun stands above the horizon.
  EXPECT_TRUE(carta.Calculos[CNatal].Diurna);
  EXPECT_EQ(carta.Calculos[CNatal].Astros[ptSol].Signo, 9);  // Capricornio
}

// The charts below are given by their Julian day in UT1, without any UT1 - UTC correction.
class CasasCarta : public ::testing::Test {
 protected:
  void SetUp() override {
    astro::ReiniciaConfig();
    astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>());
  }
  void TearDown() override {
    astro::FijaTablaEOPDias(nullptr);
    astro::ReiniciaConfig();
  }
  static constexpr double kJDDia0 = 2415018.5;  // Julian day of the date-time 0
  static astro::TFechaJuliana MomentoUT(double jdut) {
    return astro::CalculaFechaJuliana(tk::LinearDaysToDateTime(jdut - kJDDia0));
  }
  // Degrees from a to b along the zodiac, [0, 360).
  static double Arco(double a, double b) {
    const double d = std::fmod(b - a, 360.0);
    return d < 0 ? d + 360 : d;
  }
  static double Segundos(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d * 3600.0;
  }
  // The twelve arcs from each cusp to the next go round the zodiac once, none empty.
  static bool EnOrden(const std::array<double, 12>& c) {
    double total = 0;
    for (int i = 0; i < 12; ++i) {
      const double arco = Arco(c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>((i + 1) % 12)]);
      if (arco <= 0) return false;
      total += arco;
    }
    return std::fabs(total - 360) < 1e-6;
  }
};

// A chart's cusps against swetest 2.10.03 (Debian), -bj<JD> -ut -p -house<lon>,<lat>,P. At
// Tromsø swetest answers "House method Placidus failed, Porphyry calculated instead"; its
// Ascendant differs from the engine's by up to 30" there (mean sidereal time and obliquity),
// which the intermediate cusps share. The Sun's house is read from swetest's cusps: at 03:13:05
// the Sun (89.86º) stands in house 12, where the crossed Placidus cusps put it in house 11; at
// 22:43, with the Midheaven below the horizon, the Sun (90.63º) stands in house 4 (it was in
// house 6 of cusps 2 to 6 all at 89.94º).
TEST_F(CasasCarta, PorfirioDondePlacidusSeCruza) {
  struct Caso {
    const char* que;
    double jdut, lat, lon;
    astro::TSistemaCasas sistema;
    std::array<double, 12> swetest;
    double tolerancia;  // arcseconds
    int casaSol;
  };
  const Caso casos[] = {
      {"2005-06-21 03:13:05 UTC, Tromsø 69.65N 18.96E",
       2453542.634085648,
       69.65,
       18.96,
       astro::TSistemaCasas::Porfirio,
       {127.6733536, 136.7169976, 145.7606417, 154.8042858, 205.7606417, 256.7169976, 307.6733536, 316.7169976,
        325.7606417, 334.8042858, 25.7606417, 76.7169976},
       60,
       12},
      {"2005-06-21 22:43 UTC, Tromsø, Midheaven below the horizon",
       2453543.4465277777,
       69.65,
       18.96,
       astro::TSistemaCasas::Porfirio,
       {0.4336612, 30.2685441, 60.1034271, 89.9383100, 120.1034271, 150.2685441, 180.4336612, 210.2685441, 240.1034271,
        269.9383100, 300.1034271, 330.2685441},
       60,
       4},
      {"J2000, Madrid",
       2451545.0,
       40.4,
       -3.7,
       astro::TSistemaCasas::Placidus,
       {11.6115748, 49.6822625, 74.9529551, 96.2041089, 118.4690452, 147.3809132, 191.6115748, 229.6822625, 254.9529551,
        276.2041089, 298.4690452, 327.3809132},
       30,
       10},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    astro::TCartaAstral carta;
    astro::THoraYLugar& H = carta.Datos.HoraYLugar[CNatal];
    H.FechaHoraUTC = tk::LinearDaysToDateTime(c.jdut - kJDDia0);
    H.Latitud = c.lat;
    H.Longitud = c.lon;
    carta.Requisitos.Astros.set(astro::ptSol);
    astro::CalculaCarta(carta);
    const astro::TCalculosCarta& k = carta.Calculos[CNatal];
    EXPECT_EQ(k.SistemaCasas, c.sistema);
    for (int i = 0; i < 12; ++i)
      EXPECT_NEAR(Segundos(k.Casas[static_cast<std::size_t>(i)], c.swetest[static_cast<std::size_t>(i)]), 0,
                  c.tolerancia)
          << "cusp " << i + 1 << ": got " << k.Casas[static_cast<std::size_t>(i)] << ", swetest "
          << c.swetest[static_cast<std::size_t>(i)];
    EXPECT_TRUE(EnOrden(k.Casas));
    EXPECT_EQ(k.Astros[astro::ptSol].Casa, c.casaSol);
    EXPECT_EQ(k.Ascendente, k.Casas[0]);
    EXPECT_EQ(k.Astros[astro::ptMedioCielo].Longitud, k.Casas[9]);

    // The forces score the same houses.
    astro::TFuerzasPlanetas f;
    astro::CalculaFuerzas(f, carta);
    EXPECT_EQ(f.SistemaCasas, c.sistema);
    EXPECT_EQ(f.Casas, k.Casas);
    EXPECT_EQ(f.Astros[astro::ptSol].Casa, c.casaSol);
  }
}

// From the polar circles to the poles, at every two hours of four days of the year: the cusps
// always go round in order. Where the Placidus cusps are in order they are kept unchanged;
// elsewhere every quadrant is trisected between the same angles. Both happen in the grid.
TEST_F(CasasCarta, EnOrdenEnLatitudesPolares) {
  const double dias[] = {2453450.5, 2453542.5, 2453636.5, 2453725.5};  // 2005 equinoxes and solstices
  const double latitudes[] = {66.6, 67.5, 69.65, 72, 75, 80, 85, 89.9, -66.6, -69.65, -75, -89.9};
  int porfirio = 0, placidus = 0;
  for (const double dia : dias) {
    for (int hora = 0; hora < 24; hora += 2) {
      const astro::TFechaJuliana F = MomentoUT(dia + hora / 24.0 + 0.013);
      for (const double lat : latitudes) {
        SCOPED_TRACE("JD " + std::to_string(F.JDUT) + ", latitude " + std::to_string(lat));
        const double lon = 18.96;
        const astro::TCasasCarta casas = astro::CalculaCasasCarta(F, lat, lon);
        ASSERT_TRUE(EnOrden(casas.Cuspides));
        std::array<double, 12> placidusCrudo{};
        ASSERT_TRUE(astro::CalculaCasasPlacidus(F, lat, lon, placidusCrudo));
        const double asc = placidusCrudo[0], mc = placidusCrudo[9];
        EXPECT_EQ(casas.Cuspides[0], asc);
        EXPECT_EQ(casas.Cuspides[9], mc);
        // The rising Ascendant has the Midheaven more than 180º ahead (in houses 9 to 11).
        EXPECT_GT(Arco(asc, mc), 180);
        if (casas.Sistema == astro::TSistemaCasas::Placidus) {
          ++placidus;
          EXPECT_EQ(casas.Cuspides, placidusCrudo);
          continue;
        }
        ++porfirio;
        const double angulos[4] = {asc, casas.Cuspides[3], casas.Cuspides[6], mc};
        EXPECT_NEAR(Segundos(angulos[1], mc + 180), 0, 1e-6);
        EXPECT_NEAR(Segundos(angulos[2], asc + 180), 0, 1e-6);
        for (int q = 0; q < 4; ++q) {
          const double tercio = Arco(angulos[q], angulos[(q + 1) % 4]) / 3;
          for (int j = 1; j <= 2; ++j) {
            const int cusp = 3 * q + j;  // index of cusp 3q + j + 1
            EXPECT_NEAR(Segundos(casas.Cuspides[static_cast<std::size_t>(cusp)], angulos[q] + j * tercio), 0, 1e-6)
                << "cusp " << cusp + 1;
          }
        }
      }
    }
  }
  EXPECT_GT(porfirio, 0);
  EXPECT_GT(placidus, 0);
  RecordProperty("porphyry_charts", porfirio);
  RecordProperty("placidus_charts", placidus);
}

// Degrees by which cusp k + 6 misses the point opposite cusp k, the worst of the six pairs.
double PeorOposicion(const std::array<double, 12>& c) {
  double peor = 0;
  for (std::size_t k = 0; k < 6; ++k) {
    const double d = std::fmod(c[k] - c[k + 6] + 720.0, 360.0) - 180.0;
    peor = std::max(peor, std::fabs(d));
  }
  return peor;
}

// Hour angle (degrees west of the meridian) minus the Placidus share of the diurnal semi-arc for
// cusps 11, 12, 9 and 8, from spherical astronomy: the meridian's right ascension is the
// Midheaven's, δ and α of each cusp from its longitude, the semi-arc from cos D = -tan φ tan δ.
// Cusps 11 and 12 stand a third and two thirds of it east, 9 and 8 west; the worst miss.
double PeorTriseccion(const std::array<double, 12>& c, double latitud, double oblicuidad) {
  const double e = oblicuidad, phi = latitud * astro::kGradARad;
  const auto ascension = [&](double lon) {
    const double l = lon * astro::kGradARad;
    return std::atan2(std::sin(l) * std::cos(e), std::cos(l)) * astro::kRadAGrad;
  };
  const double meridiano = ascension(c[9]);
  struct Parte {
    std::size_t cuspide;  // index
    double fraccion;      // negative: east of the meridian
  };
  const Parte partes[] = {{10, -1.0 / 3}, {11, -2.0 / 3}, {8, 1.0 / 3}, {7, 2.0 / 3}};
  double peor = 0;
  for (const Parte& p : partes) {
    const double l = c[p.cuspide] * astro::kGradARad;
    const double delta = std::asin(std::sin(l) * std::sin(e));
    const double semiarco = std::acos(-std::tan(phi) * std::tan(delta)) * astro::kRadAGrad;
    const double horario = std::fmod(meridiano - ascension(c[p.cuspide]) + 540.0, 360.0) - 180.0;
    peor = std::max(peor, std::fabs(horario - p.fraccion * semiarco));
  }
  return peor;
}

// Beyond the polar circles a chart keeps Placidus only where every cusp settled. Where some never
// settle the engine's cusps can still come out in order, as at 1948-07-18 18:38 UTC at 69.7N
// 170.31E (house 12 37º wide, house 6 5º, six cusps unsettled); there the chart takes Porphyry,
// and swetest 2.10.03 (-bj<JD> -ut -p1 -house<lon>,<lat>,P: "Placidus failed, Porphyry
// calculated instead") gives the same cusps within the Ascendant's 60" (mean sidereal time and
// obliquity). Where every cusp settled, opposite cusps are opposite and cusps 11, 12, 9 and 8
// divide the semi-arcs as Placidus does; swetest gives Porphyry at any polar latitude, so those
// rows are checked by the geometry alone.
TEST_F(CasasCarta, PolarChartsKeepPlacidusOnlyWhereEveryCuspSettled) {
  struct Caso {
    const char* que;
    double jdut, lat, lon;
    astro::TSistemaCasas sistema;
    std::array<double, 12> swetest;  // Porphyry rows only
  };
  const Caso casos[] = {
      {"1948-07-18 18:38 UTC, 69.7N 170.31E, unsettled cusps in order",
       2432751.276388889,
       69.7,
       170.31,
       astro::TSistemaCasas::Porfirio,
       {148.8252926, 168.6486349, 188.4719772, 208.2953195, 248.4719772, 288.6486349, 328.8252926, 348.6486349,
        8.4719772, 28.2953195, 68.4719772, 108.6486349}},
      {"1997-08-15 01:34 UTC, 67.791N 8.133E, unsettled cusps in order",
       2450675.565574,
       67.791,
       8.133,
       astro::TSistemaCasas::Porfirio,
       {132.0261452, 146.2903248, 160.5545044, 174.8186840, 220.5545044, 266.2903248, 312.0261452, 326.2903248,
        340.5545044, 354.8186840, 40.5545044, 86.2903248}},
      {"2038-09-20 17:28 UTC, 67.755S 86.361E, unsettled cusps in order",
       2465687.227678,
       -67.755,
       86.361,
       astro::TSistemaCasas::Porfirio,
       {40.0781933, 82.3821054, 124.6860176, 166.9899298, 184.6860176, 202.3821054, 220.0781933, 262.3821054,
        304.6860176, 346.9899298, 4.6860176, 22.3821054}},
      {"1907-12-07 02:35 UTC, 67.116N 35.14W, every cusp settled", 2417916.607659, 67.116, -35.140,
       astro::TSistemaCasas::Placidus, {}},
      {"1910-05-09 23:39 UTC, 66.61S 13.833E, every cusp settled", 2418801.485280, -66.610, 13.833,
       astro::TSistemaCasas::Placidus, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const astro::TFechaJuliana F = MomentoUT(c.jdut);
    ASSERT_TRUE(astro::CasasPolares(F, c.lat));
    const astro::TCasasCarta casas = astro::CalculaCasasCarta(F, c.lat, c.lon);
    const auto nombre = [](astro::TSistemaCasas s) {
      return s == astro::TSistemaCasas::Porfirio ? "Porphyry" : "Placidus";
    };
    EXPECT_STREQ(nombre(casas.Sistema), nombre(c.sistema));
    EXPECT_TRUE(EnOrden(casas.Cuspides));
    EXPECT_LT(PeorOposicion(casas.Cuspides) * 60, 1.0) << "arcminutes between opposite cusps";
    if (c.sistema == astro::TSistemaCasas::Porfirio) {
      for (std::size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(Segundos(casas.Cuspides[i], c.swetest[i]), 0, 60)
            << "cusp " << i + 1 << ": got " << casas.Cuspides[i] << ", swetest " << c.swetest[i];
    } else {
      EXPECT_LT(PeorTriseccion(casas.Cuspides, c.lat, astro::OblicuidadVerdadera(F)) * 60, 1.0)
          << "arcminutes of hour angle off the Placidus division";
    }
  }
}

// 400 moments of 1900-2097 at 66.6-72º N and S, places round the globe (a fixed sequence): the
// charts that keep Placidus have opposite cusps within a minute of arc. Before, 40 % of such
// charts kept Placidus and half of those had opposite cusps up to 39º apart.
TEST_F(CasasCarta, PolarPlacidusChartsHaveOppositeCuspsOpposite) {
  std::uint64_t estado = 0x9E3779B97F4A7C15u;
  const auto azar = [&] {  // [0, 1), a 64-bit linear congruential sequence
    estado = estado * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(estado >> 11) / 9007199254740992.0;
  };
  int placidus = 0, porfirio = 0;
  for (int i = 0; i < 400; ++i) {
    const double jd = 2415020.5 + azar() * 72000.0;
    const double lat = (66.6 + azar() * 5.4) * (azar() < 0.5 ? -1 : 1);
    const double lon = -180.0 + azar() * 360.0;
    SCOPED_TRACE("JD " + std::to_string(jd) + ", latitude " + std::to_string(lat) + ", longitude " +
                 std::to_string(lon));
    const astro::TFechaJuliana F = MomentoUT(jd);
    const astro::TCasasCarta casas = astro::CalculaCasasCarta(F, lat, lon);
    ASSERT_TRUE(EnOrden(casas.Cuspides));
    if (casas.Sistema == astro::TSistemaCasas::Porfirio) {
      ++porfirio;
      continue;
    }
    ++placidus;
    EXPECT_LT(PeorOposicion(casas.Cuspides) * 60, 1.0) << "arcminutes between opposite cusps";
    EXPECT_LT(PeorTriseccion(casas.Cuspides, lat, astro::OblicuidadVerdadera(F)) * 60, 1.0)
        << "arcminutes of hour angle off the Placidus division";
  }
  EXPECT_GT(placidus, 0);
  EXPECT_GT(porfirio, 0);
  RecordProperty("placidus_charts", placidus);
  RecordProperty("porphyry_charts", porfirio);
}

// Below the polar circles the cusps are the Placidus ones, as the ephemeris gives them.
TEST_F(CasasCarta, PlacidusSinCambioFueraDeLosPolos) {
  for (int i = 0; i < 40; ++i) {
    const astro::TFechaJuliana F = MomentoUT(2415020.5 + 1217.37 * i);
    for (double lat = -66; lat <= 66; lat += 6) {
      const double lon = -170.0 + 9.0 * i;
      const astro::TCasasCarta casas = astro::CalculaCasasCarta(F, lat, lon);
      std::array<double, 12> placidusCrudo{};
      ASSERT_TRUE(astro::CalculaCasasPlacidus(F, lat, lon, placidusCrudo));
      EXPECT_EQ(casas.Sistema, astro::TSistemaCasas::Placidus) << "JD " << F.JDUT << " latitude " << lat;
      EXPECT_EQ(casas.Cuspides, placidusCrudo) << "JD " << F.JDUT << " latitude " << lat;
    }
  }
}

// Hand-made crossed cusps from the seam: the chart trisects between their angles.
TEST_F(Carta, CrossedCuspsGivePorphyryBetweenTheSameAngles) {
  Natal();
  Puntos({ptSol});
  ef_.Pon(ptSol, 100);
  ef_.casas = {15, 40, 30, 120, 150, 170, 195, 230, 265, 300, 325, 350};  // cusp 3 behind cusp 2
  astro::CalculaCarta(carta_, ef_);
  const astro::TCalculosCarta& c = carta_.Calculos[CNatal];
  EXPECT_EQ(c.SistemaCasas, astro::TSistemaCasas::Porfirio);
  // Asc 15, MC 300: quadrants 105, 75, 105, 75.
  const std::array<double, 12> porfirio{15, 50, 85, 120, 145, 170, 195, 230, 265, 300, 325, 350};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(c.Casas[i], porfirio[i], 1e-9) << "cusp " << i + 1;
  EXPECT_EQ(c.Astros[ptSol].Casa, 3);  // 100º: between cusp 3 (85º) and cusp 4 (120º)

  ef_.casas = {15, 50, 85, 120, 145, 170, 195, 230, 265, 300, 325, 350};
  astro::CalculaCarta(carta_, ef_);
  EXPECT_EQ(carta_.Calculos[CNatal].SistemaCasas, astro::TSistemaCasas::Placidus);
}

}  // namespace
