#include "astro/tz_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"

namespace {

using astro::TFechaHora;

// A date-time from its fields, through linear days so dates before 1899-12-30 work.
TFechaHora Momento(int anyo, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  const double fecha = tk::CreaFecha(dia, mes, anyo, tk::kSinFecha);
  return tk::LinearDaysToDateTime(tk::DateTimeToLinearDays(fecha) + (hora * 3600 + minuto * 60 + segundo) / 86400.0);
}

// "YYYY-MM-DDThh:mm:ss".
TFechaHora MomentoISO(const std::string& t) {
  return Momento(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)), std::stoi(t.substr(8, 2)),
                 std::stoi(t.substr(11, 2)), std::stoi(t.substr(14, 2)), std::stoi(t.substr(17, 2)));
}

std::string Fuente() {
  const char* f = std::getenv("MERIVANT_SOURCE_DIR");
  return f ? f : ".";
}

TEST(TzParsers, HoursAtMonthsWeekdaysAndYears) {
  struct CasoHoras {
    const char* texto;
    double horas;
  };
  const CasoHoras horas[] = {
      {"-0:25:21", -0.4225}, {"2", 2}, {"0:30", 0.5}, {"1:30", 1.5}, {"24", 24}, {"-1", -1}, {"", 0},
      {"0:20", 1.0 / 3}};
  for (const CasoHoras& c : horas) {
    EXPECT_NEAR(astro::TzParseHours(c.texto), c.horas, 1e-12) << c.texto;
  }

  struct CasoAt {
    const char* texto;
    double horas;
    char tipo;
  };
  const CasoAt ats[] = {{"1u", 1, 'u'},      {"2s", 2, 's'}, {"2:00", 2, 'w'}, {"24", 24, 'w'},
                        {"3:30s", 3.5, 's'}, {"0g", 0, 'g'}, {"1z", 1, 'z'},   {"2w", 2, 'w'}};
  for (const CasoAt& c : ats) {
    double hora = -1;
    char tipo = '?';
    astro::TzParseAt(c.texto, hora, tipo);
    EXPECT_NEAR(hora, c.horas / 24, 1e-12) << c.texto;
    EXPECT_EQ(tipo, c.tipo) << c.texto;
  }

  struct CasoIndice {
    const char* texto;
    int mes;
    int diaSemana;
  };
  const CasoIndice indices[] = {{"Ja", 1, -1}, {"F", 2, 5},   {"Mar", 3, -1},  {"Ap", 4, -1},  {"Au", 8, -1},
                                {"S", 9, -1},  {"D", 12, -1}, {"Jan", -1, -1}, {"ja", -1, -1}, {"M", -1, 1},
                                {"Tu", -1, 2}, {"Sa", -1, 6}, {"Su", -1, 7},   {"su", -1, -1}, {"", -1, -1}};
  for (const CasoIndice& c : indices) {
    EXPECT_EQ(astro::TzMonthIndex(c.texto), c.mes) << c.texto;
    EXPECT_EQ(astro::TzWeekdayIndex(c.texto), c.diaSemana) << c.texto;
  }

  EXPECT_EQ(astro::TzParseFrom("1981"), 1981);
  EXPECT_EQ(astro::TzParseFrom("x"), -99999);
  EXPECT_EQ(astro::TzParseTo("o", 1981), 1981);
  EXPECT_EQ(astro::TzParseTo("ma", 1981), 99999);
  EXPECT_EQ(astro::TzParseTo("x", 1981), 0);
  EXPECT_EQ(astro::TzParseTo("2010", 1981), 2010);
}

TEST(TzParsers, DaySpecsAndRuleDays) {
  struct Caso {
    const char* on;
    int anyo;
    int mes;
    astro::TTipoDiaReglaTz tipo;
    int dia;  // of `mes`; below 1 or above its length when it spills
    const char* fecha;
  };
  using enum astro::TTipoDiaReglaTz;
  const Caso casos[] = {
      {"lastSu", 2024, 3, Ultimo, 31, "2024-03-31 is a Sunday"},
      {"Su>=8", 2024, 3, DesdeDia, 10, "2024-03-10, the second Sunday"},
      {"Sa<=25", 2024, 3, HastaDia, 23, "2024-03-23"},
      {"31", 2024, 4, Fijo, 30, "day 31 clamped to April's 30"},
      {"15", 2024, 5, Fijo, 15, "a fixed day"},
      {"x", 2024, 5, Fijo, 1, "not a number: 1"},
      {"F<=1", 2008, 4, HastaDia, -3, "Friday 2008-03-28"},
      {"Su>=31", 1953, 10, DesdeDia, 32, "Sunday 1953-11-01"},
      {"Su>=29", 1968, 3, DesdeDia, 31, "Sunday 1968-03-31"},
      {"lastTh", 2024, 2, Ultimo, 29, "2024-02-29, leap year"},
      {"lastXx", 2024, 2, Ultimo, 29, "no weekday: the last day"},
  };
  for (const Caso& c : casos) {
    const astro::TDiaReglaTz d = astro::TzParseDaySpec(c.on);
    EXPECT_EQ(d.Tipo, c.tipo) << c.on;
    EXPECT_EQ(astro::TzRuleDay(c.anyo, c.mes, d), c.dia)
        << c.on << " " << c.anyo << "-" << c.mes << " (" << c.fecha << ")";
  }
}

