/*
 * Tests the point, sign, element, modality, aspect, sect and house helpers of the chart points
 * module, plus its longitude arithmetic and degree-and-minute formatting. Each test fills a local
 * table of cases, loops over it and tags every failure with the input that caused it. Display
 * texts come from whatever catalogue is active, so the fixture sets the built-in Spanish texts
 * before and after each test. Two tests install their own catalogues to show that display names
 * and name lookups follow the translation while the canonical configuration names stay fixed.
 */
#include "astro/chart_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/po_catalog.h"

namespace {

// The built-in Spanish texts, whatever catalogue another test left in force.
class PuntosCarta : public ::testing::Test {
 protected:
  void SetUp() override { tk::FijaCatalogoActivo(nullptr); }
  // Resetting again after the test stops a catalogue installed by the translation tests from
  // reaching later tests.
  void TearDown() override { tk::FijaCatalogoActivo(nullptr); }
};

// Codes past kUltimoAstro and negative codes get the same answers as ptNulo: display
// "Desconocido", lower-case canonical "desconocido", masculine, colour 0. Canonical names drop
// accents and the word "Verdadero", so the true north node's canonical name is "Nodo Norte".
TEST_F(PuntosCarta, NombresYColoresDeAstros) {
  struct Caso {
    int code;
    const char* nombre;
    const char* conArticulo;
    const char* canonico;
    bool femenino;
    int color;
  };
  const Caso casos[] = {
      {astro::ptNulo, "Desconocido", "Desconocido", "desconocido", false, 0},
      {astro::ptSol, "Sol", "el Sol", "Sol", false, 0x00A9A9},
      {astro::ptLuna, "Luna", "la Luna", "Luna", true, 0x000080},
      {astro::ptJupiter, "Júpiter", "Júpiter", "Jupiter", false, 0x0080FF},
      {astro::ptPluton, "Plutón", "Plutón", "Pluton", false, 0},
      {astro::ptFondoCielo, "Fondo de Cielo", "el Fondo de Cielo", "Fondo de Cielo", false, 0},
      {astro::ptNodoNorteVerdadero, "Nodo Norte Verdadero", "el Nodo Norte Verdadero", "Nodo Norte", false, 0x808080},
      {astro::ptNodoSurVerdadero, "Nodo Sur Verdadero", "el Nodo Sur Verdadero", "Nodo Sur", false, 0x808080},
      {astro::ptSpica, "Spica", "Spica", "Spica", true, 0xFF0000},
      {astro::ptAlgol, "Algol", "Algol", "Algol", true, 0},
      {astro::kUltimoAstro + 1, "Desconocido", "Desconocido", "desconocido", false, 0},
      {-1, "Desconocido", "Desconocido", "desconocido", false, 0},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::NombreAstro(c.code), c.nombre) << "code " << c.code;
    EXPECT_EQ(astro::NombreAstro(c.code, true), c.conArticulo) << "code " << c.code;
    EXPECT_EQ(astro::NomConfigAstro(c.code), c.canonico) << "code " << c.code;
    EXPECT_EQ(astro::AstroFemenino(c.code), c.femenino) << "code " << c.code;
    EXPECT_EQ(astro::ColorAstro(c.code), c.color) << "code " << c.code;
  }
}

// The flags are article, no accents and no "Verdadero". Codes 20 and 21 with the last flag both
// read "el Nodo Norte". For code 2 the flags that do not apply change nothing, and it still reads
// "la Luna".
TEST_F(PuntosCarta, VariantesDeNombreAstro) {
  struct Caso {
    int code;
    bool conArticulo, sinAcentos, sinVerdadero;
    const char* esperado;
  };
  const Caso casos[] = {
      {7, false, true, false, "Jupiter"},       {11, true, true, false, "Pluton"},
      {12, false, true, false, "Quiron"},       {21, true, false, true, "el Nodo Norte"},
      {23, false, false, true, "Nodo Sur"},     {21, false, false, false, "Nodo Norte Verdadero"},
      {20, true, false, true, "el Nodo Norte"}, {2, true, true, true, "la Luna"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::NombreAstro(c.code, c.conArticulo, c.sinAcentos, c.sinVerdadero), c.esperado)
        << "code " << c.code << " article " << c.conArticulo << " plain " << c.sinAcentos << " mean " << c.sinVerdadero;
  }
}

