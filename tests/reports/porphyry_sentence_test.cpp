// The sentence that says a printed chart's houses are Porphyry's, in the four languages: under
// the natal report's house table (naming the chart when a solar return is printed beside the
// natal one) and under the forces table. Read from the laid-out pages.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "document/doc.h"
#include "reports/forces_report.h"
#include "reports/natal_report.h"
#include "tests/reports/forces_fixture.h"
#include "tests/reports/support/house_table_text.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/language.h"

namespace {

using FrasePorfirio = prueba::FuerzasIdiomasTest;

struct Lugar {
  const char* nombre;
  double latitud, longitud;  // degrees, north and east positive
};
// Beyond the polar circle no Placidus cusps settle at Tromsø; Rovaniemi lies just below it.
constexpr Lugar kTromso = {"Tromsø", 69.65, 18.96};
constexpr Lugar kRovaniemi = {"Rovaniemi", 66.50, 25.73};

// A chart at `lugar`, UTC time, the ten planets asked for; the solar return of `revolucion`,
// when not 0, cast at `lugarRevolucion` (the natal place when none).
astro::TCartaAstral CartaEn(const Lugar& lugar, int anyo, int mes, int dia, int hora, int minuto, int segundo,
                            int revolucion, const Lugar* lugarRevolucion = nullptr) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = lugar.nombre;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  H.FechaHoraUTC =
      tk::CombinaFechaHora(tk::CreaFecha(dia, mes, anyo, 0), (hora * 3600 + minuto * 60 + segundo) / 86400.0);
  H.OffsetEstandar = 1;
  H.OffsetVerano = 1;
  H.NomPoblacion = H.NomCortoPoblacion = lugar.nombre;
  H.Latitud = lugar.latitud;
  H.Longitud = lugar.longitud;
  astro::RecalculaFechaHoraOficial(H);
  for (const int code : {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte,
                         astro::ptJupiter, astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton})
    carta.Requisitos.Astros.set(static_cast<std::size_t>(code));
  if (revolucion) {
    carta.Requisitos.RevolucionSolar = true;
    carta.Requisitos.AnyoRevolucion = revolucion;
    astro::THoraYLugar& R = carta.Datos.HoraYLugar[astro::CRevol];
    R = H;
    if (lugarRevolucion) {
      R.NomPoblacion = R.NomCortoPoblacion = lugarRevolucion->nombre;
      R.Latitud = lugarRevolucion->latitud;
      R.Longitud = lugarRevolucion->longitud;
    }
  }
  return carta;
}

astro::TCartaAstral CartaTromso(int anyo, int mes, int dia, int hora, int minuto, int segundo, int revolucion) {
  return CartaEn(kTromso, anyo, mes, dia, hora, minuto, segundo, revolucion);
}

struct Idioma {
  const char* codigo;
  const char* fila12;
};
constexpr Idioma kIdiomas[] = {{"es", "C12"}, {"ca", "C12"}, {"fr", "M12"}, {"en", "H12"}};

// Each sentence in the four languages, in the order of kIdiomas.
struct Frases {
  const char* texto[4];
};

