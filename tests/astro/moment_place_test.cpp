/*
 * Checks the time-and-place record: each test builds a record from a country, a population id and
 * a UTC moment through En, then reads the place fields, the standard and saving offsets, the
 * official time and their texts. The fixture prepares a program folder with place fixtures before
 * each test, removes it afterwards and resets the clock. The tests cover official time turned back
 * into UTC across skipped and repeated hours, manual offsets and manual places, clamping to years
 * 1 to 9999, a missing zone file, comparison tolerances and validity. Message boxes are collected
 * by prueba::Mensajes, and several tests expect none or exactly one.
 */
#include "astro/moment_place.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "astro/astro_error.h"
#include "astro/tz_rules.h"
#include "tests/support/program_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/process_format.h"

namespace {

using astro::TFechaHora;
using astro::THoraYLugar;
using astro::TResolucionLocal;

// Fixture ids (tests/fixtures/places).
constexpr int kParis = 2988507;
constexpr int kMarsella = 2995469;
constexpr int kMadrid = 3117735;
constexpr int kTenerife = 2511174;
constexpr int kSanJose = 3621849;

// A date-time from its fields, through linear days so dates before 1899-12-30 work.
TFechaHora Momento(int anyo, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  const double fecha = tk::CreaFecha(dia, mes, anyo, tk::kSinFecha);
  // The time of day becomes a fraction of a day added in linear days, e.g. 00:59:59 adds
  // 3599/86400, before converting back to a date-time.
  return tk::LinearDaysToDateTime(tk::DateTimeToLinearDays(fecha) + (hora * 3600 + minuto * 60 + segundo) / 86400.0);
}

// "yyyy-mm-dd hh:nn:ss" through the toolkit's own texts.
std::string ISO(TFechaHora t) { return tk::FechaATextoAMD(t, "-") + " " + tk::HoraATexto(t, ":"); }

// Tests compare these names with "gap", "fold" and "unique".
const char* Resolucion(TResolucionLocal r) { return astro::NombreResolucionLocal(r); }

class MomentoYLugar : public ::testing::Test {
 protected:
  // Every test uses the prepared folder in carpeta_; an unset MERIVANT_SOURCE_DIR fails the test
  // here, before its body runs.
  void SetUp() override {
    carpeta_ = prueba::PreparaProgramaConLugares();
    ASSERT_NE(std::getenv("MERIVANT_SOURCE_DIR"), nullptr);
  }
  // An empty FijaReloj restores the default clock, so the fixed clock of
  // LimpiaDejaLaHoraLocalSinLugar does not reach later tests.
  void TearDown() override {
    prueba::RecogeProgramaConLugares();
    tk::FijaReloj({});
  }
  // A record at a population, placed at a UTC moment.
  static THoraYLugar En(const char* pais, int id, TFechaHora utc) {
    THoraYLugar H;
    astro::AsignaIDPais(H, pais);
    astro::AsignaIDPoblacion(H, id);
    astro::AsignaFechaHoraUTC(H, utc);
    return H;
  }
  std::filesystem::path carpeta_;
};

// The population's row gives the full name, the short name without the parenthesis, and the
// coordinates.
TEST_F(MomentoYLugar, PoblacionCargaLugarYOffsets) {
  const THoraYLugar H = En("ES", 6544491, Momento(2020, 7, 1, 12));
  EXPECT_EQ(H.NomPoblacion, "Salamanca (Madrid)");
  EXPECT_EQ(H.NomCortoPoblacion, "Salamanca");
  EXPECT_DOUBLE_EQ(H.Latitud, 40.42972);
  EXPECT_DOUBLE_EQ(H.Longitud, -3.67975);
  EXPECT_TRUE(astro::HoraYLugarValido(H));
  EXPECT_EQ(astro::TextoLugar(H), "Salamanca, Spain");
  EXPECT_EQ(astro::NombrePaisLugar(H), "Spain");

  // No population: no place, offsets 0.
  THoraYLugar V = H;
  astro::AsignaIDPoblacion(V, -1);
  EXPECT_EQ(V.NomPoblacion, "");
  EXPECT_EQ(V.NomCortoPoblacion, "");
  EXPECT_EQ(V.Latitud, 0);
  EXPECT_EQ(V.Longitud, 0);
  EXPECT_EQ(astro::OffsetTotal(V), 0);
  // With both offsets at 0 the official time equals the UTC moment.
  EXPECT_EQ(ISO(V.FechaHoraOficial), "2020-07-01 12:00:00");
  EXPECT_FALSE(astro::HoraYLugarValido(V));
  // Neither lookup raised a message box.
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// Official time = UTC + offsets of the zone at that UTC moment; the coordinates of the row reach
// the built-in Spanish rules (Tenerife is an hour behind the mainland).
TEST_F(MomentoYLugar, HoraOficialDesdeUTC) {
  struct Caso {
    const char* pais;
    int id;
    TFechaHora utc;
    double estandar, verano;
    const char* oficial;
    const char* offset;
  };
  // Worked cases: San José 03:00 UTC minus 6 h gives 21:00 the day before; Paris 1890 at 23:55 UTC
  // plus 561 s (0:09:21) gives 00:04:21 the next day, and 561/3600 = 0.1558 h shows as "+0,16".
  const Caso casos[] = {
      {"FR", kParis, Momento(2020, 7, 15, 12), 1, 1, "2020-07-15 14:00:00", "(UTC+2)"},
      {"FR", kParis, Momento(2020, 1, 15, 12), 1, 0, "2020-01-15 13:00:00", "(UTC+1)"},
      {"ES", kMadrid, Momento(2020, 7, 1, 12), 1, 1, "2020-07-01 14:00:00", "(UTC+2)"},
      {"ES", kTenerife, Momento(2020, 7, 1, 12), 0, 1, "2020-07-01 13:00:00", "(UTC+1)"},
      {"ES", kTenerife, Momento(2020, 1, 1, 0, 30), 0, 0, "2020-01-01 00:30:00", "(UTC0)"},
      {"CR", kSanJose, Momento(2020, 7, 1, 3), -6, 0, "2020-06-30 21:00:00", "(UTC-6)"},
      // Paris mean time, 0:09:21 ahead, before 1891 (tzdata): across 1899-12-30 too.
      {"FR", kParis, Momento(1890, 6, 1, 23, 55), 561.0 / 3600, 0, "1890-06-02 00:04:21", "(UTC+0,16)"},
  };
  for (const Caso& c : casos) {
    const THoraYLugar H = En(c.pais, c.id, c.utc);
    SCOPED_TRACE(std::string(c.pais) + " " + std::to_string(c.id) + " UTC " + ISO(c.utc));
    // EXPECT_NEAR because 561/3600 is not exact in binary.
    EXPECT_NEAR(H.OffsetEstandar, c.estandar, 1e-12);
    EXPECT_NEAR(H.OffsetVerano, c.verano, 1e-12);
    EXPECT_EQ(ISO(H.FechaHoraOficial), c.oficial);
    EXPECT_EQ(astro::TextoOffset(H, /*prefijo=*/true, /*parentesis=*/true), c.offset);
  }
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

// The offsets of a UTC moment never depend on the offsets the record held before.
TEST_F(MomentoYLugar, OffsetsSinHistoria) {
  struct Caso {
    TFechaHora utc;
    double estandar, verano;
  };
  // Paris, EU rule: changes at 01:00 UTC on the last Sundays of March and October.
  const Caso casos[] = {
      {Momento(2020, 3, 29, 0, 30), 1, 0},      {Momento(2020, 3, 29, 0, 59, 59), 1, 0},
      {Momento(2020, 3, 29, 1, 0, 0), 1, 1},    {Momento(2020, 10, 25, 0, 30), 1, 1},
      {Momento(2020, 10, 25, 0, 59, 59), 1, 1}, {Momento(2020, 10, 25, 1, 0, 0), 1, 0},
      {Momento(2020, 10, 25, 1, 30), 1, 0},
  };
  // Each moment runs with three stale saving values, so any result that depended on the record's
  // old OffsetVerano would fail at least once.
  for (const Caso& c : casos) {
    for (double previo : {0.0, 1.0, -1.0}) {
      THoraYLugar H = En("FR", kParis, Momento(2020, 1, 1));
      H.OffsetEstandar = 1;
      H.OffsetVerano = previo;
      // Recomputes both offsets in place for c.utc, not for the record's own UTC moment.
      astro::CalculaOffsets(H, c.utc);
      EXPECT_EQ(H.OffsetEstandar, c.estandar) << ISO(c.utc) << " previous saving " << previo;
      EXPECT_EQ(H.OffsetVerano, c.verano) << ISO(c.utc) << " previous saving " << previo;
    }
  }
}

// A skipped hour is read with the offset before the change and the official time moves on; a
// repeated hour takes its first occurrence.
TEST_F(MomentoYLugar, HoraOficialAUTCConHuecoYRepeticion) {
  struct Caso {
    TFechaHora oficial;
    const char* utc;
    const char* oficialFinal;
    double verano;
    const char* resolucion;
  };
  // Worked cases: official 02:30 on 29 March does not exist; read at +1 it gives UTC 01:30,
  // already summer, so official becomes 03:30 ("gap"). Official 02:30 on 25 October happens twice;
  // the first reading at +2 gives UTC 00:30 ("fold"), while 03:00 that day only exists at +1 and
  // gives UTC 02:00.
  const Caso casos[] = {
      {Momento(2020, 3, 29, 2, 30), "2020-03-29 01:30:00", "2020-03-29 03:30:00", 1, "gap"},
      {Momento(2020, 3, 29, 1, 59, 59), "2020-03-29 00:59:59", "2020-03-29 01:59:59", 0, "unique"},
      {Momento(2020, 3, 29, 3, 0), "2020-03-29 01:00:00", "2020-03-29 03:00:00", 1, "unique"},
      {Momento(2020, 10, 25, 2, 30), "2020-10-25 00:30:00", "2020-10-25 02:30:00", 1, "fold"},
      {Momento(2020, 10, 25, 3, 0), "2020-10-25 02:00:00", "2020-10-25 03:00:00", 0, "unique"},
      {Momento(2020, 7, 15, 14), "2020-07-15 12:00:00", "2020-07-15 14:00:00", 1, "unique"},
  };
  for (const Caso& c : casos) {
    // The record starts in winter 2000, so the summer offsets expected must come from the
    // conversion itself.
    THoraYLugar H = En("FR", kParis, Momento(2000, 1, 1));
    const TResolucionLocal r = astro::AsignaFechaHoraOficial(H, c.oficial);
    SCOPED_TRACE("official " + ISO(c.oficial));
    EXPECT_EQ(ISO(H.FechaHoraUTC), c.utc);
    EXPECT_EQ(ISO(H.FechaHoraOficial), c.oficialFinal);
    EXPECT_EQ(H.OffsetEstandar, 1);
    EXPECT_EQ(H.OffsetVerano, c.verano);
    EXPECT_STREQ(Resolucion(r), c.resolucion);
  }
}

TEST_F(MomentoYLugar, OffsetsManuales) {
  THoraYLugar H = En("FR", kParis, Momento(2020, 7, 15, 12));
  // Only the offsets become manual; the place still comes from the population.
  astro::AsignaOffsetManual(H, true);
  EXPECT_TRUE(astro::EsOffsetManual(H));
  EXPECT_FALSE(astro::EsLugarManual(H));
  astro::AsignaOffsetEstandar(H, -3);
  astro::AsignaOffsetVerano(H, -0.5);
  EXPECT_EQ(ISO(H.FechaHoraUTC), "2020-07-15 12:00:00");
  // 12:00 UTC − 3 − 0.5 = 08:30.
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2020-07-15 08:30:00");

  // Another population and another UTC moment keep the offsets.
  astro::AsignaIDPoblacion(H, kMarsella);
  EXPECT_EQ(H.NomPoblacion, "Marseille");
  EXPECT_EQ(astro::OffsetTotal(H), -3.5);
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2020-07-15 08:30:00");
  astro::AsignaFechaHoraUTC(H, Momento(2020, 1, 10, 2));
  // 02:00 UTC on 10 January − 3.5 h = 22:30 the day before; the zone's winter offset is not used.
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2020-01-09 22:30:00");

  // The official time moves UTC by the stored offsets, even inside a skipped hour.
  EXPECT_STREQ(Resolucion(astro::AsignaFechaHoraOficial(H, Momento(2020, 3, 29, 2, 30))), "unique");
  EXPECT_EQ(ISO(H.FechaHoraUTC), "2020-03-29 06:00:00");
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2020-03-29 02:30:00");
  EXPECT_TRUE(astro::HoraYLugarValido(H));

  // Clearing the tag recomputes the offsets only.
  astro::AsignaOffsetManual(H, false);
  EXPECT_FALSE(astro::EsOffsetManual(H));
  EXPECT_EQ(H.OffsetEstandar, 1);
  EXPECT_EQ(H.OffsetVerano, 1);
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2020-03-29 02:30:00");
}

// The invariant holds across 1899-12-30, where the raw date-time number is not monotonic.
TEST_F(MomentoYLugar, HoraOficialCruzaEl30DeDiciembreDe1899) {
  struct Caso {
    TFechaHora utc;
    double total;
    const char* oficial;
  };
  // 23:30 on 29 December + 1 h = 00:30 on the 30th; 00:30 on the 30th − 1 h = 23:30 on the 29th;
  // 06:00 + 5.5 h = 11:30.
  const Caso casos[] = {
      {Momento(1899, 12, 29, 23, 30), 1, "1899-12-30 00:30:00"},
      {Momento(1899, 12, 30, 0, 30), -1, "1899-12-29 23:30:00"},
      {Momento(1899, 12, 29, 6), 5.5, "1899-12-29 11:30:00"},
  };
  for (const Caso& c : casos) {
    THoraYLugar H = En("ES", kMadrid, Momento(2000, 1, 1));
    astro::AsignaOffsetManual(H, true);
    astro::AsignaOffsetEstandar(H, c.total);
    astro::AsignaOffsetVerano(H, 0);
    astro::AsignaFechaHoraUTC(H, c.utc);
    EXPECT_EQ(ISO(H.FechaHoraOficial), c.oficial) << ISO(c.utc);
    // Feeding the computed official time back must give the starting UTC moment.
    astro::AsignaFechaHoraOficial(H, H.FechaHoraOficial);
    EXPECT_EQ(ISO(H.FechaHoraUTC), ISO(c.utc)) << "back from " << c.oficial;
  }
}

// A moment past either end of the calendar (years 1 to 9999, UTC and official alike) comes back
// to that end: the UTC moment at the end, or the whole second whose official time is the end.
// Offsets from the tz database: Paris +0:09:21 (LMT) before 1891 and +1 in winter, San José
// -5:36:13 (LMT) before 1890.
TEST_F(MomentoYLugar, UnMomentoFueraDelCalendarioVuelveAlLimite) {
  using astro::TAjusteCalendario;
  const TFechaHora primero = Momento(1, 1, 1);
  const TFechaHora ultimoDia = Momento(9999, 12, 31);
  struct Caso {
    const char* caso;
    const char* pais;  // empty: no place
    int id;
    double manual;  // a manual offset in hours; NaN: the zone's
    TFechaHora utc;
    TAjusteCalendario ajuste;
    const char* utcEsperada;
    const char* oficialEsperada;
  };
  // NaN marks cases that keep the zone's offsets; it is tested with std::isnan because NaN never
  // compares equal.
  const double zona = std::nan("");
  // Worked cases: San José official time 03:00 − 5:36:13 falls before year 1, so it clamps to
  // 00:00:00 with UTC 05:36:13. In Paris, UTC 23:30 on the last day + 1 h passes 9999, so official
  // clamps to 23:59:59 and UTC to 22:59:59. With +3, UTC 23:00 gives official 02:00 past the end,
  // clamped to 23:59:59, so UTC is 20:59:59.
  const Caso casos[] = {
      {"inside: nothing moves", "FR", kParis, zona, Momento(2000, 1, 1, 12), TAjusteCalendario::Dentro,
       "2000-01-01 12:00:00", "2000-01-01 13:00:00"},
      {"the first second stays", "FR", kParis, zona, primero, TAjusteCalendario::Dentro, "0001-01-01 00:00:00",
       "0001-01-01 00:09:21"},
      {"a day before year 1", "FR", kParis, zona, tk::SumaDias(primero, -1), TAjusteCalendario::Limitado,
       "0001-01-01 00:00:00", "0001-01-01 00:09:21"},
      {"official time before year 1", "CR", kSanJose, zona, Momento(1, 1, 1, 3), TAjusteCalendario::Limitado,
       "0001-01-01 05:36:13", "0001-01-01 00:00:00"},
      {"official time past 9999", "FR", kParis, zona, tk::SumaDias(ultimoDia, 23.5 / 24), TAjusteCalendario::Limitado,
       "9999-12-31 22:59:59", "9999-12-31 23:59:59"},
      {"a year past 9999 without a place", "", -1, zona, tk::SumaDias(ultimoDia, 400), TAjusteCalendario::Limitado,
       "9999-12-31 23:59:59", "9999-12-31 23:59:59"},
      {"manual offset of -10 h before year 1", "FR", kParis, -10, tk::SumaDias(primero, -0.1),
       TAjusteCalendario::Limitado, "0001-01-01 10:00:00", "0001-01-01 00:00:00"},
      {"manual offset of +3 h past 9999", "FR", kParis, 3, tk::SumaDias(ultimoDia, 23.0 / 24),
       TAjusteCalendario::Limitado, "9999-12-31 20:59:59", "9999-12-31 23:59:59"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    // An empty country gives a default record without a place; with offsets 0 both moments clamp
    // to 23:59:59.
    THoraYLugar H = *c.pais ? En(c.pais, c.id, Momento(2000, 1, 1)) : THoraYLugar{};
    if (!std::isnan(c.manual)) {
      astro::AsignaOffsetManual(H, true);
      astro::AsignaOffsetVerano(H, 0);
      astro::AsignaOffsetEstandar(H, c.manual);
    }
    astro::AsignaFechaHoraUTC(H, c.utc);
    // Before the adjustment only the Dentro cases are inside; after it, every case is (checked
    // below).
    EXPECT_EQ(astro::MomentoEnCalendario(H), c.ajuste == TAjusteCalendario::Dentro);
    EXPECT_EQ(astro::AjustaAlCalendario(H), c.ajuste);
    EXPECT_EQ(ISO(H.FechaHoraUTC), c.utcEsperada);
    EXPECT_EQ(ISO(H.FechaHoraOficial), c.oficialEsperada);
    EXPECT_TRUE(astro::MomentoEnCalendario(H));
    EXPECT_EQ(astro::EsOffsetManual(H), !std::isnan(c.manual)) << "manual offsets stay manual";
  }

  // A manual offset of 100,000,000 hours (some 11,400 years) fits no moment: nothing changes.
  THoraYLugar H = En("FR", kParis, Momento(2000, 1, 1));
  astro::AsignaOffsetManual(H, true);
  astro::AsignaOffsetEstandar(H, 1e8);
  // A copy to prove that Imposible leaves every field as it was.
  const THoraYLugar antes = H;
  EXPECT_FALSE(astro::MomentoEnCalendario(H));
  EXPECT_EQ(astro::AjustaAlCalendario(H), TAjusteCalendario::Imposible);
  EXPECT_EQ(H.FechaHoraUTC, antes.FechaHoraUTC);
  EXPECT_EQ(H.FechaHoraOficial, antes.FechaHoraOficial);
  EXPECT_EQ(H.OffsetEstandar, 1e8);
}

TEST_F(MomentoYLugar, LugarManual) {
  THoraYLugar H = En("FR", kParis, Momento(2020, 1, 15, 12));
  // A manual place turns on the manual offset tag too; both tags then hold the same marker text.
  astro::AsignaLugarManual(H, true);
  EXPECT_TRUE(astro::EsLugarManual(H));
  EXPECT_TRUE(astro::EsOffsetManual(H));  // a manual place has manual offsets
  EXPECT_EQ(H.MarcaLugarManual, "~MaNuAl~MaNuAl~");
  EXPECT_EQ(H.MarcaOffsetManual, "~MaNuAl~MaNuAl~");

  astro::AsignaNomPoblacion(H, "Mas d'en Pere (Girona)");
  astro::AsignaLatitud(H, 41.5);
  astro::AsignaLongitud(H, 2.25);
  astro::AsignaOffsetEstandar(H, 5);
  EXPECT_EQ(H.NomPoblacion, "Mas d'en Pere (Girona)");
  // A manual name is not split: the short name is the full name.
  EXPECT_EQ(H.NomCortoPoblacion, "Mas d'en Pere (Girona)");
  // The population id changes alone.
  astro::AsignaIDPoblacion(H, kMarsella);
  EXPECT_EQ(H.IDPoblacion, kMarsella);
  EXPECT_EQ(H.NomPoblacion, "Mas d'en Pere (Girona)");
  EXPECT_EQ(H.Latitud, 41.5);
  EXPECT_EQ(H.OffsetEstandar, 5);
  // 12:00 UTC + 5 h = 17:00.
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2020-01-15 17:00:00");

  // Leaving it clears both tags and recomputes the offsets of the population's zone.
  astro::AsignaLugarManual(H, false);
  EXPECT_FALSE(astro::EsLugarManual(H));
  EXPECT_FALSE(astro::EsOffsetManual(H));
  EXPECT_EQ(H.MarcaLugarManual, "");
  // Paris winter offsets for 15 January: 1 and 0.
  EXPECT_EQ(H.OffsetEstandar, 1);
  EXPECT_EQ(H.OffsetVerano, 0);
}

// Name and coordinates may be set only with a manual place; the outer loop shows that manual
// offsets alone do not allow it.
TEST_F(MomentoYLugar, SoloElLugarManualAdmiteNombreYCoordenadas) {
  const THoraYLugar original = En("FR", kParis, Momento(2020, 1, 15, 12));
  struct Caso {
    const char* que;
    void (*asigna)(THoraYLugar&);
    const char* mensaje;
  };
  const Caso casos[] = {
      {"name", [](THoraYLugar& H) { astro::AsignaNomPoblacion(H, "Otra"); },
       "THoraYLugar: Sólo se puede asignar el nombre de la población en modo manual"},
      {"latitude", [](THoraYLugar& H) { astro::AsignaLatitud(H, 1); },
       "THoraYLugar: Sólo se puede asignar la latitud en modo manual"},
      {"longitude", [](THoraYLugar& H) { astro::AsignaLongitud(H, 1); },
       "THoraYLugar: Sólo se puede asignar la longitud en modo manual"},
  };
  for (bool offsetManual : {false, true}) {
    for (const Caso& c : casos) {
      THoraYLugar H = original;
      if (offsetManual) astro::AsignaOffsetManual(H, true);
      const THoraYLugar antes = H;
      try {
        c.asigna(H);
        ADD_FAILURE() << c.que << ": no exception";
      } catch (const astro::ErrorAstro& e) {
        EXPECT_STREQ(e.what(), c.mensaje) << c.que;
      }
      // The throwing setter leaves the record unchanged, short name included.
      EXPECT_TRUE(astro::MismaHoraYLugar(H, antes)) << c.que;
      EXPECT_EQ(H.NomCortoPoblacion, antes.NomCortoPoblacion) << c.que;
    }
  }
}

// A missing zone file: one box, offsets 0, official time = UTC; the next computation shows no
// second box.
TEST_F(MomentoYLugar, FalloDeZonaUnAvisoYOffsetsCero) {
  // Removes the copy in the prepared folder, so the zone lookup for Paris fails.
  std::filesystem::remove(carpeta_ / "tablas" / "tzdata.zi.txt");
  THoraYLugar H = En("FR", kParis, Momento(2020, 7, 15, 12));
  EXPECT_EQ(astro::OffsetTotal(H), 0);
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2020-07-15 12:00:00");
  // Without zone data the official time converts with offsets 0 and is taken as "unique".
  EXPECT_STREQ(Resolucion(astro::AsignaFechaHoraOficial(H, Momento(2020, 7, 15, 14))), "unique");
  EXPECT_EQ(ISO(H.FechaHoraUTC), "2020-07-15 14:00:00");
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2020-07-15 14:00:00");
  // Three computations raised a single box: the failure is reported once.
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto,
            "No se han podido cargar los datos de zonas horarias.\n"
            "Podría ser necesario reinstalar el programa para solucionarlo.");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error");
  // Madrid needs no file: the built-in rules answer.
  const THoraYLugar M = En("ES", kMadrid, Momento(2020, 7, 15, 12));
  // July in Madrid: 1 + 1.
  EXPECT_EQ(astro::OffsetTotal(M), 2);
}

TEST_F(MomentoYLugar, TextoOffset) {
  struct Caso {
    double estandar, verano;
    char decimal;
    bool prefijo, parentesis;
    const char* texto;
  };
  // The text shows standard + saving with up to two decimals, e.g. −3 + −0.5 = "−3,5" and −0.4225
  // rounds to "−0,42"; a zero total prints "UTC0" without a sign.
  const Caso casos[] = {
      {1, 1, ',', true, true, "(UTC+2)"},        {0, 0, ',', true, true, "(UTC0)"},
      {-3, -0.5, ',', true, true, "(UTC-3,5)"},  {-3, -0.5, '.', true, true, "(UTC-3.5)"},
      {5.75, 0, '.', true, true, "(UTC+5.75)"},  {5.75, 0, ',', false, false, "+5,75"},
      {-0.4225, 0, ',', false, true, "(-0,42)"}, {1, 0, ',', true, false, "UTC+1"},
      {0.011, 0, ',', false, false, "+0,01"},    {0.009, 0, ',', false, false, "0,01"},  // "+" only above 0.01
      {1, -1, '.', true, true, "(UTC0)"},  // Dublin's winter in tzdata's main form
  };
  for (const Caso& c : casos) {
    // The decimal sign comes from the process format; the second field is set to whichever of '.'
    // and ',' is not the decimal sign.
    tk::FijaFormatoProceso({c.decimal, c.decimal == ',' ? '.' : ',', '/', ':'});
    THoraYLugar H;
    H.OffsetEstandar = c.estandar;
    H.OffsetVerano = c.verano;
    EXPECT_EQ(astro::TextoOffset(H, c.prefijo, c.parentesis), c.texto)
        << c.estandar << " + " << c.verano << " with '" << c.decimal << "'";
  }
}

TEST_F(MomentoYLugar, TextosDeFechaHoraYCoordenadas) {
  THoraYLugar H = En("ES", kMadrid, Momento(2020, 7, 1, 9, 5, 7));
  struct Caso {
    const char* que;
    std::string texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {"UTC iso", astro::TextoFechaHoraUTC(H, /*iso=*/true, /*sufijo=*/false), "2020-07-01 09:05:07"},
      {"UTC iso suffix", astro::TextoFechaHoraUTC(H, /*iso=*/true, /*sufijo=*/true), "2020-07-01 09:05:07 UTC"},
      {"UTC", astro::TextoFechaHoraUTC(H, /*iso=*/false, /*sufijo=*/false), "01/07/2020 09:05:07"},
      {"UTC suffix", astro::TextoFechaHoraUTC(H, /*iso=*/false, /*sufijo=*/true), "01/07/2020 09:05:07 UTC"},
      {"official", astro::TextoFechaHoraOficial(H, false), "01/07/2020 11:05:07"},
      {"official offset", astro::TextoFechaHoraOficial(H, true), "01/07/2020 11:05:07 (UTC+2)"},
      {"UTC date", astro::TextoFechaUTC(H), "01/07/2020"},
      {"UTC time", astro::TextoHoraUTC(H), "09:05:07"},
      {"official date", astro::TextoFechaOficial(H), "01/07/2020"},
      {"official time", astro::TextoHoraOficial(H), "11:05:07"},
      // 40.4165 = 40º 24' 59.4"; -3.70256 = 3º 42' 9.216"
      {"latitude dms", astro::TextoLatitud(H, true), "40º 24' 59.4\"N"},
      {"longitude dms", astro::TextoLongitud(H, true), "3º 42' 9.2\"W"},
      {"latitude", astro::TextoLatitud(H, false), "40,4165"},
      {"longitude", astro::TextoLongitud(H, false), "-3,70256"},
      {"place", astro::TextoLugar(H), "Madrid, Spain"},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.texto, c.esperado) << c.que;

  // A default record with no population: offsets 0, only the fields set here.
  THoraYLugar S;
  S.FechaHoraUTC = Momento(1850, 6, 15, 18, 30);
  S.Latitud = -33.45;
  S.Longitud = 2;
  EXPECT_EQ(astro::TextoFechaHoraUTC(S, /*iso=*/true, /*sufijo=*/true), "1850-06-15 18:30:00 UTC");
  EXPECT_EQ(astro::TextoHoraUTC(S), "18:30:00");
  // −33.45: 0.45 × 60 = 27', with 0.0" and S for the negative sign.
  EXPECT_EQ(astro::TextoLatitud(S, true), "33º 27' 0.0\"S");
  // A whole value still shows one decimal.
  EXPECT_EQ(astro::TextoLongitud(S, false), "2,0");
  tk::FijaFormatoProceso({'.', ',', '/', ':'});
  EXPECT_EQ(astro::TextoLatitud(S, false), "-33.45");
}

// The cases show the tolerances: moments equal within a second (0.9 s equal, 1.1 s not), offsets
// and coordinates differing between 1e-10 and 1e-8, the short name ignored, and names and country
// compared case by case.
TEST_F(MomentoYLugar, MismaHoraYLugar) {
  const THoraYLugar A = En("FR", kParis, Momento(2020, 7, 15, 12));
  struct Caso {
    const char* que;
    void (*cambia)(THoraYLugar&);
    bool misma;
  };
  const Caso casos[] = {
      {"nothing", [](THoraYLugar&) {}, true},
      {"UTC +0.9 s", [](THoraYLugar& H) { H.FechaHoraUTC = tk::SumaDias(H.FechaHoraUTC, 0.9 / 86400); }, true},
      {"UTC +1.1 s", [](THoraYLugar& H) { H.FechaHoraUTC = tk::SumaDias(H.FechaHoraUTC, 1.1 / 86400); }, false},
      {"official -1.1 s", [](THoraYLugar& H) { H.FechaHoraOficial = tk::SumaDias(H.FechaHoraOficial, -1.1 / 86400); },
       false},
      {"saving +1e-10", [](THoraYLugar& H) { H.OffsetVerano += 1e-10; }, true},
      {"saving +1e-8", [](THoraYLugar& H) { H.OffsetVerano += 1e-8; }, false},
      {"standard +1e-8", [](THoraYLugar& H) { H.OffsetEstandar += 1e-8; }, false},
      {"latitude +1e-8", [](THoraYLugar& H) { H.Latitud += 1e-8; }, false},
      {"longitude +1e-10", [](THoraYLugar& H) { H.Longitud += 1e-10; }, true},
      {"short name", [](THoraYLugar& H) { H.NomCortoPoblacion = "P"; }, true},
      {"name", [](THoraYLugar& H) { H.NomPoblacion = "paris"; }, false},
      {"country case", [](THoraYLugar& H) { H.IDPais = "fr"; }, false},
      {"population", [](THoraYLugar& H) { H.IDPoblacion = kMarsella; }, false},
      {"offset tag", [](THoraYLugar& H) { H.MarcaOffsetManual = astro::kMarcaManual; }, false},
      {"place tag", [](THoraYLugar& H) { H.MarcaLugarManual = astro::kMarcaManual; }, false},
  };
  for (const Caso& c : casos) {
    THoraYLugar B = A;
    c.cambia(B);
    EXPECT_EQ(astro::MismaHoraYLugar(A, B), c.misma) << c.que;
    // Checked both ways, so the comparison must be symmetric.
    EXPECT_EQ(astro::MismaHoraYLugar(B, A), c.misma) << c.que << " (swapped)";
  }
}

// Valid needs a country and a population id, or, with the manual offset tag, a population name
// instead of the id.
TEST_F(MomentoYLugar, Validez) {
  struct Caso {
    const char* que;
    const char* pais;
    int id;
    const char* nombre;
    bool manual;
    bool valido;
  };
  const Caso casos[] = {
      {"country and id", "FR", kParis, "Paris", false, true},
      {"no country", "", kParis, "Paris", false, false},
      {"no id", "FR", -1, "Paris", false, false},
      {"manual with a name and no id", "FR", -1, "Paris", true, true},
      {"manual without a name", "FR", kParis, "", true, false},
  };
  for (const Caso& c : casos) {
    THoraYLugar H;
    H.IDPais = c.pais;
    H.IDPoblacion = c.id;
    H.NomPoblacion = c.nombre;
    // Only the offset tag is set, and that is enough for the name rule.
    if (c.manual) H.MarcaOffsetManual = astro::kMarcaManual;
    EXPECT_EQ(astro::HoraYLugarValido(H), c.valido) << c.que;
  }
}

// Local now in both moments, offsets 0, no place: not valid until a place is set.
TEST_F(MomentoYLugar, LimpiaDejaLaHoraLocalSinLugar) {
  const TFechaHora ahora = Momento(2024, 2, 29, 18, 45, 10);
  // The second clock, an hour earlier, is not the one the record takes: both moments get the first
  // clock's value.
  tk::FijaReloj([ahora] { return ahora; }, [ahora] { return tk::SumaDias(ahora, -1.0 / 24); });
  THoraYLugar H = En("FR", kParis, Momento(2020, 7, 15, 12));
  astro::AsignaLugarManual(H, true);
  astro::LimpiaHoraYLugar(H);
  EXPECT_EQ(ISO(H.FechaHoraUTC), "2024-02-29 18:45:10");
  EXPECT_EQ(ISO(H.FechaHoraOficial), "2024-02-29 18:45:10");
  EXPECT_EQ(astro::OffsetTotal(H), 0);
  EXPECT_FALSE(astro::EsOffsetManual(H));
  EXPECT_FALSE(astro::EsLugarManual(H));
  EXPECT_EQ(H.IDPais, "");
  EXPECT_EQ(H.IDPoblacion, -1);
  EXPECT_EQ(H.NomPoblacion, "");
  EXPECT_FALSE(astro::HoraYLugarValido(H));
}

}  // namespace