// AstroDeNombre matches display names with or without article or accents and ignores case.
// AstroDeNomConfig knows only the canonical names, which have no article, so "el sol" gives 1 and
// 0. Zero means not found, also for "" and "desconocido". "Nodo Norte" resolves to 20, not the
// true node 21.
TEST_F(PuntosCarta, AstroPorNombre) {
  struct Caso {
    const char* texto;
    int porNombre;
    int porNomConfig;
  };
  const Caso casos[] = {
      {"el sol", 1, 0},
      {"EL SOL", 1, 0},
      {"", 0, 0},
      {"júpiter", 7, 7},
      {"jupiter", 7, 7},
      {"la luna", 2, 0},
      {"Nodo Norte", 20, 20},
      {"Nodo Sur", 22, 22},
      {"nodo sur verdadero", 23, 23},
      {"x", 0, 0},
      {"Quirón", 12, 12},
      {"desconocido", 0, 0},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::AstroDeNombre(c.texto), c.porNombre) << "'" << c.texto << "'";
    EXPECT_EQ(astro::AstroDeNomConfig(c.texto), c.porNomConfig) << "'" << c.texto << "'";
  }
}

TEST(PalabraSegunGenero, FeminineExactlyForTheFeminineNames) {
  // Luna, Tierra, Lilith, Vesta, Fortuna, Ceres, Pallas, Spica, Algol.
  const std::vector<int> femeninos = {2, 5, 13, 15, 24, 25, 28, 30, 32};
  // Every code from 0 to 33 is checked, so any code outside the list must give the masculine word.
  for (int codigo = 0; codigo <= 33; ++codigo) {
    const bool femenino = std::find(femeninos.begin(), femeninos.end(), codigo) != femeninos.end();
    EXPECT_EQ(astro::PalabraSegunGenero(codigo, "el", "la"), femenino ? "la" : "el") << "code " << codigo;
  }
}

// Signs 12 and -1 fall back to "Desconocido" names, but the numeric helpers still return element
// 0, modality 2, colour 0x0000FF and opposite 6. NombreSigno gives the same text with its flag
// set, and ColorSimboloSigno matches ColorSigno in every case.
TEST_F(PuntosCarta, Signos) {
  struct Caso {
    int signo;
    const char* nombre;
    const char* conDe;
    const char* canonico;
    int elemento, modalidad, color, opuesto;
  };
  const Caso casos[] = {
      {0, "Aries", "de Aries", "Aries", 0, 0, 0x0000FF, 6},
      {2, "Géminis", "de Géminis", "Geminis", 2, 2, 0x0359B8, 8},
      {3, "Cáncer", "de Cáncer", "Cancer", 3, 0, 0xFF0000, 9},
      {9, "Capricornio", "de Capricornio", "Capricornio", 1, 0, 0x008000, 3},
      {11, "Piscis", "de Piscis", "Piscis", 3, 2, 0xFF0000, 5},
      {12, "Desconocido", "Desconocido", "desconocido", 0, 2, 0x0000FF, 6},
      {-1, "Desconocido", "Desconocido", "desconocido", 0, 2, 0x0000FF, 6},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::NombreSigno(c.signo), c.nombre) << "sign " << c.signo;
    EXPECT_EQ(astro::NombreSigno(c.signo, true), c.nombre) << "sign " << c.signo;
    EXPECT_EQ(astro::TextoDeSigno(c.signo), c.conDe) << "sign " << c.signo;
    EXPECT_EQ(astro::NomConfigSigno(c.signo), c.canonico) << "sign " << c.signo;
    EXPECT_EQ(astro::ElementoSigno(c.signo), c.elemento) << "sign " << c.signo;
    EXPECT_EQ(astro::ModalidadSigno(c.signo), c.modalidad) << "sign " << c.signo;
    EXPECT_EQ(astro::ColorSigno(c.signo), c.color) << "sign " << c.signo;
    EXPECT_EQ(astro::ColorSimboloSigno(c.signo), c.color) << "sign " << c.signo;
    EXPECT_EQ(astro::SignoOpuesto(c.signo), c.opuesto) << "sign " << c.signo;
  }

  struct Busqueda {
    const char* texto;
    int porNombre;  // -1: not found
    int porNomConfig;
  };
  const Busqueda busquedas[] = {
      {"geminis", 2, 2}, {"CÁNCER", 3, 3}, {"piscis", 11, 11}, {"desconocido", -1, -1}, {"", -1, -1},
  };
  for (const Busqueda& b : busquedas) {
    // The output is preset to -7 so an unchanged value is visible. A false return is mapped to -1
    // before comparing.
    int s = -7;
    EXPECT_EQ(astro::SignoDeNombre(b.texto, s) ? s : -1, b.porNombre) << "'" << b.texto << "'";
    s = -7;
    EXPECT_EQ(astro::SignoDeNomConfig(b.texto, s) ? s : -1, b.porNomConfig) << "'" << b.texto << "'";
  }
}

