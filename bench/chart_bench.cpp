// A whole chart (CalculaCarta: houses, the default points with their retrograde tests, the
// screen's aspect requirement with the applying test) at Madrid for N instants; target 30 us a
// chart on one core. --points-only times the 19 points the ephemeris comparison uses, each with
// its speed (the position half an hour earlier, asked with it), without houses and aspects.
// The default instants, 1900-01-01 every 38 days to 2097-07, lie where every one of the 19
// points is computed: the tables of Chiron, Pholus, Lilith and the asteroids stop in 2099
// (Lilith 2199), and a chart missing them would be timed as cheaper than it is. The points
// each chart computed are printed ("points_per_chart min A max B of 19").
//
//   chart_bench [--start YYYY-MM-DD] [--step-days D] [--count N] [--points-only] [--no-check] [--avx2]
//
// Every chart (or set of points) is first computed the straightforward way (the planetary
// series summed one std::cos at a time at each moment, the Placidus passes as written), then
// with the fast paths; the largest difference of a longitude or cusp (and of a speed) and the
// count of differing flags, houses and aspects are printed with both timings (--no-check skips
// the comparison, for a profiler; --avx2 takes the paths of a processor without AVX-512). The
// last line is
// "charts N us_per_chart X", X being processor time of the benchmark's thread.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/ephemeris.h"
#include "astro/fast/fast_paths.h"
#include "toolkit/core/dates.h"

