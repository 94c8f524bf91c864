#include "tools/astro-diag/diag_moment.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "astro/angles.h"
#include "astro/eop_table.h"
#include "astro/houses.h"
#include "astro/tz_rules.h"
#include "toolkit/core/program.h"

namespace diag {

namespace {

// The engine reads every table from <program folder>/tablas/. Another folder is reached
// through a private program folder whose "tablas" links to it; removed at exit.
std::filesystem::path& CarpetaEnlace() {
  static std::filesystem::path carpeta;
  return carpeta;
}

void BorraCarpetaEnlace() {
  std::error_code ec;
  if (!CarpetaEnlace().empty()) std::filesystem::remove_all(CarpetaEnlace(), ec);
}

void UsaCarpetaTablas(const std::string& dir) {
  std::error_code ec;
  const std::filesystem::path destino = std::filesystem::absolute(dir, ec);
  if (ec || !std::filesystem::is_directory(destino, ec)) throw ErrorUso("--tablas: not a folder: " + dir);
  std::string plantilla = (std::filesystem::temp_directory_path(ec) / "astro-diag-XXXXXX").string();
  if (ec || !mkdtemp(plantilla.data())) throw ErrorUso("--tablas: cannot make a temporary folder");
  CarpetaEnlace() = plantilla;
  std::atexit(BorraCarpetaEnlace);
  std::filesystem::create_directory_symlink(destino, CarpetaEnlace() / "tablas", ec);
  if (ec) throw ErrorUso("--tablas: cannot link " + dir);
  tk::FijaIdentidadPrograma(tk::NombrePrograma(), CarpetaEnlace().string() + "/");
  astro::TzReinicia();
  astro::FijaTablaEOPDias(nullptr);
}

}  // namespace

void PreparaTablas(const TArgumentos& a) {
  if (a.Tiene("tablas")) UsaCarpetaTablas(a.Valor("tablas"));
  if (!a.Tiene("eop")) return;
  const std::string& eop = a.Valor("eop");
  if (eop == "off") {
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
  astro::CorreccionEOP(F.FechaHora, ut1utc);
  s.Numero("jd.utc", TextoDiaJuliano(astro::DiaJuliano(F.FechaHora)));
  s.Numero("eop.ut1_utc_s", TextoSegundos(ut1utc));
  s.Numero("jd.ut1", TextoDiaJuliano(F.JDUT));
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
  s.Numero("eps.mean_deg", TextoAngulo(astro::OblicuidadMedia(F) * kRadAGrad));
  s.Numero("eps.true_deg", TextoAngulo(astro::OblicuidadVerdadera(F) * kRadAGrad));
  s.Numero("eps.asc_deg", TextoAngulo(astro::OblicuidadEcliptica(F) * kRadAGrad));
  s.Numero("nut.dpsi_arcsec", TextoSegundos(dpsi * kRadAGrad * 3600.0));
  s.Numero("nut.deps_arcsec", TextoSegundos(deps * kRadAGrad * 3600.0));
}

}  // namespace diag