// Zones and rules written for the cases they show; installed as the program's file.
constexpr const char* kFicheroPrueba =
    "# version prueba\n"
    "# rules\n"
    "R E 1981 ma - Mar lastSu 1u 1 S\n"
    "R E 1981 ma - O lastSu 1u 0 -\n"
    "R M 1990 o - May 15 24 1 D\n"
    "R M 1990 o - S 1 0 0 -\n"
    "R T 2000 ma - Ap 1 0 1 D\n"
    "R T 2000 ma - O 1 0 0 -\n"
    "Z X -0:25:21 - LMT 1880 Au 2\n"
    "0 - GMT\n"
    "\n"
    "Z Y 0 - WET 1916 May 14 23\n"
    "1 E CE%sT\n"
    "Z Zm 2 M X%sT\n"
    "Z Zt 1 T X%sT\n"
    "Z Amount 7 0:20 +0720\n"
    "Z Negative 1 -1 X\n"
    "Z Test/Zurich 1 - CET\n"
    "L Y Alias/Y\n"
    "L Missing/Target Test/Zurich\n"
    "something else that is ignored\n";

class TzFichero : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta_ = prueba::CarpetaNueva("tz");
    tk::FijaIdentidadPrograma("Merivant", carpeta_.string() + "/");
    astro::TzReinicia();
  }
  void TearDown() override {
    tk::FijaIdentidadPrograma("", "");
    tk::FijaCatalogoActivo(nullptr);
    astro::TzReinicia();
  }
  void Instala(const std::string& contenido) {
    prueba::EscribeFichero(carpeta_ / "tablas" / "tzdata.zi.txt", contenido);
  }

  std::filesystem::path carpeta_;
};

TEST_F(TzFichero, ParsesZonesRulesAndLinks) {
  Instala(kFicheroPrueba);
  ASSERT_TRUE(astro::TzEnsureLoaded());
  const astro::TDatosTz& d = astro::TzData();
  EXPECT_EQ(d.Version, "prueba");
  EXPECT_EQ(d.Zonas.size(), 7u);
  EXPECT_EQ(d.Reglas.size(), 6u);
  ASSERT_EQ(d.Alias.size(), 2u);
  EXPECT_EQ(d.Alias[0].Destino, "Y");
  EXPECT_EQ(d.Alias[0].Nombre, "Alias/Y");

  const astro::TReglaTz& r = d.Reglas[0];
  EXPECT_EQ(r.Nombre, "E");
  EXPECT_EQ(r.Desde, 1981);
  EXPECT_EQ(r.Hasta, 99999);
  EXPECT_EQ(r.Mes, 3);
  EXPECT_EQ(r.Dia.Tipo, astro::TTipoDiaReglaTz::Ultimo);
  EXPECT_EQ(r.Dia.DiaSemana, 7);
  EXPECT_EQ(r.TipoHora, 'u');
  EXPECT_DOUBLE_EQ(r.Hora, 1.0 / 24);
  EXPECT_DOUBLE_EQ(r.Ahorro, 1);
  EXPECT_EQ(r.Letra, "S");
  EXPECT_EQ(d.Reglas[2].Hasta, 1990);  // TO "o"

  const astro::TZonaTz& x = d.Zonas[0];
  ASSERT_EQ(x.Entradas.size(), 2u);
  EXPECT_NEAR(x.Entradas[0].Offset, -0.4225, 1e-12);
  EXPECT_EQ(x.Entradas[0].Reglas, "-");
  EXPECT_EQ(x.Entradas[0].Formato, "LMT");
  EXPECT_DOUBLE_EQ(x.Entradas[0].Hasta, Momento(1880, 8, 2));
  EXPECT_EQ(x.Entradas[1].Hasta, 0);  // no UNTIL
  const astro::TZonaTz& y = d.Zonas[1];
  ASSERT_EQ(y.Entradas.size(), 2u);
  EXPECT_DOUBLE_EQ(y.Entradas[0].Hasta, Momento(1916, 5, 14, 23));
  EXPECT_EQ(y.Entradas[1].Reglas, "E");
}

