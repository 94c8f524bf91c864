#include "tools/reportdemo/forces_demo.h"

#include <QImage>
#include <QSaveFile>
#include <cmath>
#include <exception>
#include <memory>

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

int NodoSegunAjuste(int code) {
  if (!astro::LeeConfigBool("NodosVerdaderos")) return code;
  if (code == astro::ptNodoNorte) return astro::ptNodoNorteVerdadero;
  if (code == astro::ptNodoSur) return astro::ptNodoSurVerdadero;
  return code;
}

std::string Extension(const std::string& ruta) {
  const std::size_t punto = ruta.find_last_of('.');
  return punto == std::string::npos ? std::string() : tk::MinusculasUTF8(ruta.substr(punto));
}

}  // namespace

astro::TCartaAstral CartaFuerzasDeArgumentos(const Argumentos& a) {
  astro::TCartaAstral carta = CartaDeArgumentos(a);
  if (a.nombre.empty()) carta.Datos.Nombre = "Carta Astral";
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  const astro::THoraYLugar dado = H;
  astro::AsignaLugarManual(H, true);
  H.FechaHoraUTC = dado.FechaHoraUTC;
  H.Latitud = dado.Latitud;
  H.Longitud = dado.Longitud;
  H.OffsetEstandar = H.OffsetVerano = 0;
  if (!a.zona.empty()) {
    double estandar = 0, verano = 0;
    std::string mensaje;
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
  astro::RecalculaFechaHoraOficial(H);
  return carta;
}

void FijaRequisitosFuerzas(astro::TRequisitosCarta& r) {
  r.NodosVerdaderos = astro::LeeConfigBool("NodosVerdaderos");
  r.Astros.reset();
  for (const int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 20, 22, 30, 31, 32})
    r.Astros.set(static_cast<std::size_t>(NodoSegunAjuste(code)));
  if (!astro::LeeConfigBool("TransOKpuntuar"))
    for (const int code : {9, 10, 11}) r.Astros.reset(static_cast<std::size_t>(code));
  r.OrbeCasaSiguiente = astro::LeeConfigReal("OrbeCasaSiguiente", 0.0);
  astro::BorraAspectosMostrar(r);
  struct Requisito {
    int tipo;
    std::vector<int> astrosB;
    const char* clave;  // after "Orbe" and "Partil"
  };
  const int norte = NodoSegunAjuste(astro::ptNodoNorte), sur = NodoSegunAjuste(astro::ptNodoSur);
  const Requisito requisitos[] = {
      {1, {4, 7}, "ConjJupiterVenus"},
      {5, {4, 7}, "TrigonoJupiterVenus"},
      {3, {4, 7}, "SextilJupiterVenus"},
      {1, {6, 8}, "ConjMarteSaturno"},
      {7, {6, 8}, "OposMarteSaturno"},
      {4, {6, 8}, "CuadraMarteSaturno"},
      {1, {31}, "ConjRegulus"},
      {1, {30}, "ConjSpica"},
      {1, {32}, "ConjAlgol"},
      {1, {norte}, "ConjNodoNorte"},
      {1, {sur}, "ConjNodoSur"},
  };
  for (const Requisito& q : requisitos) {
    astro::TAspectosMostrar m;
    m.Aspectos.set(static_cast<std::size_t>(q.tipo));
    for (const int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}) m.AstrosA.set(static_cast<std::size_t>(code));
    for (const int code : q.astrosB) m.AstrosB.set(static_cast<std::size_t>(code));
    m.Orbe = astro::LeeConfigReal(std::string("Orbe") + q.clave, 1.0);
    m.Partil = astro::LeeConfigBool(std::string("Partil") + q.clave);
    astro::AnyadeAspectosMostrar(r, m);
  }
  r.InfoEsquinas = false;
  r.RevolucionSolar = false;
}

std::string EscribeInformeFuerzasDemo(const Argumentos& a) {
  try {
    // The picture as the main window's button draws it: the screen requirements without the
    // corner texts, with the planets and stars added.
    astro::TCartaAstral carta = CartaFuerzasDeArgumentos(a);
    carta.Requisitos.InfoEsquinas = false;
    for (const int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 30, 31, 32})
      carta.Requisitos.Astros.set(static_cast<std::size_t>(code));
    const QImage imagen = informes::CartaABitmap(carta, 2000, tk::clWhite);
    FijaRequisitosFuerzas(carta.Requisitos);
    const std::unique_ptr<doc::tDoc> d =
        informes::BuildInformeFuerzas(carta, astro::LeeConfigInt("VerbosidadFuerzas", 2), imagen);
    if (Extension(a.salida) == ".txt") {
      if (!d->ExportText(a.salida, /*AskOverwrite=*/false)) return "cannot write " + a.salida;
    } else {
      tk::tListaEnteros paginas;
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
  const int alto = static_cast<int>(std::nearbyint(ancho / informes::kProporcionTablaFuerzas));
  QImage imagen;
  try {
    astro::TCartaAstral carta = CartaFuerzasDeArgumentos(a);
    FijaRequisitosFuerzas(carta.Requisitos);
    imagen = informes::BitmapTablaFuerzas(carta, ancho, alto);
  } catch (const std::exception& e) {
    return std::string("cannot draw the table: ") + e.what();
  }
  QSaveFile f(QString::fromStdString(a.salida));
  if (!f.open(QIODevice::WriteOnly) || !imagen.save(&f, "PNG") || !f.commit())
    return "cannot write " + a.salida + ": " + f.errorString().toStdString();
  return {};
}

}  // namespace reportdemo
