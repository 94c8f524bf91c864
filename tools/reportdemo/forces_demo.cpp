/*
 * Serves the forces and table modes. CartaFuerzasDeArgumentos turns the shared chart into a manual
 * place with the zone's offsets. The report path draws a picture under one set of requirements,
 * then builds the document under the forces ones; the table path draws a single picture.
 * Exceptions become a message.
 */
#include "tools/reportdemo/forces_demo.h"

#include <QImage>
#include <QSaveFile>
#include <cmath>
#include <exception>
#include <memory>

#include "app/chart_requirements.h"
#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "document/doc.h"
#include "reports/chart_wheel.h"
#include "reports/forces_report.h"
#include "reports/forces_table.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/text_utils.h"
#include "tools/reportdemo/chart_input.h"

namespace reportdemo {

namespace {

std::string Extension(const std::string& ruta) {
  // Takes the text after the last dot anywhere in the path, lower-cased; LeeArgumentos has already
  // limited the forces ending to .pdf or .txt.
  const std::size_t punto = ruta.find_last_of('.');
  return punto == std::string::npos ? std::string() : tk::MinusculasUTF8(ruta.substr(punto));
}

}  // namespace

astro::TCartaAstral CartaFuerzasDeArgumentos(const Argumentos& a) {
  astro::TCartaAstral carta = CartaDeArgumentos(a);
  if (a.nombre.empty()) carta.Datos.Nombre = "Carta Astral";
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  const astro::THoraYLugar dado = H;
  // The moment and coordinates are saved and written back, so AsignaLugarManual cannot replace
  // them; the offsets start at 0.
  astro::AsignaLugarManual(H, true);
  H.FechaHoraUTC = dado.FechaHoraUTC;
  H.Latitud = dado.Latitud;
  H.Longitud = dado.Longitud;
  H.OffsetEstandar = H.OffsetVerano = 0;
  if (!a.zona.empty()) {
    double estandar = 0, verano = 0;
    std::string mensaje;
    // A zone with no answer leaves both offsets at 0; main has already refused such zones through
    // CompruebaZona.
    if (astro::BuscaOffsetsZonaUTC(a.zona, H.FechaHoraUTC, H.Latitud, H.Longitud, estandar, verano, mensaje)) {
      H.OffsetEstandar = estandar;
      H.OffsetVerano = verano;
    }
    // The city of the zone stands for the place.
    std::string ciudad = a.zona.substr(a.zona.find_last_of('/') + 1);
    for (char& c : ciudad)
      if (c == '_') c = ' ';
    H.NomPoblacion = H.NomCortoPoblacion = ciudad;
  }
  // Runs after the offsets are set, so the official time reflects them.
  astro::RecalculaFechaHoraOficial(H);
  return carta;
}

std::string EscribeInformeFuerzasDemo(const Argumentos& a) {
  try {
    // The picture as the main window's button draws it: the screen requirements without the
    // corner texts, with the planets and stars added.
    astro::TCartaAstral carta = CartaFuerzasDeArgumentos(a);
    const TAjustesRequisitos ajustes = LeeAjustesRequisitos();
    FijaRequisitosImagenFuerzas(carta.Requisitos, AstrosMarcadosEnAjustes(), AspectosMarcadosEnAjustes(), ajustes);
    const QImage imagen = informes::CartaABitmap(carta, 2000, tk::clWhite);
    // The picture's requirements are replaced only after the picture is drawn; the report is built
    // with the forces ones.
    FijaRequisitosFuerzas(carta.Requisitos, ajustes);
    const std::unique_ptr<doc::tDoc> d =
        informes::ConstruyeInformeFuerzas(carta, astro::LeeConfigInt("VerbosidadFuerzas", 2), imagen);
    if (Extension(a.salida) == ".txt") {
      if (!d->ExportText(a.salida, /*AskOverwrite=*/false)) return "cannot write " + a.salida;
    } else {
      tk::tListaEnteros paginas;
      // Every page, 0 to PageCount() - 1, goes into the PDF.
      for (int i = 0; i < d->PageCount(); ++i) paginas.Add(i);
      if (!d->GenPDF(a.salida, /*OpenAfter=*/false, paginas, /*AskOverwrite=*/false, /*ShowProgress=*/false))
        return "cannot write " + a.salida;
    }
  } catch (const std::exception& e) {
    return "cannot write " + a.salida + ": " + e.what();
  }
  return {};
}

std::string EscribeTablaFuerzasDemo(const Argumentos& a) {
  const int ancho = a.tamano.value_or(658);
  // The height is the width divided by the table's ratio, rounded to the nearest pixel.
  const int alto = static_cast<int>(std::nearbyint(ancho / informes::kProporcionTablaFuerzas));
  QImage imagen;
  try {
    astro::TCartaAstral carta = CartaFuerzasDeArgumentos(a);
    FijaRequisitosFuerzas(carta.Requisitos, LeeAjustesRequisitos());
    imagen = informes::BitmapTablaFuerzas(carta, ancho, alto);
  } catch (const std::exception& e) {
    return std::string("cannot draw the table: ") + e.what();
  }
  // QSaveFile keeps an existing file whole until commit succeeds.
  QSaveFile f(QString::fromStdString(a.salida));
  if (!f.open(QIODevice::WriteOnly) || !imagen.save(&f, "PNG") || !f.commit())
    return "cannot write " + a.salida + ": " + f.errorString().toStdString();
  return {};
}

}  // namespace reportdemo
