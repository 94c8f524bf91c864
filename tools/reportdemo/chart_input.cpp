/*
 * Builds the chart that the chart modes start from, not yet computed: the command line's moment
 * and place, plus the wheel requirements for the bodies and aspect types ticked in the settings.
 * Every list here is read from the settings, and main loads them before any mode runs.
 */
#include "tools/reportdemo/chart_input.h"

#include "app/chart_requirements.h"
#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "toolkit/core/dates.h"

namespace reportdemo {

std::vector<int> AstrosMarcadosEnAjustes() {
  std::vector<int> r;
  for (const int code : kAstrosMostrar)
    if (astro::LeeConfigBool("Mostrar" + astro::NomConfigAstro(code))) r.push_back(code);
  return r;
}

std::vector<int> AspectosMarcadosEnAjustes() {
  std::vector<int> r;
  // Aspect types are taken as consecutive codes from taConjuncion, kNumAspectosMostrar of them.
  for (int i = 0; i < kNumAspectosMostrar; ++i)
    if (astro::LeeConfigBool("Mostrar" + astro::NomConfigAspecto(astro::taConjuncion + i)))
      r.push_back(astro::taConjuncion + i);
  return r;
}

astro::TCartaAstral CartaDeArgumentos(const Argumentos& a) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = a.nombre;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  if (a.utc) {
    // For example, 12:30:00 gives a day fraction of 45000 / 86400 = 0.520833.
    const MomentoUTC& m = *a.utc;
    // Combined, not added: before 1899-12-30 the day count is negative and the time of day
    // is its absolute fraction, so adding would move the moment to the next day.
    H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(m.dia, m.mes, m.anio, tk::kSinFecha),
                                          (m.hora * 3600.0 + m.minuto * 60.0 + m.segundo) / 86400.0);
    // The official time equals UTC until a caller sets offsets.
    H.FechaHoraOficial = H.FechaHoraUTC;
  }
  // Without --lat or --lon, 0 is used.
  H.Latitud = a.latitud.value_or(0);
  H.Longitud = a.longitud.value_or(0);

  astro::TRequisitosCarta& R = carta.Requisitos;
  FijaRequisitosPantalla(R, AstrosMarcadosEnAjustes(), AspectosMarcadosEnAjustes(), LeeAjustesRequisitos());
  if (a.revolucion) {
    R.RevolucionSolar = true;
    R.AnyoRevolucion = *a.revolucion;
    // The return takes a copy of the natal moment and place as they stand at this point.
    carta.Datos.HoraYLugar[astro::CRevol] = H;
  }
  return carta;
}

}  // namespace reportdemo