// Each row: the offsets at a UTC instant, expected from the fixture's rules by hand.
TEST_F(TzFichero, OffsetsAtUtcInstants) {
  Instala(kFicheroPrueba);
  struct Caso {
    const char* zona;
    TFechaHora utc;
    double estandar;
    double ahorro;
    const char* porque;
  };
  const Caso casos[] = {
      {"X", Momento(1870, 6, 1), -0.4225, 0, "LMT -0:25:21 before 1880 Au 2"},
      {"X", Momento(1880, 8, 2, 0, 25, 20), -0.4225, 0, "UNTIL 00:00 local is 00:25:21 UTC"},
      {"X", Momento(1880, 8, 2, 0, 25, 21), 0, 0, "GMT from then"},
      {"Y", Momento(1910, 1, 1), 0, 0, "first entry until 1916"},
      {"Y", Momento(1920, 1, 1), 1, 0, "second entry, rules E not yet started"},
      {"Y", Momento(2024, 3, 31, 0, 59, 59), 1, 0, "lastSu March 1u: 01:00 UTC"},
      {"Y", Momento(2024, 3, 31, 1, 0, 0), 1, 1, "= 02:00 local standard time"},
      {"Y", Momento(2024, 10, 27, 0, 59, 59), 1, 1, "October lastSu 1u"},
      {"Y", Momento(2024, 10, 27, 1, 0, 0), 1, 0, ""},
      {"Zm", Momento(1990, 5, 15, 21, 59, 59), 2, 0, "AT 24 on May 15 is May 16 00:00 local"},
      {"Zm", Momento(1990, 5, 15, 22, 0, 0), 2, 1, "= 22:00 UTC"},
      {"Zm", Momento(1991, 6, 1), 2, 0, "TO o: only in 1990"},
      {"Zt", Momento(2035, 7, 1), 1, 1, "TO ma: every later year"},
      {"Zt", Momento(1999, 7, 1), 1, 0, "before FROM"},
      {"Amount", Momento(1935, 1, 1), 7, 1.0 / 3, "RULES amount 0:20"},
      {"Negative", Momento(2000, 1, 1), 1, -1, "RULES amount -1"},
      {"x", Momento(1870, 6, 1), -0.4225, 0, "lower-case name"},
      {"alias/y", Momento(2024, 7, 1), 1, 1, "link name -> target"},
      {"Missing/Target", Momento(2024, 7, 1), 1, 0, "link target -> link name"},
      {"test/zürich", Momento(2024, 7, 1), 1, 0, "accents ignored"},
  };
  for (const Caso& c : casos) {
    double e = 99;
    double a = 99;
    std::string msg = "x";
    EXPECT_TRUE(astro::BuscaOffsetsZonaUTC(c.zona, c.utc, 0, 0, e, a, msg)) << c.zona << " " << c.porque << ": " << msg;
    EXPECT_NEAR(e, c.estandar, 1e-12) << c.zona << " " << c.porque;
    EXPECT_NEAR(a, c.ahorro, 1e-12) << c.zona << " " << c.porque;
    EXPECT_EQ(msg, "") << c.zona;
  }
}

// A damaged file's huge amounts are bounded to a week, so offsets plus savings stay in range.
TEST_F(TzFichero, HugeAmountsAreBoundedToAWeek) {
  EXPECT_EQ(astro::TzParseSeconds("2147483647"), 7 * 86400);
  EXPECT_EQ(astro::TzParseSeconds("-99999999:59"), -7 * 86400);
  Instala(
      "# version prueba\n"
      "R H 2000 ma - Mar lastSu 2147483647u 2147483647 S\n"
      "Z Enorme 2147483647 H X%sT\n"
      "Z Fija -2147483647 -2147483647 X\n");
  for (const char* zona : {"Enorme", "Fija"}) {
    double estandar = 0, ahorro = 0;
    std::string mensaje;
    for (const double utc : {Momento(1999, 6, 1), Momento(2024, 3, 31), Momento(2024, 7, 1)}) {
      EXPECT_TRUE(astro::BuscaOffsetsZonaUTC(zona, utc, 0, 0, estandar, ahorro, mensaje, false)) << zona;
      EXPECT_LE(std::abs(estandar), 7 * 24) << zona;
      EXPECT_LE(std::abs(ahorro), 7 * 24) << zona;
    }
    astro::LocalAUTC(zona, Momento(2024, 3, 31, 2, 30), 0, 0, false);
    std::vector<astro::TTransicionZona> cambios;
    astro::TFuenteZona fuente{};
    astro::TransicionesZona(zona, 2020, 2025, 0, 0, false, cambios, mensaje, fuente);
  }
}

TEST_F(TzFichero, RuleTransitionAndSaveOnTheLocalClock) {
  Instala(kFicheroPrueba);
  ASSERT_TRUE(astro::TzEnsureLoaded());
  const astro::TDatosTz& d = astro::TzData();
  const astro::TReglaTz& primavera = d.Reglas[0];  // E Mar lastSu 1u
  const astro::TReglaTz& mayo = d.Reglas[2];       // M 1990 May 15 24
  struct Caso {
    const char* que;
    const astro::TReglaTz& regla;
    TFechaHora local;
    double estandar;
    TFechaHora cambio;
  };
  const Caso casos[] = {
      {"1u with standard offset 1: 02:00 local", primavera, Momento(2024, 6, 1), 1, Momento(2024, 3, 31, 2)},
      {"before this year's: last year's, day recomputed", primavera, Momento(2024, 2, 1), 1, Momento(2023, 3, 26, 2)},
      {"AT 24", mayo, Momento(1990, 6, 1), 2, Momento(1990, 5, 16)},
      {"before FROM", mayo, Momento(1990, 5, 1), 2, tk::kSinFecha},
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(astro::TzRuleTransition(c.local, c.regla, c.estandar), c.cambio) << c.que;
  }
  EXPECT_EQ(astro::TzRuleSave("E", Momento(2024, 3, 31, 1, 59), 1), 0);
  EXPECT_EQ(astro::TzRuleSave("E", Momento(2024, 3, 31, 2, 0), 1), 1);
  EXPECT_EQ(astro::TzRuleSave("E", Momento(1975, 7, 1), 1), 0);
  EXPECT_EQ(astro::TzRuleSave("nothing", Momento(2024, 7, 1), 1), 0);
}

