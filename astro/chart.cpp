#include "astro/chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "astro/angles.h"
#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/fast/chart_memo.h"
#include "astro/houses.h"
#include "astro/moment_place.h"
#include "astro/settings_store.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

std::string TextoErrorPosicion() { return tk::Traduce("serrorcalculoposicion", "Error al calcular la posición"); }

[[noreturn]] void ErrorAngulo(int code) {
  throw ErrorAstro(NombreAstro(code) + ": " + tk::Traduce("serrorcalcular", "error al calcular") + ".");
}

// The points of a chart: the requested ones plus the Ascendant and the Midheaven, and the
// Sun and the Moon that the corner texts name whatever the wheel shows.
TConjuntoAstros PuntosCarta(const TRequisitosCarta& R) {
  TConjuntoAstros p = R.Astros;
  p.set(ptAscendente);
  p.set(ptMedioCielo);
  if (R.InfoEsquinas) {
    p.set(ptSol);
    p.set(ptLuna);
  }
  return p;
}

bool NuncaRetrogrado(int code) {
  switch (code) {
    case ptSol:
    case ptLuna:
    case ptNodoNorte:
    case ptNodoSur:
    case ptSpica:
    case ptRegulus:
    case ptAlgol: return true;
    default: return false;
  }
}

// The retrograde test of a point known now at `ahora`, `despues` being the moment a step later;
// a point not available then is taken as direct rather than stopping the chart.
bool RetrogradoDesde(const TFechaJuliana& despues, int code, double ahora, const Efemeride& ef) {
  if (NuncaRetrogrado(code)) return false;
  double lon = 0;
  if (!PosicionAstro(despues, code, lon, ef)) return false;
  return DiferenciaLongitudes(ahora, lon) < 0;
}

// For each code, the codes some requirement pairs it with (in either group); other pairs need
// no distance.
std::array<TConjuntoAstros, kUltimoAstro + 1> ParejasCubiertas(const TRequisitosCarta& R) {
  std::array<TConjuntoAstros, kUltimoAstro + 1> r{};
  for (const TAspectosMostrar& A : R.Aspectos) {
    for (int x = 0; x <= kUltimoAstro; ++x) {
      if (A.AstrosA[x]) r[x] |= A.AstrosB;
      if (A.AstrosB[x]) r[x] |= A.AstrosA;
    }
  }
  return r;
}

// The sign names, house numerals and house numbers a chart writes, in the catalogue in force,
// taken once per catalogue: an installed catalogue never changes, and holding it keeps its
// address from going to another one.
class TTextosCarta {
 public:
  void Actualiza() {
    std::shared_ptr<const tk::CatalogoPo> activo = tk::CatalogoActivo();
    if (hechos_ && activo == catalogo_) return;
    catalogo_ = std::move(activo);
    for (int i = 0; i < 12; ++i) signos_[static_cast<std::size_t>(i)] = astro::NombreSigno(i);
    for (int i = 0; i <= 12; ++i) {
      casas_[static_cast<std::size_t>(i)] = astro::TextoNumeroCasa(i);
      numeros_[static_cast<std::size_t>(i)] = std::to_string(i);
    }
    hechos_ = true;
  }
  std::string NombreSigno(int signo) const {
    return signo >= 0 && signo < 12 ? signos_[static_cast<std::size_t>(signo)] : astro::NombreSigno(signo);
  }
  std::string TextoNumeroCasa(int casa) const {
    return casa >= 0 && casa <= 12 ? casas_[static_cast<std::size_t>(casa)] : astro::TextoNumeroCasa(casa);
  }
  std::string NumeroCasa(int casa) const {
    return casa >= 0 && casa <= 12 ? numeros_[static_cast<std::size_t>(casa)] : std::to_string(casa);
  }

 private:
  std::shared_ptr<const tk::CatalogoPo> catalogo_;
  bool hechos_ = false;
  std::array<std::string, 12> signos_;
  std::array<std::string, 13> casas_;
  std::array<std::string, 13> numeros_;
};

const TTextosCarta& TextosCarta() {
  thread_local TTextosCarta textos;
  textos.Actualiza();
  return textos;
}

