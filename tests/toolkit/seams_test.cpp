/*
 * Tests the replaceable seams of the toolkit. Message boxes and progress calls must reach the
 * handlers registered by the test support, and the clock can be fixed and then restored. It also
 * checks civil-day conversion and the program identity override. The process number and date
 * format is taken from a locale, and the test environment variables must point into the test home.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "tests/support/test_support.h"
#include "toolkit/core/civil_days.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/core/progress.h"

namespace {

TEST(MessageSeam, BoxesReachTheRegisteredHandler) {
  struct Caso {
    void (*muestra)();
    const char* tipo;
    const char* titulo;
  };
  // MsgAtencion shares the "aviso" box type with MsgAviso and differs only in its title.
  const Caso casos[] = {
      {[] { tk::MsgInfo("t"); }, "info", "Info"},
      {[] { tk::MsgError("t"); }, "error", "Error"},
      {[] { tk::MsgAviso("t"); }, "aviso", "Aviso"},
      {[] { tk::MsgAtencion("t"); }, "aviso", "Atención"},
  };
  for (const Caso& c : casos) {
    prueba::Mensajes().Limpia();
    c.muestra();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u) << c.tipo;
    EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, c.tipo);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, c.titulo);
  }
}

TEST(MessageSeam, QuestionOffersYesAndNoAndDefaultsTheTitle) {
  // Queued answers are consumed in order; the third question finds none left and is treated as a
  // closed box, whose Cancel reads as false.
  prueba::Mensajes().respuestas = {tk::mrYes, tk::mrNo};
  EXPECT_TRUE(tk::PreguntaSiNo("¿Seguro?"));
  EXPECT_FALSE(tk::PreguntaSiNo("¿Seguro?", "Borrar"));
  EXPECT_FALSE(tk::PreguntaSiNo("sin respuesta"));  // closed: Cancel

  const auto& m = prueba::Mensajes().mensajes;
  ASSERT_EQ(m.size(), 3u);
  // Without a title the question uses "Confirmar".
  EXPECT_EQ(m[0].titulo, "Confirmar");
  EXPECT_EQ(m[1].titulo, "Borrar");
  ASSERT_EQ(m[0].botones.size(), 2u);
  EXPECT_EQ(m[0].botones[0].resultado, tk::mrYes);
  EXPECT_EQ(m[0].botones[0].titulo, "&Sí");
  EXPECT_EQ(m[0].botones[1].resultado, tk::mrNo);
}

TEST(MessageSeam, FatalErrorThrowsUnderTest) {
  // Under test the fatal handler records the box first and then throws instead of ending the
  // process.
  EXPECT_THROW(tk::ErrorFatal("No existe la tabla"), prueba::ErrorFatalPrueba);
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "fatal");
}

TEST(ProgressSeam, CallsReachTheRegisteredHandler) {
  tk::MuestraProgreso("GenPDF", "Generando PDF", "a", "b", /*pausa=*/false, /*cancelar=*/false, /*barra=*/true, 0, 0,
                      5);
  tk::ActualizaProgreso("GenPDF", 3, "página 3");
  tk::CierraProgreso("GenPDF");
  const auto& l = prueba::Progreso().llamadas;
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].operacion, "muestra");
  // The progress call's position and first text line come through unchanged.
  EXPECT_EQ(l[1].posicion, 3);
  EXPECT_EQ(l[1].texto1, "página 3");
  EXPECT_EQ(l[2].operacion, "cierra");
}

TEST(ClockSeam, TestsFixTheClock) {
  // FijaReloj takes the local and UTC sources separately; their values are day counts with
  // fractions, the same scale as the bounds checked below.
  tk::FijaReloj([] { return 45000.5; }, [] { return 45000.25; });
  EXPECT_EQ(tk::AhoraLocal(), 45000.5);
  EXPECT_EQ(tk::AhoraUTC(), 45000.25);
  // An empty source puts the system clock back.
  tk::FijaReloj({});
  // The system clock: after 2020-01-01 (43831) and before 2200.
  EXPECT_GT(tk::AhoraUTC(), 43831.0);
  EXPECT_LT(tk::AhoraUTC(), 109574.0);
}