// The natal chart alone: its houses are the table's.
constexpr Frases kSoloNatal = {{
    "En esta latitud las casas Placidus no están definidas a esta hora: se usan casas Porfirio, cada cuadrante "
    "entre los ángulos dividido en tres partes iguales.",
    "En aquesta latitud les cases Placidus no estan definides a aquesta hora: s'usen cases Porfiri, cada quadrant "
    "entre els angles dividit en tres parts iguals.",
    "À cette latitude, les maisons Placidus ne sont pas définies à cette heure : on utilise des maisons Porphyre, "
    "chaque quadrant entre les angles étant divisé en trois parts égales.",
    "At this latitude the Placidus houses are not defined at this time: Porphyry houses are used, each quadrant "
    "between the angles divided into three equal parts.",
}};
constexpr Frases kNatalDeRevolucion = {{
    "Casas de la carta natal: en esta latitud las casas Placidus no están definidas a esa hora; se usan casas "
    "Porfirio, cada cuadrante entre los ángulos dividido en tres partes iguales.",
    "Cases de la carta natal: en aquesta latitud les cases Placidus no estan definides a aquella hora; s'usen cases "
    "Porfiri, cada quadrant entre els angles dividit en tres parts iguals.",
    "Maisons du thème natal : à cette latitude, les maisons Placidus ne sont pas définies à cette heure-là ; on "
    "utilise des maisons Porphyre, chaque quadrant entre les angles étant divisé en trois parts égales.",
    "Houses of the natal chart: at this latitude the Placidus houses are not defined at that time; Porphyry houses "
    "are used, each quadrant between the angles divided into three equal parts.",
}};
constexpr Frases kRevolucion = {{
    "Casas de la revolución solar (anillo exterior de la rueda): en esta latitud las casas Placidus no están "
    "definidas a la hora de la revolución; se usan casas Porfirio, cada cuadrante entre los ángulos dividido en "
    "tres partes iguales.",
    "Cases de la revolució solar (anell exterior de la roda): en aquesta latitud les cases Placidus no estan "
    "definides a l'hora de la revolució; s'usen cases Porfiri, cada quadrant entre els angles dividit en tres parts "
    "iguals.",
    "Maisons de la révolution solaire (anneau extérieur de la roue) : à cette latitude, les maisons Placidus ne "
    "sont pas définies à l'heure de la révolution ; on utilise des maisons Porphyre, chaque quadrant entre les "
    "angles étant divisé en trois parts égales.",
    "Houses of the solar return (outer ring of the wheel): at this latitude the Placidus houses are not defined at "
    "the time of the return; Porphyry houses are used, each quadrant between the angles divided into three equal "
    "parts.",
}};
constexpr Frases kAmbas = {{
    "Casas de la carta natal y de la revolución solar (anillo exterior de la rueda): en esta latitud las casas "
    "Placidus no están definidas a esas horas; se usan casas Porfirio, cada cuadrante entre los ángulos dividido en "
    "tres partes iguales.",
    "Cases de la carta natal i de la revolució solar (anell exterior de la roda): en aquesta latitud les cases "
    "Placidus no estan definides a aquelles hores; s'usen cases Porfiri, cada quadrant entre els angles dividit en "
    "tres parts iguals.",
    "Maisons du thème natal et de la révolution solaire (anneau extérieur de la roue) : à cette latitude, les "
    "maisons Placidus ne sont pas définies à ces heures-là ; on utilise des maisons Porphyre, chaque quadrant entre "
    "les angles étant divisé en trois parts égales.",
    "Houses of the natal chart and of the solar return (outer ring of the wheel): at this latitude the Placidus "
    "houses are not defined at those times; Porphyry houses are used, each quadrant between the angles divided into "
    "three equal parts.",
}};
constexpr Frases kNinguna = {{"", "", "", ""}};

// Rovaniemi 1990-06-21 15:00 UTC has Placidus houses; its 2026 return (2026-06-21 07:51:36 UTC)
// cast at Tromsø has crossed Placidus cusps and so Porphyry houses. Tromsø 2005-06-21 03:13:05
// UTC has Porphyry houses; its 2006 return too, its 2007 return cast at Rovaniemi not. The
// systems are checked first.
TEST_F(FrasePorfirio, TheNatalReportSaysWhoseHousesArePorphyrys) {
  using astro::TSistemaCasas;
  struct Caso {
    const char* que;
    astro::TCartaAstral carta;
    TSistemaCasas natal, revolucion;
    const Frases& frases;
  };
  const TSistemaCasas placidus = TSistemaCasas::Placidus, porfirio = TSistemaCasas::Porfirio;
  const Caso casos[] = {
      {"Rovaniemi 1990, its 2026 return at Tromsø", CartaEn(kRovaniemi, 1990, 6, 21, 15, 0, 0, 2026, &kTromso),
       placidus, porfirio, kRevolucion},
      {"Rovaniemi 1990 alone", CartaEn(kRovaniemi, 1990, 6, 21, 15, 0, 0, 0), placidus, placidus, kNinguna},
      {"Tromsø 2005 alone", CartaTromso(2005, 6, 21, 3, 13, 5, 0), porfirio, placidus, kSoloNatal},
      {"Tromsø 2005, its 2007 return at Rovaniemi", CartaEn(kTromso, 2005, 6, 21, 3, 13, 5, 2007, &kRovaniemi),
       porfirio, placidus, kNatalDeRevolucion},
      {"Tromsø 2005, its 2006 return", CartaTromso(2005, 6, 21, 3, 13, 5, 2006), porfirio, porfirio, kAmbas},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    astro::TCartaAstral calculada = c.carta;
    astro::CalculaCarta(calculada);
    ASSERT_EQ(calculada.Calculos[astro::CNatal].SistemaCasas, c.natal);
    if (c.carta.Requisitos.RevolucionSolar) {
      ASSERT_EQ(calculada.Calculos[astro::CRevol].SistemaCasas, c.revolucion);
    }
  }
  for (std::size_t i = 0; i < std::size(kIdiomas); ++i) {
    ASSERT_TRUE(tk::AplicaIdioma(kIdiomas[i].codigo));
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.que) + ", " + kIdiomas[i].codigo);
      const auto d = informes::ConstruyeInformeCartaNatal(c.carta);
      EXPECT_EQ(prueba::TextoBajoCasas(*d, 0, kIdiomas[i].fila12), c.frases.texto[i]);
    }
  }
}