// TipoAspectoDeArco by a table of the multiples of 30° the aspect angles are.
class TTiposDeArco {
 public:
  TTiposDeArco() {
    for (int t = taNinguno; t <= kUltimoAspecto; ++t) angulo_[t] = AnguloAspecto(t);
    for (int n = 0; n < kMultiplos; ++n) {
      tipo_[n] = taNinguno;
      for (int t = taConjuncion; t <= kUltimoAspecto && tipo_[n] == taNinguno; ++t)
        if (AnguloAspecto(t) == n * 30) tipo_[n] = t;
    }
  }
  // AnguloAspecto of a type De gives.
  double Angulo(int tipo) const {
    return tipo >= taNinguno && tipo <= kUltimoAspecto ? angulo_[tipo] : AnguloAspecto(tipo);
  }
  int De(double distancia) const {
    const double x = distancia / 30;
    if (!(x >= 0 && x < kMultiplos - 0.5)) return TipoAspectoDeArco(distancia);
    return tipo_[static_cast<int>(std::nearbyint(x))];
  }

 private:
  static constexpr int kMultiplos = 8;  // 0..7; a distance is at most 180° (6 × 30°)
  int tipo_[kMultiplos];
  double angulo_[kUltimoAspecto + 1];
};

const TTiposDeArco& TiposDeArco() {
  static const TTiposDeArco tipos;
  return tipos;
}

void CalculaAspectosCon(TCartaAstral& carta, TTipoCarta tipo, const Efemeride& ef) {
  TCalculosCarta& c = carta.Calculos[tipo];
  const TCalculosCarta& natal = carta.Calculos[CNatal];
  const TRequisitosCarta& R = carta.Requisitos;
  const THoraYLugar& Hn = carta.Datos.HoraYLugar[CNatal];
  const THoraYLugar& Hk = carta.Datos.HoraYLugar[tipo];
  c.Aspectos.clear();
  const TConjuntoAstros puntos = PuntosCarta(R);
  const std::array<TConjuntoAstros, kUltimoAstro + 1> cubiertas = ParejasCubiertas(R);
  const bool revolucion = tipo == CRevol;
  // The applying test looks one step ahead: both natal points from the natal moment; in the
  // return chart the natal point stays and the return point moves from the return moment.
  bool hayDespues = false;
  TFechaJuliana despues;
  // The candidates b in order, once for every a.
  std::array<int, kUltimoAstro + 1> candidatos{};
  int nCandidatos = 0;
  for (int x = 0; x <= kUltimoAstro; ++x)
    if (puntos[x] && c.Astros[x].Calculado) candidatos[nCandidatos++] = x;
  const TTiposDeArco& tipos = TiposDeArco();
  // Without partile requirements, a pair farther from its aspect's angle than the widest orb
  // fails whichever requirement covers it.
  bool hayPartil = false;
  double orbeMaximo = -std::numeric_limits<double>::infinity();
  for (const TAspectosMostrar& A : R.Aspectos) {
    if (A.Partil) hayPartil = true;
    orbeMaximo = std::isnan(A.Orbe) ? std::numeric_limits<double>::infinity() : std::max(orbeMaximo, A.Orbe);
  }
  for (int a = 0; a <= kUltimoAstro; ++a) {
    if (!puntos[a] || !natal.Astros[a].Calculado) continue;
    const double la = natal.Astros[a].Longitud;
    const TConjuntoAstros& conA = cubiertas[a];
    for (int j = 0; j < nCandidatos; ++j) {
      const int b = candidatos[j];
      // The natal chart lists a pair once; the return chart takes every pair, a == b included.
      if ((!revolucion && b <= a) || !conA[b]) continue;
      const double lb = c.Astros[b].Longitud;
      const double distancia = DistanciaAngular(la, lb);
      const int aspecto = tipos.De(distancia);
      if (!hayPartil && std::fabs(tipos.Angulo(aspecto) - distancia) > orbeMaximo) continue;
      const int req = BuscaAspectosMostrar(R, a, b, aspecto);
      if (req < 0) continue;
      bool aplicativo = false;
      if (R.Aspectos[static_cast<std::size_t>(req)].Partil) {
        if (static_cast<int>(std::trunc(la)) % 30 != static_cast<int>(std::trunc(lb)) % 30) continue;
      } else {
        const double orbe = std::fabs(tipos.Angulo(aspecto) - distancia);
        if (orbe > R.Aspectos[static_cast<std::size_t>(req)].Orbe) continue;
        if (!hayDespues) {
          despues =
              FechaJulianaMas(CalculaFechaJuliana(revolucion ? Hk.FechaHoraUTC : Hn.FechaHoraUTC), kPasoRetrogrado);
          hayDespues = true;
        }
        double la2 = la, lb2 = 0;
        const bool hayA = revolucion || PosicionPunto(despues, a, Hn.Latitud, Hn.Longitud, la2, ef);
        if (hayA && PosicionPunto(despues, b, Hk.Latitud, Hk.Longitud, lb2, ef))
          aplicativo = orbe > std::fabs(tipos.Angulo(aspecto) - DistanciaAngular(la2, lb2));
      }
      AnyadeAspecto(c, aspecto, a, b, la, lb, aplicativo);
    }
  }
}

