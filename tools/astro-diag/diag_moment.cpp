/*
 * Helpers for the commands that compute a moment. Another tables folder is reached through a
 * temporary program folder holding a "tablas" link, which is removed at exit. Other helpers read
 * the --bodies list, the place, the --set overrides and the input moment, and write the
 * time-scale, sidereal-time, obliquity and nutation keys with fixed decimals. The order of calls
 * matters: PreparaTablas must run before LeeMomentoUTC, because the zone rules for --local come
 * from the tables folder.
 */
#include "tools/astro-diag/diag_moment.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "astro/angles.h"
#include "astro/astro_error.h"
#include "astro/chart_points.h"
#include "astro/eop_table.h"
#include "astro/houses.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "toolkit/core/program.h"

namespace diag {

namespace {

// The engine reads every table from <program folder>/tablas/. Another folder is reached
// through a private program folder whose "tablas" links to it; removed at exit.
std::filesystem::path& CarpetaEnlace() {
  // The path stays empty until UsaCarpetaTablas sets it; while it is empty, BorraCarpetaEnlace
  // does nothing.
  static std::filesystem::path carpeta;
  return carpeta;
}

// This runs from atexit, so it uses the error_code overload: a failed removal is ignored instead
// of throwing during exit. remove_all deletes the link itself and does not follow it into the real
// tables.
void BorraCarpetaEnlace() {
  std::error_code ec;
  if (!CarpetaEnlace().empty()) std::filesystem::remove_all(CarpetaEnlace(), ec);
}

void UsaCarpetaTablas(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path destino = std::filesystem::absolute(dir, ec);
  if (ec || !std::filesystem::is_directory(destino, ec)) throw ErrorUso("--tablas: not a folder: " + dir);
  // mkdtemp replaces the six X's in place and creates a folder with a unique name. Since C++17,
  // data() gives a writable buffer.
  std::string plantilla = (std::filesystem::temp_directory_path(ec) / "astro-diag-XXXXXX").string();
  if (ec || !mkdtemp(plantilla.data())) throw ErrorUso("--tablas: cannot make a temporary folder");
  CarpetaEnlace() = plantilla;
  std::atexit(BorraCarpetaEnlace);
  std::filesystem::create_directory_symlink(destino, CarpetaEnlace() / "tablas", ec);
  if (ec) throw ErrorUso("--tablas: cannot link " + dir);
  // The folder name is given with a trailing "/"; the engine then finds its tables at <temporary
  // folder>/tablas, which is the link.
  tk::FijaIdentidadPrograma(tk::NombrePrograma(), CarpetaEnlace().string() + "/");
  astro::TzReinicia();
  // This runs after the program folder changes, and it sets the EOP table to nullptr, which is not
  // the same as the empty table that --eop off installs.
  astro::FijaTablaEOPDias(nullptr);
}

// The whole text must be an integer. "-3" parses (and EsCuerpo rejects it later), while "6-15"
// does not, because parsing stops at the '-'.
bool LeeCodigo(const std::string& t, int& code) {
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
  return ec == std::errc() && p == t.data() + t.size();
}

// Accepts codes from the Sun up to kUltimoAstro, except the Earth, the Ascendant-to-FondoCielo
// range and the Part of Fortune.
bool EsCuerpo(int code) {
  return code >= astro::ptSol && code <= astro::kUltimoAstro && code != astro::ptTierra &&
         !(code >= astro::ptAscendente && code <= astro::ptFondoCielo) && code != astro::ptFortuna;
}

}  // namespace

std::vector<int> LeeCuerpos(const std::string& lista) {
  std::vector<int> codes;
  std::size_t inicio = 0;
  while (inicio <= lista.size()) {
    const std::size_t coma = lista.find(',', inicio);
    const std::string pieza = lista.substr(inicio, coma == std::string::npos ? std::string::npos : coma - inicio);
    // Setting inicio past the end stops the loop once the last piece has been handled.
    inicio = coma == std::string::npos ? lista.size() + 1 : coma + 1;
    int a = 0, b = 0;
    const std::size_t guion = pieza.find('-');
    // A plain code is tried first, so "5" is the range 5..5. A range is split at its first dash,
    // and guion > 0 keeps a leading '-' from being read as a range.
    if (LeeCodigo(pieza, a)) {
      b = a;
    } else if (guion != std::string::npos && guion > 0 && LeeCodigo(pieza.substr(0, guion), a) &&
               LeeCodigo(pieza.substr(guion + 1), b)) {
      // A reversed range such as "15-6" is an error rather than an empty selection.
      if (a > b) throw ErrorUso("--bodies: empty range " + pieza);
    } else {
      // A name is looked up last; a lookup result of 0 means no such point.
      a = b = astro::AstroDeNomConfig(pieza);
      if (a == 0) throw ErrorUso("--bodies: unknown point " + pieza);
    }
    // Every code in the range is checked, so one bad code rejects the whole list. Duplicates are
    // kept in the given order: "1,1" gives two entries.
    for (int c = a; c <= b; ++c) {
      if (!EsCuerpo(c)) throw ErrorUso("--bodies: " + std::to_string(c) + " is no body of the ephemeris");
      codes.push_back(c);
    }
  }
  return codes;
}

void LeeLugar(const TArgumentos& a, double& lat, double& lon) {
  lat = a.Real("lat");
  lon = a.Real("lon");
  // from_chars accepts "nan" and "inf", so isfinite is needed here. Both bounds are inclusive.
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180)
    throw ErrorUso("--lat must lie in [-90, 90] and --lon in [-180, 180]");
}

