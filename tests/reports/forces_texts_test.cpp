/*
 * Tests for the texts that explain each dignity case of a chart's planetary forces. TextosCaso
 * builds a title, an explanation and a consequence from a TFuerzasPlanetas record, a body code, a
 * TCasoDignidad, a verbosity and, for some cases, an ephemeris, and TextoLineaCaso joins those
 * pieces into one line for a chosen verbosity. Fuerzas and Coloca build a small chart whose
 * distances give the degree figures in the expected strings, and EfemerideFija feeds positions to
 * the speed texts. Several tests change process-wide state (the number separators, the settings,
 * the active translation catalogue) and must put it back before the next test runs. The last tests
 * check the whole text inventory against a fixture file and against the shipped catalogues.
 */
#include "reports/forces_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "astro/chart_points.h"
#include "astro/forces.h"
#include "astro/settings_store.h"
#include "tests/support/test_support.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/text_utils.h"

namespace {

using astro::TCasoDignidad;
using astro::TFuerzasPlanetas;
using informes::TextoFuerzas;
using informes::TextoLineaCaso;
using informes::TextosCaso;
using informes::TVerbosidad;

// Every position comes out 0.3 degrees behind the record's, so the real motion is 14.4º a day.
class EfemerideFija final : public astro::Efemeride {
 public:
  // Keeps a reference to the record, so the record must outlive the ephemeris; each test declares
  // the record first, in the same scope.
  explicit EfemerideFija(const TFuerzasPlanetas& f) : f_(f) {}
  // The date is ignored: whatever instant is asked for, the answer is the record's longitude minus
  // 0.3, and the call never fails.
  bool Posicion(const astro::TFechaJuliana&, int code, double& lon) const override {
    lon = f_.Astros[code].Longitud - 0.3;
    return true;
  }
  // The date and both coordinates are ignored; the record's twelve cusps are copied out unchanged.
  bool Casas(const astro::TFechaJuliana&, double, double, std::array<double, 12>& c) const override {
    c = f_.Casas;
    return true;
  }

 private:
  // A reference, not a copy: changes made to the record after construction are seen by later
  // calls.
  const TFuerzasPlanetas& f_;
};

// Marks one body as computed in the record and sets the bit that counts it as required. The sign
// is the whole number of 30º steps: for 132.25, 132.25 / 30 = 4.41 gives 4, Leo when Aries is 0.
// Calling it again for the same code overwrites the earlier values.
void Coloca(TFuerzasPlanetas& f, int code, double lon, int casa, int casaConOrbe) {
  auto& d = f.Astros[code];
  d.Astro = code;
  d.Calculado = true;
  d.Longitud = lon;
  // The previous day's longitude equals the current one, so the record on its own shows no daily
  // motion.
  d.LongitudDiaAnterior = lon;
  d.Signo = static_cast<int>(lon / 30);
  d.Casa = casa;
  d.CasaConOrbe = casaConOrbe;
  f.Requisitos.Astros.set(code);
}

// Sun at 10º Leo, Venus 2º 15' ahead of it, the Moon in Taurus, Mars in Libra; cusp 10 at 15º
// Leo and cusp 2 at 0º Taurus.
TFuerzasPlanetas Fuerzas() {
  TFuerzasPlanetas f;
  // Index 1 is cusp 2, at 30º, that is 0º Taurus.
  f.Casas[1] = 30.0;
  // Index 9 is cusp 10, at 135º, that is 15º Leo; the other cusps keep their default values.
  f.Casas[9] = 135.0;
  f.LongitudSol = 130.0;
  Coloca(f, astro::ptSol, 130.0, 10, 10);
  Coloca(f, astro::ptLuna, 45.0, 2, 2);
  // Venus is in house 9 but counted in house 10 with the orb: 135 − 132.25 = 2.75º, the "2º 45'"
  // of the "casa con orbe" row. Its distance to the Sun is 2.25º, the "2º 15'" of the conjunction
  // and "bajo los rayos" rows.
  Coloca(f, astro::ptVenus, 132.25, 9, 10);
  // Mars at 10º Libra: 145º from the Moon gives 180 − 145 = 35º from an exact opposition, and
  // 57.75º from Venus gives 120 − 57.75 = 62.25º, "62º 15'", from an exact trine.
  Coloca(f, astro::ptMarte, 190.0, 12, 12);
  return f;
}

// Param5 defaults to 2. In the triplicity rows 0 gives the diurnal ruler text and 2 the
// participating one; Param1 carries the decanate or term number, and Param2 the other body of an
// aspect or reception.
TCasoDignidad Caso(int id, int puntos = 0, int param1 = 0, int param2 = 0, int param5 = 2) {
  TCasoDignidad c;
  c.Caso = id;
  c.Puntos = puntos;
  c.Param1 = param1;
  c.Param2 = param2;
  c.Param5 = param5;
  return c;
}

// Expected lines for one case; the three strings are checked against the Breve, Media and Mayor
// lines, in that order.
struct FilaComposicion {
  const char* nombre;
  int code;
  TCasoDignidad caso;
  const char* verbosidad0;
  const char* verbosidad1;
  const char* verbosidad2;
};

// Sets the process separators for one test and puts the previous ones back.
class SeparadoresDelProceso {
 public:
  // Saves the current format first, then sets the decimal separator and uses the other of '.' and
  // ',' as the second separator, so the two never coincide; the remaining two are fixed to '/' and
  // ':'.
  explicit SeparadoresDelProceso(char decimal) : antes_(tk::FormatoProceso()) {
    tk::FijaFormatoProceso({decimal, decimal == ',' ? '.' : ',', '/', ':'});
  }
  // Restoring in the destructor puts the earlier format back even when an assertion ends the test
  // early.
  ~SeparadoresDelProceso() { tk::FijaFormatoProceso(antes_); }