// Each element has a normal and a lighter colour. Out-of-range elements give "Desconocido" and
// colour 0, and out-of-range modalities give "-". Aspect types 1 to 7 step through 0, 30, ..., 180
// degrees, while 0 and 8 are unknown with angle -1.
TEST_F(PuntosCarta, ElementosModalidadesAspectosSectas) {
  struct Elemento {
    int e;
    const char* nombre;
    const char* canonico;
    int color, claro;
  };
  const Elemento elementos[] = {
      {0, "Fuego", "Fuego", 0x0000FF, 0x2020FF}, {1, "Tierra", "Tierra", 0x008000, 0x00C000},
      {2, "Aire", "Aire", 0x0359B8, 0x0379E8},   {3, "Agua", "Agua", 0xFF0000, 0xFF6020},
      {4, "Desconocido", "desconocido", 0, 0},   {-1, "Desconocido", "desconocido", 0, 0},
  };
  for (const Elemento& c : elementos) {
    EXPECT_EQ(astro::NombreElemento(c.e), c.nombre) << "element " << c.e;
    EXPECT_EQ(astro::NomConfigElemento(c.e), c.canonico) << "element " << c.e;
    EXPECT_EQ(astro::ColorElemento(c.e, false), c.color) << "element " << c.e;
    EXPECT_EQ(astro::ColorElemento(c.e, true), c.claro) << "element " << c.e;
  }

  struct Modalidad {
    int m;
    const char* nombre;
    int color;
  };
  const Modalidad modalidades[] = {
      {0, "Cardinal", 0x404040}, {1, "Fija", 0x707070}, {2, "Mutable", 0xA0A0A0}, {3, "-", 0}, {-1, "-", 0}};
  for (const Modalidad& c : modalidades) {
    EXPECT_EQ(astro::NombreModalidad(c.m), c.nombre) << "modality " << c.m;
    EXPECT_EQ(astro::ColorModalidad(c.m), c.color) << "modality " << c.m;
  }

  struct Aspecto {
    int tipo;
    const char* nombre;
    const char* canonico;
    int angulo;
  };
  const Aspecto aspectos[] = {
      {0, "Desconocido", "desconocido", -1}, {1, "Conjunción", "Conjuncion", 0},  {2, "Semisextil", "SemiSextil", 30},
      {3, "Sextil", "Sextil", 60},           {4, "Cuadratura", "Cuadratura", 90}, {5, "Trígono", "Trigono", 120},
      {6, "Quincuncio", "Quincuncio", 150},  {7, "Oposición", "Oposicion", 180},  {8, "Desconocido", "desconocido", -1},
  };
  for (const Aspecto& c : aspectos) {
    EXPECT_EQ(astro::NombreAspecto(c.tipo), c.nombre) << "type " << c.tipo;
    EXPECT_EQ(astro::NomConfigAspecto(c.tipo), c.canonico) << "type " << c.tipo;
    EXPECT_EQ(astro::AnguloAspecto(c.tipo), c.angulo) << "type " << c.tipo;
  }
  // The flag removes accents from the display name: "Oposición" becomes "Oposicion".
  EXPECT_EQ(astro::NombreAspecto(7, true), "Oposicion");

  struct PorNombre {
    const char* texto;
    int tipo;
  };
  // AspectoDeNombre ignores case and accents ("OPOSICIÓN" gives 7). Empty or unknown text gives 0.
  const PorNombre porNombre[] = {{"trigono", 5}, {"OPOSICIÓN", 7}, {"semisextil", 2}, {"", 0}, {"x", 0}};
  for (const PorNombre& c : porNombre) {
    EXPECT_EQ(astro::AspectoDeNombre(c.texto), c.tipo) << "'" << c.texto << "'";
  }

  const char* sectas[] = {"Dia", "Noche", "Mixta", "desconocida"};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(astro::NomConfigSecta(s), sectas[s]) << "sect " << s;
  // Sect 3 and any negative sect both give "desconocida".
  EXPECT_EQ(astro::NomConfigSecta(-1), "desconocida");
}

