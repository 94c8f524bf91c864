// astro-diag chart: the time scales, every asked point and the houses of a moment and place,
// and on request its solar return, in the fixed key order the comparison scripts read.

#include <cmath>
#include <string>
#include <vector>

#include "app/chart_requirements.h"
#include "astro/angles.h"
#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "tools/astro-diag/diag_commands.h"
#include "tools/astro-diag/diag_common.h"
#include "tools/astro-diag/diag_moment.h"

namespace diag {

namespace {

constexpr const char* kCuerposPorDefecto = "1-4,6-15,20-23,25-32";

// The rule of the chart's retrograde flag: the Sun, the Moon, the mean nodes and the stars never;
// any other point when its longitude 0.0417 day later lies behind.
bool Retrogrado(const astro::TFechaJuliana& F, int code, double lon) {
  switch (code) {
    case astro::ptSol:
    case astro::ptLuna:
    case astro::ptNodoNorte:
    case astro::ptNodoSur:
    case astro::ptSpica:
    case astro::ptRegulus:
    case astro::ptAlgol: return false;
    default: break;
  }
  double despues = 0;
  if (!astro::CalculaPosicionAstro(astro::FechaJulianaMas(F, 0.0417), code, despues)) return false;
  return astro::DiferenciaLongitudes(lon, despues) < 0;
}

void ClavesCuerpo(TSalida& s, const astro::TFechaJuliana& F, int code) {
  const std::string k = "body." + std::to_string(code) + ".";
  double lon = 0;
  const bool calculado = astro::CalculaPosicionAstro(F, code, lon);
  if (!calculado) lon = 0;
  // Speed as the forces compute it: half an hour back, degrees per day.
  double velocidad = 0;
  double antes = 0;
  if (calculado && astro::CalculaPosicionAstro(astro::FechaJulianaMenos(F, 1.0 / 48.0), code, antes))
    velocidad = astro::DiferenciaLongitudes(antes, lon) * 48.0;
  s.Texto(k + "name", astro::NomConfigAstro(code));
  s.Numero(k + "computed", calculado ? "1" : "0");
  s.Texto(k + "source", astro::NombreFuentePosicion(astro::FuentePosicion(F, code)));
  s.Numero(k + "lon", TextoAngulo(lon));
  s.Numero(k + "speed_deg_day", TextoAngulo(velocidad));
  s.Numero(k + "retro", calculado && Retrogrado(F, code, lon) ? "1" : "0");
}

// The chart of the asked bodies with the Ascendant and the Midheaven: every aspect type within
// 5° (the wheel's orb) between any two of them, and the applying test. With a return year (not
// 0) also the solar return of that year at the natal place.
astro::TCartaAstral CartaDiagnostico(astro::TFechaHora utc, double lat, double lon, const std::vector<int>& cuerpos,
                                     int anyoRevolucion) {
  astro::TCartaAstral carta;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.FechaHoraUTC = utc;
  H.Latitud = lat;
  H.Longitud = lon;
  if (anyoRevolucion != 0) {
    carta.Requisitos.RevolucionSolar = true;
    carta.Requisitos.AnyoRevolucion = anyoRevolucion;
    carta.Datos.HoraYLugar[astro::CRevol] = H;
  }
  FijaRequisitosCarta(carta.Requisitos, LeeAjustesRequisitos());
  for (const int code : cuerpos) carta.Requisitos.Astros.set(code);
  astro::TAspectosMostrar todos;
  for (int tipo = 1; tipo <= 7; ++tipo) todos.Aspectos.set(tipo);
  todos.AstrosA = carta.Requisitos.Astros;
  todos.AstrosA.set(astro::ptAscendente);
  todos.AstrosA.set(astro::ptMedioCielo);
  todos.AstrosB = todos.AstrosA;
  todos.Orbe = 5;
  carta.Requisitos.Aspectos.push_back(todos);
  astro::CalculaCarta(carta);
  return carta;
}

// "type a b orb applying": the natal point a, the point b of the chart the list belongs to.
void ClavesAspectos(TSalida& s, const std::string& prefijo, const astro::TCalculosCarta& c) {
  int n = 0;
  for (const astro::TDatosAspecto& x : c.Aspectos) {
    const double orbe = std::fabs(astro::AnguloAspecto(x.Tipo) - astro::DistanciaAngular(x.Longitud1, x.Longitud2));
    s.Texto(prefijo + std::to_string(++n), std::to_string(x.Tipo) + " " + std::to_string(x.Astro1) + " " +
                                               std::to_string(x.Astro2) + " " + TextoAngulo(orbe) + " " +
                                               (x.Aplicativo ? "1" : "0"));
  }
}

}  // namespace

int ComandoChart(const std::vector<std::string>& args) {
  const TArgumentos a(args, {"utc", "local", "zone", "lat", "lon", "bodies", "eop", "tablas", "set", "return"},
                      {"json"});
  if (a.Tiene("utc") == a.Tiene("local")) throw ErrorUso("give one of --utc and --local");
  if (a.Tiene("local") != a.Tiene("zone")) throw ErrorUso("--local and --zone go together");
  double lat = 0, lon = 0;
  LeeLugar(a, lat, lon);
  const std::vector<int> cuerpos = LeeCuerpos(a.Tiene("bodies") ? a.Valor("bodies") : kCuerposPorDefecto);
  const int anyoRevolucion = a.Tiene("return") ? a.Entero("return") : 0;
  if (a.Tiene("return") && (anyoRevolucion < 1 || anyoRevolucion > 9999))
    throw ErrorUso("--return takes a year from 1 to 9999");
  // The settings reach only the chart computation's keys (next-house orb, sect degrees).
  AplicaAjustes(a);
  PreparaTablas(a);

  TSalida s;
  const astro::TFechaHora utc = LeeMomentoUTC(a, s, lat, lon);

  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(utc);
  ClavesTiempo(s, F);
  ClavesTiempoSidereo(s, F, lon);
  for (const int code : cuerpos) ClavesCuerpo(s, F, code);

  // The chart's cusps: Placidus, or Porphyry where the Placidus cusps would cross.
  const astro::TCartaAstral carta = CartaDiagnostico(utc, lat, lon, cuerpos, anyoRevolucion);
  const astro::TCalculosCarta& c = carta.Calculos[astro::CNatal];
  for (int k = 1; k <= 12; ++k) s.Numero("house." + std::to_string(k), TextoAngulo(astro::Cuspide(c, k)));
  s.Numero("asc", TextoAngulo(astro::Cuspide(c, 1)));
  s.Numero("mc", TextoAngulo(astro::Cuspide(c, 10)));
  s.Numero("houses.polar", astro::CasasPolares(F, lat) ? "1" : "0");
  s.Texto("houses.system", c.SistemaCasas == astro::TSistemaCasas::Porfirio ? "porphyry" : "placidus");
  s.Numero("fortuna", TextoAngulo(astro::ParteFortuna(F, lat, lon)));
  s.Numero("diurna", c.Diurna ? "1" : "0");
  s.Numero("secta", std::to_string(static_cast<int>(c.Secta)));
  ClavesAspectos(s, "aspect.", c);
  if (anyoRevolucion != 0) {
    // The return points: the asked bodies, then the Ascendant and the Midheaven the aspects use.
    const astro::TCalculosCarta& r = carta.Calculos[astro::CRevol];
    s.Texto("return.moment.utc", TextoMomento(carta.Datos.HoraYLugar[astro::CRevol].FechaHoraUTC));
    std::vector<int> puntos = cuerpos;
    puntos.push_back(astro::ptAscendente);
    puntos.push_back(astro::ptMedioCielo);
    for (const int code : puntos)
      s.Numero("return.body." + std::to_string(code) + ".lon", TextoAngulo(r.Astros[code].Longitud));
    ClavesAspectos(s, "return.aspect.", r);
  }
  s.Escribe(a.Tiene("json"));
  return kSalidaOk;
}

}  // namespace diag