// A rule set's changes in one year come in time order, each read with the saving the
// earlier ones left; thousands of lines of one set (a damaged file) give the answers of
// the few lines they repeat. Expected offsets worked out by hand:
// - W (standard +1): 10 March 02:30s (01:30 UTC) brings 2 h and comes first; 03:00 wall,
//   read with those 2 h, is 00:00 UTC and brings 1 h; 1 November 00:00u ends it. So 1 h
//   from 00:00 to 01:30 UTC, then 2 h until November. A duplicate wall line, read with 1 h,
//   falls at 01:00 UTC and changes nothing.
// - E (standard +1): the EU changes at 01:00 UTC on the last Sundays of March and October,
//   each written three ways (1u, 2s, and in October 03:00 wall read with the summer hour).
TEST_F(TzFichero, LongRuleSetsGiveTheAnswersOfTheLinesTheyRepeat) {
  auto reglasW = [](const std::string& n) {
    return "R " + n + " 2000 ma - Mar 10 3 1 -\nR " + n + " 2000 ma - Mar 10 2:30s 2 -\nR " + n +
           " 2000 ma - N 1 0u 0 -\n";
  };
  auto reglasE = [](const std::string& n) {
    return "R " + n + " 2000 ma - Mar lastSu 2s 1 S\nR " + n + " 2000 ma - Mar lastSu 1u 1 S\nR " + n +
           " 2000 ma - O lastSu 3 0 -\nR " + n + " 2000 ma - O lastSu 1u 0 -\n";
  };
  std::string texto = "Z W1 1 W1 X\nZ W1000 1 W1000 X\nZ E1 1 E1 CE%sT\nZ E1000 1 E1000 CE%sT\n";
  texto += reglasW("W1") + reglasE("E1");
  for (int i = 0; i < 1000; ++i) texto += reglasW("W1000") + reglasE("E1000");
  Instala(texto);
  struct Caso {
    TFechaHora utc;
    double ahorroW;
    double ahorroE;
  };
  const Caso casos[] = {
      {Momento(2024, 3, 9, 12), 0, 0},        {Momento(2024, 3, 9, 23, 59, 59), 0, 0},
      {Momento(2024, 3, 10, 0, 0, 0), 1, 0},  {Momento(2024, 3, 10, 1, 29, 59), 1, 0},
      {Momento(2024, 3, 10, 1, 30, 0), 2, 0}, {Momento(2024, 3, 31, 0, 59, 59), 2, 0},
      {Momento(2024, 3, 31, 1, 0, 0), 2, 1},  {Momento(2024, 10, 27, 0, 59, 59), 2, 1},
      {Momento(2024, 10, 27, 1, 0, 0), 2, 0}, {Momento(2024, 10, 31, 23, 59, 59), 2, 0},
      {Momento(2024, 11, 1, 0, 0, 0), 0, 0},
  };
  for (const char* zona : {"W1", "W1000", "E1", "E1000"}) {
    for (const Caso& c : casos) {
      double estandar = 99;
      double ahorro = 99;
      std::string msg;
      ASSERT_TRUE(astro::BuscaOffsetsZonaUTC(zona, c.utc, 0, 0, estandar, ahorro, msg)) << zona << ": " << msg;
      EXPECT_NEAR(estandar, 1, 1e-12) << zona << " at " << tk::FormateaFechaHora(c.utc, "yyyy-mm-dd hh:nn:ss");
      EXPECT_NEAR(ahorro, zona[0] == 'W' ? c.ahorroW : c.ahorroE, 1e-12)
          << zona << " at " << tk::FormateaFechaHora(c.utc, "yyyy-mm-dd hh:nn:ss");
    }
  }
}

// Work done loading a file and answering one question, as TzTrabajoHecho counts it.
struct TrabajoTz {
  uint64_t carga = 0;
  uint64_t pregunta = 0;
};

