// astro-diag tz: the offsets of a zone at an instant or a local time, or its changes.

#include <iostream>

#include "astro/tz_rules.h"
#include "astro/tz_seconds.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/text_utils.h"
#include "tools/astro-diag/diag_commands.h"
#include "tools/astro-diag/diag_common.h"

namespace diag {

namespace {

// Coordinates for the built-in Spanish rules when none are given.
void LugarPorDefecto(const std::string& zona, double& lat, double& lon) {
  // The match ignores case and accents, so "europe/madrid" also gets Madrid's coordinates. Any
  // other zone leaves lat and lon as the caller set them, which is 0, 0 in ComandoTz.
  if (tk::TextosIguales(zona, "Atlantic/Canary", tk::kOpcSinCaso | tk::kOpcSinAcentos)) {
    lat = 28.4636;  // Santa Cruz de Tenerife
    lon = -16.2518;
  } else if (tk::TextosIguales(zona, "Europe/Madrid", tk::kOpcSinCaso | tk::kOpcSinAcentos)) {
    lat = 40.4165;
    lon = -3.7026;
  }
}

// Prints one line per change of the zone's offsets between the two years, or the lookup's message
// on stderr with exit code 1.
int Transiciones(const TArgumentos& a, const std::string& zona, double lat, double lon, bool builtins) {
  if (a.Tiene("json") || a.Tiene("utc") || a.Tiene("local")) {
    throw ErrorUso("--transitions takes neither --utc, --local nor --json");
  }
  const int desde = a.Entero("from");
  const int hasta = a.Entero("to");
  // Years must lie in 1..9998 with from <= to. The from > to test also rejects a from above 9998
  // or a to below 1; e.g. --from 2024 --to 2023 is a usage error.
  if (desde < 1 || hasta > 9998 || desde > hasta) throw ErrorUso("--from and --to must be years with from <= to");
  std::vector<astro::TTransicionZona> lista;
  std::string mensaje;
  astro::TFuenteZona fuente{};
  if (!astro::TransicionesZona(zona, desde, hasta, lat, lon, builtins, lista, mensaje, fuente)) {
    std::cerr << mensaje << "\n";
    return kSalidaError;
  }
  for (const astro::TTransicionZona& t : lista) {
    // Each line holds the UTC instant to the second and the total offsets before and after the
    // change in seconds. It then gives the standard and daylight parts after the change in hours,
    // e.g. 3600 s printed as 1.
    std::cout << TextoMomentoSegundos(t.UTCSeg) << ' ' << t.TotalAntesSeg << ' ' << t.TotalDespuesSeg << ' '
              << TextoReal(t.EstandarDespuesSeg / 3600.0) << ' ' << TextoReal(t.AhorroDespuesSeg / 3600.0) << '\n';
  }
  return kSalidaOk;
}

}  // namespace

int ComandoTz(const std::vector<std::string>& args) {
  const TArgumentos a(args, {"zone", "utc", "local", "lat", "lon", "from", "to"},
                      {"no-builtin", "json", "transitions"});
  const std::string zona = a.Valor("zone");
  const bool builtins = !a.Tiene("no-builtin");
  // --lat and --lon come both or neither. Without them, only Atlantic/Canary and Europe/Madrid get
  // built-in coordinates.
  if (a.Tiene("lat") != a.Tiene("lon")) throw ErrorUso("--lat and --lon go together");
  double lat = 0;
  double lon = 0;
  if (a.Tiene("lat")) {
    lat = a.Real("lat");
    lon = a.Real("lon");
  } else {
    LugarPorDefecto(zona, lat, lon);
  }
  // --transitions is handled before the --utc/--local rule, and Transiciones itself rejects --utc,
  // --local and --json.
  if (a.Tiene("transitions")) return Transiciones(a, zona, lat, lon, builtins);
  if (a.Tiene("from") || a.Tiene("to")) throw ErrorUso("--from and --to need --transitions");
  // Exactly one of --utc and --local is required.
  if (a.Tiene("utc") == a.Tiene("local")) throw ErrorUso("give one of --utc and --local");

  TSalida s;
  astro::TFechaHora utc = 0;
  double estandar = 0;
  double ahorro = 0;
  std::string mensaje;
  astro::TFuenteZona fuente{};
  if (a.Tiene("utc")) {
    utc = LeeMomento(a.Valor("utc"), true);
    if (!astro::BuscaOffsetsZonaUTC(zona, utc, lat, lon, estandar, ahorro, mensaje, builtins, fuente)) {
      std::cerr << mensaje << "\n";
      return kSalidaError;
    }
    s.Texto("input.utc", TextoMomento(utc));
  } else {
    const astro::TFechaHora local = LeeMomento(a.Valor("local"), false);
    // Local times are resolved to UTC by the zone rules. The kind of resolution r.Tipo is reported
    // as tz.resolution, and an invalid result ends with exit code 1.
    const astro::THoraLocalResuelta r = astro::LocalAUTC(zona, local, lat, lon, builtins);
    if (!r.Valida) {
      std::cerr << r.Mensaje << "\n";
      return kSalidaError;
    }
    utc = r.UTC;
    estandar = r.Estandar;
    ahorro = r.Ahorro;
    fuente = r.Fuente;
    s.Texto("input.utc", TextoMomento(utc));
    s.Texto("input.local", TextoMomento(local));
    s.Numero("tz.std_h", TextoReal(estandar));
    s.Numero("tz.dst_h", TextoReal(ahorro));
    s.Texto("tz.resolution", astro::NombreResolucionLocal(r.Tipo));
  }
  s.Texto("zone", zona);
  s.Texto("source", astro::NombreFuenteZona(fuente));
  s.Texto("utc", TextoMomento(utc));
  // The local time is rebuilt from UTC by adding the total offset as a fraction of a day. For
  // example, standard 1 h plus daylight 1 h adds 2/24 day.
  s.Texto("local", TextoMomento(tk::SumaDias(utc, (estandar + ahorro) / 24.0)));
  s.Numero("std_h", TextoReal(estandar));
  s.Numero("dst_h", TextoReal(ahorro));
  s.Numero("total_h", TextoReal(estandar + ahorro));
  s.Escribe(a.Tiene("json"));
  return kSalidaOk;
}

}  // namespace diag