 private:
  tk::TFormatoProceso antes_;
};

TEST(TextosCasoTest, ComposicionPorVerbosidad) {
  // Pins '.' so that figures such as 0.9856 do not depend on the separators of the machine running
  // the tests.
  const SeparadoresDelProceso punto('.');
  const TFuerzasPlanetas f = Fuerzas();
  const EfemerideFija ef(f);
  const std::vector<FilaComposicion> filas = {
      {"domicilio", astro::ptSol, Caso(0, 5), "En domicilio.", "En domicilio. Es regente de Leo.",
       "En domicilio. Es regente de Leo. Ejerce su influencia de forma más armónica, fuerte y natural, sintiéndose "
       "en casa."},
      {"exaltacion", astro::ptSol, Caso(1, 4), "En exaltación.", "En exaltación. Tiene gran fuerza en Leo.",
       "En exaltación. Tiene gran fuerza en Leo. Su influencia es particularmente fuerte y se manifiesta de la "
       "manera más positiva y efectiva."},
      {"triplicidad diurna", astro::ptSol, Caso(2, 3, 0, 0, 0), "En triplicidad.",
       "En triplicidad. Leo es signo de fuego y el Sol es regente diurno de la triplicidad de fuego.",
       "En triplicidad. Leo es signo de fuego y el Sol es regente diurno de la triplicidad de fuego. Comparte con "
       "este signo la misma cualidad o elemento, lo que lo hace más fuerte y armónico."},
      {"triplicidad participante de la Luna", astro::ptLuna, Caso(3, 1, 0, 0, 2), "En triplicidad.",
       "En triplicidad. Tauro es signo de tierra y la Luna es regente participante de la triplicidad de tierra.",
       "En triplicidad. Tauro es signo de tierra y la Luna es regente participante de la triplicidad de tierra. "
       "Comparte con este signo la misma cualidad o elemento, lo que la hace más fuerte y armónica."},
      {"decanato 2", astro::ptSol, Caso(5, 1, 2), "En fase o decanato.",
       "En fase o decanato. Es regente del 2º decanato (10º-19º) de Leo.",
       "En fase o decanato. Es regente del 2º decanato (10º-19º) de Leo."},
      {"decanato fuera de 1..3", astro::ptSol, Caso(5, 1, 4), "En fase o decanato.", "En fase o decanato.",
       "En fase o decanato."},
      {"rápido masculino", astro::ptSol, Caso(8, 2), "Rápido y directo.",
       "Rápido y directo. Velocidad media: 0.9856º/día; velocidad real: 14.4º/día.",
       "Rápido y directo. Velocidad media: 0.9856º/día; velocidad real: 14.4º/día. Se mueve rápidamente hacia "
       "adelante en su órbita aparente en el cielo. Se asocia con buen flujo de energía, avance claro, y acción sin "
       "obstáculos."},
      {"rápida femenino", astro::ptLuna, Caso(8, 2), "Rápida y directa.",
       "Rápida y directa. Velocidad media: 13.1764º/día; velocidad real: 14.4º/día.",
       "Rápida y directa. Velocidad media: 13.1764º/día; velocidad real: 14.4º/día. Se mueve rápidamente hacia "
       "adelante en su órbita aparente en el cielo. Se asocia con buen flujo de energía, avance claro, y acción sin "
       "obstáculos."},
      {"conjunción con Venus", astro::ptSol, Caso(9, 5, 0, astro::ptVenus), "En conjunción con Venus.",
       "En conjunción con Venus. A 2º 15' del aspecto exacto.",
       "En conjunción con Venus. A 2º 15' del aspecto exacto. Venus se asocia con el amor, la belleza y las "
       "relaciones."},
      {"trígono sin influencia", astro::ptVenus, Caso(10, 2, 0, astro::ptMarte), "En trígono con Marte.",
       "En trígono con Marte. A 62º 15' del aspecto exacto.",
       "En trígono con Marte. A 62º 15' del aspecto exacto. Marte se asocia con la guerra y el conflicto."},
      {"casa con orbe", astro::ptVenus, Caso(34, 3), "En casa 10.", "En casa 10 (Medio Cielo). A 2º 45' de la casa 10.",
       "En casa 10 (Medio Cielo). A 2º 45' de la casa 10. La casa 10 es la carrera profesional, la reputación, el "
       "estatus público y la vocación de una persona."},
      {"casa sucedente", astro::ptLuna, Caso(26, 1), "En casa 2.", "En casa 2 (sucedente).",
       "En casa 2 (sucedente). La casa 2 son los recursos personales, la seguridad financiera, la autoestima, los "
       "valores y las posesiones materiales."},
      {"exilio", astro::ptMarte, Caso(37, -5), "En exilio o detrimento.",
       "En exilio o detrimento. Se encuentra débil en Libra, signo opuesto al que rige este astro (Aries).",
       "En exilio o detrimento. Se encuentra débil en Libra, signo opuesto al que rige este astro (Aries)."},
      {"caída", astro::ptSol, Caso(38, -4), "En caída.",
       "En caída. Se encuentra débil en Leo, opuesto a su signo de exaltación (Acuario).",
       "En caída. Se encuentra débil en Leo, opuesto a su signo de exaltación (Acuario)."},
      {"peregrina", astro::ptLuna, Caso(39, -5), "Peregrina.",
       "Peregrina. Sin ninguna dignidad esencial, positiva o negativa.",
       "Peregrina. Sin ninguna dignidad esencial, positiva o negativa. Se encuentra en un estado de indefinición."},
      {"renaciendo sin consecuencia", astro::ptLuna, Caso(15, 2), "Renaciendo tras ser combusta.",
       "Renaciendo tras ser combusta. Se aleja del Sol tras haber estado combusta.",
       "Renaciendo tras ser combusta. Se aleja del Sol tras haber estado combusta."},
      {"recepción por domicilio", astro::ptSol, Caso(20, 5, 0, astro::ptMarte),
       "En recepción mutua por domicilio con Marte.",
       "En recepción mutua por domicilio con Marte. Sol en Leo ; Marte en Libra.",
       "En recepción mutua por domicilio con Marte. Sol en Leo ; Marte en Libra. Ambos planetas se encuentran, "
       "simultáneamente, en signos que están bajo el dominio del otro planeta, creando un intercambio de influencias "
       "beneficiosas."},
      {"recepción por término", astro::ptSol, Caso(23, 1, 0, astro::ptMarte),
       "En recepción mutua por término con Marte.", "En recepción mutua por término con Marte.",
       "En recepción mutua por término con Marte. Ambos planetas se encuentran, simultáneamente, en signos que "
       "están bajo el dominio del otro planeta, creando un intercambio de influencias beneficiosas."},
      {"libre del Sol", astro::ptLuna, Caso(19, 2), "Libre del rayo del Sol.",
       "Libre del rayo del Sol. La distancia es de 85º 0'.",
       "Libre del rayo del Sol. La distancia es de 85º 0'. Se beneficia de poder expresarse de forma más libre e "
       "independiente."},
      {"bajo los rayos", astro::ptVenus, Caso(43, -4), "Debilitado por el Sol.",
       "Debilitado por el Sol. La distancia es de 2º 15'.",
       "Debilitado por el Sol. La distancia es de 2º 15'. Estando próximo al Sol, pierde su fuerza y capacidad de "
       "manifestar sus cualidades de manera efectiva."},
      {"oposición", astro::ptLuna, Caso(46, -4, 0, astro::ptMarte), "En oposición con Marte.",
       "En oposición con Marte. A 35º 0' del aspecto exacto.",
       "En oposición con Marte. A 35º 0' del aspecto exacto. Marte se asocia con la guerra y el conflicto."},
      {"sitiado", astro::ptVenus, Caso(48, -5), "Sitiado por Marte y Saturno.",
       "Sitiado por Marte y Saturno. Tiene a Marte a un lado y a Saturno al otro, sin otros astros entre ambos.",
       "Sitiado por Marte y Saturno. Tiene a Marte a un lado y a Saturno al otro, sin otros astros entre ambos. "
       "Marte se asocia con la guerra y el conflicto. Saturno se asocia con la muerte y el castigo."},
      {"oriental mala", astro::ptVenus, Caso(49, -2), "Débil por posición oriental.",
       "Débil por posición oriental. El planeta amanece o se pone antes que el Sol.",
       "Débil por posición oriental. El planeta amanece o se pone antes que el Sol. Los planetas inferiores "
       "(Mercurio y Venus) se consideran más débiles cuanto están orientales."},
  };
  // Breve is checked on its own call, but the Media and Mayor lines both come from the single call
  // made at Media, so the consequence text must already be present in that result.
  for (const auto& fila : filas) {
    // The Sun–Moon distance of 130 − 45 = 85º is the "85º 0'" of the "libre del Sol" row.
    const auto t = TextosCaso(f, fila.code, fila.caso, TVerbosidad::Media, ef);
    const auto t0 = TextosCaso(f, fila.code, fila.caso, TVerbosidad::Breve, ef);
    EXPECT_EQ(TextoLineaCaso(t0, TVerbosidad::Breve), fila.verbosidad0) << fila.nombre;
    EXPECT_EQ(TextoLineaCaso(t, TVerbosidad::Media), fila.verbosidad1) << fila.nombre;
    EXPECT_EQ(TextoLineaCaso(t, TVerbosidad::Mayor), fila.verbosidad2) << fila.nombre;
  }
}

// The speed texts take the decimal separator of the system's format settings, as the offset
// "(UTC+5,5)" does. The Sun's mean motion is 0.985647º a day, the Moon's 13.176396º; the
// fixed ephemeris moves every body 0.3º in half an hour, 14.4º a day.
TEST(TextosCasoTest, VelocidadConElSeparadorDelSistema) {
  // No separator guard here: each row installs its own.
  const TFuerzasPlanetas f = Fuerzas();
  const EfemerideFija ef(f);
  struct Fila {
    char decimal;
    int code;
    int caso;
    const char* explicacion;
  };
  // Case 8 is checked for the Sun and case 41 for the Moon, each with both separators. The mean
  // motions are rounded to four decimals: 0.985647 becomes 0.9856, 13.176396 becomes 13.1764.
  const Fila filas[] = {
      {',', astro::ptSol, 8, "Velocidad media: 0,9856º/día; velocidad real: 14,4º/día."},
      {'.', astro::ptSol, 8, "Velocidad media: 0.9856º/día; velocidad real: 14.4º/día."},
      {',', astro::ptLuna, 41, "Velocidad media: 13,1764º/día; velocidad real: 14,4º/día."},
      {'.', astro::ptLuna, 41, "Velocidad media: 13.1764º/día; velocidad real: 14.4º/día."},
  };
  for (const Fila& fila : filas) {
    // Destroyed at the end of each pass, so every row starts from the separators in force before
    // the test.
    const SeparadoresDelProceso separadores(fila.decimal);
    // Only the explanation is compared; the title and the consequence are left out.
    EXPECT_EQ(TextosCaso(f, fila.code, Caso(fila.caso, 2), TVerbosidad::Media, ef).Explicacion, fila.explicacion)
        << "decimal '" << fila.decimal << "', body " << fila.code << ", case " << fila.caso;
  }
}

// A node conjunction names the node as "el Nodo Norte" / "el Nodo Sur" whichever node was
// scored, and measures its distance to that node.
TEST(TextosCasoTest, ConjuncionConElNodoPuntuado) {
  TFuerzasPlanetas f = Fuerzas();
  // True north node 1.5º ahead of the Sun at 130º: "1º 30'". The mean north node at 128.25 is
  // 1.75º behind it: "1º 45'".
  Coloca(f, astro::ptNodoNorteVerdadero, 131.5, 10, 10);
  Coloca(f, astro::ptNodoSurVerdadero, 311.5, 4, 4);
  Coloca(f, astro::ptNodoNorte, 128.25, 10, 10);
  Coloca(f, astro::ptNodoSur, 308.25, 4, 4);
  // Jupiter at 310.6 is 0.9º from the true south node, "0º 54'", and 2.35º from the mean one, "2º
  // 21'".
  Coloca(f, astro::ptJupiter, 310.6, 4, 4);
  struct Fila {
    const char* nombre;
    int code;
    TCasoDignidad caso;
    const char* linea;
  };
  const Fila filas[] = {
      {"true north node", astro::ptSol, Caso(12, 5, 0, astro::ptNodoNorteVerdadero),
       "Fuerte por conjunción con el Nodo Norte. A 1º 30' del aspecto exacto."},
      {"mean north node", astro::ptSol, Caso(12, 5, 0, astro::ptNodoNorte),
       "Fuerte por conjunción con el Nodo Norte. A 1º 45' del aspecto exacto."},
      {"true south node", astro::ptJupiter, Caso(51, -4, 0, astro::ptNodoSurVerdadero),
       "Débil por conjunción con el Nodo Sur. A 0º 54' del aspecto exacto."},
      {"mean south node", astro::ptJupiter, Caso(51, -4, 0, astro::ptNodoSur),
       "Débil por conjunción con el Nodo Sur. A 2º 21' del aspecto exacto."},
  };
  // Called without an ephemeris; these cases need none.
  for (const Fila& fila : filas)
    EXPECT_EQ(TextoLineaCaso(TextosCaso(f, fila.code, fila.caso, TVerbosidad::Media), TVerbosidad::Media), fila.linea)
        << fila.nombre;
}

// The title follows the sign of the points (0 counts as strong); the consequence is the
// point's meaning.
TEST(TextosCasoTest, ConjuncionConPuntoPorSignoDeLosPuntos) {
  TFuerzasPlanetas f = Fuerzas();
  // North node 1º ahead of the Sun, giving "1º 0'". Algol at 56.5 is 11.5º from the Moon at 45,
  // giving "11º 30'".
  Coloca(f, astro::ptNodoNorte, 131.0, 10, 10);
  Coloca(f, astro::ptAlgol, 56.5, 2, 2);
  struct Fila {
    const char* nombre;
    int code;
    TCasoDignidad caso;
    const char* linea;
  };
  // The "zero points" row expects the same "Fuerte" title as the strong row, and the weak row uses
  // case 52 with negative points.
  const Fila filas[] = {
      {"strong", astro::ptSol, Caso(12, 3, 0, astro::ptNodoNorte),
       "Fuerte por conjunción con el Nodo Norte. A 1º 0' del aspecto exacto. El Nodo Norte se considera un punto de "
       "crecimiento, nuevas experiencias, misión de vida, esfuerzo y voluntad."},
      {"zero points", astro::ptSol, Caso(12, 0, 0, astro::ptNodoNorte),
       "Fuerte por conjunción con el Nodo Norte. A 1º 0' del aspecto exacto. El Nodo Norte se considera un punto de "
       "crecimiento, nuevas experiencias, misión de vida, esfuerzo y voluntad."},
      {"weak", astro::ptLuna, Caso(52, -3, 0, astro::ptAlgol),
       "Débil por conjunción con Algol. A 11º 30' del aspecto exacto. Algol es conocida como la \"Estrella "
       "Demonio\", es una estrella fija con fama de ser un signo de violencia, muerte y desastres."},
  };
  for (const Fila& fila : filas)
    EXPECT_EQ(TextoLineaCaso(TextosCaso(f, fila.code, fila.caso, TVerbosidad::Mayor), TVerbosidad::Mayor), fila.linea)
        << fila.nombre;
}

// Leo's terms end at 6, 11, 18, 24 and 30 degrees: the third one runs from 11 to 18.
TEST(TextosCasoTest, TerminoConSusLimites) {
  // The term limits come from the settings of a first run.
  astro::ReiniciaConfig();
  // Each default line is split at its first '=', so a value may itself contain '='; lines without
  // one are skipped.
  for (const std::string& l : tk::DivideLineas(astro::BloquesPorDefecto())) {
    const std::size_t igual = l.find('=');
    if (igual != std::string::npos) astro::PonConfig(l.substr(0, igual), l.substr(igual + 1));
  }
  // The force options are read from the settings just written; the term limits the text quotes
  // come from them.
  astro::CargaOpcionesFuerzas();
  const TFuerzasPlanetas f = Fuerzas();
  // Param1 = 3 selects Leo's third term, 11º to 18º.
  EXPECT_EQ(TextoLineaCaso(TextosCaso(f, astro::ptSol, Caso(4, 2, 3), TVerbosidad::Mayor), TVerbosidad::Mayor),
            "En término. Está en su propio término de Leo. El término 3 está entre 11º y 18º del signo. Cuando un "
            "planeta se encuentra en su término, recibe una fuerza y una influencia significativas.");
  // Both resets run after the check, so later tests see neither these settings nor these options.
  astro::ReiniciaOpcionesFuerzas();
  astro::ReiniciaConfig();
}

// Ids below zero and from 53 up lie outside the case table.
TEST(TextosCasoTest, CasoFueraDeLaTablaNoTieneTextos) {
  const TFuerzasPlanetas f = Fuerzas();
  for (int id : {-1, 53, 100}) {
    const auto t = TextosCaso(f, astro::ptSol, Caso(id), TVerbosidad::Mayor);
    // All three pieces must be empty, not just the title.
    EXPECT_TRUE(t.Titulo.empty() && t.Explicacion.empty() && t.Consecuencia.empty()) << id;
  }
}

// Walks every case id with the same parameters, Param1 1 and Mars as the other body.
TEST(TextosCasoTest, CadaCasoTieneTitulo) {
  const TFuerzasPlanetas f = Fuerzas();
  const EfemerideFija ef(f);
  for (int id = 0; id < astro::kNumCasosDignidad; ++id) {
    const auto t = TextosCaso(f, astro::ptSol, Caso(id, 1, 1, astro::ptMarte), TVerbosidad::Media, ef);
    EXPECT_FALSE(t.Titulo.empty()) << id;
    // A doubled space is what a piece that came out empty between two others would leave.
    EXPECT_EQ(t.Titulo.find("  "), std::string::npos) << id;
  }
}

// "+" from 1 up; navy above 0.01 points, maroon otherwise (BGR).
TEST(TextosCasoTest, PuntosYColorDeLaLinea) {
  // The points are a double so the 0.02 row can tell the two functions apart.
  struct Fila {
    double puntos;
    const char* texto;
    int color;
  };
  for (const Fila f : {Fila{5, "+5", 0x800000}, Fila{1, "+1", 0x800000}, Fila{0.02, "0", 0x800000},
                       Fila{0, "0", 0x000080}, Fila{-3, "-3", 0x000080}}) {
    // The text takes an int: 0.02 truncates to 0 and reads "0", while the colour below still gets
    // 0.02.
    EXPECT_EQ(informes::TextoPuntosCaso(static_cast<int>(f.puntos)), f.texto) << f.puntos;
    // The colours are BGR: 0x800000 is navy and 0x000080 maroon. So 0.02 is above the 0.01 limit
    // and is navy, and 0 is maroon.
    EXPECT_EQ(informes::ColorCasoDignidad(f.puntos), f.color) << f.puntos;
  }
}

TEST(TextosCasoTest, SignificadosDeAstrosYCasas) {
  // rfind with position 0 returns 0 only when the text starts with the given words.
  EXPECT_EQ(informes::TextoSignificadoAstro(astro::ptMarte).rfind("Marte simboliza lo masculino", 0), 0u);
  EXPECT_EQ(informes::TextoSignificadoAstro(astro::ptPluton).rfind("Plutón representa", 0), 0u);
  // These codes have no meaning text; an empty string is the expected answer.
  for (int code : {0, 5, 12, 20, 33}) EXPECT_TRUE(informes::TextoSignificadoAstro(code).empty()) << code;
  EXPECT_EQ(informes::TextoSignificadoCasa(1),
            "La casa 1 es la identidad, la apariencia, la primera impresión y los comienzos.");
  EXPECT_EQ(informes::TextoSignificadoCasa(12).rfind("La casa 12 es el inconsciente", 0), 0u);
  // Houses run 1 to 12; 0 and 13 both give empty text.
  EXPECT_TRUE(informes::TextoSignificadoCasa(0).empty());
  EXPECT_TRUE(informes::TextoSignificadoCasa(13).empty());
  EXPECT_EQ(informes::TextoGrupoSociales().rfind("Los planetas sociales son Júpiter y Saturno.", 0), 0u);
}

// The program's table against a copy of the texts kept beside the tests.
TEST(TextosInformeTest, InventarioTextoATexto) {
  // The fixture holds one id and its text per line, separated by the first tab.
  std::ifstream in(prueba::RutaFixture("reports/forces_texts_es.txt"));
  ASSERT_TRUE(in.good());
  std::map<std::string, std::string> esperados;
  std::string linea;
  while (std::getline(in, linea)) {
    // Blank lines and lines starting with '#' are comments in the fixture.
    if (linea.empty() || linea[0] == '#') continue;
    const auto tab = linea.find('\t');
    ASSERT_NE(tab, std::string::npos) << linea;
    // A duplicate id in the fixture fails the test rather than overwriting the first entry.
    ASSERT_TRUE(esperados.emplace(linea.substr(0, tab), linea.substr(tab + 1)).second) << linea;
  }
  // Checked before the two gendered notes are added, so the program's table must hold 162 ids.
  ASSERT_EQ(esperados.size(), 160u);
  // The report's own note for a non-peregrine body with only negative essential dignities.
  esperados["snoperegrinop_m"] = "No es peregrino, pero solo tiene dignidades esenciales negativas.";
  // Each gendered variant is a separate id with its own "_m" or "_f" suffix.
  esperados["snoperegrinop_f"] = "No es peregrina, pero solo tiene dignidades esenciales negativas.";

  std::set<std::string> vistos;
  // Three checks: each program id appears once, none falls outside the fixture, and each text
  // matches word for word.
  for (const auto& t : informes::TextosInformeFuerzas()) {
    EXPECT_TRUE(vistos.insert(t.id).second) << "twice: " << t.id;
    const auto it = esperados.find(t.id);
    if (it == esperados.end()) {
      ADD_FAILURE() << "unexpected: " << t.id;
      continue;
    }
    EXPECT_EQ(t.espanol, it->second) << t.id;
  }
  // The reverse check catches fixture ids the program no longer produces.
  for (const auto& [id, texto] : esperados) EXPECT_TRUE(vistos.count(id)) << "missing: " << id;
  // An unknown id gives an empty default and an empty translated text, with no error.
  EXPECT_TRUE(informes::DefectoTextoFuerzas("snoexiste").empty());
  EXPECT_TRUE(TextoFuerzas("snoexiste").empty());
}

// "cuanto están" stands where "cuanto más" was meant; the texts keep it as written.
TEST(TextosInformeTest, CuantoEstanSeConserva) {
  // The four orientation notes all keep the wording as written, in both the default table and the
  // text shown.
  for (const char* id :
       {"sbeneficiosorientalp", "sbeneficiosoccidentalp", "sproblemasorientalp", "sproblemasoccidentalp"})
    EXPECT_NE(informes::DefectoTextoFuerzas(id).find("cuanto están"), std::string_view::npos) << id;
  // With no catalogue active, the text shown is the Spanish default.
  EXPECT_EQ(TextoFuerzas("sbeneficiosorientalp"),
            "Los planetas superiores (Marte, Júpiter, Saturno) se consideran más fuertes cuanto están orientales.");
}

// The variant is chosen by the body: Mars takes the masculine "_m" text and the Moon the feminine
// "_f" one.
TEST(TextosInformeTest, GeneroDeLaNotaNoPeregrino) {
  EXPECT_EQ(informes::TextoFuerzasGenero(astro::ptMarte, "snoperegrinop"),
            "No es peregrino, pero solo tiene dignidades esenciales negativas.");
  EXPECT_EQ(informes::TextoFuerzasGenero(astro::ptLuna, "snoperegrinop"),
            "No es peregrina, pero solo tiene dignidades esenciales negativas.");
}

TEST(TextosInformeTest, TraduceConElCatalogoEnVigor) {
  // Each catalogue entry is keyed by msgctxt equal to the text id, not by the Spanish text alone.
  auto cat = std::make_shared<tk::CatalogoPo>();
  ASSERT_TRUE(
      cat->CargaTexto("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      "msgctxt \"sendomiciliop\"\nmsgid \"En domicilio.\"\nmsgstr \"In domicile.\"\n\n"
                      "msgctxt \"srapidoydirectop_f\"\nmsgid \"Rápida y directa.\"\nmsgstr \"Fast and direct.\"\n"));
  // Changes the active catalogue for the whole process until it is reset below.
  tk::FijaCatalogoActivo(cat);
  const TFuerzasPlanetas f = Fuerzas();
  const EfemerideFija ef(f);
  EXPECT_EQ(TextosCaso(f, astro::ptSol, Caso(0, 5), TVerbosidad::Breve).Titulo, "In domicile.");
  // The Moon uses the feminine "_f" context, which the catalogue translates.
  EXPECT_EQ(TextosCaso(f, astro::ptLuna, Caso(8, 2), TVerbosidad::Breve, ef).Titulo, "Fast and direct.");
  // The Sun needs the masculine context, which has no entry, so the Spanish text is shown.
  EXPECT_EQ(TextosCaso(f, astro::ptSol, Caso(8, 2), TVerbosidad::Breve, ef).Titulo, "Rápido y directo.");
  // Resetting to null brings back the Spanish texts for the tests that follow.
  tk::FijaCatalogoActivo(nullptr);
}

// Looks for the catalogue under MERIVANT_SOURCE_DIR, or under the working directory when the
// variable is unset.
std::shared_ptr<tk::CatalogoPo> CatalogoEnviado(const std::string& idioma) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  auto cat = std::make_shared<tk::CatalogoPo>();
  // A failed load is only recorded as a failure; the catalogue is still returned and installed.
  EXPECT_TRUE(cat->CargaFichero(std::string(fuente ? fuente : ".") + "/resources/languages/Merivant." + idioma + ".po"))
      << idioma;
  return cat;
}

