#include "reports/natal_report.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "astro/chart.h"
#include "astro/chart_points.h"
#include "astro/moment_place.h"
#include "document/doc.h"
#include "document/items.h"
#include "tests/reports/support/house_table_text.h"
#include "tests/reports/support/pluto_years.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/process_format.h"

namespace {

using astro::TCartaAstral;
using informes::ConstruyeInformeCartaNatal;
using enum astro::TPuntoAstro;

// Positions that move at a fixed speed from a start moment, and equal houses from a given
// Ascendant: every value of a report is then known by hand.
struct TEfemerideFija final : astro::Efemeride {
  double t0 = 0;
  double ascendente = 15;
  std::map<int, std::pair<double, double>> puntos;  // code -> (longitude at t0, degrees a day)

  bool Posicion(const astro::TFechaJuliana& F, int code, double& lon) const override {
    const auto it = puntos.find(code);
    if (it == puntos.end()) return false;
    lon = astro::ReduceGrados(it->second.first + it->second.second * (F.FechaHora - t0));
    return true;
  }
  std::optional<std::array<double, 12>> cuspides;  // instead of the equal houses
  bool Casas(const astro::TFechaJuliana&, double, double, std::array<double, 12>& c) const override {
    if (cuspides) {
      c = *cuspides;
      return true;
    }
    for (int k = 0; k < 12; ++k) c[static_cast<std::size_t>(k)] = astro::ReduceGrados(ascendente + 30.0 * k);
    return true;
  }
};

constexpr int kDiezCuerpos[] = {ptSol,     ptLuna,    ptMercurio, ptVenus,   ptMarte,
                                ptJupiter, ptSaturno, ptUrano,    ptNeptuno, ptPluton};

class InformeNatal : public ::testing::Test {
 protected:
  void SetUp() override {
    formatoAntes_ = tk::FormatoProceso();
    tk::FijaFormatoProceso({'.', ',', '/', ':'});
    ef_.t0 = tk::CreaFecha(1, 1, 2000, 0) + 0.5;
    // Signs: Aries, Taurus, Gemini (retrograde), Cancer, Virgo, Leo, Libra, Scorpio,
    // Sagittarius, Capricorn; with the Ascendant at Aries 15º the Midheaven is Capricorn 15º.
    ef_.puntos = {{ptSol, {10.0, 1.0}},      {ptLuna, {40.0, 13.0}},  {ptMercurio, {72.5, -1.0}},
                  {ptVenus, {100.0, 1.2}},   {ptMarte, {160.0, 0.5}}, {ptJupiter, {132.15, 0.0}},
                  {ptSaturno, {190.0, 0.0}}, {ptUrano, {220.0, 0.0}}, {ptNeptuno, {250.0, 0.0}},
                  {ptPluton, {280.0, 0.0}}};
    astro::THoraYLugar& H = carta_.Datos.HoraYLugar[astro::CNatal];
    carta_.Datos.Nombre = "Prueba Natal";
    H.MarcaLugarManual = H.MarcaOffsetManual = astro::kMarcaManual;
    H.NomPoblacion = H.NomCortoPoblacion = "Madrid";
    H.Latitud = 40.4168;
    H.Longitud = -3.7038;
    H.FechaHoraUTC = H.FechaHoraOficial = ef_.t0;
    for (const int code : kDiezCuerpos) carta_.Requisitos.Astros.set(static_cast<std::size_t>(code));
    // Only the Sun-Jupiter trine: 132.15 - 10 = 122.15, orb 2.15, the Sun closing in.
    astro::TAspectosMostrar trigono;
    trigono.Aspectos.set(astro::taTrigono);
    trigono.AstrosA.set(ptSol);
    trigono.AstrosB.set(ptJupiter);
    trigono.Orbe = 5;
    carta_.Requisitos.Aspectos = {trigono};
  }
  void TearDown() override { tk::FijaFormatoProceso(formatoAntes_); }

  // Every body within a degree of Cancer 10º and every aspect type between any two of them:
  // each pair of the n bodies makes one conjunction.
  void TodosConjuntos(const std::vector<int>& cuerpos) {
    ef_.puntos.clear();
    carta_.Requisitos.Astros.reset();
    astro::TAspectosMostrar todos;
    for (int tipo = 1; tipo <= 7; ++tipo) todos.Aspectos.set(static_cast<std::size_t>(tipo));
    double lon = 100;
    for (const int code : cuerpos) {
      ef_.puntos[code] = {lon, 0.0};
      lon += 0.05;
      carta_.Requisitos.Astros.set(static_cast<std::size_t>(code));
      todos.AstrosA.set(static_cast<std::size_t>(code));
    }
    todos.AstrosB = todos.AstrosA;
    todos.Orbe = 5;
    carta_.Requisitos.Aspectos = {todos};
  }

  std::unique_ptr<doc::tDoc> Construye() { return ConstruyeInformeCartaNatal(carta_, ef_); }