TEST_F(PuntosCarta, NumerosDeCasa) {
  struct Caso {
    int casa;
    const char* numeral;
    const char* abreviatura;
  };
  // Houses outside 1 to 12 give empty numeral and abbreviation. Valid ones get the prefix "C".
  const Caso casos[] = {{1, "1", "C1"}, {3, "3", "C3"}, {12, "12", "C12"}, {0, "", ""}, {13, "", ""}};
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::TextoNumeroCasa(c.casa), c.numeral) << "house " << c.casa;
    EXPECT_EQ(astro::TextoAbrevCasa(c.casa), c.abreviatura) << "house " << c.casa;
  }
}

// Display names follow the catalogue in force; canonical names never change.
TEST_F(PuntosCarta, TextosTraducidos) {
  auto catalogo = std::make_shared<tk::CatalogoPo>();
  // The header entry declares UTF-8. Each translation is keyed by its msgctxt, so a msgid alone
  // does not select it.
  ASSERT_TRUE(
      catalogo->CargaTexto("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                           "msgctxt \"scasa3\"\nmsgid \"3\"\nmsgstr \"III\"\n\n"
                           "msgctxt \"sabrevcasa\"\nmsgid \"c\"\nmsgstr \"h\"\n\n"
                           "msgctxt \"ssol\"\nmsgid \"Sol\"\nmsgstr \"Sun\"\n\n"
                           "msgctxt \"selsol\"\nmsgid \"el Sol\"\nmsgstr \"the Sun\"\n\n"
                           "msgctxt \"sgeminis\"\nmsgid \"Géminis\"\nmsgstr \"Gemini\"\n"));
  tk::FijaCatalogoActivo(catalogo);
  // With "scasa3" translated, house 3's abbreviation is that text alone. House 4 has no entry, so
  // it takes the translated prefix "h", upper-cased, followed by the digit.
  EXPECT_EQ(astro::TextoAbrevCasa(3), "III");
  EXPECT_EQ(astro::TextoAbrevCasa(4), "H4");
  EXPECT_EQ(astro::NombreAstro(astro::ptSol, true), "the Sun");
  // Lookup by display name now knows only the translated texts, so "Sol" is no longer found. The
  // canonical lookup and name still use "Sol".
  EXPECT_EQ(astro::AstroDeNombre("sun"), astro::ptSol);
  EXPECT_EQ(astro::AstroDeNombre("Sol"), astro::ptNulo);
  EXPECT_EQ(astro::AstroDeNomConfig("Sol"), astro::ptSol);
  EXPECT_EQ(astro::NomConfigAstro(1), "Sol");
  EXPECT_EQ(astro::NombreSigno(2), "Gemini");
  EXPECT_EQ(astro::NomConfigSigno(2), "Geminis");
  // 72.5 lies in sign 2 (60 to 90), 12.5 degrees in, which prints as "Gemini 12º 30'".
  EXPECT_EQ(astro::TextoPosicionSigno(72.5, /*conSegundos=*/false, /*dosDigitos=*/false), "Gemini 12º 30'");
}

