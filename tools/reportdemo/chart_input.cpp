#include "tools/reportdemo/chart_input.h"

#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "toolkit/core/dates.h"

namespace reportdemo {

astro::TCartaAstral CartaDeArgumentos(const Argumentos& a) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = a.nombre;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  if (a.utc) {
    const MomentoUTC& m = *a.utc;
    // Before 1899-12-30 the day counts back while the time of day counts forward.
    H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(m.dia, m.mes, m.anio, tk::kSinFecha),
                                          (m.hora * 3600.0 + m.minuto * 60.0 + m.segundo) / 86400.0);
    H.FechaHoraOficial = H.FechaHoraUTC;
  }
  H.Latitud = a.latitud.value_or(0);
  H.Longitud = a.longitud.value_or(0);

  astro::TRequisitosCarta& R = carta.Requisitos;
  R.NodosVerdaderos = astro::LeeConfigBool("NodosVerdaderos");
  R.OrbeCasaSiguiente = astro::LeeConfigReal("OrbeCasaSiguiente", 0.0);
  R.InfoEsquinas = true;
  for (int code = 1; code <= astro::kUltimoAstro; ++code) {
    if (code == astro::ptNodoNorteVerdadero || code == astro::ptNodoSurVerdadero) continue;
    if (!astro::LeeConfigBool("Mostrar" + astro::NomConfigAstro(code))) continue;
    int mostrado = code;
    if (R.NodosVerdaderos && code == astro::ptNodoNorte) mostrado = astro::ptNodoNorteVerdadero;
    if (R.NodosVerdaderos && code == astro::ptNodoSur) mostrado = astro::ptNodoSurVerdadero;
    R.Astros.set(static_cast<std::size_t>(mostrado));
  }
  astro::TAspectosMostrar mostrar;
  for (int tipo = 1; tipo <= 7; ++tipo)
    if (astro::LeeConfigBool("Mostrar" + astro::NomConfigAspecto(tipo)))
      mostrar.Aspectos.set(static_cast<std::size_t>(tipo));
  for (int code = 1; code <= 11; ++code)
    if (R.Astros.test(static_cast<std::size_t>(code))) mostrar.AstrosA.set(static_cast<std::size_t>(code));
  mostrar.AstrosB = R.Astros;
  mostrar.AstrosB.set(astro::ptAscendente);
  mostrar.AstrosB.set(astro::ptMedioCielo);
  mostrar.Orbe = 5.0;
  astro::AnyadeAspectosMostrar(R, mostrar);

  if (a.revolucion) {
    R.RevolucionSolar = true;
    R.AnyoRevolucion = *a.revolucion;
    carta.Datos.HoraYLugar[astro::CRevol] = H;
  }
  return carta;
}

}  // namespace reportdemo