  tk::TFormatoProceso formatoAntes_;
  TEfemerideFija ef_;
  TCartaAstral carta_;
};

std::vector<const doc::tItem*> Items(doc::tDoc& d, int pagina, doc::tItemType tipo) {
  std::vector<const doc::tItem*> r;
  for (const auto& item : d.Pages[static_cast<std::size_t>(pagina)]->Items)
    if (item->ItemType == tipo) r.push_back(item.get());
  return r;
}

int CuentaTexto(doc::tDoc& d, int pagina, const std::string& parte) {
  int n = 0;
  for (const doc::tItem* t : Items(d, pagina, doc::itText))
    if (t->Caption.find(parte) != std::string::npos) ++n;
  return n;
}

bool HayTexto(doc::tDoc& d, int pagina, const std::string& caption) {
  for (const doc::tItem* t : Items(d, pagina, doc::itText))
    if (t->Caption == caption) return true;
  return false;
}

TEST(PesoAstroElementos, WeightsOfEveryCode) {
  // 3 for Sun, Moon, Ascendant; 2 for Mercury, Venus, Mars, Midheaven; 1 for Jupiter..Pluto.
  const std::map<int, int> pesos = {{ptSol, 3},     {ptLuna, 3},  {ptAscendente, 3}, {ptMercurio, 2},
                                    {ptVenus, 2},   {ptMarte, 2}, {ptMedioCielo, 2}, {ptJupiter, 1},
                                    {ptSaturno, 1}, {ptUrano, 1}, {ptNeptuno, 1},    {ptPluton, 1}};
  int suma = 0;
  for (int code = -1; code <= astro::kUltimoAstro + 1; ++code) {
    const auto it = pesos.find(code);
    const int esperado = it == pesos.end() ? 0 : it->second;
    EXPECT_EQ(informes::PesoAstroElementos(code), esperado) << "code " << code;
    suma += informes::PesoAstroElementos(code);
  }
  EXPECT_EQ(suma, 22);
}

TEST_F(InformeNatal, ElementAndModalityCountsOfFixtures) {
  struct Caso {
    const char* nombre;
    std::map<int, int> signos;  // code -> sign, the rest left in Aries
    informes::TCuentaElementos elementos;
    informes::TCuentaModalidades modalidades;
    std::vector<int> sinPosicion = {};  // codes the chart could not place
  };
  // Counted by hand from the weights and the signs' elements and modalities.
  const std::vector<Caso> casos = {
      {"todo en Aries", {}, {22, 0, 0, 0}, {22, 0, 0}},
      {"mezcla",
       {{ptSol, 4},
        {ptLuna, 3},
        {ptMercurio, 5},
        {ptVenus, 2},
        {ptMarte, 0},
        {ptJupiter, 8},
        {ptSaturno, 9},
        {ptUrano, 10},
        {ptNeptuno, 11},
        {ptPluton, 7},
        {ptAscendente, 1},
        {ptMedioCielo, 10}},
       {6, 6, 5, 5},
       {6, 10, 6}},
      // A point outside the twelve (Chiron in Leo) does not count, asked for or not.
      {"quiron no cuenta", {{ptQuiron, 4}}, {22, 0, 0, 0}, {22, 0, 0}},
      // Pluto without a position (left in Aries by the record) weighs nothing: 21 in all.
      {"pluton sin posicion", {{ptPluton, 0}}, {21, 0, 0, 0}, {21, 0, 0}, {ptPluton}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TCartaAstral carta;
    carta.Requisitos.Astros.set(ptQuiron);
    for (const int code : {ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno,
                           ptPluton, ptQuiron, ptAscendente, ptMedioCielo})
      carta.Calculos[astro::CNatal].Astros[static_cast<std::size_t>(code)].Calculado = true;
    for (const int code : c.sinPosicion)
      carta.Calculos[astro::CNatal].Astros[static_cast<std::size_t>(code)].Calculado = false;
    for (const auto& [code, signo] : c.signos)
      carta.Calculos[astro::CNatal].Astros[static_cast<std::size_t>(code)].Signo = signo;
    informes::TCuentaElementos e{9, 9, 9, 9};
    informes::TCuentaModalidades m{9, 9, 9};
    informes::CuentaElementosModalidades(carta, e, m);
    EXPECT_EQ(e, c.elementos);
    EXPECT_EQ(m, c.modalidades);
    // Each point left out here weighs 1.
    const int total = 22 - static_cast<int>(c.sinPosicion.size());
    EXPECT_EQ(e[0] + e[1] + e[2] + e[3], total);
    EXPECT_EQ(m[0] + m[1] + m[2], total);
  }
}

TEST_F(InformeNatal, ShareTextsFollowTheProcessSeparator) {
  const informes::TCuentaElementos e{6, 6, 5, 5};
  const informes::TCuentaModalidades m{6, 10, 6};
  // 6 / 22 = 27.2727..%, 5 / 22 = 22.7272..%, 10 / 22 = 45.4545..%.
  EXPECT_EQ(informes::TextoPorcentajeElemento(e, 0), "27.27%");
  EXPECT_EQ(informes::TextoPorcentajeElemento(e, 3), "22.73%");
  EXPECT_EQ(informes::TextoPorcentajeModalidad(m, 1), "45.45%");
  EXPECT_EQ(informes::TextoPorcentajeElemento({3, 0, 19, 0}, 0), "13.64%");
  EXPECT_EQ(informes::TextoPorcentajeElemento({3, 0, 19, 0}, 1), "0.00%");
  EXPECT_EQ(informes::TextoPorcentajeModalidad({22, 0, 0}, 0), "100.00%");
  tk::FijaFormatoProceso({',', '.', '/', ':'});
  EXPECT_EQ(informes::TextoPorcentajeElemento(e, 0), "27,27%");
  // No counts at all: no division by zero.
  EXPECT_EQ(informes::TextoPorcentajeModalidad({0, 0, 0}, 2), "0,00%");
}

TEST_F(InformeNatal, TheReportShowsTheBalanceOfTheFixture) {
  const auto d = Construye();
  const std::string t = d->GetText();
  // Fire 8, earth 8, air 3, water 3; cardinal 12, fixed 5, mutable 5 (of 22).
  for (const char* linea : {"Elementos:", "Fuego\t36.36%", "Tierra\t36.36%", "Aire\t13.64%", "Agua\t13.64%",
                            "Modalidades:", "Cardinal\t54.55%", "Fija\t22.73%", "Mutable\t22.73%"})
    EXPECT_NE(t.find(linea), std::string::npos) << linea << "\n" << t;
}

TEST_F(InformeNatal, TheBalanceCountsPointsTheChartDoesNotShow) {
  // Only the Sun asked for: the balance still weighs all twelve points where they are, not a
  // hidden point in Aries.
  carta_.Requisitos.Astros.reset();
  carta_.Requisitos.Astros.set(astro::ptSol);
  const auto d = Construye();
  const std::string t = d->GetText();
  for (const char* linea : {"Fuego\t36.36%", "Tierra\t36.36%", "Aire\t13.64%", "Agua\t13.64%", "Cardinal\t54.55%",
                            "Fija\t22.73%", "Mutable\t22.73%"})
    EXPECT_NE(t.find(linea), std::string::npos) << linea << "\n" << t;
  // The bodies table keeps to the chart's own point.
  int reglas = 0;
  const float x1 = 1.01f + 5.0f + 0.75f;
  for (const doc::tItem* l : Items(*d, 0, doc::itLine))
    if (std::fabs(l->Left - x1) < 1e-4f && std::fabs(l->Height) < 1e-6f) ++reglas;
  EXPECT_EQ(reglas, 2);
}

TEST_F(InformeNatal, AZeroShareDrawsNoBar) {
  // Every body in Leo (fire, fixed), the Ascendant in Aries and the Midheaven in Capricorn:
  // fire 20, earth 2, air 0, water 0; cardinal 5, fixed 17, mutable 0.
  for (auto& [code, p] : ef_.puntos) p = {125.0, 0.0};
  const auto d = Construye();
  EXPECT_EQ(CuentaTexto(*d, 0, "0.00%"), 3);
  std::vector<float> anchos;
  for (const doc::tItem* r : Items(*d, 0, doc::itRectangle)) anchos.push_back(r->Width);
  // 2 cm stand for 100 %.
  const std::vector<float> esperados = {2.0f * 20 / 22, 2.0f * 2 / 22, 2.0f * 5 / 22, 2.0f * 17 / 22};
  ASSERT_EQ(anchos.size(), esperados.size());
  for (std::size_t i = 0; i < anchos.size(); ++i) EXPECT_NEAR(anchos[i], esperados[i], 1e-4) << i;
}

TEST_F(InformeNatal, BarsSitInTheirColumnBesideTheShare) {
  const auto d = Construye();
  const double alto = d->FontHeight("Arial", 10, /*CapHeight=*/true);
  const auto barras = Items(*d, 0, doc::itRectangle);
  ASSERT_EQ(barras.size(), 7u);
  for (std::size_t i = 0; i < barras.size(); ++i) {
    SCOPED_TRACE(i);
    // Third stop of the share line plus 0.1: elements 1.0 + 0.1 + 1.1 + 1.4, modalities + 1.4 + 1.4.
    EXPECT_NEAR(barras[i]->Left, i < 4 ? 3.7 : 4.0, 1e-4);
    EXPECT_NEAR(barras[i]->Height, alto, 1e-4);
  }
  EXPECT_EQ(barras[0]->FillColor, astro::ColorElemento(0, true));
  EXPECT_EQ(barras[4]->FillColor, astro::ColorModalidad(0));
}

TEST_F(InformeNatal, PageLayoutPicturesAndLeftTexts) {
  const auto d = Construye();
  EXPECT_EQ(d->Title, "Carta natal");
  ASSERT_EQ(d->PageCount(), 1);
  const doc::tPage& p = *d->Pages[0];
  EXPECT_FLOAT_EQ(p.Width, 21.0f);
  EXPECT_FLOAT_EQ(p.Height, 29.7f);
  EXPECT_FLOAT_EQ(p.TopMargin, 1.2f);
  EXPECT_FLOAT_EQ(p.BottomMargin, 1.6f);
  EXPECT_FLOAT_EQ(p.LeftMargin, 1.0f);
  EXPECT_FLOAT_EQ(p.RightMargin, 1.0f);
  EXPECT_FLOAT_EQ(p.Header, 0.0f);

  const auto imagenes = Items(*d, 0, doc::itImage);
  const doc::tItem* rueda = nullptr;
  const doc::tItem* logo = nullptr;
  for (const doc::tItem* i : imagenes) {
    if (std::fabs(i->Width - 14.25f) < 1e-4) rueda = i;
    if (std::fabs(i->Width - 3.0f) < 1e-4) logo = i;
  }
  ASSERT_NE(rueda, nullptr);
  ASSERT_NE(logo, nullptr);
  // The wheel: a quarter of the 19 cm in from the left margin, 0.75 of it wide, square.
  EXPECT_NEAR(rueda->Left, 5.75, 1e-4);
  EXPECT_NEAR(rueda->Top, 1.2, 1e-4);
  EXPECT_NEAR(rueda->Height, 14.25, 1e-4);
  const QImage& pixeles = d->ImgCache.Items[static_cast<std::size_t>(rueda->ImgCacheNdx)].Bitmap;
  EXPECT_EQ(pixeles.width(), 2200);
  EXPECT_EQ(pixeles.height(), 2200);
  // The logo: 3 cm wide on the right margin at the top; 321 x 80 pixels keep their shape.
  EXPECT_NEAR(logo->Left, 17.0, 1e-4);
  EXPECT_NEAR(logo->Top, 1.2, 1e-4);
  EXPECT_NEAR(logo->Height, 3.0 * 80 / 321, 1e-4);

  EXPECT_TRUE(HayTexto(*d, 0, "Prueba Natal"));
  for (const char* t : {"Madrid", "Tropical/geocéntrico", "Carta eclíptica", "Casas Placidus",
                        "Elementos:", "Modalidades:", "01/01/2000 12:00:00 UTC"})
    EXPECT_TRUE(HayTexto(*d, 0, t)) << t;
  // The name in 14 pt, the other texts in 10 pt; these short ones end left of the wheel.
  for (const doc::tItem* t : Items(*d, 0, doc::itText)) {
    if (t->Caption == "Prueba Natal") { EXPECT_FLOAT_EQ(t->FontSize, 14.0f); }
    if (t->Caption == "Casas Placidus") { EXPECT_FLOAT_EQ(t->FontSize, 10.0f); }
    if (t->Top < 15.45f) { EXPECT_LT(t->Left + t->Width, 5.75f + 1e-3f) << t->Caption; }
  }
}

// Every text of the first page above the tables keeps clear of the wheel's outer circle: the
// picture is 14.25 cm wide at (5.75, 1.2), so its 19 cm page has 0.75 cm per cm and the
// circle of radius 8.6 about the page's centre lies at (12.875, 8.325) with radius 6.45 cm.
void FueraDeLaRueda(doc::tDoc& d) {
  constexpr double cx = 5.75 + 9.5 * 0.75, cy = 1.2 + 9.5 * 0.75, radio = 8.6 * 0.75;
  for (const doc::tItem* t : Items(d, 0, doc::itText)) {
    if (t->Top > 1.2 + 14.25) continue;
    const double dx = std::max({static_cast<double>(t->Left) - cx, 0.0, cx - (t->Left + t->Width)});
    const double dy = std::max({static_cast<double>(t->Top) - cy, 0.0, cy - (t->Top + t->Height)});
    EXPECT_GT(std::hypot(dx, dy), radio) << "over the wheel: " << t->Caption;
  }
}

// The left column is not cut at the wheel picture's edge: a date with its offset and a long
// name stay whole, each on one line, over the picture's blank corner.
TEST_F(InformeNatal, LeftTextsStayWholeOnTheirLines) {
  struct Caso {
    const char* nombre;
    double offset;  // hours
    char decimal;
    const char* oficial;
  };
  const Caso casos[] = {
      // London's local mean time, -0:01:15.
      {"Londres 1700", -75.0 / 3600.0, ',', "01/01/2000 11:58:45 (UTC-0,02)"},
      {"Kolkata", 5.5, ',', "01/01/2000 17:30:00 (UTC+5,5)"},
      {"Kolkata", 5.5, '.', "01/01/2000 17:30:00 (UTC+5.5)"},
      {"María del Carmen Fernández de la Peña", 1, ',', "01/01/2000 13:00:00 (UTC+1)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.oficial) + " " + c.nombre);
    tk::FijaFormatoProceso({c.decimal, c.decimal == ',' ? '.' : ',', '/', ':'});
    carta_.Datos.Nombre = c.nombre;
    astro::THoraYLugar& H = carta_.Datos.HoraYLugar[astro::CNatal];
    H.OffsetEstandar = c.offset;
    H.OffsetVerano = 0;
    astro::RecalculaFechaHoraOficial(H);
    const auto d = Construye();
    EXPECT_TRUE(HayTexto(*d, 0, c.oficial)) << d->GetText();
    EXPECT_TRUE(HayTexto(*d, 0, c.nombre)) << d->GetText();
    FueraDeLaRueda(*d);
  }
}

// A name too long for the room beside the wheel wraps before the wheel's circle, every word
// kept; so do the lines below it, whatever the language's texts.
TEST_F(InformeNatal, LongLeftTextsWrapBeforeTheWheelsCircle) {
  carta_.Datos.Nombre = "María del Carmen Fernández de la Peña Villalobos y Sotomayor";
  carta_.Datos.HoraYLugar[astro::CNatal].NomCortoPoblacion = "San Cristóbal de La Laguna de Tenerife";
  const auto d = Construye();
  const std::string texto = d->GetText();
  for (const char* palabra : {"María", "Peña", "Villalobos", "Sotomayor", "Tenerife"})
    EXPECT_NE(texto.find(palabra), std::string::npos) << palabra << " in " << texto;
  EXPECT_FALSE(HayTexto(*d, 0, carta_.Datos.Nombre)) << "the whole name on one line";
  FueraDeLaRueda(*d);
}

// The name heading's lines: the 14 pt texts of the first page, top to bottom.
std::vector<std::string> LineasNombre(doc::tDoc& d) {
  std::vector<const doc::tItem*> items;
  for (const doc::tItem* t : Items(d, 0, doc::itText))
    if (t->FontSize == 14 && !t->Caption.empty()) items.push_back(t);
  std::sort(items.begin(), items.end(), [](const doc::tItem* a, const doc::tItem* b) { return a->Top < b->Top; });
  std::vector<std::string> r;
  for (const doc::tItem* t : items) r.push_back(t->Caption);
  return r;
}

std::string SinBlancos(std::string t) {
  t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
  return t;
}

// A name too long for its heading wraps within the heading's box beside the wheel, three lines
// of 14 pt at most, and what does not fit is left out, the last line ending with "…"; a word
// wider than a line is cut by characters. Every line is clear of the wheel's circle, and the
// lines below keep above the tables, which start at the picture's bottom (1.2 + 14.25 cm).
TEST_F(InformeNatal, ANameTooLongForItsBoxEndsWithAnEllipsisAndLeavesTheLinesBelowInPlace) {
  struct Caso {
    const char* que;
    std::string nombre;
    bool cortado;
  };
  const Caso casos[] = {
      {"194 bytes of words",
       "María del Carmen Fernández de la Peña Villalobos y Sotomayor, condesa de Santa Cruz de la Sierra, marquesa "
       "de Villanueva del Arzobispo y de los Ríos, nacida en el palacio de San Lorenzo Real",
       true},
      {"one word of 196 bytes", std::string(196, 'M'), true},
      {"two lines", "María del Carmen Fernández de la Peña Villalobos y Sotomayor", false},
      {"one line", "Prueba Natal", false},
  };
  const std::string suspensivos = "…";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    carta_.Datos.Nombre = c.nombre;
    const auto d = Construye();
    const std::vector<std::string> lineas = LineasNombre(*d);
    ASSERT_GE(lineas.size(), 1u);
    EXPECT_LE(lineas.size(), 3u);
    std::string junto;
    for (const std::string& l : lineas) junto += l;
    const bool termina = junto.size() >= suspensivos.size() &&
                         junto.compare(junto.size() - suspensivos.size(), suspensivos.size(), suspensivos) == 0;
    EXPECT_EQ(termina, c.cortado) << junto;
    if (termina) junto.resize(junto.size() - suspensivos.size());
    if (c.cortado) {
      EXPECT_EQ(SinBlancos(c.nombre).rfind(SinBlancos(junto), 0), 0u) << "the name's start, in order: " << junto;
      EXPECT_EQ(lineas.size(), 3u) << "the box is filled before the name is cut";
    } else {
      EXPECT_EQ(SinBlancos(junto), SinBlancos(c.nombre));
    }
    FueraDeLaRueda(*d);
    bool hayMutable = false;
    for (const doc::tItem* t : Items(*d, 0, doc::itText)) {
      if (t->Caption != "Mutable") continue;
      hayMutable = true;
      EXPECT_LE(t->Top + t->Height, 1.2 + 14.25) << "the balance's last line runs into the tables";
    }
    EXPECT_TRUE(hayMutable);
  }
}

TEST_F(InformeNatal, TableCells) {
  const auto d = Construye();
  const std::string t = d->GetText();
  for (const char* celda :
       {"Casas (Placidus)", "Planetas", "Aspectos", "C1 (AC)", "C2", "C4 (IC)", "C7 (DC)", "C10 (MC)", "C12"})
    EXPECT_TRUE(HayTexto(*d, 0, celda)) << celda;
  // Mercury, going back, at Gemini 12º 30'; the Moon at Taurus 10º 0' goes forward.
  EXPECT_NE(t.find(" 12º 30' R"), std::string::npos) << t;
  EXPECT_NE(t.find(" 10º 0'\t"), std::string::npos) << t;
  EXPECT_EQ(t.find(" 10º 0' R"), std::string::npos) << t;
  // The cusps: house 1 at Aries 15º, house 10 at Capricorn 15º.
  EXPECT_EQ(CuentaTexto(*d, 0, " 15º 0'"), 12);
  // The one aspect row: the trine, its orb applying.
  EXPECT_TRUE(HayTexto(*d, 0, "120º"));
  EXPECT_TRUE(HayTexto(*d, 0, "2.15º (A)"));
  EXPECT_EQ(CuentaTexto(*d, 0, "º ("), 1);
  // The house of each body, as the chart computes it (equal houses from Aries 15º).
  EXPECT_NE(t.find("\t12\t"), std::string::npos) << t;  // the Sun at Aries 10º lies in house 12
}

// Crossed cusps from the ephemeris (cusp 3 behind cusp 2): the table shows the Porphyry cusps of
// the same Ascendant (Aries 15º) and Midheaven (Capricorn 0º), quadrants of 105º and 75º, and
// one sentence under the table says so; cusps in order leave the table as it was.
TEST_F(InformeNatal, PorphyryHousesAreNamedUnderTheHouseTable) {
  struct Caso {
    const char* que;
    std::optional<std::array<double, 12>> cuspides;
    const char* frase;
    int en15, en20, en25, en0;  // cusps at 15º, 20º, 25º and 0º of their signs
    const char* linea;          // the system's name in the left column
    const char* titulo;         // and on the table
  };
  const Caso casos[] = {
      {"crossed", std::array<double, 12>{15, 40, 30, 120, 150, 170, 195, 230, 265, 300, 325, 350},
       "En esta latitud las casas Placidus no están definidas a esta hora: se usan casas Porfirio, cada cuadrante "
       "entre los ángulos dividido en tres partes iguales.",
       2, 4, 4, 2, "Casas Porfirio", "Casas (Porfirio)"},
      {"in order", std::nullopt, "", 12, 0, 0, 0, "Casas Placidus", "Casas (Placidus)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    ef_.cuspides = c.cuspides;
    const auto d = Construye();
    ASSERT_EQ(d->PageCount(), 1);
    EXPECT_EQ(prueba::TextoBajoCasas(*d, 0, "C12"), c.frase);
    EXPECT_EQ(CuentaTexto(*d, 0, " 15º 0'"), c.en15);
    EXPECT_EQ(CuentaTexto(*d, 0, " 20º 0'"), c.en20);
    EXPECT_EQ(CuentaTexto(*d, 0, " 25º 0'"), c.en25);
    EXPECT_EQ(CuentaTexto(*d, 0, " 0º 0'"), c.en0);
    EXPECT_TRUE(HayTexto(*d, 0, c.linea));
    EXPECT_TRUE(HayTexto(*d, 0, c.titulo));
  }
}

TEST_F(InformeNatal, APointWithoutPositionHasNoRow) {
  carta_.Requisitos.Astros.set(astro::ptQuiron);  // the fake ephemeris has no Chiron
  const auto d = Construye();
  EXPECT_EQ(d->GetText().find(" 0º 0'"), std::string::npos) << d->GetText();
  // Ten bodies and no row for Chiron: ten rules under the heading plus the top one.
  int reglas = 0;
  const float x1 = 1.01f + 5.0f + 0.75f;
  for (const doc::tItem* l : Items(*d, 0, doc::itLine))
    if (std::fabs(l->Left - x1) < 1e-4f && std::fabs(l->Height) < 1e-6f) ++reglas;
  EXPECT_EQ(reglas, 11);
}

// Pluto's tables run from 1000 to 2799: in 3000 and in 900 it has no position. The bodies
// table then lists the nine others (ten rules), the aspects table has no Sun-Pluto row (asked
// for with every type and a 90º orb, so any placed Pluto makes one), and the balance weighs 21
// instead of 22: every share is a whole number of 21sts. In 1984 Pluto has its row and aspect.
TEST_F(InformeNatal, PlutoWithoutAPositionHasNoRowAspectOrWeight) {
  for (const prueba::AnyoPluton& c : prueba::kAnyosPluton) {
    SCOPED_TRACE(c.que);
    TCartaAstral carta = carta_;
    astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
    H.FechaHoraUTC = H.FechaHoraOficial = tk::CreaFecha(1, 6, c.anyo, 0) + 0.5;
    astro::TAspectosMostrar conPluton;
    for (int tipo = 1; tipo <= 7; ++tipo) conPluton.Aspectos.set(static_cast<std::size_t>(tipo));
    conPluton.AstrosA.set(astro::ptSol);
    conPluton.AstrosB.set(astro::ptPluton);
    conPluton.Orbe = 90;
    carta.Requisitos.Aspectos = {conPluton};
    const auto d = ConstruyeInformeCartaNatal(carta);
    ASSERT_EQ(d->PageCount(), 1);

    int reglas = 0;
    const float x1 = 1.01f + 5.0f + 0.75f;
    for (const doc::tItem* l : Items(*d, 0, doc::itLine))
      if (std::fabs(l->Left - x1) < 1e-4f && std::fabs(l->Height) < 1e-6f) ++reglas;
    EXPECT_EQ(reglas, c.colocado ? 11 : 10);
    EXPECT_EQ(HayTexto(*d, 0, "Aspectos"), c.colocado);
    EXPECT_EQ(CuentaTexto(*d, 0, "º ("), c.colocado ? 1 : 0);

    if (c.colocado) continue;
    const std::string t = d->GetText();
    for (const char* nombre : {"Fuego\t", "Tierra\t", "Aire\t", "Agua\t", "Cardinal\t", "Fija\t", "Mutable\t"}) {
      const std::size_t p = t.find(nombre);
      ASSERT_NE(p, std::string::npos) << nombre << "\n" << t;
      const double parte = std::stod(t.substr(p + std::string(nombre).size())) * 21 / 100;
      EXPECT_NEAR(parte, std::round(parte), 0.01) << nombre << " " << t.substr(p, 20);
    }
  }
}

TEST_F(InformeNatal, ManyAspectsContinueOnLaterPages) {
  // Fourteen bodies in one conjunction: 14 x 13 / 2 = 91 aspects. Rows are 0.512 cm (Arial
  // 10 pt at 1.3): below the wheel (15.45 cm) 12.63 cm hold the heading and 23 rows; a full
  // page from the top margin 26.88 cm, the heading and 51 rows; the last 17 on page 3.
  TodosConjuntos({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton,
                  ptQuiron, ptLilith, ptJuno, ptVesta});
  const auto d = Construye();
  ASSERT_EQ(d->PageCount(), 3);
  EXPECT_EQ(CuentaTexto(*d, 0, "º ("), 23);
  EXPECT_EQ(CuentaTexto(*d, 1, "º ("), 51);
  EXPECT_EQ(CuentaTexto(*d, 2, "º ("), 17);
  // Houses and bodies end on page 1; only the aspects go on, with their heading.
  EXPECT_TRUE(HayTexto(*d, 0, "Casas (Placidus)"));
  EXPECT_TRUE(HayTexto(*d, 0, "C12"));
  EXPECT_TRUE(HayTexto(*d, 0, "Planetas"));
  for (int p = 1; p < 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(HayTexto(*d, p, "Casas (Placidus)"));
    EXPECT_FALSE(HayTexto(*d, p, "Planetas"));
    EXPECT_TRUE(HayTexto(*d, p, "Aspectos"));
  }
  // Nothing passes the body bottom.
  for (int p = 0; p < 3; ++p)
    for (const doc::tItem* l : Items(*d, p, doc::itLine)) EXPECT_LE(l->Top, 29.7f - 1.6f) << "page " << p;
}

TEST_F(InformeNatal, RowsThatFitFollowTheFreeHeight) {
  doc::tDoc d;
  d.SetTopMargin(1.2f);
  d.SetBottomMargin(1.6f);
  d.SetFont("Arial", 10, 0);
  d.PrintSettings.LineSpacing = 1.3f;
  // Lines of 0.512 cm down to 1.6 cm above the A4 bottom, one of them for the headings.
  struct Caso {
    float arriba;
    int primera, ultima;
  };
  const Caso casos[] = {
      {15.45f, 1, 23},  // below the wheel: 24 lines
      {1.2f, 24, 74},   // a whole page: 52 lines
      {27.0f, 1, 1},    // 2 lines: the heading and one row
      {27.6f, 1, -1},   // not one line: no row
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arriba);
    EXPECT_EQ(informes::UltimaFilaTablas(d, c.arriba, c.primera), c.ultima);
  }
}

TEST_F(InformeNatal, SeveralPagesLoseNoRow) {
  // More bodies than rows on page 1: the bodies table goes on as well.
  std::vector<int> cuerpos;
  for (int code = 1; code <= astro::kUltimoAstro; ++code)
    if (code != astro::ptTierra && (code < 16 || code > 19) && code != astro::ptFortuna) cuerpos.push_back(code);
  TodosConjuntos(cuerpos);
  const auto d = Construye();
  const int n = static_cast<int>(cuerpos.size());
  int aspectos = 0;
  for (int p = 0; p < d->PageCount(); ++p) aspectos += CuentaTexto(*d, p, "º (");
  EXPECT_EQ(aspectos, n * (n - 1) / 2);
  // One row per body over the pages: every body glyph row leaves a house cell "12"/numeral.
  int filasAstros = 0;
  for (int p = 0; p < d->PageCount(); ++p) {
    const float x1 = 1.01f + 5.0f + 0.75f;
    int reglas = 0;
    for (const doc::tItem* l : Items(*d, p, doc::itLine))
      if (std::fabs(l->Left - x1) < 1e-4f && std::fabs(l->Height) < 1e-6f) ++reglas;
    if (reglas > 0) filasAstros += reglas - 1;
  }
  EXPECT_EQ(filasAstros, n);
}

TEST_F(InformeNatal, HundredsOfGlyphsLeaveEveryPictureInPlace) {
  // 26 bodies in one conjunction: 325 aspect rows with two glyphs each, well past the 200
  // slots of the document's picture ring.
  std::vector<int> cuerpos;
  for (int code = 1; code <= astro::kUltimoAstro; ++code)
    if (code != astro::ptTierra && (code < 16 || code > 19) && code != astro::ptFortuna) cuerpos.push_back(code);
  TodosConjuntos(cuerpos);
  const auto d = Construye();
  int imagenes = 0;
  for (int p = 0; p < d->PageCount(); ++p) {
    for (const doc::tItem* i : Items(*d, p, doc::itImage)) {
      ++imagenes;
      ASSERT_GE(i->ImgCacheNdx, 0);
      const QImage& b = d->ImgCache.Items[static_cast<std::size_t>(i->ImgCacheNdx)].Bitmap;
      ASSERT_FALSE(b.isNull()) << "page " << p;
      // The picture a slot holds has the shape the item was placed with.
      EXPECT_NEAR(static_cast<double>(b.width()) / b.height(), i->Width / i->Height, 0.02)
          << "page " << p << " at " << i->Left << ", " << i->Top;
    }
  }
  EXPECT_GT(imagenes, doc::kImgCacheSlots);
  const doc::tItem* rueda = nullptr;
  const doc::tItem* logo = nullptr;
  for (const doc::tItem* i : Items(*d, 0, doc::itImage)) {
    if (std::fabs(i->Width - 14.25f) < 1e-4) rueda = i;
    if (std::fabs(i->Width - 3.0f) < 1e-4) logo = i;
  }
  ASSERT_NE(rueda, nullptr);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(d->ImgCache.Items[static_cast<std::size_t>(rueda->ImgCacheNdx)].Bitmap.size(), QSize(2200, 2200));
  EXPECT_EQ(d->ImgCache.Items[static_cast<std::size_t>(logo->ImgCacheNdx)].Bitmap.size(), QSize(321, 80));
}

TEST_F(InformeNatal, GeneraHandsTheDocumentToTheShowFunction) {
  int llamadas = 0;
  std::string titulo;
  int paginas = 0;
  // The real ephemeris: a chart of 1 Jan 2000 at Madrid.
  informes::GeneraInformeCartaNatal(carta_, [&](doc::tDoc& d, const std::string& t) {
    ++llamadas;
    titulo = t;
    paginas = d.PageCount();
  });
  EXPECT_EQ(llamadas, 1);
  EXPECT_EQ(titulo, "Carta natal");
  EXPECT_EQ(paginas, 1);
}

// Share of the pixels on the circle of radius r cm (of the 19 cm wheel page) that are not white.
double TintaEnCirculo(const QImage& img, double r) {
  const double s = img.width() / 19.0;
  int tinta = 0, total = 0;
  for (int k = 0; k < 720; ++k) {
    const double a = k * M_PI / 360.0;
    const int x = static_cast<int>(img.width() / 2.0 + r * s * std::cos(a));
    const int y = static_cast<int>(img.height() / 2.0 - r * s * std::sin(a));
    ++total;
    if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++tinta;
  }
  return static_cast<double>(tinta) / total;
}

TEST_F(InformeNatal, SolarReturnChangesOnlyTheWheel) {
  carta_.Requisitos.Aspectos[0].AstrosA = carta_.Requisitos.Astros;
  carta_.Requisitos.Aspectos[0].AstrosB = carta_.Requisitos.Astros;
  for (int tipo = 1; tipo <= 7; ++tipo) carta_.Requisitos.Aspectos[0].Aspectos.set(static_cast<std::size_t>(tipo));
  const auto natal = ConstruyeInformeCartaNatal(carta_);
  TCartaAstral revolucion = carta_;
  revolucion.Requisitos.RevolucionSolar = true;
  revolucion.Requisitos.AnyoRevolucion = 2024;
  revolucion.Datos.HoraYLugar[astro::CRevol] = carta_.Datos.HoraYLugar[astro::CNatal];
  const auto rs = ConstruyeInformeCartaNatal(revolucion);
  EXPECT_EQ(natal->GetText(), rs->GetText());
  EXPECT_EQ(natal->PageCount(), rs->PageCount());

  const auto Rueda = [](doc::tDoc& d) {
    for (const doc::tItem* i : Items(d, 0, doc::itImage))
      if (std::fabs(i->Width - 14.25f) < 1e-4) return d.ImgCache.Items[static_cast<std::size_t>(i->ImgCacheNdx)].Bitmap;
    return QImage();
  };
  const QImage a = Rueda(*natal), b = Rueda(*rs);
  ASSERT_FALSE(a.isNull());
  ASSERT_FALSE(b.isNull());
  // At 7.6 cm from the centre the natal wheel has its tinted sign ring; the return wheel has
  // the return houses there, on white (its sign ring has moved in to 5.08..6.62 cm).
  EXPECT_GT(TintaEnCirculo(a, 7.6), 0.8);
  EXPECT_LT(TintaEnCirculo(b, 7.6), 0.3);
  EXPECT_GT(TintaEnCirculo(b, 5.85), 0.8);
}

}  // namespace