void AplicaAjustes(const TArgumentos& a) {
  for (const std::string& ajuste : a.Valores("set")) {
    const std::size_t igual = ajuste.find('=');
    // The text is split at the first '=', so a value may itself contain '='. "k=" sets an empty
    // value, while "=v" is rejected.
    if (igual == std::string::npos || igual == 0) throw ErrorUso("--set takes KEY=VALUE");
    astro::PonConfig(ajuste.substr(0, igual), ajuste.substr(igual + 1));
  }
}

// Only --utc accepts the "jd:" form. The keys are written in the order input.utc, input.local,
// then the tz.* keys.
astro::TFechaHora LeeMomentoUTC(const TArgumentos& a, TSalida& s, double lat, double lon) {
  if (a.Tiene("utc")) {
    const astro::TFechaHora utc = LeeMomento(a.Valor("utc"), true);
    s.Texto("input.utc", TextoMomento(utc));
    return utc;
  }
  const astro::TFechaHora local = LeeMomento(a.Valor("local"), false);
  const astro::THoraLocalResuelta r = astro::LocalAUTC(a.Valor("zone"), local, lat, lon);
  // A moment the zone rules cannot resolve is thrown as ErrorAstro carrying the resolver's
  // message, not as ErrorUso.
  if (!r.Valida) throw astro::ErrorAstro(r.Mensaje);
  s.Texto("input.utc", TextoMomento(r.UTC));
  s.Texto("input.local", TextoMomento(local));
  s.Numero("tz.std_h", TextoReal(r.Estandar));
  s.Numero("tz.dst_h", TextoReal(r.Ahorro));
  s.Texto("tz.resolution", astro::NombreResolucionLocal(r.Tipo));
  return r.UTC;
}

void PreparaTablas(const TArgumentos& a) {
  // The folder is switched before --eop is applied because switching resets the EOP table to
  // nullptr; in the opposite order, --eop off would be lost.
  if (a.Tiene("tablas")) UsaCarpetaTablas(a.Valor("tablas"));
  if (!a.Tiene("eop")) return;
  const std::string& eop = a.Valor("eop");
  if (eop == "off") {
    // An empty table is what disables the UT1-UTC correction.
    astro::FijaTablaEOPDias(std::make_shared<const astro::TTablaEOPDias>());
  } else if (eop != "on") {
    throw ErrorUso("--eop takes on or off");
  }
}

std::string TextoAngulo(double x) { return TextoReal(x, 9); }
std::string TextoDiaJuliano(double x) { return TextoReal(x, 9); }
std::string TextoSegundos(double x) { return TextoReal(x, 6); }

void ClavesTiempo(TSalida& s, const astro::TFechaJuliana& F) {
  double ut1utc = 0;
  // CorreccionEOP's return value is ignored, so ut1utc keeps its 0 whenever the call leaves it
  // unset.
  astro::CorreccionEOP(F.FechaHora, ut1utc);
  s.Numero("jd.utc", TextoDiaJuliano(astro::DiaJuliano(F.FechaHora)));
  s.Numero("eop.ut1_utc_s", TextoSegundos(ut1utc));
  s.Numero("jd.ut1", TextoDiaJuliano(F.JDUT));
  // DeltaT is kept in days and multiplied by 86400 to get seconds; 0.0008 day is 69.12 s.
  s.Numero("deltat.s", TextoSegundos(F.DeltaT * 86400.0));
  s.Numero("jd.tt", TextoDiaJuliano(F.JDTT));
}

void ClavesTiempoSidereo(TSalida& s, const astro::TFechaJuliana& F, double longitud) {
  using astro::kRadAGrad;
  s.Numero("st.gmst_deg", TextoAngulo(astro::ReduceGrados(astro::TiempoSidereoMedioGrados(F))));
  s.Numero("st.gast_deg", TextoAngulo(astro::ReduceGrados(astro::TiempoSidereoAparenteGrados(F))));
  s.Numero("st.lmst_deg", TextoAngulo(astro::TiempoSidereoLocal(F, longitud)));
  s.Numero("st.last_deg", TextoAngulo(astro::TiempoSidereoAparenteLocal(F, longitud)));
  double dpsi = 0, deps = 0;
  astro::Nutacion(F, dpsi, deps);
  // The obliquities and nutations come back in radians. kRadAGrad turns them into degrees, and a
  // further ×3600 gives arcseconds for the nutation terms.
  s.Numero("eps.mean_deg", TextoAngulo(astro::OblicuidadMedia(F) * kRadAGrad));
  s.Numero("eps.true_deg", TextoAngulo(astro::OblicuidadVerdadera(F) * kRadAGrad));
  s.Numero("eps.asc_deg", TextoAngulo(astro::OblicuidadEcliptica(F) * kRadAGrad));
  s.Numero("nut.dpsi_arcsec", TextoSegundos(dpsi * kRadAGrad * 3600.0));
  s.Numero("nut.deps_arcsec", TextoSegundos(deps * kRadAGrad * 3600.0));
}

}  // namespace diag