// The shipped catalogues use the identifiers of the code.
TEST_F(PuntosCarta, CatalogosEntreganLosTextos) {
  // The source tree comes from the environment, and the test fails at once when the variable is
  // unset.
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  struct Caso {
    const char* idioma;
    const char* solConArticulo;
    const char* geminis;
    const char* deAries;
    const char* cuadratura;
    const char* casa3;
  };
  const Caso casos[] = {
      {"en", "the Sun", "Gemini", "of Aries", "Square", "H3"},
      {"fr", "le Soleil", "Gémeaux", "du Bélier", "Carré", "M3"},
      {"ca", "el Sol", "Bessons", "d'Àries", "Quadratura", "C3"},
      {"es", "el Sol", "Géminis", "de Aries", "Cuadratura", "C3"},
  };
  for (const Caso& c : casos) {
    auto catalogo = std::make_shared<tk::CatalogoPo>();
    ASSERT_TRUE(catalogo->CargaFichero(std::string(fuente) + "/resources/languages/Merivant." + c.idioma + ".po"))
        << c.idioma;
    tk::FijaCatalogoActivo(catalogo);
    // Each shipped language must translate these five texts under the same contexts the code asks
    // for.
    EXPECT_EQ(astro::NombreAstro(astro::ptSol, true), c.solConArticulo) << c.idioma;
    EXPECT_EQ(astro::NombreSigno(2), c.geminis) << c.idioma;
    EXPECT_EQ(astro::TextoDeSigno(0), c.deAries) << c.idioma;
    EXPECT_EQ(astro::NombreAspecto(4), c.cuadratura) << c.idioma;
    EXPECT_EQ(astro::TextoAbrevCasa(3), c.casa3) << c.idioma;
  }
}

