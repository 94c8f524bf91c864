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
#include "toolkit/core/dates.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/text_utils.h"

namespace reportdemo {

namespace {

// The 25 body items of the main window, in its order of codes.
bool EsAstroDeLista(int code) {
  return code >= 1 && code <= astro::kUltimoAstro && code != astro::ptTierra &&
         !(code >= astro::ptAscendente && code <= astro::ptFondoCielo) && code != astro::ptNodoNorteVerdadero &&
         code != astro::ptNodoSurVerdadero;
}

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

astro::TCartaAstral CartaDeArgumentos(const Argumentos& a) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = a.nombre.empty() ? "Carta Astral" : a.nombre;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  const MomentoUTC& m = *a.utc;
  H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(m.dia, m.mes, m.anio, 0),
                                        (m.hora * 3600.0 + m.minuto * 60.0 + m.segundo) / 86400.0);
  H.Latitud = *a.latitud;
  H.Longitud = *a.longitud;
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

void FijaRequisitosPantalla(astro::TRequisitosCarta& r) {
  r.OrbeCasaSiguiente = astro::LeeConfigReal("OrbeCasaSiguiente", 0.0);
  r.Astros.reset();
  for (int code = 1; code <= astro::kUltimoAstro; ++code)
    if (EsAstroDeLista(code) && astro::LeeConfigBool("Mostrar" + astro::NomConfigAstro(code)))
      r.Astros.set(static_cast<std::size_t>(NodoSegunAjuste(code)));
  astro::BorraAspectosMostrar(r);
  astro::TAspectosMostrar aspectos;
  for (int tipo = 1; tipo <= 7; ++tipo)
    if (astro::LeeConfigBool("Mostrar" + astro::NomConfigAspecto(tipo))) aspectos.Aspectos.set(static_cast<std::size_t>(tipo));
  for (int code = 1; code <= astro::ptPluton; ++code)
    if (r.Astros[static_cast<std::size_t>(code)]) aspectos.AstrosA.set(static_cast<std::size_t>(code));
  aspectos.AstrosB = r.Astros;
  aspectos.AstrosB.set(astro::ptAscendente);
  aspectos.AstrosB.set(astro::ptMedioCielo);
  aspectos.Orbe = 5.0;
  aspectos.Partil = false;
  astro::AnyadeAspectosMostrar(r, aspectos);
  r.InfoEsquinas = true;
  r.RevolucionSolar = false;
}

void FijaRequisitosFuerzas(astro::TRequisitosCarta& r) {
  FijaRequisitosPantalla(r);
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
      {1, {4, 7}, "ConjJupiterVenus"}, {5, {4, 7}, "TrigonoJupiterVenus"}, {3, {4, 7}, "SextilJupiterVenus"},
      {1, {6, 8}, "ConjMarteSaturno"}, {7, {6, 8}, "OposMarteSaturno"},   {4, {6, 8}, "CuadraMarteSaturno"},
      {1, {31}, "ConjRegulus"},        {1, {30}, "ConjSpica"},            {1, {32}, "ConjAlgol"},
      {1, {norte}, "ConjNodoNorte"},   {1, {sur}, "ConjNodoSur"},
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
    astro::TCartaAstral carta = CartaDeArgumentos(a);
    // The picture as the main window's button draws it.
    FijaRequisitosPantalla(carta.Requisitos);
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
    astro::TCartaAstral carta = CartaDeArgumentos(a);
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