// The line under the chart's data and the house table's heading name the system of the natal
// cusps the table prints, in every language, in natal and return reports alike (the return's
// houses are drawn in the wheel only). Charts as above.
TEST_F(FrasePorfirio, TheHouseHeadingsNameTheSystemOfThePrintedCusps) {
  struct Nombres {
    const char* linea[4];
    const char* titulo[4];
  };
  const Nombres placidus = {{"Casas Placidus", "Cases Placidus", "Maisons Placidus", "Placidus houses"},
                            {"Casas (Placidus)", "Cases (Placidus)", "Maisons (Placidus)", "Houses (Placidus)"}};
  const Nombres porfirio = {{"Casas Porfirio", "Cases Porfiri", "Maisons Porphyre", "Porphyry houses"},
                            {"Casas (Porfirio)", "Cases (Porfiri)", "Maisons (Porphyre)", "Houses (Porphyry)"}};
  struct Caso {
    const char* que;
    astro::TCartaAstral carta;
    const Nombres& usados;
    const Nombres& otros;
  };
  const Caso casos[] = {
      {"Rovaniemi 1990, its 2026 return at Tromsø (Porphyry)",
       CartaEn(kRovaniemi, 1990, 6, 21, 15, 0, 0, 2026, &kTromso), placidus, porfirio},
      {"Tromsø 2005 alone", CartaTromso(2005, 6, 21, 3, 13, 5, 0), porfirio, placidus},
      {"Tromsø 2005, its 2007 return at Rovaniemi (Placidus)",
       CartaEn(kTromso, 2005, 6, 21, 3, 13, 5, 2007, &kRovaniemi), porfirio, placidus},
      {"Tromsø 2005, its 2006 return (Porphyry)", CartaTromso(2005, 6, 21, 3, 13, 5, 2006), porfirio, placidus},
  };
  for (std::size_t i = 0; i < std::size(kIdiomas); ++i) {
    ASSERT_TRUE(tk::AplicaIdioma(kIdiomas[i].codigo));
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.que) + ", " + kIdiomas[i].codigo);
      const auto d = informes::ConstruyeInformeCartaNatal(c.carta);
      int lineas = 0, titulos = 0;
      for (const auto& it : d->Pages[0]->Items) {
        if (it->ItemType != doc::itText) continue;
        if (it->Caption == c.usados.linea[i]) ++lineas;
        if (it->Caption == c.usados.titulo[i]) {
          ++titulos;
          EXPECT_TRUE(it->FontStyle & doc::fsBold) << it->Caption;
        }
        EXPECT_NE(it->Caption, c.otros.linea[i]);
        EXPECT_NE(it->Caption, c.otros.titulo[i]);
      }
      EXPECT_EQ(lineas, 1) << c.usados.linea[i];
      EXPECT_EQ(titulos, 1) << c.usados.titulo[i];
    }
  }
}

// The forces report prints the natal chart alone: the plain sentence after its table.
TEST_F(FrasePorfirio, TheForcesReportSaysItInEveryLanguage) {
  for (std::size_t i = 0; i < std::size(kIdiomas); ++i) {
    SCOPED_TRACE(kIdiomas[i].codigo);
    ASSERT_TRUE(tk::AplicaIdioma(kIdiomas[i].codigo));
    const auto d = informes::ConstruyeInformeFuerzas(CartaTromso(2005, 6, 21, 3, 13, 5, 0), 0, QImage());
    std::string texto;
    for (const auto& it : d->Pages[0]->Items)
      if (it->ItemType == doc::itText) texto += it->Caption;
    for (const auto& it : d->Pages[1]->Items)
      if (it->ItemType == doc::itText) texto += it->Caption;
    // The words of the sentence follow each other, wherever its lines break.
    std::string buscada = kSoloNatal.texto[i];
    buscada.erase(std::remove(buscada.begin(), buscada.end(), ' '), buscada.end());
    texto.erase(std::remove(texto.begin(), texto.end(), ' '), texto.end());
    EXPECT_NE(texto.find(buscada), std::string::npos) << texto;
  }
}

}  // namespace