namespace {

constexpr double kLatitudMadrid = 40.4168;
constexpr double kLongitudMadrid = -3.7038;
constexpr int kPuntosOraculo[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 25, 28, 29};

int Uso() {
  std::fprintf(
      stderr,
      "usage: chart_bench [--start YYYY-MM-DD] [--step-days D] [--count N] [--points-only] [--no-check] [--avx2]\n");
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

// Largest longitude or cusp difference between two computations of one chart; flags, houses
// and aspect lists that differ count as mismatches.
double Diferencia(const astro::TCalculosCarta& a, const astro::TCalculosCarta& b, int& distintos) {
  double peor = 0;
  for (int i = 0; i <= astro::kUltimoAstro; ++i) {
    const astro::TDatosAstro& x = a.Astros[i];
    const astro::TDatosAstro& y = b.Astros[i];
    peor = std::fmax(peor, std::fabs(astro::DiferenciaLongitudes(x.Longitud, y.Longitud)));
    if (x.Calculado != y.Calculado || x.Retrogrado != y.Retrogrado || x.Casa != y.Casa ||
        x.CasaConOrbe != y.CasaConOrbe)
      ++distintos;
  }
  for (int i = 0; i < 12; ++i) peor = std::fmax(peor, std::fabs(astro::DiferenciaLongitudes(a.Casas[i], b.Casas[i])));
  if (a.Aspectos.size() != b.Aspectos.size() || a.Diurna != b.Diurna || a.Secta != b.Secta) {
    ++distintos;
  } else {
    for (std::size_t i = 0; i < a.Aspectos.size(); ++i) {
      const astro::TDatosAspecto& x = a.Aspectos[i];
      const astro::TDatosAspecto& y = b.Aspectos[i];
      if (x.Tipo != y.Tipo || x.Astro1 != y.Astro1 || x.Astro2 != y.Astro2 || x.Aplicativo != y.Aplicativo) ++distintos;
    }
  }
  return peor;
}

double SegundosCPU() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Microseconds per instant of the whole run, of this thread's processor time (the machine may
// be shared) and of wall-clock time.
struct TTiempo {
  double cpu;
  double reloj;
};
template <class F>
TTiempo Mide(const std::vector<double>& momentos, F&& calcula) {
  const double n = static_cast<double>(momentos.size());
  const double c0 = SegundosCPU();
  const auto t0 = std::chrono::steady_clock::now();
  for (const double m : momentos) calcula(m);
  const double reloj = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  return {(SegundosCPU() - c0) * 1e6 / n, reloj / n};
}

}  // namespace

int main(int argc, char** argv) {
  int anyo = 1900, mes = 1, dia = 1;
  double paso = 38;
  int cuenta = 1900;
  bool soloPuntos = false;
  bool comprueba = true;  // --no-check times the fast path alone, for a profiler
  bool avx2 = false;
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
    } else if (arg == "--no-check") {
      comprueba = false;
    } else if (arg == "--avx2") {
      avx2 = true;
    } else {
      return Uso();
    }
  }
  const double inicio = tk::CreaFecha(dia, mes, anyo, tk::kSinFecha);
  if (inicio == tk::kSinFecha || cuenta <= 0 || !(paso > 0)) return Uso();
  std::vector<double> momentos;
  for (int i = 0; i < cuenta; ++i) momentos.push_back(tk::SumaDias(inicio, paso * i));

  // The fast paths: the processor's best, or those of an AVX2 processor.
  const auto rapidas = [&] {
    astro::fast::FuerzaEvaluacionPlana(false);
    if (avx2 && !astro::fast::EligeRutaVSOP("avx2")) std::fprintf(stderr, "no AVX2: the best paths are timed\n");
    if (avx2) astro::fast::EligeRutaCasas(astro::fast::TRutaCasas::Escalar);
  };
  rapidas();

  astro::TCartaAstral carta = CartaPantalla();
  double suma = 0;  // keeps the work observable
  const auto cartaEn = [&](double m) {
    carta.Datos.HoraYLugar[astro::CNatal].FechaHoraUTC = m;
    astro::CalculaCarta(carta);
    suma += carta.Calculos[astro::CNatal].Ascendente;
  };
  // Each point now and half an hour earlier, the two asked together.
  constexpr int kPuntos = sizeof(kPuntosOraculo) / sizeof(kPuntosOraculo[0]);
  std::array<double, 2 * kPuntos> puntos{};
  std::array<bool, kPuntos> puntosOk{};
  const auto puntosEn = [&](double m) {
    const astro::TFechaJuliana F = astro::CalculaFechaJuliana(m);
    const astro::TFechaJuliana dos[2] = {F, astro::FechaJulianaMenos(F, 1.0 / 48.0)};
    astro::PreparaMomentos(dos, 2);
    for (int i = 0; i < kPuntos; ++i) {
      double lon[2] = {0, 0};
      bool ok[2];
      astro::CalculaPosicionesAstro(dos, 2, kPuntosOraculo[i], lon, ok);
      puntos[2 * i] = lon[0];
      puntos[2 * i + 1] = lon[1];
      puntosOk[i] = ok[0] && ok[1];
      suma += lon[0] + astro::DiferenciaLongitudes(lon[1], lon[0]) * 48.0;
    }
  };

  // How many of the 19 points the last chart (or set of points) computed, counted outside the
  // timed passes.
  int menosPuntos = kPuntos, masPuntos = 0;
  const auto cuentaPuntos = [&] {
    int n = 0;
    for (int i = 0; i < kPuntos; ++i)
      n += soloPuntos ? puntosOk[i] : carta.Calculos[astro::CNatal].Astros[kPuntosOraculo[i]].Calculado;
    menosPuntos = std::min(menosPuntos, n);
    masPuntos = std::max(masPuntos, n);
  };

  TTiempo usEscalar{0, 0};
  if (comprueba) {
    // The straightforward evaluation against the fast one: whole charts, or the points.
    std::vector<astro::TCalculosCarta> referencia;
    std::vector<std::array<double, 2 * kPuntos>> referenciaPuntos;
    astro::fast::FuerzaEvaluacionPlana(true);
    for (const double m : momentos) {
      if (soloPuntos) {
        puntosEn(m);
        referenciaPuntos.push_back(puntos);
      } else {
        cartaEn(m);
        referencia.push_back(carta.Calculos[astro::CNatal]);
      }
    }
    usEscalar = soloPuntos ? Mide(momentos, puntosEn) : Mide(momentos, cartaEn);
    rapidas();
    double peor = 0, peorVelocidad = 0;
    int distintos = 0;
    std::size_t aspectos = 0;
    for (std::size_t i = 0; i < momentos.size(); ++i) {
      if (soloPuntos) {
        puntosEn(momentos[i]);
        cuentaPuntos();
        const auto& r = referenciaPuntos[i];
        for (int k = 0; k < 2 * kPuntos; ++k)
          peor = std::fmax(peor, std::fabs(astro::DiferenciaLongitudes(r[k], puntos[k])));
        for (int k = 0; k < kPuntos; ++k) {
          const double v = astro::DiferenciaLongitudes(puntos[2 * k + 1], puntos[2 * k]) * 48.0;
          const double vr = astro::DiferenciaLongitudes(r[2 * k + 1], r[2 * k]) * 48.0;
          peorVelocidad = std::fmax(peorVelocidad, std::fabs(v - vr));
        }
      } else {
        cartaEn(momentos[i]);
        cuentaPuntos();
        peor = std::fmax(peor, Diferencia(referencia[i], carta.Calculos[astro::CNatal], distintos));
        aspectos += carta.Calculos[astro::CNatal].Aspectos.size();
      }
    }
    if (soloPuntos)
      std::printf("check max_diff_deg %.3g max_speed_diff_deg_day %.3g\n", peor, peorVelocidad);
    else
      std::printf("check max_diff_deg %.3g mismatches %d aspects_per_chart %.2f\n", peor, distintos,
                  static_cast<double>(aspectos) / cuenta);
    std::printf("straightforward us_per_chart %.2f wall %.2f\n", usEscalar.cpu, usEscalar.reloj);
    std::printf("cosines %s houses %s\n", astro::fast::RutaSumaVSOP(),
                astro::fast::RutaCasas() == astro::fast::TRutaCasas::AVX512 ? "avx512" : "one-by-one");
  }
  if (!comprueba)  // the first pass loads the tables and touches the memory the timed one uses
    for (const double m : momentos) {
      soloPuntos ? puntosEn(m) : cartaEn(m);
      cuentaPuntos();
    }
  std::printf("points_per_chart min %d max %d of %d\n", menosPuntos, masPuntos, kPuntos);
  if (menosPuntos < kPuntos)
    std::fprintf(stderr, "some charts miss points whose tables stop before their instant: they are timed as cheaper\n");
  const TTiempo us = soloPuntos ? Mide(momentos, puntosEn) : Mide(momentos, cartaEn);
  std::printf("checksum %.6f\n", suma);
  std::printf("wall us_per_chart %.2f\n", us.reloj);
  if (comprueba) std::printf("fast_vs_straightforward %.4f\n", us.cpu / usEscalar.cpu);
  std::printf("charts %d us_per_chart %.2f\n", cuenta, us.cpu);
  return 0;
}
