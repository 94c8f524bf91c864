// astro-diag forces: the inputs the forces scoring used and every scored case, in the fixed key
// order the comparison scripts read.

#include <string>
#include <vector>

#include "app/chart_requirements.h"
#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/ephemeris.h"
#include "astro/forces_scoring.h"
#include "astro/settings_store.h"
#include "toolkit/core/text_utils.h"
#include "tools/astro-diag/diag_commands.h"
#include "tools/astro-diag/diag_common.h"
#include "tools/astro-diag/diag_moment.h"

namespace diag {

namespace {

bool EsPlanetaPuntuado(int code) { return code >= astro::ptSol && code <= astro::ptPluton && code != astro::ptTierra; }

// The set the chart callers ask the forces for: the planets, the stars and the nodes the
// options name.
std::vector<int> CuerposFuerzas() {
  const bool verdaderos = astro::LeeConfigBool("NodosVerdaderos");
  std::vector<int> r = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11};
  r.push_back(verdaderos ? astro::ptNodoNorteVerdadero : astro::ptNodoNorte);
  r.push_back(verdaderos ? astro::ptNodoSurVerdadero : astro::ptNodoSur);
  for (const int c : {astro::ptSpica, astro::ptRegulus, astro::ptAlgol}) r.push_back(c);
  return r;
}

}  // namespace

int ComandoForces(const std::vector<std::string>& args) {
  const TArgumentos a(args, {"utc", "local", "zone", "lat", "lon", "bodies", "eop", "tablas", "set"}, {"json"});
  if (a.Tiene("utc") == a.Tiene("local")) throw ErrorUso("give one of --utc and --local");
  if (a.Tiene("local") != a.Tiene("zone")) throw ErrorUso("--local and --zone go together");
  double lat = 0, lon = 0;
  LeeLugar(a, lat, lon);
  // The options start from the first-run defaults, as in a new installation.
  for (const std::string& linea : tk::DivideLineas(astro::BloquesPorDefecto())) {
    const std::size_t igual = linea.find('=');
    if (igual != std::string::npos) astro::PonConfig(linea.substr(0, igual), linea.substr(igual + 1));
  }
  AplicaAjustes(a);
  const std::vector<int> cuerpos = a.Tiene("bodies") ? LeeCuerpos(a.Valor("bodies")) : CuerposFuerzas();
  PreparaTablas(a);

  TSalida s;
  astro::TCartaAstral carta;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.FechaHoraUTC = LeeMomentoUTC(a, s, lat, lon);
  H.Latitud = lat;
  H.Longitud = lon;
  for (const int code : cuerpos) carta.Requisitos.Astros.set(code);
  // Whether the outer planets are scored and the next-house orb, as the program decides them.
  const TAjustesRequisitos ajustes = LeeAjustesRequisitos();
  carta.Requisitos.PuntuaTranspersonales = ajustes.PuntuaTranspersonales;
  carta.Requisitos.OrbeCasaSiguiente = ajustes.OrbeCasaSiguiente;
  astro::TFuerzasPlanetas f;
  astro::CalculaFuerzas(f, carta);

  for (int code = 0; code <= astro::kUltimoAstro; ++code) {
    if (!f.Requisitos.Astros[code]) continue;
    const astro::TDatosFuerzaPlaneta& d = f.Astros[code];
    const std::string k = "fin." + std::to_string(code) + ".";
    s.Numero(k + "lon", TextoAngulo(d.Longitud));
    s.Numero(k + "lon_1d", TextoAngulo(d.LongitudDiaAnterior));
    s.Numero(k + "speed", TextoAngulo(d.Calculado ? astro::VelocidadReal(f, code) : 0.0));
    s.Numero(k + "retro", d.Calculado && astro::EsRetrogrado(f.Instante, code) ? "1" : "0");
    s.Numero(k + "computed", d.Calculado ? "1" : "0");
  }
  for (int c = 1; c <= 12; ++c) s.Numero("fin.house." + std::to_string(c), TextoAngulo(astro::Cuspide(f, c)));
  s.Numero("fin.asc", TextoAngulo(f.Ascendente));
  s.Numero("fin.sun", TextoAngulo(f.LongitudSol));
  s.Numero("fin.sect", std::to_string(static_cast<int>(f.Secta)));

  // JSON objects cannot repeat a key: there each case key gets its position, ".1", ".2", ...
  const bool json = a.Tiene("json");
  for (int code = 0; code <= astro::kUltimoAstro; ++code) {
    if (!f.Requisitos.Astros[code] || !EsPlanetaPuntuado(code)) continue;
    const astro::TDatosFuerzaPlaneta& d = f.Astros[code];
    const std::string k = "forces." + std::to_string(code) + ".";
    s.Numero(k + "total", std::to_string(d.Puntos));
    int n = 0;
    for (const astro::TCasoDignidad& c : d.Dignidades) {
      ++n;
      std::string clave = k + "case";
      if (json) {
        clave += '.';
        clave += std::to_string(n);
      }
      s.Texto(clave,
              std::to_string(c.Caso) + " " + std::to_string(c.Puntos) + " " + std::to_string(c.Param1) + " " +
                  std::to_string(c.Param2) + " " + std::to_string(c.Param3) + " " + std::to_string(c.Param4) + " " +
                  std::to_string(c.Param5));
    }
  }
  s.Escribe(json);
  return kSalidaOk;
}

}  // namespace diag