void CalculaCalculosCon(TCartaAstral& carta, TTipoCarta tipo, const Efemeride& ef) {
  if (tipo == CRevol) {
    AsignaFechaHoraUTC(
        carta.Datos.HoraYLugar[CRevol],
        MomentoRevolucionSolar(carta.Datos.HoraYLugar[CNatal].FechaHoraUTC, carta.Requisitos.AnyoRevolucion, ef));
  }
  const THoraYLugar& H = carta.Datos.HoraYLugar[tipo];
  const TFechaJuliana F = CalculaFechaJuliana(H.FechaHoraUTC);
  TCalculosCarta& c = carta.Calculos[tipo];
  const TCasasCarta casas = CalculaCasasCarta(F, H.Latitud, H.Longitud, ef);
  c.Casas = casas.Cuspides;
  c.SistemaCasas = casas.Sistema;
  c.Ascendente = c.Casas[0];
  const double orbeCasa = carta.Requisitos.OrbeCasaSiguiente;
  const bool conOrbe = std::fabs(orbeCasa) > 0.01;
  const TTextosCarta& textos = TextosCarta();
  // Both charts share the natal wheel orientation.
  const double ascendenteNatal = carta.Calculos[CNatal].Ascendente;
  const TConjuntoAstros puntos = PuntosCarta(carta.Requisitos);
  // The moments of this chart: now, the retrograde and applying step, the Fortune's step.
  const TFechaJuliana despues = FechaJulianaMas(F, kPasoRetrogrado);
  TFechaJuliana momentos[3] = {F, despues};
  int cuantos = 2;
  if (puntos[ptFortuna]) momentos[cuantos++] = FechaJulianaMas(F, kPasoFortuna);
  ef.Prepara(momentos, cuantos);  // a hint for the fast paths; changes no result
  for (int code = 0; code <= kUltimoAstro; ++code) {
    if (!puntos[code]) continue;
    TDatosAstro& d = c.Astros[code];
    d.Astro = code;
    switch (code) {
      case ptAscendente:
      case ptMedioCielo:
        d.Longitud = c.Casas[code == ptAscendente ? 0 : 9];
        d.Retrogrado = false;
        d.Calculado = true;
        break;
      case ptFortuna:
        d.Longitud = ParteFortuna(F, H.Latitud, H.Longitud, ef);
        d.Retrogrado = FortunaRetrograda(F, H.Latitud, H.Longitud, ef);
        d.Calculado = true;
        break;
      default: {
        if (!NuncaRetrogrado(code)) {
          // Now and a step later in one pass, for the fast paths; the memo keeps both answers.
          double lon2[2];
          bool ok2[2];
          ef.Posiciones(momentos, 2, code, lon2, ok2);
        }
        double lon = 0;
        d.Calculado = PosicionAstro(F, code, lon, ef);
        d.Longitud = d.Calculado ? lon : 0;
        d.Retrogrado = d.Calculado && RetrogradoDesde(despues, code, lon, ef);
        break;
      }
    }
    d.AnguloRueda = 180.0 - ascendenteNatal + d.Longitud;
    d.Signo = SignoDeLongitud(d.Longitud);
    d.NombreSigno = textos.NombreSigno(d.Signo);
    d.Casa = CasaDeLongitud(c.Casas, d.Longitud, 0);
    // An orb CasaDeLongitud ignores gives the same house.
    d.CasaConOrbe = conOrbe ? CasaDeLongitud(c.Casas, d.Longitud, orbeCasa) : d.Casa;
    d.TextoCasa = textos.TextoNumeroCasa(d.Casa);
    d.NumCasa = textos.NumeroCasa(d.Casa);
    if (d.CasaConOrbe != d.Casa) {
      d.TextoCasa += kUnionCasas + textos.TextoNumeroCasa(d.CasaConOrbe);
      d.NumCasa += kUnionCasas + textos.NumeroCasa(d.CasaConOrbe);
    }
  }
  // The Sun of this moment even when the Sun is not among the points.
  c.LongitudSol = LongitudAstro(F, ptSol, ef);
  c.Diurna = EsDiurna(c.Ascendente, c.LongitudSol);
  c.Secta = SectaCarta(c.Ascendente, c.LongitudSol);
  CalculaAspectosCon(carta, tipo, ef);
}

}  // namespace

