// The fast paths of the engine (vector cosines, several moments a pass, the Placidus passes on
// the right ascension, the chart's shared work) against the straightforward evaluation: every
// longitude and cusp within 1e-9°, every flag, house and aspect the same; and the aspect lists
// against a pair list built apart from the engine's loop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/astro_error.h"
#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/ephemeris.h"
#include "astro/fast/fast_paths.h"
#include "astro/houses.h"
#include "astro/settings_store.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/po_catalog.h"

namespace {

using astro::CNatal;
using astro::CRevol;

double Grados(double a, double b) { return std::fabs(astro::DiferenciaLongitudes(a, b)); }

// Straightforward while alive.
struct ModoDirecto {
  ModoDirecto() { astro::fast::FuerzaEvaluacionPlana(true); }
  ~ModoDirecto() { astro::fast::FuerzaEvaluacionPlana(false); }
};

// Every computable code at a moment and one retrograde step later, from 1000 to 2700.
TEST(PosicionesAstro, VariosMomentosComoUnoAUno) {
  for (int i = 0; i < 18; ++i) {
    const double fecha = tk::CreaFecha(1, 1 + i % 12, 1000 + 100 * i, 0) + 0.37;
    const astro::TFechaJuliana F[3] = {astro::CalculaFechaJuliana(fecha),
                                       astro::CalculaFechaJuliana(tk::SumaDias(fecha, astro::kPasoRetrogrado)),
                                       astro::CalculaFechaJuliana(tk::SumaDias(fecha, -1.0 / 48.0))};
    for (int code = 1; code <= astro::kUltimoAstro; ++code) {
      if (!astro::PosicionCalculable(code)) continue;
      double lon[3];
      bool ok[3];
      astro::CalculaPosicionesAstro(F, 3, code, lon, ok);
      for (int k = 0; k < 3; ++k) {
        double uno = 0, directo = 0;
        const bool okUno = astro::CalculaPosicionAstro(F[k], code, uno);
        bool okDirecto;
        {
          const ModoDirecto directa;
          okDirecto = astro::CalculaPosicionAstro(F[k], code, directo);
        }
        ASSERT_EQ(ok[k], okUno) << "code " << code << " moment " << k << " year " << 1000 + 100 * i;
        ASSERT_EQ(ok[k], okDirecto) << "code " << code << " moment " << k;
        if (!ok[k]) continue;
        if (k == 0) {
          EXPECT_EQ(lon[k], uno) << "code " << code << " year " << 1000 + 100 * i;
        }
        EXPECT_LT(Grados(lon[k], directo), 1e-9) << "code " << code << " moment " << k << " year " << 1000 + 100 * i;
      }
    }
  }
  EXPECT_THROW(
      {
        const astro::TFechaJuliana F = astro::CalculaFechaJuliana(0);
        double lon;
        bool ok;
        astro::CalculaPosicionesAstro(&F, 1, 24, &lon, &ok);
      },
      astro::ErrorAstro);
}

void ComparaAspectos(const astro::TCalculosCarta& a, const astro::TCalculosCarta& b, const std::string& caso) {
  ASSERT_EQ(a.Aspectos.size(), b.Aspectos.size()) << caso;
  for (std::size_t i = 0; i < a.Aspectos.size(); ++i) {
    const astro::TDatosAspecto& x = a.Aspectos[i];
    const astro::TDatosAspecto& y = b.Aspectos[i];
    EXPECT_EQ(x.Tipo, y.Tipo) << caso << " aspect " << i;
    EXPECT_EQ(x.Astro1, y.Astro1) << caso << " aspect " << i;
    EXPECT_EQ(x.Astro2, y.Astro2) << caso << " aspect " << i;
    EXPECT_EQ(x.Aplicativo, y.Aplicativo) << caso << " aspect " << i;
    EXPECT_LT(Grados(x.Longitud1, y.Longitud1), 1e-9) << caso << " aspect " << i;
    EXPECT_LT(Grados(x.Longitud2, y.Longitud2), 1e-9) << caso << " aspect " << i;
  }
}

void ComparaCalculos(const astro::TCalculosCarta& a, const astro::TCalculosCarta& b, const std::string& caso) {
  for (int i = 0; i <= astro::kUltimoAstro; ++i) {
    const astro::TDatosAstro& x = a.Astros[i];
    const astro::TDatosAstro& y = b.Astros[i];
    EXPECT_LT(Grados(x.Longitud, y.Longitud), 1e-9) << caso << " code " << i;
    EXPECT_EQ(x.Calculado, y.Calculado) << caso << " code " << i;
    EXPECT_EQ(x.Retrogrado, y.Retrogrado) << caso << " code " << i;
    EXPECT_EQ(x.Signo, y.Signo) << caso << " code " << i;
    EXPECT_EQ(x.TextoCasa, y.TextoCasa) << caso << " code " << i;
    EXPECT_EQ(x.NumCasa, y.NumCasa) << caso << " code " << i;
  }
  for (int i = 0; i < 12; ++i) EXPECT_LT(Grados(a.Casas[i], b.Casas[i]), 1e-9) << caso << " cusp " << i + 1;
  EXPECT_LT(Grados(a.LongitudSol, b.LongitudSol), 1e-9) << caso;
  EXPECT_EQ(a.Diurna, b.Diurna) << caso;
  EXPECT_EQ(a.Secta, b.Secta) << caso;
  ComparaAspectos(a, b, caso);
}

// The aspects a chart with one requirement covering every type and point must list, from its
// computed points by the plain rules rather than the engine's pair loop: in ascending codes,
// every pair b > a in the natal chart and every pair in the return chart; the natal longitude of
// a against b's in the chart; the nearest type within the orb; applying when the orb a step
// later is smaller, with both natal points moving in the natal chart and only the return point
// in the return chart.
std::vector<astro::TDatosAspecto> AspectosEsperados(const astro::TCartaAstral& carta, astro::TTipoCarta k,
                                                    double orbeMaximo) {
  const astro::TCalculosCarta& natal = carta.Calculos[CNatal];
  const astro::TCalculosCarta& c = carta.Calculos[k];
  const astro::THoraYLugar& Hn = carta.Datos.HoraYLugar[CNatal];
  const astro::THoraYLugar& Hk = carta.Datos.HoraYLugar[k];
  astro::TConjuntoAstros puntos = carta.Requisitos.Astros;
  puntos.set(astro::ptAscendente);
  puntos.set(astro::ptMedioCielo);
  const astro::TFechaJuliana despues =
      astro::FechaJulianaMas(astro::CalculaFechaJuliana(Hk.FechaHoraUTC), astro::kPasoRetrogrado);
  std::vector<astro::TDatosAspecto> r;
  for (int a = 0; a <= astro::kUltimoAstro; ++a) {
    if (!puntos[a] || !natal.Astros[a].Calculado) continue;
    for (int b = 0; b <= astro::kUltimoAstro; ++b) {
      if (!puntos[b] || !c.Astros[b].Calculado || (k == CNatal && b <= a)) continue;
      const double la = natal.Astros[a].Longitud;
      const double lb = c.Astros[b].Longitud;
      const double distancia = astro::DistanciaAngular(la, lb);
      const int tipo = astro::TipoAspectoDeArco(distancia);
      const double orbe = std::fabs(astro::AnguloAspecto(tipo) - distancia);
      if (orbe > orbeMaximo) continue;
      double la2 = la, lb2 = 0;
      bool aplicativo = false;
      if ((k == CRevol || astro::PosicionPunto(despues, a, Hn.Latitud, Hn.Longitud, la2)) &&
          astro::PosicionPunto(despues, b, Hk.Latitud, Hk.Longitud, lb2))
        aplicativo = orbe > std::fabs(astro::AnguloAspecto(tipo) - astro::DistanciaAngular(la2, lb2));
      r.push_back(astro::TDatosAspecto{tipo, a, b, la, lb, aplicativo});
    }
  }
  return r;
}

// Whole charts with every point, all aspects, a house orb and the solar return, at three
// latitudes over four centuries; their aspects also against the plain pair list.
TEST(CalculaCarta, RapidaComoLaDirecta) {
  astro::ReiniciaConfig();
  astro::TCartaAstral carta;
  carta.Requisitos.OrbeCasaSiguiente = 2;
  using enum astro::TPuntoAstro;
  // clang-format off
  for (int c : {ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton,
                ptQuiron, ptLilith, ptJuno, ptVesta, ptNodoNorte, ptNodoNorteVerdadero, ptNodoSur, ptNodoSurVerdadero,
                ptCeres, ptEros, ptNessus, ptPallas, ptPholus, ptSpica, ptRegulus, ptAlgol})
    carta.Requisitos.Astros.set(c);
  // clang-format on
  astro::TAspectosMostrar todos;
  for (int t = 1; t <= 7; ++t) todos.Aspectos.set(t);
  todos.AstrosA = carta.Requisitos.Astros;
  todos.AstrosA.set(astro::ptAscendente);
  todos.AstrosA.set(astro::ptMedioCielo);
  todos.AstrosB = todos.AstrosA;
  todos.Orbe = 8;
  carta.Requisitos.Aspectos.push_back(todos);
  carta.Requisitos.RevolucionSolar = true;
  const double latitudes[] = {40.4168, -33.9, 59.9};
  for (int i = 0; i < 24; ++i) {
    const double lat = latitudes[i % 3];
    astro::THoraYLugar& H = carta.Datos.HoraYLugar[CNatal];
    H.FechaHoraUTC = tk::SumaDias(tk::CreaFecha(1, 1, 1800, 0), 6163.37 * i);
    H.Latitud = lat;
    H.Longitud = -3.7 + 15 * i;
    carta.Datos.HoraYLugar[CRevol] = H;
    carta.Requisitos.AnyoRevolucion = 1820 + 16 * i;
    astro::TCalculosCarta directa[2];
    {
      const ModoDirecto directo;
      astro::CalculaCarta(carta);
      directa[CNatal] = carta.Calculos[CNatal];
      directa[CRevol] = carta.Calculos[CRevol];
    }
    astro::CalculaCarta(carta);
    const std::string caso = "chart " + std::to_string(i) + " latitude " + std::to_string(lat);
    ComparaCalculos(carta.Calculos[CNatal], directa[CNatal], caso + " natal");
    ComparaCalculos(carta.Calculos[CRevol], directa[CRevol], caso + " return");
    for (const astro::TTipoCarta k : {CNatal, CRevol}) {
      astro::TCalculosCarta esperados;
      esperados.Aspectos = AspectosEsperados(carta, k, todos.Orbe);
      ComparaAspectos(carta.Calculos[k], esperados, caso + (k == CNatal ? " natal" : " return") + ", pair list");
    }
  }
  astro::ReiniciaConfig();
}

// The sign names and house numerals a chart writes follow each language switch, back to the
// Spanish texts without a catalogue.
TEST(CalculaCarta, TextosSiguenAlCatalogo) {
  astro::ReiniciaConfig();
  astro::TCartaAstral carta;
  carta.Requisitos.Astros.set(astro::ptSol);
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[CNatal];
  H.FechaHoraUTC = tk::CreaFecha(10, 6, 2000, 0) + 0.5;  // the Sun in Gemini
  H.Latitud = 40.4;
  H.Longitud = -3.7;
  const auto catalogo = [](const char* geminis, const char* casa) {
    auto c = std::make_shared<tk::CatalogoPo>();
    std::string texto = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    texto += std::string("msgctxt \"sgeminis\"\nmsgid \"Géminis\"\nmsgstr \"") + geminis + "\"\n\n";
    for (int i = 1; i <= 12; ++i)
      texto += "msgctxt \"scasa" + std::to_string(i) + "\"\nmsgid \"" + std::to_string(i) + "\"\nmsgstr \"" + casa +
               std::to_string(i) + "\"\n\n";
    EXPECT_TRUE(c->CargaTexto(texto));
    return c;
  };
  const astro::TDatosAstro& sol = carta.Calculos[CNatal].Astros[astro::ptSol];
  struct Caso {
    std::shared_ptr<const tk::CatalogoPo> catalogo;
    const char* signo;
    const char* prefijoCasa;
  };
  const Caso casos[] = {
      {catalogo("Gemini", "H"), "Gemini", "H"}, {catalogo("Gémeaux", "M"), "Gémeaux", "M"}, {nullptr, "Géminis", ""}};
  for (const Caso& c : casos) {
    tk::FijaCatalogoActivo(c.catalogo);
    astro::CalculaCarta(carta);
    EXPECT_EQ(sol.NombreSigno, c.signo);
    EXPECT_EQ(sol.TextoCasa, c.prefijoCasa + std::to_string(sol.Casa)) << c.signo;
    EXPECT_EQ(sol.NumCasa, std::to_string(sol.Casa));
  }
  tk::FijaCatalogoActivo(nullptr);
}

}  // namespace