// Per case, the columns are the signed difference, its absolute value and the forward arc from b
// to a. 350 to 10 gives +20, and its arc is 340. An exact opposition's sign follows the inputs:
// (0, 180) gives 180, while (180, 0) and (-90, 90) give -180. Inputs outside [0, 360) are reduced
// first: 720.5 and -0.5 act as 0.5 and 359.5.
TEST_F(PuntosCarta, DiferenciasDeLongitud) {
  struct Caso {
    double a, b;
    double diferencia, distancia, arco;
  };
  const Caso casos[] = {
      {350, 10, 20, 20, 340},   {10, 350, -20, 20, 20},    {0, 180, 180, 180, 180}, {720.5, -0.5, -1, 1, 1},
      {180, 0, -180, 180, 180}, {-90, 90, -180, 180, 180}, {45, 45, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(astro::DiferenciaLongitudes(c.a, c.b), c.diferencia) << c.a << ", " << c.b;
    EXPECT_DOUBLE_EQ(astro::DistanciaAngular(c.a, c.b), c.distancia) << c.a << ", " << c.b;
    EXPECT_DOUBLE_EQ(astro::ArcoPositivo(c.a, c.b), c.arco) << c.a << ", " << c.b;
  }
}

// A reduction that leaves a tiny negative remainder must not come out as 360 (sign 12).
TEST_F(PuntosCarta, SignoYGrados) {
  struct Caso {
    double x;
    int signo;
    double grados, inicio;
  };
  const Caso casos[] = {
      {395, 1, 5, 30}, {-1e-15, 0, 0, 0}, {359.5, 11, 29.5, 330}, {-30, 11, 0, 330}, {0, 0, 0, 0}, {720, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    int s = -1;
    double g = -1;
    // The return value is the longitude where the sign starts. For 395 that is sign 1, 5 degrees
    // in, starting at 30. For -30 it is sign 11 at 330.
    const double inicio = astro::SignoYGrados(c.x, s, g);
    EXPECT_EQ(s, c.signo) << "x " << c.x;
    EXPECT_NEAR(g, c.grados, 1e-12) << "x " << c.x;
    EXPECT_DOUBLE_EQ(inicio, c.inicio) << "x " << c.x;
    // SignoDeLongitud must agree with the sign found by SignoYGrados for every case.
    EXPECT_EQ(astro::SignoDeLongitud(c.x), c.signo) << "x " << c.x;
  }
}

// Half to even: 15 is a conjunction, 45 and 75 sextiles, 105 and 135 trines.
TEST_F(PuntosCarta, TipoAspectoDeArco) {
  // The type is the distance divided by 30, rounded, plus 1. 15/30 = 0.5 rounds to 0, giving
  // conjunction. 165/30 = 5.5 rounds to 6, giving opposition. 200/30 rounds to 7, which is past
  // the last type and gives 0. -10 rounds to 0, giving conjunction. NaN gives 0.
  struct Caso {
    double distancia;
    int tipo;
  };
  const Caso casos[] = {
      {0, 1},   {14.9, 1}, {15, 1},  {15.01, 2}, {45, 3},  {75, 3},  {90, 4},
      {105, 5}, {135, 5},  {165, 7}, {180, 7},   {200, 0}, {-10, 1}, {std::nan(""), 0},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(astro::TipoAspectoDeArco(c.distancia), c.tipo) << "distance " << c.distancia;
  }
}

TEST_F(PuntosCarta, GradosMinutosSegundos) {
  struct Caso {
    double x;
    bool conSegundos, dosDigitos;
    int g, m;
    double s;
    const char* texto;
  };
  // When rounding carries the full circle to 360, the result wraps to 0º 0'. A carry inside 29º
  // 59' 59.7" stays as 30º 0' 0". Without seconds, minutes round to the nearest: 30" goes up, 29"
  // goes down, and s is 0. dosDigitos pads minutes and seconds to two digits.
  const Caso casos[] = {
      {359.99999, false, false, 0, 0, 0, "0º 0'"},
      {12.5, false, false, 12, 30, 0, "12º 30'"},
      {12.0875, true, true, 12, 5, 15, "12º 05' 15\""},
      {5 + 5.0 / 60 + 9.0 / 3600, true, false, 5, 5, 9, "5º 5' 9\""},
      {12 + 30.0 / 3600, false, false, 12, 1, 0, "12º 1'"},
      {12 + 29.0 / 3600, false, false, 12, 0, 0, "12º 0'"},
      {12 + 59.6 / 3600, true, true, 12, 1, 0, "12º 01' 00\""},
      {29 + 59.0 / 60 + 59.7 / 3600, true, false, 30, 0, 0, "30º 0' 0\""},
      {-0.5, false, false, 359, 30, 0, "359º 30'"},
  };
  for (const Caso& c : casos) {
    int g = -1, m = -1;
    double s = -1;
    astro::GradosMinutosSegundos(c.x, c.conSegundos, g, m, s);
    EXPECT_EQ(g, c.g) << "x " << c.x;
    EXPECT_EQ(m, c.m) << "x " << c.x;
    EXPECT_EQ(s, c.s) << "x " << c.x;
    EXPECT_EQ(astro::TextoGradosMinutos(c.x, c.conSegundos, c.dosDigitos), c.texto) << "x " << c.x;
  }
  // The default TextoGrados prints neither seconds nor padded minutes.
  EXPECT_EQ(astro::TextoGrados(5 + 5.0 / 60), "5º 5'");
}

// The rounding carry can leave 30 degrees within a sign.
TEST_F(PuntosCarta, DescomponeLongitud) {
  struct Caso {
    double x;
    bool conSegundos;
    int signo, g, m;
    double s;
    const char* texto;
  };
  // 59.99999 is Tauro 29º 59.9994', which rounds to Tauro 30º 0' and does not move into Géminis.
  // -0.25 is read as 359.75, which is Piscis 29º 45'.
  const Caso casos[] = {
      {59.99999, false, 1, 30, 0, 0, "Tauro 30º 0'"},
      {42.0875, true, 1, 12, 5, 15, "Tauro 12º 5' 15\""},
      {12 + 5.0 / 60, false, 0, 12, 5, 0, "Aries 12º 5'"},
      {-0.25, false, 11, 29, 45, 0, "Piscis 29º 45'"},
  };
  for (const Caso& c : casos) {
    int s = -1, g = -1, m = -1;
    double sec = -1;
    astro::DescomponeLongitud(c.x, c.conSegundos, s, g, m, sec);
    EXPECT_EQ(s, c.signo) << "x " << c.x;
    EXPECT_EQ(g, c.g) << "x " << c.x;
    EXPECT_EQ(m, c.m) << "x " << c.x;
    EXPECT_EQ(sec, c.s) << "x " << c.x;
    EXPECT_EQ(astro::TextoPosicionSigno(c.x, c.conSegundos, false), c.texto) << "x " << c.x;
  }
  // Only the minutes are padded here, because seconds are off.
  EXPECT_EQ(astro::TextoPosicionSigno(42.0875, /*conSegundos=*/false, /*dosDigitos=*/true), "Tauro 12º 05'");
}

}  // namespace
