/*
 * Serves the natal mode and the zone check that every chart mode runs first. CompruebaZona looks
 * the zone up at the command line's moment and place. CartaNatalDeArgumentos then builds the
 * manual natal place with that zone's offsets. EscribeInformeNatal loads the settings, builds the
 * report and writes it as PDF or text.
 */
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
#include "toolkit/core/int_list.h"
#include "tools/reportdemo/chart_input.h"

namespace reportdemo {

namespace {

// "Europe/Madrid" -> "Madrid"; "?" without a zone.
std::string NombreLugar(const std::string& zona) {
  if (zona.empty()) return "?";
  // Without a '/', npos + 1 is 0, so the whole zone name is kept.
  std::string n = zona.substr(zona.find_last_of('/') + 1);
  for (char& c : n)
    if (c == '_') c = ' ';
  return n;
}

}  // namespace

std::string CompruebaZona(const Argumentos& a) {
  if (a.zona.empty()) return {};
  // The chart is built only for the UTC moment and coordinates that the lookup needs.
  const astro::TCartaAstral carta = CartaDeArgumentos(a);
  const astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  double estandar = 0, verano = 0;
  std::string mensaje;
  if (!astro::BuscaOffsetsZonaUTC(a.zona, H.FechaHoraUTC, H.Latitud, H.Longitud, estandar, verano, mensaje))
    return "--zone: " + (mensaje.empty() ? "unknown zone " + a.zona : mensaje);
  return {};
}

astro::TCartaAstral CartaNatalDeArgumentos(const Argumentos& a) {
  astro::TCartaAstral carta = CartaDeArgumentos(a);
  if (carta.Datos.Nombre.empty()) carta.Datos.Nombre = "Carta Astral";
  carta.Requisitos.InfoEsquinas = false;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.MarcaLugarManual = H.MarcaOffsetManual = astro::kMarcaManual;
  H.NomPoblacion = H.NomCortoPoblacion = NombreLugar(a.zona);
  // Without --zone, both offsets stay 0.
  double estandar = 0, verano = 0;
  std::string mensaje;
  if (!a.zona.empty()) astro::BuscaOffsetsZonaUTC(a.zona, H.FechaHoraUTC, H.Latitud, H.Longitud, estandar, verano, mensaje);
  H.OffsetEstandar = estandar;
  H.OffsetVerano = verano;
  astro::RecalculaFechaHoraOficial(H);
  // Copied again here because CartaDeArgumentos copied the natal record before the place name and
  // offsets were set.
  if (carta.Requisitos.RevolucionSolar) carta.Datos.HoraYLugar[astro::CRevol] = H;
  return carta;
}

std::string EscribeInformeNatal(const Argumentos& a) {
  // A --config folder's own settings: the first-run ones only fill the cache when written.
  if (!astro::CargaConfig()) return "cannot read the settings";
  try {
    const std::unique_ptr<doc::tDoc> d = informes::ConstruyeInformeCartaNatal(CartaNatalDeArgumentos(a));
    // The last four characters, lower-cased: "Out.PDF" goes to PDF, and any other ending is
    // written as text.
    std::string ext = a.salida.size() >= 4 ? a.salida.substr(a.salida.size() - 4) : std::string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".pdf") {
      tk::tListaEnteros paginas;
      for (int i = 0; i < d->PageCount(); ++i) paginas.Add(i);
      if (!d->GenPDF(a.salida, /*OpenAfter=*/false, paginas, /*AskOverwrite=*/false, /*ShowProgress=*/false))
        return "cannot write " + a.salida;
    } else if (!d->ExportText(a.salida, /*AskOverwrite=*/false)) {
      return "cannot write " + a.salida;
    }
  } catch (const std::exception& e) {
    // The exception's text is returned as it is, without a prefix.
    return e.what();
  }
  return {};
}

}  // namespace reportdemo
