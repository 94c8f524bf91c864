#include "tools/reportdemo/natal_mode.h"

#include <cctype>
#include <exception>
#include <memory>

#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "document/doc.h"
#include "reports/natal_report.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/int_list.h"

namespace reportdemo {

namespace {

// The bodies the main window lets the user show, by their "Mostrar" keys.
constexpr int kAstrosMostrables[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 20, 22, 32, 25, 26, 24, 14, 13, 27, 28, 29, 12, 31, 30, 15};

bool Mostrado(int code) { return astro::LeeConfigBool("Mostrar" + astro::NomConfigAstro(code)); }

std::string NombreLugar(const std::string& zona) {
  if (zona.empty()) return "?";
  std::string n = zona.substr(zona.find_last_of('/') + 1);
  for (char& c : n)
    if (c == '_') c = ' ';
  return n;
}

// The official time and the offsets of the zone at the UTC moment (none: UTC itself).
void FijaMomento(astro::THoraYLugar& H, const Argumentos& a) {
  const MomentoUTC& m = *a.utc;
  H.FechaHoraUTC = tk::CreaFecha(m.dia, m.mes, m.anio, 0) + (m.hora * 3600.0 + m.minuto * 60.0 + m.segundo) / 86400.0;
  double estandar = 0, verano = 0;
  std::string mensaje;
  if (!a.zona.empty()) astro::BuscaOffsetsZonaUTC(a.zona, H.FechaHoraUTC, H.Latitud, H.Longitud, estandar, verano, mensaje);
  H.OffsetEstandar = estandar;
  H.OffsetVerano = verano;
  astro::RecalculaFechaHoraOficial(H);
}

}  // namespace

std::string CompruebaZona(const Argumentos& a) {
  if (a.zona.empty()) return {};
  double estandar = 0, verano = 0;
  std::string mensaje;
  const MomentoUTC& m = *a.utc;
  const double utc = tk::CreaFecha(m.dia, m.mes, m.anio, 0);
  if (!astro::BuscaOffsetsZonaUTC(a.zona, utc, *a.latitud, *a.longitud, estandar, verano, mensaje))
    return "--zone: " + (mensaje.empty() ? "unknown zone " + a.zona : mensaje);
  return {};
}

astro::TCartaAstral CartaNatalDeArgumentos(const Argumentos& a) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = a.nombre.empty() ? "Carta Astral" : a.nombre;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.MarcaLugarManual = astro::kMarcaManual;
  H.MarcaOffsetManual = astro::kMarcaManual;
  H.NomPoblacion = H.NomCortoPoblacion = NombreLugar(a.zona);
  H.Latitud = *a.latitud;
  H.Longitud = *a.longitud;
  FijaMomento(H, a);

  astro::TRequisitosCarta& R = carta.Requisitos;
  R.OrbeCasaSiguiente = astro::LeeConfigReal("OrbeCasaSiguiente", 0.0);
  R.NodosVerdaderos = astro::LeeConfigBool("NodosVerdaderos");
  for (const int code : kAstrosMostrables) {
    if (!Mostrado(code)) continue;
    int c = code;
    if (R.NodosVerdaderos && c == astro::ptNodoNorte) c = astro::ptNodoNorteVerdadero;
    if (R.NodosVerdaderos && c == astro::ptNodoSur) c = astro::ptNodoSurVerdadero;
    R.Astros.set(static_cast<std::size_t>(c));
  }
  astro::TAspectosMostrar m;
  for (int tipo = 1; tipo <= 7; ++tipo)
    if (astro::LeeConfigBool("Mostrar" + astro::NomConfigAspecto(tipo))) m.Aspectos.set(static_cast<std::size_t>(tipo));
  for (int code = 1; code <= 11; ++code)
    if (R.Astros.test(static_cast<std::size_t>(code))) m.AstrosA.set(static_cast<std::size_t>(code));
  m.AstrosB = R.Astros;
  m.AstrosB.set(astro::ptAscendente);
  m.AstrosB.set(astro::ptMedioCielo);
  m.Orbe = 5.0;
  R.Aspectos.push_back(m);
  R.InfoEsquinas = false;

  if (a.revolucion) {
    R.RevolucionSolar = true;
    R.AnyoRevolucion = *a.revolucion;
    carta.Datos.HoraYLugar[astro::CRevol] = H;
  }
  return carta;
}

std::string EscribeInformeNatal(const Argumentos& a) {
  // A --config folder's own settings: the first-run ones only fill the cache when written.
  if (!astro::CargaConfig()) return "cannot read the settings";
  try {
    const std::unique_ptr<doc::tDoc> d = informes::ConstruyeInformeCartaNatal(CartaNatalDeArgumentos(a));
    std::string ext = a.salida.size() >= 4 ? a.salida.substr(a.salida.size() - 4) : std::string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool pdf = ext == ".pdf";
    if (pdf) {
      tk::tListaEnteros paginas;
      for (int i = 0; i < d->PageCount(); ++i) paginas.Add(i);
      if (!d->GenPDF(a.salida, /*OpenAfter=*/false, paginas, /*AskOverwrite=*/false, /*ShowProgress=*/false))
        return "cannot write " + a.salida;
    } else if (!d->ExportText(a.salida, /*AskOverwrite=*/false)) {
      return "cannot write " + a.salida;
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace reportdemo