// A damaged file can repeat lines by the thousand: loading it and answering a question must
// grow with its lines, not with their square. Each case doubles the repeated lines; the work
// may not much more than double (a square would make it four times).
TEST_F(TzFichero, RepeatedLinesCostWorkInProportion) {
  struct Caso {
    const char* nombre;
    std::string (*texto)(int n);
    TFechaHora pregunta;
    double ahorro;  // the saving the question finds, by hand from the lines
  };
  const Caso casos[] = {
      // n rules of one set and n zone lines on it, each ending at the same wall-clock instant.
      {"rules and zone lines of one set",
       [](int n) {
         std::string t = "Z Q 1 - X 1990\n";
         for (int i = 0; i < n; ++i) t += "1 S X%sT 2001\n";
         t += "1 - X\n";
         for (int i = 0; i < n; ++i) t += "R S 1995 2005 - Mar lastSu 1u 1 S\nR S 1995 2005 - O lastSu 1u 0 -\n";
         return t;
       },
       Momento(2000, 7, 1, 12), 1},
      // n zone lines ending one second apart on one day, each question's window holding all.
      {"zone lines ending close together",
       [](int n) {
         std::string t = "Z Q 1 - X 1990\n";
         for (int i = 0; i < n; ++i)
           t += "1 - X 2024 Mar 10 " + std::to_string(i / 3600) + ":" + std::to_string(i / 60 % 60) + ":" +
                std::to_string(i % 60) + "u\n";
         t += "2 - Y\n";
         return t;
       },
       Momento(2024, 3, 10, 12), 0},
  };
  for (const Caso& c : casos) {
    TrabajoTz trabajo[2];
    for (int k = 0; k < 2; ++k) {
      const int n = 1500 << k;
      Instala(c.texto(n));
      astro::TzReinicia();
      const uint64_t antes = astro::TzTrabajoHecho();
      ASSERT_TRUE(astro::TzEnsureLoaded()) << c.nombre;
      trabajo[k].carga = astro::TzTrabajoHecho() - antes;
      double estandar = 99;
      double ahorro = 99;
      std::string msg;
      const uint64_t antesPregunta = astro::TzTrabajoHecho();
      ASSERT_TRUE(astro::BuscaOffsetsZonaUTC("Q", c.pregunta, 0, 0, estandar, ahorro, msg)) << c.nombre << ": " << msg;
      trabajo[k].pregunta = astro::TzTrabajoHecho() - antesPregunta;
      EXPECT_NEAR(ahorro, c.ahorro, 1e-12) << c.nombre << ", " << n << " lines";
    }
    EXPECT_LE(trabajo[1].carga, 3 * std::max<uint64_t>(trabajo[0].carga, 1))
        << c.nombre << ": loading " << trabajo[0].carga << " then " << trabajo[1].carga;
    EXPECT_LE(trabajo[1].pregunta, 3 * std::max<uint64_t>(trabajo[0].pregunta, 1))
        << c.nombre << ": a question " << trabajo[0].pregunta << " then " << trabajo[1].pregunta;
  }
}

// A rule line repeated thousands of times changes no answer, and no question walks it more
// than once: the work of a local time, an offset and a transition list on a set holding
// one line 5,000 times is that on the set holding it once.
TEST_F(TzFichero, ARepeatedRuleLineIsWalkedOnce) {
  const std::string linea = "R A 1968 1969 - Ap Su>=1 0 1 S\nR A 1968 1969 - O Su>=1 0 0 -\n";
  uint64_t trabajo[2] = {};
  double ahorro[2] = {99, 99};
  for (int k = 0; k < 2; ++k) {
    std::string texto = "Z Q -3 A -03/-02\n";
    for (int i = 0; i < (k == 0 ? 1 : 5000); ++i) texto += linea;
    Instala(texto);
    astro::TzReinicia();
    ASSERT_TRUE(astro::TzEnsureLoaded());
    const uint64_t antes = astro::TzTrabajoHecho();
    astro::LocalAUTC("Q", Momento(2024, 7, 1, 12), 0, 0, false);
    std::vector<astro::TTransicionZona> cambios;
    std::string msg;
    astro::TFuenteZona fuente{};
    astro::TransicionesZona("Q", 1967, 1970, 0, 0, false, cambios, msg, fuente);
    double estandar = 0;
    ASSERT_TRUE(astro::BuscaOffsetsZonaUTC("Q", Momento(1968, 7, 1, 12), 0, 0, estandar, ahorro[k], msg, false));
    trabajo[k] = astro::TzTrabajoHecho() - antes;
  }
  EXPECT_EQ(ahorro[0], 1);  // April to October 1968 on summer time
  EXPECT_EQ(ahorro[1], ahorro[0]);
  EXPECT_LE(trabajo[1], 2 * trabajo[0]) << "once " << trabajo[0] << ", 5,000 times " << trabajo[1];
}

// Spain and Argentina never reach the file unless the built-in rules are refused.
TEST_F(TzFichero, BuiltInZonesComeFirst) {
  Instala(kFicheroPrueba);
  struct Caso {
    const char* zona;
    bool builtins;
    bool encontrada;
    astro::TFuenteZona fuente;
  };
  const Caso casos[] = {
      {"America/Argentina/Cordoba", true, true, astro::TFuenteZona::Argentina},
      {"america/argentina/cordoba", true, true, astro::TFuenteZona::Argentina},
      {"Europe/Madrid", true, true, astro::TFuenteZona::Espanya},
      {"ATLANTIC/CANARY", true, true, astro::TFuenteZona::Espanya},
      {"America/Argentina/Cordoba", false, false, astro::TFuenteZona::TzData},
      {"Europe/Madrid", false, false, astro::TFuenteZona::TzData},
      {"Y", true, true, astro::TFuenteZona::TzData},
  };
  for (const Caso& c : casos) {
    double e = 0;
    double a = 0;
    std::string msg;
    astro::TFuenteZona fuente = astro::TFuenteZona::TzData;
    EXPECT_EQ(astro::BuscaOffsetsZonaUTC(c.zona, Momento(2024, 1, 15), 40.4, -3.7, e, a, msg, c.builtins, fuente),
              c.encontrada)
        << c.zona << " builtins " << c.builtins;
    if (c.encontrada) {
      EXPECT_EQ(fuente, c.fuente) << c.zona;
    }
  }
}

