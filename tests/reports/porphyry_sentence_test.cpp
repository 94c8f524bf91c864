// The sentence that says a printed chart's houses are Porphyry's, in the four languages, as the
// forces report writes it under its table. Read from the laid-out pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "document/doc.h"
#include "reports/forces_report.h"
#include "tests/reports/forces_fixture.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/language.h"

namespace {

using FrasePorfirio = prueba::FuerzasIdiomasTest;

// A chart at Tromsø (69.65N 18.96E), UTC time, the ten planets asked for.
astro::TCartaAstral CartaTromso(int anyo, int mes, int dia, int hora, int minuto, int segundo, int revolucion) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = "Tromsø";
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  H.FechaHoraUTC =
      tk::CombinaFechaHora(tk::CreaFecha(dia, mes, anyo, 0), (hora * 3600 + minuto * 60 + segundo) / 86400.0);
  H.OffsetEstandar = 1;
  H.OffsetVerano = 1;
  H.NomPoblacion = H.NomCortoPoblacion = "Tromsø";
  H.Latitud = 69.65;
  H.Longitud = 18.96;
  astro::RecalculaFechaHoraOficial(H);
  for (const int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}) carta.Requisitos.Astros.set(static_cast<std::size_t>(code));
  if (revolucion) {
    carta.Requisitos.RevolucionSolar = true;
    carta.Requisitos.AnyoRevolucion = revolucion;
    carta.Datos.HoraYLugar[astro::CRevol] = H;
  }
  return carta;
}

struct Idioma {
  const char* codigo;
  const char* fila12;
};
constexpr Idioma kIdiomas[] = {{"es", "C12"}, {"ca", "C12"}, {"fr", "M12"}, {"en", "H12"}};

// A sentence in the four languages, in the order of kIdiomas.
struct Frases {
  const char* texto[4];
};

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

// The forces report prints the natal chart alone: the plain sentence after its table.
TEST_F(FrasePorfirio, TheForcesReportSaysItInEveryLanguage) {
  for (std::size_t i = 0; i < std::size(kIdiomas); ++i) {
    SCOPED_TRACE(kIdiomas[i].codigo);
    ASSERT_TRUE(tk::AplicaIdioma(kIdiomas[i].codigo));
    const auto d = informes::BuildInformeFuerzas(CartaTromso(2005, 6, 21, 3, 13, 5, 0), 0, QImage());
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
