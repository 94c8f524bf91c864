/*
 * Scores each planet of a chart by appending rule cases to the planet's dignity list and keeping
 * its point total as the sum of those cases. CalculaFuerzas places every requested body at the
 * natal instant and one day earlier. It then computes the houses, the Sun's longitude and the
 * sect, gives each body its house, and runs PuntuaAstro on each body listed in kPlanetas.
 * PuntuaRecepciones runs last, because it asks EsAstroFuerte, which reads the cases already
 * scored. Every case goes through AnyadeCasoDignidad, which also drops the peregrine case once an
 * essential dignity arrives.
 */
#include "astro/forces_scoring.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "astro/angles.h"
#include "astro/chart.h"
#include "astro/chart_points.h"

namespace astro {

namespace {

// The bodies that can be scored, take part in besieging and in the receptions.
constexpr int kPlanetas[] = {ptSol,     ptLuna,    ptMercurio, ptVenus,   ptMarte,
                             ptJupiter, ptSaturno, ptUrano,    ptNeptuno, ptPluton};

// A valid index into the Astros and Requisitos arrays, 0..kUltimoAstro inclusive; every helper
// that indexes those arrays tests this first.
bool EsCodigo(int code) { return code >= 0 && code <= kUltimoAstro; }

bool EsPlaneta(int code) {
  return std::find(std::begin(kPlanetas), std::end(kPlanetas), code) != std::end(kPlanetas);
}

// The outer bodies; most rules score them only when the matching TransOK option allows it.
bool EsExterior(int code) { return code == ptUrano || code == ptNeptuno || code == ptPluton; }

// In the scored set and placed at both moments.
bool Colocado(const TFuerzasPlanetas& f, int code) {
  // EsCodigo is tested first so neither array read can go out of range.
  return EsCodigo(code) && f.Requisitos.Astros[static_cast<std::size_t>(code)] &&
         f.Astros[static_cast<std::size_t>(code)].Calculado;
}

template <std::size_t N>
bool EsRegente(const std::array<int32_t, N>& regentes, int code) {
  return std::find(regentes.begin(), regentes.end(), code) != regentes.end();
}

// Same whole degree within the sign.
bool MismoGrado(double a, double b) {
  // Each longitude is normalised, truncated to a whole degree and reduced modulo 30. For example,
  // 15.2 and 135.7 both give 15, so a partil trine between them passes this test.
  return static_cast<int>(std::trunc(ReduceGrados(a))) % 30 == static_cast<int>(std::trunc(ReduceGrados(b))) % 30;
}

// Local shorthand for AnyadeCasoDignidad with the same defaults, including p5 = 2.
void Anyade(TFuerzasPlanetas& f, int code, int caso, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 2) {
  AnyadeCasoDignidad(f, code, caso, p1, p2, p3, p4, p5);
}

// Rules 1..8: the dignities and debilities of the body's sign s at degree g within it.
void PuntuaEsenciales(TFuerzasPlanetas& f, int u, int s, double g) {
  const TOpcionesFuerzas& o = OpcionesFuerzas();
  const bool exterior = EsExterior(u);
  const std::size_t sg = static_cast<std::size_t>(s);
  const std::size_t opuesto = static_cast<std::size_t>(SignoOpuesto(s));
  // The case count before the rules below run; if none of them appends a case, the body is
  // peregrine.
  const std::size_t n0 = f.Astros[static_cast<std::size_t>(u)].Dignidades.size();

  if (EsRegente(o.Domicilio[sg], u) && (!exterior || o.TransOKdomicilio)) Anyade(f, u, cfDomicilio);
  if (EsRegente(o.Exaltacion[sg], u) && (!exterior || o.TransOKexaltacion)) Anyade(f, u, cfExaltacion);
  const auto& triplicidad = o.Triplicidad[static_cast<std::size_t>(ElementoSigno(s))];
  // Only the first matching slot from trDia to trParticipante is scored, and that slot goes in
  // param5.
  for (int t = trDia; t <= trParticipante; ++t) {
    if (triplicidad[static_cast<std::size_t>(t)] == u) {
      Anyade(f, u, cfTriplicidad, 0, 0, 0, 0, t);
      break;
    }
  }
  if (u == ptMercurio || u == ptVenus || u == ptMarte || u == ptJupiter || u == ptSaturno) {
    // The term number is 1-based; 0 means no term was found, and the case is skipped.
    const int n = TerminoDeGrados(o, s, g);
    if (n > 0 && o.RegenteTermino[sg][static_cast<std::size_t>(n - 1)] == u) Anyade(f, u, cfTermino, n);
  }
  // Decan 1..3 from the tens of the degree. The clamp keeps g = 30 (which gives 4) at 3, and a
  // negative g at 1.
  const int decanato = std::clamp(static_cast<int>(std::trunc(g / 10)) + 1, 1, 3);
  if (o.Decanato[sg][static_cast<std::size_t>(decanato - 1)] == u) Anyade(f, u, cfDecanato, decanato);
  // Detriment and fall come from the rulers of the opposite sign, with the same gating for the
  // outer bodies.
  if (EsRegente(o.Domicilio[opuesto], u) && (!exterior || o.TransOKdomicilio)) Anyade(f, u, cfDetrimento);
  if (EsRegente(o.Exaltacion[opuesto], u) && (!exterior || o.TransOKexaltacion)) Anyade(f, u, cfCaida);

  // Outer bodies are never made peregrine. Detriment and fall also count as cases here, so they
  // also prevent this case.
  if (!exterior && f.Astros[static_cast<std::size_t>(u)].Dignidades.size() == n0) Anyade(f, u, cfPeregrino);
}

void PuntuaMovimiento(TFuerzasPlanetas& f, int u, const Efemeride& ef) {
  // A retrograde planet gets only the retrograde case. Otherwise the real speed is compared with
  // the mean speed, so a direct planet at exactly the mean speed gets only cfDirecto. The Sun and
  // Moon only ever get slow or fast.
  const bool luminar = u == ptSol || u == ptLuna;
  if (!luminar && EsRetrogrado(f.Instante, u, ef)) {
    Anyade(f, u, cfRetrogrado);
    return;
  }
  const double real = VelocidadReal(f, u, ef);
  const double media = VelocidadMedia(u);
  if (real < media) Anyade(f, u, cfLento);
  if (!luminar) Anyade(f, u, cfDirecto);
  if (real > media) Anyade(f, u, cfRapido);
}

void PuntuaAspectos(TFuerzasPlanetas& f, int u) {
  const TOpcionesFuerzas& o = OpcionesFuerzas();
  // Excluding b == u keeps Venus or Jupiter, Mars or Saturn from aspecting themselves.
  const auto aspecto = [&](int b, int tipo, double orbe, bool partil) {
    return b != u && AspectoEnOrbe(f, u, b, tipo, orbe, partil);
  };
  constexpr int kBenefices[] = {ptVenus, ptJupiter};
  constexpr int kMalefices[] = {ptMarte, ptSaturno};
  // param2 names the benefic or malefic involved; for the sextile, trine, square and opposition
  // cases, param4 also holds the aspect type.
  for (const int b : kBenefices)
    if (aspecto(b, taConjuncion, o.OrbeConjJupiterVenus, o.PartilConjJupiterVenus))
      Anyade(f, u, cfConjJupiterVenus, 0, b);
  for (const int b : kBenefices) {
    if (aspecto(b, taSextil, o.OrbeSextilJupiterVenus, o.PartilSextilJupiterVenus))
      Anyade(f, u, cfSextilJupiterVenus, 0, b, 0, taSextil);
    if (aspecto(b, taTrigono, o.OrbeTrigonoJupiterVenus, o.PartilTrigonoJupiterVenus))
      Anyade(f, u, cfTrigonoJupiterVenus, 0, b, 0, taTrigono);
  }
  for (const int b : kMalefices)
    if (aspecto(b, taConjuncion, o.OrbeConjMarteSaturno, o.PartilConjMarteSaturno))
      Anyade(f, u, cfConjMarteSaturno, 0, b);
  for (const int b : kMalefices) {
    if (aspecto(b, taCuadratura, o.OrbeCuadraMarteSaturno, o.PartilCuadraMarteSaturno))
      Anyade(f, u, cfCuadraMarteSaturno, 0, b, 0, taCuadratura);
    if (aspecto(b, taOposicion, o.OrbeOposMarteSaturno, o.PartilOposMarteSaturno))
      Anyade(f, u, cfOposMarteSaturno, 0, b, 0, taOposicion);
  }
  // A besieged body names both Mars and Saturn in its parameters.
  if (EstaSitiado(f, u)) Anyade(f, u, cfSitiadoMarteSaturno, 0, ptMarte, ptSaturno);
}

// Each unordered pair is checked once, because j starts after i. In a mutual reception, each body
// sits in a sign ruled by the other. The case goes to the partner of a strong body: if k is
// strong, l gets a case naming k. Pairs where neither body is strong are skipped.
void PuntuaRecepciones(TFuerzasPlanetas& f) {
  const TOpcionesFuerzas& o = OpcionesFuerzas();
  for (std::size_t i = 0; i < std::size(kPlanetas); ++i) {
    const int k = kPlanetas[i];
    if (!Colocado(f, k)) continue;
    for (std::size_t j = i + 1; j < std::size(kPlanetas); ++j) {
      const int l = kPlanetas[j];
      if (!Colocado(f, l)) continue;
      // Strength is read again for each pair. Reception cases are excluded from that sum, so the
      // receptions added in this loop do not change it.
      const bool sk = EsAstroFuerte(f, k);
      const bool sl = EsAstroFuerte(f, l);
      if (!sk && !sl) continue;
      const std::size_t signoK = static_cast<std::size_t>(f.Astros[static_cast<std::size_t>(k)].Signo);
      const std::size_t signoL = static_cast<std::size_t>(f.Astros[static_cast<std::size_t>(l)].Signo);
      if (CasoPuntua(cfRMDomicilio) && EsRegente(o.Domicilio[signoL], k) && EsRegente(o.Domicilio[signoK], l)) {
        if (sk) Anyade(f, l, cfRMDomicilio, 0, k);
        if (sl) Anyade(f, k, cfRMDomicilio, 0, l);
      }
      if (CasoPuntua(cfRMExaltacion) && EsRegente(o.Exaltacion[signoL], k) && EsRegente(o.Exaltacion[signoK], l)) {
        if (sk) Anyade(f, l, cfRMExaltacion, 0, k);
        if (sl) Anyade(f, k, cfRMExaltacion, 0, l);
      }
    }
  }
}

}  // namespace

// carta is taken by value so that its Requisitos can be moved into out.
void CalculaFuerzas(TFuerzasPlanetas& out, TCartaAstral carta, const Efemeride& ef) {
  // The options are reloaded from the settings at every call, before any helper reads
  // OpcionesFuerzas().
  CargaOpcionesFuerzas();
  out = TFuerzasPlanetas{};
  const THoraYLugar& H = carta.Datos.HoraYLugar[CNatal];
  out.Instante = CalculaFechaJuliana(H.FechaHoraUTC);
  out.Latitud = H.Latitud;
  out.Longitud = H.Longitud;
  out.Requisitos = std::move(carta.Requisitos);
  const TConjuntoAstros& set = out.Requisitos.Astros;

  // The one-day-earlier moment; a body counts as placed only if both moments give a position.
  const TFechaJuliana antes = FechaJulianaMenosDias(out.Instante, 1);
  for (int u = 0; u <= kUltimoAstro; ++u) {
    if (!set[static_cast<std::size_t>(u)]) continue;
    TDatosFuerzaPlaneta& d = out.Astros[static_cast<std::size_t>(u)];
    d.Astro = u;
    double lon = 0;
    // If the natal position fails, Longitud keeps its reset value. If only the earlier one fails,
    // Longitud is set but Calculado stays false. Either way the body is unplaced.
    if (PosicionAstro(out.Instante, u, lon, ef)) {
      d.Longitud = ReduceGrados(lon);
      double lon1 = 0;
      d.Calculado = PosicionAstro(antes, u, lon1, ef);
      if (d.Calculado) d.LongitudDiaAnterior = ReduceGrados(lon1);
    }
    // Signo is set even for an unplaced body, from whatever Longitud holds.
    d.Signo = SignoDeLongitud(d.Longitud);
  }

  const TCasasCarta casas = CalculaCasasCarta(out.Instante, out.Latitud, out.Longitud, ef);
  out.Casas = casas.Cuspides;
  out.SistemaCasas = casas.Sistema;
  // The first cusp is used as the ascendant.
  out.Ascendente = out.Casas[0];
  // The Sun is asked of the ephemeris directly when it is not placed, so sect and the Sun-based
  // rules still have a longitude.
  out.LongitudSol =
      Colocado(out, ptSol) ? out.Astros[ptSol].Longitud : ReduceGrados(LongitudAstro(out.Instante, ptSol, ef));
  out.Diurna = EsDiurna(out.Ascendente, out.LongitudSol);
  out.Secta = SectaCarta(out.Ascendente, out.LongitudSol);

  // This second pass needs the cusps, and PuntuaAstro reads other bodies' longitudes. All of these
  // must already be set by the first pass.
  for (int u = 0; u <= kUltimoAstro; ++u) {
    if (!set[static_cast<std::size_t>(u)]) continue;
    TDatosFuerzaPlaneta& d = out.Astros[static_cast<std::size_t>(u)];
    // An unplaced body has no house.
    d.Casa = d.Calculado ? CasaDeLongitud(out.Casas, d.Longitud, 0) : 0;
    d.CasaConOrbe = d.Calculado ? CasaDeLongitud(out.Casas, d.Longitud, out.Requisitos.OrbeCasaSiguiente) : 0;
    d.Dignidades.clear();
    d.Puntos = 0;
    // Only bodies in kPlanetas are scored; nodes and stars are only placed, for use as conjunction
    // points.
    if (EsPlaneta(u)) PuntuaAstro(out, u, ef);
  }
  PuntuaRecepciones(out);
}

// The list and total are reset before the placement check, so an unplaced body ends with no cases
// and 0 points.
void PuntuaAstro(TFuerzasPlanetas& f, int u, const Efemeride& ef) {
  if (!EsCodigo(u)) return;
  TDatosFuerzaPlaneta& d = f.Astros[static_cast<std::size_t>(u)];
  d.Puntos = 0;
  d.Dignidades.clear();
  if (!Colocado(f, u)) return;
  const TOpcionesFuerzas& o = OpcionesFuerzas();
  const bool exterior = EsExterior(u);
  int s = 0;
  double g = 0;
  SignoYGrados(d.Longitud, s, g);

  PuntuaEsenciales(f, u, s, g);

  // Houses 1..12 map to consecutive case codes from cfCasa1; house 0 (unplaced or no house) adds
  // nothing.
  if (d.CasaConOrbe >= 1 && d.CasaConOrbe <= 12) Anyade(f, u, cfCasa1 + d.CasaConOrbe - 1, d.CasaConOrbe);

  PuntuaMovimiento(f, u, ef);

  const double dist = DistanciaAlSol(f, u);
  const bool afectado = o.AfectadosSol[static_cast<std::size_t>(u)];
  // The cazimi orb is kept in minutes; for example, 17 minutes gives 0.2833 degrees.
  const double cazimi = o.OrbeCazimiMinutos / 60.0;
  // Combustion lies strictly between the cazimi orb and the combustion orb.
  const bool combusto = afectado && cazimi < dist && dist < o.OrbeCombusto;

  // With NoCombustoYOrientalidad set, a combust body gets no orientality case.
  if (!(combusto && o.NoCombustoYOrientalidad)) {
    const double dif = DiferenciaLongitudes(d.Longitud, f.LongitudSol);
    const bool superior = u == ptMarte || u == ptJupiter || u == ptSaturno;
    const bool inferior = u == ptMercurio || u == ptVenus;
    // dif is the signed difference from the Sun. Exactly 0, the Sun, the Moon and the outer bodies
    // get none of these cases.
    if (superior && dif > 0)
      Anyade(f, u, cfOrientalOk);
    else if (inferior && dif < 0)
      Anyade(f, u, cfOccidentalOk);
    else if (inferior && dif > 0)
      Anyade(f, u, cfOrientalMalo);
    else if (superior && dif < 0)
      Anyade(f, u, cfOccidentalMalo);
  }

  if (u == ptLuna) {
    // With both orbs at 10, x in [10, 170] is waxing and x in [190, 350] is waning. Near new or
    // full Moon, neither case applies.
    const double x = ArcoPositivo(d.Longitud, f.LongitudSol);
    if (o.OrbeLunaNueva <= x && x <= 180.0 - o.OrbeLunaLlena)
      Anyade(f, u, cfLunaCreciente);
    else if (180.0 + o.OrbeLunaLlena <= x && x <= 360.0 - o.OrbeLunaNueva)
      Anyade(f, u, cfLunaMenguante);
  }

  // The first matching branch wins. The Moon can only get the free-of-the-Sun case, because later
  // branches need afectado.
  if ((afectado || u == ptLuna) && dist >= o.OrbeBajoElSol)
    Anyade(f, u, cfLibreDelSol, 0, ptSol);
  else if (afectado && dist <= cazimi)
    Anyade(f, u, cfCazimi, 0, ptSol);
  else if (combusto)
    Anyade(f, u, cfCombusto, 0, ptSol);
  else if (afectado && o.OrbeCombusto <= dist && dist < o.OrbeBajoElSol)
    Anyade(f, u, cfBajoSol, 0, ptSol);

  if (!exterior || o.TransOKaspectosPlanetas) PuntuaAspectos(f, u);

  if (!exterior || o.TransOKconjNodos) {
    // The case names the node it was scored against, so its distance is measured to that one.
    const int norte = o.NodosVerdaderos ? ptNodoNorteVerdadero : ptNodoNorte;
    const int sur = o.NodosVerdaderos ? ptNodoSurVerdadero : ptNodoSur;
    // The north node is tried first, so a south-node case is scored only without a north-node
    // conjunction.
    if (ConjuncionPuntoEnOrbe(f, u, norte, o.OrbeConjNodoNorte, o.PartilConjNodoNorte))
      Anyade(f, u, cfConjNodoNorte, 0, norte);
    else if (ConjuncionPuntoEnOrbe(f, u, sur, o.OrbeConjNodoSur, o.PartilConjNodoSur))
      Anyade(f, u, cfConjNodoSur, 0, sur);
  }

  // Each star is tested on its own, so a body can get several star cases.
  if (!exterior || o.TransOKconjEstrellas) {
    if (ConjuncionPuntoEnOrbe(f, u, ptRegulus, o.OrbeConjRegulus, o.PartilConjRegulus))
      Anyade(f, u, cfConjRegulus, 0, ptRegulus);
    if (ConjuncionPuntoEnOrbe(f, u, ptSpica, o.OrbeConjSpica, o.PartilConjSpica)) Anyade(f, u, cfConjSpica, 0, ptSpica);
    if (ConjuncionPuntoEnOrbe(f, u, ptAlgol, o.OrbeConjAlgol, o.PartilConjAlgol)) Anyade(f, u, cfConjAlgol, 0, ptAlgol);
  }
}

void AnyadeCasoDignidad(TFuerzasPlanetas& f, int code, int caso, int param1, int param2, int param3, int param4,
                        int param5) {
  // An out-of-range code is ignored. An out-of-range caso is still appended, but with 0 points.
  if (!EsCodigo(code)) return;
  // An essential dignity removes the peregrine case, together with its points.
  if (EsCasoDignidadEsencial(caso) && caso != cfPeregrino) QuitaPeregrino(f, code);
  TDatosFuerzaPlaneta& d = f.Astros[static_cast<std::size_t>(code)];
  const int puntos =
      caso >= 0 && caso < kNumCasosDignidad ? OpcionesFuerzas().PuntosCasos[static_cast<std::size_t>(caso)] : 0;
  d.Dignidades.push_back(TCasoDignidad{caso, param1, param2, param3, param4, param5, puntos});
  d.Puntos += puntos;
}

// Only the first peregrine case is removed. Nothing happens if there is none.
void QuitaPeregrino(TFuerzasPlanetas& f, int code) {
  if (!EsCodigo(code)) return;
  TDatosFuerzaPlaneta& d = f.Astros[static_cast<std::size_t>(code)];
  const auto it = std::find_if(d.Dignidades.begin(), d.Dignidades.end(),
                               [](const TCasoDignidad& c) { return c.Caso == cfPeregrino; });
  if (it == d.Dignidades.end()) return;
  d.Puntos -= it->Puntos;
  d.Dignidades.erase(it);
}

bool EsAstroFuerte(const TFuerzasPlanetas& f, int code) {
  const TOpcionesFuerzas& o = OpcionesFuerzas();
  if (!o.RecepcionFuerte) return true;
  if (!EsCodigo(code)) return false;
  double suma = 0;
  for (const TCasoDignidad& c : f.Astros[static_cast<std::size_t>(code)].Dignidades)
    if (c.Caso < cfRMDomicilio || c.Caso > cfRMDecanato) suma += c.Puntos;
  return suma >= o.PuntosPlanetaFuerte;
}

bool AspectoEnOrbe(const TFuerzasPlanetas& f, int a, int b, int tipo, double orbe, bool partil) {
  // An unknown aspect type, shown by a negative angle, never matches.
  if (!Colocado(f, a) || !Colocado(f, b) || AnguloAspecto(tipo) < 0) return false;
  const double la = f.Astros[static_cast<std::size_t>(a)].Longitud;
  const double lb = f.Astros[static_cast<std::size_t>(b)].Longitud;
  // For a trine, bodies at 10 and 128 degrees are 118 apart, so dif is 2. That is in orb for an
  // orb of 3, but not partil.
  const double dif = std::fabs(DistanciaAngular(la, lb) - AnguloAspecto(tipo));
  return partil ? dif <= 1.0 && MismoGrado(la, lb) : dif <= orbe;
}

bool ConjuncionPuntoEnOrbe(const TFuerzasPlanetas& f, int a, int punto, double orbe, bool partil) {
  if (!Colocado(f, a) || !Colocado(f, punto)) return false;
  const double la = f.Astros[static_cast<std::size_t>(a)].Longitud;
  const double lp = f.Astros[static_cast<std::size_t>(punto)].Longitud;
  const double dist = DistanciaAngular(la, lp);
  // Unlike AspectoEnOrbe, the distance must be strictly below the orb.
  return partil ? dist <= 1.0 && MismoGrado(la, lp) : dist < orbe;
}

bool EstaSitiado(const TFuerzasPlanetas& f, int code) {
  if (!Colocado(f, code)) return false;
  const double lu = f.Astros[static_cast<std::size_t>(code)].Longitud;
  int delante = 0, detras = 0;
  double arcoDelante = 0, arcoDetras = 0;
  // The nearest other placed planet on each side, by positive arc. A body at the same longitude
  // gives arc 0 and is ignored on both sides.
  for (const int otro : kPlanetas) {
    if (otro == code || !Colocado(f, otro)) continue;
    const double lo = f.Astros[static_cast<std::size_t>(otro)].Longitud;
    const double ad = ArcoPositivo(lo, lu);
    if (ad > 0 && (delante == 0 || ad < arcoDelante)) {
      delante = otro;
      arcoDelante = ad;
    }
    const double at = ArcoPositivo(lu, lo);
    if (at > 0 && (detras == 0 || at < arcoDetras)) {
      detras = otro;
      arcoDetras = at;
    }
  }
  // One body on both sides does not besiege.
  const auto malefico = [](int x) { return x == ptMarte || x == ptSaturno; };
  return malefico(delante) && malefico(detras) && delante != detras;
}

double VelocidadReal(const TFuerzasPlanetas& f, int code, const Efemeride& ef) {
  if (!EsCodigo(code)) return 0;
  // The longitude half an hour earlier; multiplying by 48 turns the half-hour motion into degrees
  // a day. For example, 0.25 degrees gives 12 degrees a day.
  const double antes = LongitudAstro(FechaJulianaMenos(f.Instante, 1.0 / 48.0), code, ef);
  return DiferenciaLongitudes(antes, f.Astros[static_cast<std::size_t>(code)].Longitud) * 48.0;
}

}  // namespace astro