TEST_F(TzFichero, MissingFileAndUnknownZone) {
  double e = 5;
  double a = 5;
  std::string msg;
  EXPECT_FALSE(astro::BuscaOffsetsZonaUTC("Y", Momento(2024, 1, 1), 0, 0, e, a, msg));
  EXPECT_EQ(msg, "No se han podido cargar los datos de zonas horarias.");
  EXPECT_EQ(e, 0);
  EXPECT_EQ(a, 0);
  EXPECT_FALSE(astro::TzLoaded());

  // The load is tried again at the next question.
  Instala(kFicheroPrueba);
  EXPECT_TRUE(astro::BuscaOffsetsZonaUTC("Y", Momento(2024, 1, 1), 0, 0, e, a, msg));
  EXPECT_EQ(msg, "");

  EXPECT_FALSE(astro::BuscaOffsetsZonaUTC("Nowhere/City", Momento(2024, 1, 1), 0, 0, e, a, msg));
  EXPECT_EQ(msg, "Nowhere/City: No se encuentra la zona horaria.");
  EXPECT_EQ(e, 0);
  EXPECT_EQ(a, 0);
  EXPECT_FALSE(astro::BuscaOffsetsZona("Nowhere/City", Momento(2024, 1, 1), 0, 0, e, a, msg));
  EXPECT_EQ(msg, "Nowhere/City: No se encuentra la zona horaria.");
  const astro::THoraLocalResuelta r = astro::LocalAUTC("Nowhere/City", Momento(2024, 1, 1, 12), 0, 0);
  EXPECT_FALSE(r.Valida);
  EXPECT_DOUBLE_EQ(r.UTC, Momento(2024, 1, 1, 12));
  EXPECT_EQ(r.Mensaje, "Nowhere/City: No se encuentra la zona horaria.");
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());  // the engine itself shows no box
}

TEST_F(TzFichero, MessagesFollowTheInterfaceLanguage) {
  auto ingles = std::make_shared<tk::CatalogoPo>();
  ASSERT_TRUE(ingles->CargaFichero(Fuente() + "/resources/languages/Merivant.en.po"));
  tk::FijaCatalogoActivo(ingles);
  double e = 0;
  double a = 0;
  std::string msg;
  EXPECT_FALSE(astro::BuscaOffsetsZonaUTC("Y", Momento(2024, 1, 1), 0, 0, e, a, msg));
  EXPECT_EQ(msg, "The time-zone data could not be loaded.");
  Instala(kFicheroPrueba);
  EXPECT_FALSE(astro::BuscaOffsetsZonaUTC("Nowhere/City", Momento(2024, 1, 1), 0, 0, e, a, msg));
  EXPECT_EQ(msg, "Nowhere/City: Time zone not found.");
  astro::AvisaErrorZonaHoraria(msg);
  tk::FijaCatalogoActivo(nullptr);
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "Nowhere/City: Time zone not found.\nReinstalling the program may be needed to solve this.");
}

// The animated wheel asks twice per frame: each failure is shown once per run.
TEST_F(TzFichero, EachFailureBoxOnce) {
  const std::string carga = "No se han podido cargar los datos de zonas horarias.";
  const std::string zona = "Nowhere/City: No se encuentra la zona horaria.";
  for (const std::string& m : {carga, carga, zona, carga, zona}) astro::AvisaErrorZonaHoraria(m);
  const auto& cajas = prueba::Mensajes().mensajes;
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0].texto, carga + "\nPodría ser necesario reinstalar el programa para solucionarlo.");
  EXPECT_EQ(cajas[0].titulo, "Error");
  EXPECT_EQ(cajas[0].tipo, "error");
  EXPECT_EQ(cajas[1].texto, zona + "\nPodría ser necesario reinstalar el programa para solucionarlo.");
}

// The shipped 2026f file.
class TzReal : public ::testing::Test {
 protected:
  void SetUp() override {
    tk::FijaIdentidadPrograma("Merivant", Fuente() + "/resources/");
    astro::TzReinicia();
    ASSERT_TRUE(astro::TzEnsureLoaded()) << astro::TzDataFileName();
  }
  void TearDown() override {
    tk::FijaIdentidadPrograma("", "");
    astro::TzReinicia();
  }
};

TEST_F(TzReal, LoadsTheShippedFile) {
  const astro::TDatosTz& d = astro::TzData();
  EXPECT_EQ(d.Version, "2026f");
  EXPECT_EQ(d.Zonas.size(), 447u);
  EXPECT_EQ(d.Alias.size(), 151u);
  EXPECT_EQ(d.Reglas.size(), 2055u);
}

