// The forces report's words as each shipped catalogue prints them: the texts one case gives
// every body, read for bodies of either gender; the body names a glyph follows; the French
// space before a colon.

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <string>

#include "astro/chart_points.h"
#include "astro/forces.h"
#include "document/doc.h"
#include "reports/forces_report.h"
#include "reports/forces_texts.h"
#include "tests/reports/forces_fixture.h"
#include "toolkit/core/language.h"

namespace {

using PalabrasFuerzas = prueba::FuerzasIdiomasTest;

void Coloca(astro::TFuerzasPlanetas& f, int code, double lon) {
  auto& d = f.Astros[static_cast<std::size_t>(code)];
  d.Astro = code;
  d.Calculado = true;
  d.Longitud = d.LongitudDiaAnterior = lon;
  d.Signo = static_cast<int>(lon / 30);
  d.Casa = d.CasaConOrbe = 10;
  f.Requisitos.Astros.set(static_cast<std::size_t>(code));
}

astro::TCasoDignidad Caso(int id, int puntos) {
  astro::TCasoDignidad c;
  c.Caso = id;
  c.Puntos = puntos;
  return c;
}

// The explanation of the besieged case (48) is one text for every body, as are those of the
// combust (42) and weakened-by-the-Sun (43) cases and the occidental title (17), which Venus
// (feminine in French: "Vénus est brillante") shares with Mercury. Each must read right for
// the Moon and Venus as for a masculine body: no pronoun or adjective of one gender.
TEST_F(PalabrasFuerzas, TheTextsACaseGivesEveryBodyReadForBodiesOfEitherGender) {
  astro::TFuerzasPlanetas f;
  f.LongitudSol = 130.0;
  Coloca(f, astro::ptSol, 130.0);
  Coloca(f, astro::ptLuna, 45.0);
  Coloca(f, astro::ptMercurio, 135.0);
  Coloca(f, astro::ptVenus, 132.25);  // 2º 15' from the Sun
  enum class Parte { Titulo, Explicacion, Consecuencia };
  struct Fila {
    const char* idioma;
    const char* que;
    int code;
    int caso;
    Parte parte;
    const char* esperado;
  };
  const Fila filas[] = {
      {"fr", "the besieged Moon", astro::ptLuna, 48, Parte::Explicacion,
       "Mars d'un côté et Saturne de l'autre, sans autre astre entre les deux."},
      {"fr", "combust Venus", astro::ptVenus, 42, Parte::Explicacion,
       "Sa grande proximité du Soleil l'affaiblit beaucoup. La distance est de 2º 15'."},
      {"fr", "Mercury under the Sun", astro::ptMercurio, 43, Parte::Consecuencia,
       "Si proche du Soleil, la planète perd sa force et sa capacité à manifester ses qualités de façon efficace."},
      {"fr", "occidental Venus", astro::ptVenus, 17, Parte::Titulo, "Position occidentale favorable."},
      {"es", "the besieged Moon", astro::ptLuna, 48, Parte::Explicacion,
       "Tiene a Marte a un lado y a Saturno al otro, sin otros astros entre ambos."},
      {"es", "combust Venus", astro::ptVenus, 42, Parte::Explicacion,
       "Muy debilitado por estar muy cerca del Sol. La distancia es de 2º 15'."},
      {"es", "Mercury under the Sun", astro::ptMercurio, 43, Parte::Consecuencia,
       "Estando próximo al Sol, pierde su fuerza y capacidad de manifestar sus cualidades de manera efectiva."},
      {"es", "occidental Venus", astro::ptVenus, 17, Parte::Titulo, "Fuerte por posición occidental."},
      {"ca", "the besieged Moon", astro::ptLuna, 48, Parte::Explicacion,
       "Té Mart a un costat i Saturn a l'altre, sense altres astres entre tots dos."},
      {"ca", "combust Venus", astro::ptVenus, 42, Parte::Explicacion,
       "Molt debilitat per ser molt a prop del Sol. La distància és de 2º 15'."},
      {"ca", "Mercury under the Sun", astro::ptMercurio, 43, Parte::Consecuencia,
       "Estant a prop del Sol, perd la seva força i la capacitat de manifestar les seves qualitats de manera "
       "efectiva."},
      {"ca", "occidental Venus", astro::ptVenus, 17, Parte::Titulo, "Fort per posició occidental."},
      {"en", "the besieged Moon", astro::ptLuna, 48, Parte::Explicacion,
       "It has Mars on one side and Saturn on the other, with no other body between them."},
      {"en", "combust Venus", astro::ptVenus, 42, Parte::Explicacion,
       "Much weakened by being very close to the Sun. The distance is 2º 15'."},
      {"en", "Mercury under the Sun", astro::ptMercurio, 43, Parte::Consecuencia,
       "Being close to the Sun, it loses its strength and its ability to show its qualities effectively."},
      {"en", "occidental Venus", astro::ptVenus, 17, Parte::Titulo, "Strong by occidental position."},
  };
  for (const Fila& r : filas) {
    SCOPED_TRACE(std::string(r.que) + ", " + r.idioma);
    ASSERT_TRUE(tk::AplicaIdioma(r.idioma));
    const informes::TTextosCaso t = informes::TextosCaso(f, r.code, Caso(r.caso, -2), informes::TVerbosidad::Mayor);
    const std::string& texto =
        r.parte == Parte::Titulo ? t.Titulo : r.parte == Parte::Explicacion ? t.Explicacion : t.Consecuencia;
    EXPECT_EQ(texto, r.esperado);
  }
}

// The glyph follows a body's first mention in a case line, so a possessive ("the Sun's") would
// be split by it. The exported text shows a glyph as " \t" after the name.
TEST_F(PalabrasFuerzas, NoGlyphSplitsAnEnglishPossessive) {
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  for (int v = 1; v <= 2; ++v) {
    SCOPED_TRACE("verbosity " + std::to_string(v));
    const std::string texto = informes::ConstruyeInformeFuerzas(CartaMadrid(), v, QImage())->GetText();
    EXPECT_EQ(texto.find(" \t'"), std::string::npos) << texto;
    EXPECT_EQ(texto.find(" \t’"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Free of the beams of the Sun \t."), std::string::npos) << texto;
  }
}

// French puts a space before a colon and a semicolon: the summaries' labels and the speed
// texts. The header's times ("23:05:00") are the only colons after no space.
TEST_F(PalabrasFuerzas, FrenchLabelsTakeASpaceBeforeTheColon) {
  ASSERT_TRUE(tk::AplicaIdioma("fr"));
  const std::string texto = informes::ConstruyeInformeFuerzas(CartaMadrid(), 1, QImage())->GetText();
  for (const char* etiqueta : {"Dignités essentielles : \t[", "Dignités accidentelles : \t[", "Force : \t[",
                               "Vitesse moyenne : ", " ; vitesse réelle : "})
    EXPECT_NE(texto.find(etiqueta), std::string::npos) << etiqueta << " in\n" << texto;
  const QRegularExpression pegado(QStringLiteral("[^\\s\\d][:;]"));
  const QRegularExpressionMatch m = pegado.match(QString::fromStdString(texto));
  EXPECT_FALSE(m.hasMatch()) << m.captured().toStdString() << " at " << m.capturedStart() << " in\n" << texto;
}

}  // namespace