TEST(CivilDays, DayZeroAndRoundTrip) {
  // kDia0DesdeUnix is the day number of 1899-12-30 counted from 1970-01-01, which is day 0.
  EXPECT_EQ(tk::DiasDesdeCivil(1899, 12, 30), tk::kDia0DesdeUnix);
  EXPECT_EQ(tk::DiasDesdeCivil(1970, 1, 1), 0);
  // A step of 997 days samples every month and many years across 1 to 9999 without checking every
  // day.
  for (int64_t z = tk::DiasDesdeCivil(1, 1, 1); z < tk::DiasDesdeCivil(9999, 12, 31); z += 997) {
    const auto c = tk::CivilDesdeDias(z);
    ASSERT_EQ(tk::DiasDesdeCivil(c.anyo, c.mes, c.dia), z);
  }
}

TEST(ProgramIdentity, OverrideAndRealValues) {
  EXPECT_EQ(tk::NombrePrograma(), "toolkit_tests");
  // The real program folder always ends with '/', and an override gets the slash added:
  // "/opt/merivant" becomes "/opt/merivant/".
  EXPECT_EQ(tk::CarpetaPrograma().back(), '/');
  tk::FijaIdentidadPrograma("Merivant", "/opt/merivant");
  EXPECT_EQ(tk::NombrePrograma(), "Merivant");
  EXPECT_EQ(tk::CarpetaPrograma(), "/opt/merivant/");
  // Empty values drop the override and restore the real name.
  tk::FijaIdentidadPrograma("", "");
  EXPECT_EQ(tk::NombrePrograma(), "toolkit_tests");
}

// The C locale's decimal separator is a point, as every program run under LC_ALL=C prints it.
TEST(ProcessFormat, CLocaleGivesItsOwnPoint) {
  // A non-default format is set first, so the checks show that IniciaFormatoProceso replaced it.
  tk::FijaFormatoProceso({',', '.', '-', '.'});
  tk::IniciaFormatoProceso();  // LC_ALL=C.UTF-8 under CTest
  const auto& f = tk::FormatoProceso();
  EXPECT_EQ(f.separadorDecimal, '.');
  EXPECT_EQ(f.separadorMiles, ',');
  EXPECT_EQ(f.separadorFecha, '/');
  EXPECT_EQ(f.separadorHora, ':');
  // An empty format clears the override for later tests.
  tk::FijaFormatoProceso({});
}

// The separators of each locale as glibc and CLDR give them: C and POSIX a point (their date
// pattern "d MMM yyyy" has no numeric separator, so "/" stays); Spain and Germany a comma;
// Switzerland's group separator "’" is no ASCII character and falls back onto the comma, not
// onto its decimal point.
TEST(ProcessFormat, EachLocaleGivesItsOwnSeparators) {
  struct Caso {
    const char* que;
    QLocale locale;
    tk::TFormatoProceso esperado;
  };
  // Each expected value lists the decimal, thousands, date and time separators in that order.
  // Germany is the only case whose date separator is '.'.
  const Caso casos[] = {
      {"C", QLocale::c(), {'.', ',', '/', ':'}},
      {"POSIX", QLocale(QStringLiteral("POSIX")), {'.', ',', '/', ':'}},
      {"es_ES", QLocale(QLocale::Spanish, QLocale::Spain), {',', '.', '/', ':'}},
      {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), {'.', ',', '/', ':'}},
      {"de_DE", QLocale(QLocale::German, QLocale::Germany), {',', '.', '.', ':'}},
      {"de_CH", QLocale(QLocale::German, QLocale::Switzerland), {'.', ',', '.', ':'}},
  };
  for (const Caso& c : casos) {
    // Names the locale in any failure inside this iteration.
    SCOPED_TRACE(c.que);
    const tk::TFormatoProceso f = tk::FormatoDeLocale(c.locale);
    EXPECT_EQ(f.separadorDecimal, c.esperado.separadorDecimal);
    EXPECT_EQ(f.separadorMiles, c.esperado.separadorMiles);
    EXPECT_EQ(f.separadorFecha, c.esperado.separadorFecha);
    EXPECT_EQ(f.separadorHora, c.esperado.separadorHora);
  }
}

TEST(TestHome, EnvironmentPointsIntoTheTestHome) {
  const std::string hogar = prueba::CarpetaHogar().string();
  // Each variable must start with the test home path, so config, runtime and temporary files
  // written by tests stay inside it.
  for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* valor = std::getenv(v);
    ASSERT_NE(valor, nullptr) << v;
    EXPECT_EQ(std::string(valor).rfind(hogar, 0), 0u) << v << "=" << valor;
  }
}

}  // namespace