// Every row of tests/astro/data/tz_2026f.tsv (zdump -v and Python zoneinfo of the same file,
// tools/gen_tz_fixture.py): the total offset is zdump's gmtoff, a saving is there exactly
// when zdump says isdst, and the saving is zoneinfo's dst() where the fixture gives one.
TEST_F(TzReal, AgreesWithZdumpAtCuratedChanges) {
  std::ifstream f(Fuente() + "/tests/astro/data/tz_2026f.tsv");
  ASSERT_TRUE(f) << "tests/astro/data/tz_2026f.tsv";
  std::string linea;
  int filas = 0;
  while (std::getline(f, linea)) {
    if (linea.empty() || linea[0] == '#' || linea.rfind("zone\t", 0) == 0) continue;
    std::istringstream s(linea);
    std::string zona, utc, gmtoff, isdst, dst;
    std::getline(s, zona, '\t');
    std::getline(s, utc, '\t');
    std::getline(s, gmtoff, '\t');
    std::getline(s, isdst, '\t');
    std::getline(s, dst, '\t');
    double e = 0;
    double a = 0;
    std::string msg;
    ASSERT_TRUE(astro::BuscaOffsetsZonaUTC(zona, MomentoISO(utc), 0, 0, e, a, msg, false)) << zona << ": " << msg;
    const std::string caso = zona + " " + utc;
    EXPECT_EQ(std::lround((e + a) * 3600), std::stol(gmtoff)) << caso << " std " << e << " save " << a;
    EXPECT_EQ(a != 0, isdst == "1") << caso << " save " << a;
    if (dst != "-") {
      EXPECT_EQ(std::lround(a * 3600), std::stol(dst)) << caso << " std " << e;
    }
    ++filas;
  }
  EXPECT_GT(filas, 100);
}

// Savings the fixture cannot give (zoneinfo reckons them otherwise), read off the file's
// lines, and the Irish "negative summer time" kept as the file writes it.
TEST_F(TzReal, SplitOfStandardAndSaving) {
  struct Caso {
    const char* zona;
    TFechaHora utc;
    double estandar;
    double ahorro;
    const char* linea;
  };
  const Caso casos[] = {
      {"Europe/London", Momento(1944, 6, 1), 0, 2, "R G 1942 1944 - Ap Su>=2 1s 2 BDST"},
      {"Europe/London", Momento(1970, 1, 15), 1, 0, "1 - BST 1971 O 31 2u"},
      {"Europe/Berlin", Momento(1945, 7, 1), 1, 2, "R So 1945 o - May 24 2 2 M"},
      {"Europe/Dublin", Momento(2000, 1, 15, 12), 1, -1, "1 IE IST/GMT; R IE 1996 ma - O lastSu 1u -1 -"},
      {"Europe/Dublin", Momento(2000, 7, 15, 12), 1, 0, "R IE 1981 ma - Mar lastSu 1u 0 -"},
      {"Asia/Singapore", Momento(1935, 6, 1), 7, 1.0 / 3, "7 0:20 %z 1936"},
      {"Asia/Hong_Kong", Momento(1941, 11, 1), 8, 0.5, "8 0:30 HKWT 1941 D 25"},
      {"Europe/Madrid", Momento(2024, 7, 1), 1, 1, "1 E CE%sT; R E 1981 ma - Mar lastSu 1u 1 S"},
  };
  for (const Caso& c : casos) {
    double e = 99;
    double a = 99;
    std::string msg;
    ASSERT_TRUE(astro::BuscaOffsetsZonaUTC(c.zona, c.utc, 0, 0, e, a, msg, false)) << c.zona << ": " << msg;
    EXPECT_NEAR(e, c.estandar, 1e-12) << c.zona << " (" << c.linea << ")";
    EXPECT_NEAR(a, c.ahorro, 1e-12) << c.zona << " (" << c.linea << ")";
  }
}

// Paris changes at 01:00 UTC (zdump: 2020-03-29T01:00:00 +1 -> +2, 2020-10-25T01:00:00 +2 -> +1).
// The answer at an instant is the same whatever was asked before, also inside the hours next
// to the changes where guessing the local time from earlier offsets goes wrong.
TEST_F(TzReal, AnswerDependsOnlyOnTheInstant) {
  struct Caso {
    TFechaHora utc;
    double ahorro;
  };
  const Caso casos[] = {
      {Momento(2020, 3, 29, 0, 30), 0},  {Momento(2020, 3, 29, 0, 59, 59), 0}, {Momento(2020, 3, 29, 1, 0), 1},
      {Momento(2020, 10, 25, 0, 30), 1}, {Momento(2020, 10, 25, 1, 30), 0},
  };
  // What a record would have held before: winter (1, 0) and summer (1, 1) instants.
  const TFechaHora antes[] = {Momento(2020, 1, 15), Momento(2020, 7, 15)};
  for (const Caso& c : casos) {
    for (const TFechaHora previo : antes) {
      double e = 0;
      double a = 0;
      std::string msg;
      ASSERT_TRUE(astro::BuscaOffsetsZonaUTC("Europe/Paris", previo, 0, 0, e, a, msg));
      ASSERT_TRUE(astro::BuscaOffsetsZonaUTC("Europe/Paris", c.utc, 0, 0, e, a, msg));
      EXPECT_EQ(e, 1) << tk::FechaATextoAMD(c.utc, "-") << " " << tk::HoraATexto(c.utc, ":");
      EXPECT_EQ(a, c.ahorro) << tk::FechaATextoAMD(c.utc, "-") << " " << tk::HoraATexto(c.utc, ":");
    }
  }
}

