// astro-diag jd and deltat: the time scales of a UTC moment, and Delta-T of a month.

#include <iostream>
#include <memory>

#include "astro/angles.h"
#include "astro/eop_table.h"
#include "astro/time_scales.h"
#include "toolkit/core/program.h"
#include "tools/astro-diag/diag_commands.h"
#include "tools/astro-diag/diag_common.h"

namespace diag {

namespace {

// Radians to arc seconds: 180/π degrees per radian times 3600 arc seconds per degree, about 206265
// per radian.
constexpr double kRadASegundosArco = 180.0 / astro::kPi * 3600.0;

std::string Grados(double x) { return TextoReal(x, 9); }

}  // namespace

// Reads the UTC moment and installs the earth-orientation table before any of the computations
// below. It then reports Julian days in UTC, UT1 and TT, Delta-T, mean and apparent sidereal time,
// mean and true obliquity, and nutation.
int ComandoJd(const std::vector<std::string>& args) {
  const TArgumentos a(args, {"utc", "eop", "tablas"}, {"json"});
  const astro::TFechaHora utc = LeeMomento(a.Valor("utc"), true);
  const std::string eop = a.Tiene("eop") ? a.Valor("eop") : "on";
  if (eop != "on" && eop != "off") throw ErrorUso("--eop takes on or off");
  if (eop == "off" && a.Tiene("tablas")) throw ErrorUso("--tablas needs --eop on");

  // With --eop off an empty table is installed. With on, the file from the folder is used, and an
  // empty table stands in when it cannot be loaded, in which case UT1 is taken as UTC.
  if (eop == "off") {
    astro::FijaTablaEOPDias(std::make_shared<astro::TTablaEOPDias>());
  } else {
    // Without --tablas the folder is "tablas" beside the program. A missing slash is added, so
    // "/data/eop" reads "/data/eop/eopc04.txt". An empty --tablas stays empty and reads
    // "eopc04.txt" from the working directory.
    std::string carpeta = a.Tiene("tablas") ? a.Valor("tablas") : tk::CarpetaPrograma() + "tablas";
    if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
    const std::string ruta = carpeta + "eopc04.txt";
    std::shared_ptr<const astro::TTablaEOPDias> tabla = astro::CargaTablaEOPDias(ruta);
    if (!tabla) {
      std::cerr << "astro-diag jd: no earth-orientation table " << ruta << "; UT1 is taken as UTC\n";
      tabla = std::make_shared<astro::TTablaEOPDias>();
    }
    astro::FijaTablaEOPDias(tabla);
  }

  const astro::TFechaJuliana F = astro::CalculaFechaJuliana(utc);
  double ut1MenosUtc = 0;
  astro::CorreccionEOP(utc, ut1MenosUtc);
  double dpsi = 0, deps = 0;
  astro::Nutacion(F, dpsi, deps);

  TSalida s;
  s.Texto("input.utc", TextoMomento(utc));
  s.Numero("jd.utc", TextoReal(astro::DiaJuliano(utc), 9));
  s.Numero("eop.ut1_utc_s", TextoReal(ut1MenosUtc, 6));
  s.Numero("jd.ut1", TextoReal(F.JDUT, 9));
  // DeltaT is held in days. Multiplying by 86400 gives seconds, e.g. 0.0008 d gives 69.12 s.
  s.Numero("deltat.s", TextoReal(F.DeltaT * 86400.0, 6));
  s.Numero("jd.tt", TextoReal(F.JDTT, 9));
  s.Numero("st.gmst_deg", Grados(astro::ReduceGrados(astro::TiempoSidereoMedioGrados(F))));
  s.Numero("st.gast_deg", Grados(astro::ReduceGrados(astro::TiempoSidereoAparenteGrados(F))));
  s.Numero("eps.mean_deg", Grados(astro::OblicuidadMedia(F) * astro::kRadAGrad));
  s.Numero("eps.true_deg", Grados(astro::OblicuidadVerdadera(F) * astro::kRadAGrad));
  // The nutation angles come back in radians, so they are scaled here to arc seconds.
  s.Numero("nut.dpsi_arcsec", TextoReal(dpsi * kRadASegundosArco, 6));
  s.Numero("nut.deps_arcsec", TextoReal(deps * kRadASegundosArco, 6));
  s.Escribe(a.Tiene("json"));
  return kSalidaOk;
}

// The month defaults to January and must be 1..12; the year is not range-checked here.
int ComandoDeltat(const std::vector<std::string>& args) {
  const TArgumentos a(args, {"year", "month"}, {"json"});
  const int anyo = a.Entero("year");
  const int mes = a.Tiene("month") ? a.Entero("month") : 1;
  if (mes < 1 || mes > 12) throw ErrorUso("--month must be 1..12");
  TSalida s;
  s.Numero("input.year", std::to_string(anyo));
  s.Numero("input.month", std::to_string(mes));
  s.Numero("deltat.s", TextoReal(astro::DeltaT(anyo, mes) * 86400.0, 6));
  s.Escribe(a.Tiene("json"));
  return kSalidaOk;
}

}  // namespace diag
