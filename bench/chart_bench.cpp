// A whole chart (CalculaCarta: houses, the default points with their retrograde tests, the
// screen's aspect requirement with the applying test) at Madrid for N instants; target 30 us a
// chart on one core. --points-only times the 19 points the ephemeris comparison uses, each with
// its speed (the position half an hour earlier), without houses and aspects.
//
//   chart_bench [--start YYYY-MM-DD] [--step-days D] [--count N] [--points-only]
//
// Before timing, every chart is checked against the positions and cusps asked straight from the
// ephemeris; the largest difference is printed. The last line is "charts N us_per_chart X".
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "toolkit/core/dates.h"

namespace {

constexpr double kLatitudMadrid = 40.4168;
constexpr double kLongitudMadrid = -3.7038;
constexpr int kPuntosOraculo[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 25, 28, 29};

int Uso() {
  std::fprintf(stderr, "usage: chart_bench [--start YYYY-MM-DD] [--step-days D] [--count N] [--points-only]\n");
  return 2;
}

// The wheel's requirements: the default shown bodies and aspects, orb 5.
astro::TCartaAstral CartaPantalla() {
  astro::TCartaAstral carta;
  for (const int code : kPuntosOraculo) carta.Requisitos.Astros.set(code);
  astro::TAspectosMostrar a;
  for (const int tipo : {1, 3, 4, 5, 7}) a.Aspectos.set(tipo);
  for (int code = 1; code <= 11; ++code)
    if (code != astro::ptTierra) a.AstrosA.set(code);
  a.AstrosB = carta.Requisitos.Astros;
  a.AstrosB.set(astro::ptAscendente);
  a.AstrosB.set(astro::ptMedioCielo);
  a.Orbe = 5;
  carta.Requisitos.Aspectos.push_back(a);
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.Latitud = kLatitudMadrid;
  H.Longitud = kLongitudMadrid;
  return carta;
}

double DiferenciaMaxima(const astro::TCartaAstral& carta) {
  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(carta.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC);
  const astro::TCalculosCarta& c = carta.Calculos[astro::CNatal];
  double peor = 0;
  for (const int code : kPuntosOraculo) {
    double lon = 0;
    if (astro::CalculaPosicionAstro(F, code, lon))
      peor = std::fmax(peor, std::fabs(astro::DiferenciaLongitudes(lon, c.Astros[code].Longitud)));
  }
  std::array<double, 12> cuspides{};
  astro::CalculaCasasPlacidus(F, kLatitudMadrid, kLongitudMadrid, cuspides);
  for (int i = 0; i < 12; ++i) peor = std::fmax(peor, std::fabs(astro::DiferenciaLongitudes(cuspides[i], c.Casas[i])));
  return peor;
}

}  // namespace

int main(int argc, char** argv) {
  int anyo = 1900, mes = 1, dia = 1;
  double paso = 73;
  int cuenta = 1900;
  bool soloPuntos = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool conValor = i + 1 < argc;
    if (arg == "--start" && conValor) {
      if (std::sscanf(argv[++i], "%d-%d-%d", &anyo, &mes, &dia) != 3) return Uso();
    } else if (arg == "--step-days" && conValor) {
      paso = std::atof(argv[++i]);
    } else if (arg == "--count" && conValor) {
      cuenta = std::atoi(argv[++i]);
    } else if (arg == "--points-only") {
      soloPuntos = true;
    } else {
      return Uso();
    }
  }
  const double inicio = tk::CreaFecha(dia, mes, anyo, tk::kSinFecha);
  if (inicio == tk::kSinFecha || cuenta <= 0 || !(paso > 0)) return Uso();
  std::vector<double> momentos;
  for (int i = 0; i < cuenta; ++i) momentos.push_back(tk::SumaDias(inicio, paso * i));

  astro::TCartaAstral carta = CartaPantalla();
  double suma = 0;  // keeps the work observable
  if (!soloPuntos) {
    double peor = 0;
    std::size_t aspectos = 0;
    for (const double m : momentos) {
      carta.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC = m;
      astro::CalculaCarta(carta);
      peor = std::fmax(peor, DiferenciaMaxima(carta));
      aspectos += carta.Calculos[astro::CNatal].Aspectos.size();
    }
    std::printf("check max_diff_deg %.3g aspects_per_chart %.2f\n", peor, static_cast<double>(aspectos) / cuenta);
  }

  const auto t0 = std::chrono::steady_clock::now();
  for (const double m : momentos) {
    if (soloPuntos) {
      const astro::TFechaJuliana F = astro::CalculaFechaJuliana(m);
      const astro::TFechaJuliana antes = astro::FechaJulianaMenos(F, 1.0 / 48.0);
      for (const int code : kPuntosOraculo) {
        double lon = 0, lonAntes = 0;
        astro::CalculaPosicionAstro(F, code, lon);
        astro::CalculaPosicionAstro(antes, code, lonAntes);
        suma += lon + astro::DiferenciaLongitudes(lonAntes, lon) * 48.0;
      }
    } else {
      carta.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC = m;
      astro::CalculaCarta(carta);
      suma += carta.Calculos[astro::CNatal].Ascendente;
    }
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  std::printf("checksum %.6f\n", suma);
  std::printf("charts %d us_per_chart %.2f\n", cuenta, us / cuenta);
  return 0;
}