void CalculaCarta(TCartaAstral& carta, const Efemeride& ef) {
  const fast::TEfemerideMemo memo(ef);
  CalculaCalculosCon(carta, CNatal, memo);
  if (carta.Requisitos.RevolucionSolar) CalculaCalculosCon(carta, CRevol, memo);
}

void CalculaCalculos(TCartaAstral& carta, TTipoCarta tipo, const Efemeride& ef) {
  const fast::TEfemerideMemo memo(ef);
  CalculaCalculosCon(carta, tipo, memo);
}

void CalculaAspectos(TCartaAstral& carta, TTipoCarta tipo, const Efemeride& ef) {
  const fast::TEfemerideMemo memo(ef);
  CalculaAspectosCon(carta, tipo, memo);
}

void AnyadeAspecto(TCalculosCarta& calculos, int tipo, int astro1, int astro2, double longitud1, double longitud2,
                   bool aplicativo) {
  calculos.Aspectos.push_back(TDatosAspecto{tipo, astro1, astro2, longitud1, longitud2, aplicativo});
}

TFechaHora MomentoRevolucionSolar(TFechaHora natal, int anyo, const Efemeride& ef) {
  const double sol = LongitudAstro(CalculaFechaJuliana(natal), ptSol, ef);
  const tk::TFechaHoraDesglosada d = tk::DesglosaFechaHora(natal);
  TFechaHora t = d.valida && d.mes == 2 && d.dia == 29 ? tk::CreaFecha(1, 3, anyo, natal) : tk::CambiaAnyo(natal, anyo);
  // Regula falsi over 3 days, 15 minutes and 30 seconds either side.
  constexpr double kSemiAnchos[3] = {3.0, 15.0 / 1440.0, 30.0 / 86400.0};
  for (const double h : kSemiAnchos) {
    const TFechaHora lo = tk::SumaDias(t, -h);
    const TFechaHora hi = tk::SumaDias(t, h);
    const double a = DiferenciaLongitudes(LongitudAstro(CalculaFechaJuliana(lo), ptSol, ef), sol);
    const double b = DiferenciaLongitudes(sol, LongitudAstro(CalculaFechaJuliana(hi), ptSol, ef));
    if (std::fabs(a + b) > 1e-12) t = tk::SumaDias(lo, tk::DiferenciaDias(hi, lo) * a / (a + b));
  }
  return t;
}

int CasaDeLongitud(const std::array<double, 12>& cuspides, double longitud, double orbe) {
  const bool conOrbe = std::fabs(orbe) > 0.01;
  for (int j = 0; j < 12; ++j) {
    double inicio = cuspides[static_cast<std::size_t>(j)];
    double fin = cuspides[static_cast<std::size_t>((j + 1) % 12)];
    if (conOrbe) {
      inicio = ReduceGrados(inicio - orbe);
      fin = ReduceGrados(fin - orbe);
    }
    const bool dentro = inicio <= fin ? inicio <= longitud && longitud < fin : longitud >= inicio || longitud < fin;
    if (dentro) return j + 1;
  }
  return 0;
}

bool EsDiurna(double ascendente, double sol) { return ArcoPositivo(sol, ascendente) > 180.0; }

TSecta SectaCarta(double ascendente, double sol) {
  const double g = LeeConfigReal("GradosParticipante", 10);
  const double x = ArcoPositivo(sol, ascendente);
  if (x < g || x > 360.0 - g || (180.0 - g < x && x < 180.0 + g)) return TSecta::Mixta;
  return x > 180.0 ? TSecta::Dia : TSecta::Noche;
}

double ParteFortunaConAsc(const TFechaJuliana& F, double ascendente, const Efemeride& ef) {
  const double sol = LongitudAstro(F, ptSol, ef);
  const double luna = LongitudAstro(F, ptLuna, ef);
  return ReduceGrados(EsDiurna(ascendente, sol) ? ascendente + luna - sol : ascendente - luna + sol);
}

