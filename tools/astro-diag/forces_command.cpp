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

// The forces.* keys are written only for the Sun through Pluto, without the Earth; other computed
// points still get their fin.* keys.
bool EsPlanetaPuntuado(int code) { return code >= astro::ptSol && code <= astro::ptPluton && code != astro::ptTierra; }

}  // namespace

// The order of steps matters. The first-run defaults go into the settings cache, --set then
// overrides them, the tables folder is switched, and only after that is the moment read, since
// reading it may need the zone rules.
int ComandoForces(const std::vector<std::string>& args) {
  const TArgumentos a(args, {"utc", "local", "zone", "lat", "lon", "bodies", "eop", "tablas", "set"}, {"json"});
  if (a.Tiene("utc") == a.Tiene("local")) throw ErrorUso("give one of --utc and --local");
  if (a.Tiene("local") != a.Tiene("zone")) throw ErrorUso("--local and --zone go together");
  double lat = 0, lon = 0;
  LeeLugar(a, lat, lon);
  // The options start from the first-run defaults, as in a new installation.
  for (const std::string& linea : tk::DivideLineas(astro::BloquesPorDefecto())) {
    // A line without '=' is skipped; the rest is split at its first '=', as --set does.
    const std::size_t igual = linea.find('=');
    if (igual != std::string::npos) astro::PonConfig(linea.substr(0, igual), linea.substr(igual + 1));
  }
  // This runs after the defaults, so a --set value replaces the default for the same key.
  AplicaAjustes(a);
  // The body list is parsed before PreparaTablas, so a bad --bodies value is reported before any
  // temporary folder is made.
  const std::vector<int> cuerpos = a.Tiene("bodies") ? LeeCuerpos(a.Valor("bodies")) : std::vector<int>{};
  PreparaTablas(a);

  TSalida s;
  astro::TCartaAstral carta;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.FechaHoraUTC = LeeMomentoUTC(a, s, lat, lon);
  H.Latitud = lat;
  H.Longitud = lon;
  // The set the program scores, or the asked bodies with the outer planets as the settings say.
  const TAjustesRequisitos ajustes = LeeAjustesRequisitos();
  // With --bodies, only those bodies are passed to FijaRequisitosFuerzas; without it, the set
  // comes from the settings alone.
  if (a.Tiene("bodies")) {
    astro::TConjuntoAstros astros;
    for (const int code : cuerpos) astros.set(code);
    FijaRequisitosFuerzas(carta.Requisitos, ajustes, astros);
  } else {
    FijaRequisitosFuerzas(carta.Requisitos, ajustes);
  }
  astro::TFuerzasPlanetas f;
  astro::CalculaFuerzas(f, carta);

  for (int code = 0; code <= astro::kUltimoAstro; ++code) {
    // The loop follows the set the scoring actually used (f.Requisitos), which can differ from the
    // asked --bodies.
    if (!f.Requisitos.Astros[code]) continue;
    const astro::TDatosFuerzaPlaneta& d = f.Astros[code];
    const std::string k = "fin." + std::to_string(code) + ".";
    s.Numero(k + "lon", TextoAngulo(d.Longitud));
    s.Numero(k + "lon_1d", TextoAngulo(d.LongitudDiaAnterior));
    // A point that could not be computed reports speed 0 and retro 0 instead of a value derived
    // from a missing longitude.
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
  // This is a second pass, so every forces.* key comes after all the fin.* keys.
  for (int code = 0; code <= astro::kUltimoAstro; ++code) {
    if (!f.Requisitos.Astros[code] || !EsPlanetaPuntuado(code)) continue;
    const astro::TDatosFuerzaPlaneta& d = f.Astros[code];
    const std::string k = "forces." + std::to_string(code) + ".";
    s.Numero(k + "total", std::to_string(d.Puntos));
    int n = 0;
    for (const astro::TCasoDignidad& c : d.Dignidades) {
      ++n;
      std::string clave = k + "case";
      // In text mode each case repeats the key "forces.<code>.case"; in JSON the keys become
      // ".case.1", ".case.2", and so on.
      if (json) {
        clave += '.';
        clave += std::to_string(n);
      }
      // Seven integers separated by spaces: the case, its points, then Param1 to Param5.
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