// Local wall-clock times, with the changes of zdump: Paris 2020-03-29T01:00 and
// 2020-10-25T01:00 UTC, New York 2020-11-01T06:00 UTC (-4 -> -5), Apia 2011-12-30T10:00 UTC
// (-10 -> +14, 30 December skipped); and of the built-in rules: Spain 01:00 UTC, Argentina
// 1974-05-01 00:00 local at -4 + 2, i.e. 02:00 UTC (-2 -> -3).
TEST_F(TzReal, LocalTimesInGapsAndFolds) {
  struct Caso {
    const char* zona;
    double lat;
    double lon;
    TFechaHora local;
    TFechaHora utc;
    astro::TResolucionLocal tipo;
    double total;
  };
  using R = astro::TResolucionLocal;
  const Caso casos[] = {
      {"Europe/Paris", 0, 0, Momento(2020, 3, 29, 1, 59, 59), Momento(2020, 3, 29, 0, 59, 59), R::Unica, 1},
      {"Europe/Paris", 0, 0, Momento(2020, 3, 29, 2, 30), Momento(2020, 3, 29, 1, 30), R::Hueco, 2},
      {"Europe/Paris", 0, 0, Momento(2020, 3, 29, 3, 0), Momento(2020, 3, 29, 1, 0), R::Unica, 2},
      {"Europe/Paris", 0, 0, Momento(2020, 10, 25, 2, 30), Momento(2020, 10, 25, 0, 30), R::Repetida, 2},
      {"Europe/Paris", 0, 0, Momento(2020, 10, 25, 3, 0), Momento(2020, 10, 25, 2, 0), R::Unica, 1},
      {"Europe/Paris", 0, 0, Momento(2020, 7, 1, 12), Momento(2020, 7, 1, 10), R::Unica, 2},
      {"America/New_York", 0, 0, Momento(2020, 11, 1, 1, 30), Momento(2020, 11, 1, 5, 30), R::Repetida, -4},
      {"America/New_York", 0, 0, Momento(2020, 11, 1, 0, 59), Momento(2020, 11, 1, 4, 59), R::Unica, -4},
      {"Pacific/Apia", 0, 0, Momento(2011, 12, 30, 12), Momento(2011, 12, 30, 22), R::Hueco, 14},
      {"Pacific/Apia", 0, 0, Momento(2011, 12, 31, 0), Momento(2011, 12, 30, 10), R::Unica, 14},
      {"Europe/Madrid", 40.4165, -3.7026, Momento(2020, 3, 29, 2, 30), Momento(2020, 3, 29, 1, 30), R::Hueco, 2},
      {"Atlantic/Canary", 28.4636, -16.2518, Momento(2020, 10, 25, 1, 30), Momento(2020, 10, 25, 0, 30), R::Repetida,
       1},
      {"America/Argentina/Buenos_Aires", 0, 0, Momento(1974, 4, 30, 23, 30), Momento(1974, 5, 1, 1, 30), R::Repetida,
       -2},
  };
  for (const Caso& c : casos) {
    const astro::THoraLocalResuelta r = astro::LocalAUTC(c.zona, c.local, c.lat, c.lon);
    const std::string caso =
        std::string(c.zona) + " " + tk::FechaATextoAMD(c.local, "-") + " " + tk::HoraATexto(c.local, ":");
    ASSERT_TRUE(r.Valida) << caso;
    EXPECT_NEAR(tk::DiferenciaDias(r.UTC, c.utc) * 86400, 0, 1e-3) << caso;
    EXPECT_EQ(r.Tipo, c.tipo) << caso << " " << astro::NombreResolucionLocal(r.Tipo);
    EXPECT_NEAR(r.Estandar + r.Ahorro, c.total, 1e-12) << caso;
    double e = 0;
    double a = 0;
    std::string msg;
    ASSERT_TRUE(astro::BuscaOffsetsZona(c.zona, c.local, c.lat, c.lon, e, a, msg)) << caso;
    EXPECT_NEAR(e + a, c.total, 1e-12) << caso;
  }
}

// The change list, in astro-diag's --transitions form, against zdump's pairs.
TEST_F(TzReal, TransitionsOfAYear) {
  std::vector<astro::TTransicionZona> t;
  std::string msg;
  astro::TFuenteZona fuente{};
  ASSERT_TRUE(astro::TransicionesZona("Europe/Paris", 2020, 2020, 0, 0, true, t, msg, fuente));
  EXPECT_EQ(fuente, astro::TFuenteZona::TzData);
  ASSERT_EQ(t.size(), 2u);
  // zdump: Sun Mar 29 01:00:00 2020 UT gmtoff=7200, Sun Oct 25 01:00:00 2020 UT gmtoff=3600.
  EXPECT_EQ(t[0].UTCSeg, 1585443600);
  EXPECT_EQ(t[0].TotalAntesSeg, 3600);
  EXPECT_EQ(t[0].TotalDespuesSeg, 7200);
  EXPECT_EQ(t[0].EstandarDespuesSeg, 3600);
  EXPECT_EQ(t[0].AhorroDespuesSeg, 3600);
  EXPECT_EQ(t[1].UTCSeg, 1603587600);
  EXPECT_EQ(t[1].TotalDespuesSeg, 3600);

  EXPECT_FALSE(astro::TransicionesZona("Nowhere/City", 2020, 2020, 0, 0, true, t, msg, fuente));
  EXPECT_EQ(msg, "Nowhere/City: No se encuentra la zona horaria.");
}

}  // namespace