double ParteFortuna(const TFechaJuliana& F, double latitud, double longitud, const Efemeride& ef) {
  return ParteFortunaConAsc(F, LongitudAscendente(F, latitud, longitud, ef), ef);
}

bool FortunaRetrograda(const TFechaJuliana& F, double latitud, double longitud, const Efemeride& ef) {
  const double antes = ParteFortuna(F, latitud, longitud, ef);
  const double despues = ParteFortuna(FechaJulianaMas(F, kPasoFortuna), latitud, longitud, ef);
  return DiferenciaLongitudes(antes, despues) < 0;
}

bool EsRetrogrado(const TFechaJuliana& F, int code, const Efemeride& ef) {
  if (code == ptFortuna) {
    throw ErrorAstro(NombreAstro(ptFortuna) + ": " +
                     tk::Traduce("serrornocalculable", "la posición no se puede calcular aquí") + ".");
  }
  if (NuncaRetrogrado(code)) return false;
  const double ahora = LongitudAstro(F, code, ef);
  const double despues = LongitudAstro(FechaJulianaMas(F, kPasoRetrogrado), code, ef);
  return DiferenciaLongitudes(ahora, despues) < 0;
}

bool PosicionAstro(const TFechaJuliana& F, int code, double& longitud, const Efemeride& ef) {
  return ef.Posicion(F, code, longitud);
}

bool PosicionPunto(const TFechaJuliana& F, int code, double latitud, double longitud, double& resultado,
                   const Efemeride& ef) {
  switch (code) {
    case ptAscendente: resultado = LongitudAscendente(F, latitud, longitud, ef); return true;
    case ptMedioCielo: resultado = LongitudMedioCielo(F, latitud, longitud, ef); return true;
    case ptFortuna: resultado = ParteFortuna(F, latitud, longitud, ef); return true;
    default: return PosicionAstro(F, code, resultado, ef);
  }
}

double LongitudAstro(const TFechaJuliana& F, int code, const Efemeride& ef) {
  double lon = 0;
  if (!PosicionAstro(F, code, lon, ef))
    throw ErrorAstro(NombreAstro(code) + ": " + TextoErrorPosicion() + " -> " + FechaJulianaATexto(F, true));
  return lon;
}

double LongitudAscendente(const TFechaJuliana& F, double latitud, double longitud, const Efemeride& ef) {
  double asc = 0, mc = 0;
  if (!ef.Angulos(F, latitud, longitud, asc, mc)) ErrorAngulo(ptAscendente);
  return asc;
}

double LongitudMedioCielo(const TFechaJuliana& F, double latitud, double longitud, const Efemeride& ef) {
  double asc = 0, mc = 0;
  if (!ef.Angulos(F, latitud, longitud, asc, mc)) ErrorAngulo(ptMedioCielo);
  return mc;
}

TCasasCarta CalculaCasasCarta(const TFechaJuliana& F, double latitud, double longitud, const Efemeride& ef) {
  TCasasCarta r;
  if (!CasasPlacidus(F, latitud, longitud, r.Cuspides, ef)) {
    throw ErrorAstro(tk::Capitaliza(tk::Traduce("scasas", "Casas")) + ": " + TextoErrorPosicion() + " -> " +
                     FechaJulianaATexto(F, true));
  }
  // Where a cusp has not settled Placidus has no answer, though its cusps may happen to be in
  // order; crossed cusps would put a point in two houses or in none, and draw the wheel's
  // houses out of order. The quadrants between the angles stay defined everywhere.
  if (!CuspidesEnOrden(r.Cuspides) || !ef.CasasAsentadas(F, latitud, longitud, r.Cuspides)) {
    r.Cuspides = CuspidesPorfirio(r.Cuspides[0], r.Cuspides[9]);
    r.Sistema = TSistemaCasas::Porfirio;
  }
  return r;
}

std::array<double, 12> CalculaCasas(const TFechaJuliana& F, double latitud, double longitud, const Efemeride& ef) {
  return CalculaCasasCarta(F, latitud, longitud, ef).Cuspides;
}

bool CasasPlacidus(const TFechaJuliana& F, double latitud, double longitud, std::array<double, 12>& cuspides,
                   const Efemeride& ef) {
  return ef.Casas(F, latitud, longitud, cuspides);
}

}  // namespace astro