// Sentences put together from pieces must read as one sentence in each shipped language. The
// decimal separator is the system's, not the language's: here a point.
TEST(TextosInformeTest, FrasesCompuestasEnLosCatalogosEnviados) {
  // The French row expects "13.1764" with a point, because the separator comes from the pinned
  // format and not from the language.
  const SeparadoresDelProceso punto('.');
  struct Fila {
    const char* idioma;
    const char* domicilio;
    const char* conjuncion;
    const char* rapida;
  };
  const std::vector<Fila> filas = {
      {"ca", "En domicili. És regent de Lleó.", "En conjunció amb Venus. A 2º 15' de l'aspecte exacte.",
       "Ràpida i directa. Velocitat mitjana: 13.1764º/dia; velocitat real: 14.4º/dia."},
      {"fr", "En domicile. Gouverne le signe du Lion.", "En conjonction avec Vénus. À 2º 15' de l'aspect exact.",
       "Rapide et directe. Vitesse moyenne : 13.1764º/jour ; vitesse réelle : 14.4º/jour."},
      {"en", "In domicile. It rules the sign of Leo.", "In conjunction with Venus. At 2º 15' from the exact aspect.",
       "Fast and direct. Mean speed: 13.1764º/day; real speed: 14.4º/day."},
  };
  const TFuerzasPlanetas f = Fuerzas();
  const EfemerideFija ef(f);
  for (const auto& fila : filas) {
    // Each language replaces the catalogue installed by the previous pass.
    tk::FijaCatalogoActivo(CatalogoEnviado(fila.idioma));
    EXPECT_EQ(TextoLineaCaso(TextosCaso(f, astro::ptSol, Caso(0, 5), TVerbosidad::Media), TVerbosidad::Media),
              fila.domicilio)
        << fila.idioma;
    EXPECT_EQ(TextoLineaCaso(TextosCaso(f, astro::ptSol, Caso(9, 5, 0, astro::ptVenus), TVerbosidad::Media),
                             TVerbosidad::Media),
              fila.conjuncion)
        << fila.idioma;
    EXPECT_EQ(TextoLineaCaso(TextosCaso(f, astro::ptLuna, Caso(8, 2), TVerbosidad::Media, ef), TVerbosidad::Media),
              fila.rapida)
        << fila.idioma;
    // Every text of the report is translated, and sentences stay sentences.
    for (const auto& t : informes::TextosInformeFuerzas()) {
      // The Spanish default is taken from the table itself, the translation from the active
      // catalogue.
      const std::string es = t.espanol;
      const std::string tr = TextoFuerzas(t.id);
      EXPECT_FALSE(tr.empty()) << fila.idioma << " " << t.id;
      // Only texts longer than one character that end in '.' must end in '.' once translated.
      if (es.size() > 1 && es.back() == '.') { EXPECT_EQ(tr.back(), '.') << fila.idioma << " " << t.id; }
    }
  }
  // Puts the Spanish texts back once every language has been checked.
  tk::FijaCatalogoActivo(nullptr);
}

}  // namespace
