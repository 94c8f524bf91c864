/*
 * Builds the fake ephemeris and the uncomputed chart that the wheel tests share. The chart asks
 * for the given bodies and one aspect requirement among them, so a test must still run the chart
 * calculation on it with this ephemeris.
 */
#include "tests/reports/support/wheel_fixture.h"

#include "astro/chart_points.h"

namespace prueba {

astro_test::TEfemerideFalsa EfemerideRueda() {
  astro_test::TEfemerideFalsa ef;
  ef.Pon(astro::ptSol, 15, 360.0 / 365.25);
  ef.Pon(astro::ptLuna, 102);
  ef.Pon(astro::ptMercurio, 40);
  ef.Pon(astro::ptVenus, 265);
  ef.Pon(astro::ptMarte, 268);
  // A negative third argument is what the header describes as Saturn moving slowly backwards.
  ef.Pon(astro::ptSaturno, 216, -0.03);
  // Each of these codes gets a fixed longitude of 3 × code degrees (code 20 at 60), so a chart
  // asking for one of them still finds a position.
  for (int code : {7, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32})
    ef.Pon(code, 3.0 * code);
  return ef;
}

astro::TCartaAstral CartaRueda(std::initializer_list<int> astros, bool infoEsquinas) {
  astro::TCartaAstral carta;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  H.FechaHoraUTC = astro_test::J2000();
  H.FechaHoraOficial = H.FechaHoraUTC;
  H.Latitud = 40.4;
  H.Longitud = -3.7;
  carta.Requisitos.InfoEsquinas = infoEsquinas;
  astro::TAspectosMostrar todos;
  for (int tipo : {1, 3, 4, 5, 7}) todos.Aspectos.set(static_cast<std::size_t>(tipo));
  for (int code : astros) {
    carta.Requisitos.Astros.set(static_cast<std::size_t>(code));
    todos.AstrosA.set(static_cast<std::size_t>(code));
  }
  // Both sides of the requirement take the same set, so every pair of requested bodies is
  // considered, within an orb of 5.
  todos.AstrosB = todos.AstrosA;
  todos.Orbe = 5;
  carta.Requisitos.Aspectos.push_back(todos);
  return carta;
}

}  // namespace prueba
