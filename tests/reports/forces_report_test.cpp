#include "reports/forces_report.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "astro/chart_points.h"
#include "astro/forces_scoring.h"
#include "document/items.h"
#include "reports/forces_texts.h"
#include "tests/document/poppler_tools.h"
#include "tests/reports/forces_fixture.h"
#include "tests/reports/support/pluto_years.h"
#include "tests/support/requirements_settings.h"
#include "toolkit/core/int_list.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/text_utils.h"

namespace {

using prueba::FuerzasTest;

// Every text item of every page, in page and item order.
struct Texto {
  int pagina;
  const doc::tItem* item;
};
std::vector<Texto> Textos(doc::tDoc& d) {
  std::vector<Texto> r;
  for (int p = 0; p < d.PageCount(); ++p)
    for (const auto& it : d.Pages[static_cast<std::size_t>(p)]->Items)
      if (it->ItemType == doc::itText) r.push_back({p, it.get()});
  return r;
}

std::vector<const doc::tItem*> Imagenes(doc::tDoc& d, int pagina) {
  std::vector<const doc::tItem*> r;
  for (const auto& it : d.Pages[static_cast<std::size_t>(pagina)]->Items)
    if (it->ItemType == doc::itImage) r.push_back(it.get());
  return r;
}

QSize TamanoCacheado(const doc::tDoc& d, const doc::tItem& it) {
  return d.ImgCache.Items[static_cast<std::size_t>(it.ImgCacheNdx)].Bitmap.size();
}

// The exported text with the line breaks of wrapped paragraphs made blanks, and the gap an
// inline glyph leaves after a name (" \t") taken out.
std::string TextoCorrido(doc::tDoc& d) {
  std::string t = d.GetText();
  std::string r;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t.compare(i, 2, "\r\n") == 0) {
      r += ' ';
      ++i;
    } else if (t.compare(i, 2, " \t") == 0) {
      ++i;
    } else {
      r += t[i];
    }
  }
  return r;
}

std::size_t Cuenta(const std::string& texto, const std::string& trozo) {
  std::size_t n = 0;
  for (std::size_t p = texto.find(trozo); p != std::string::npos; p = texto.find(trozo, p + 1)) ++n;
  return n;
}

QImage Cuadrado() {
  QImage i(100, 100, QImage::Format_ARGB32);
  i.fill(Qt::red);
  return i;
}

TEST_F(FuerzasTest, PrimeraPaginaLogoImagenYDatos) {
  const auto d = informes::ConstruyeInformeFuerzas(CartaMadrid(), 2, Cuadrado());
  ASSERT_GT(d->PageCount(), 1);
  const doc::tPage& p = *d->Pages[0];
  EXPECT_FLOAT_EQ(p.Width, 21.0f);
  EXPECT_FLOAT_EQ(p.Height, 29.7f);
  EXPECT_FLOAT_EQ(p.TopMargin, 1.8f);
  EXPECT_FLOAT_EQ(p.BottomMargin, 1.8f);
  EXPECT_FLOAT_EQ(p.LeftMargin, 2.0f);
  EXPECT_FLOAT_EQ(p.RightMargin, 2.0f);
  EXPECT_EQ(d->Title, "Fuerzas planetarias");

  const auto imagenes = Imagenes(*d, 0);
  const doc::tItem* logo = nullptr;
  const doc::tItem* carta = nullptr;
  for (const doc::tItem* it : imagenes) {
    if (TamanoCacheado(*d, *it) == QSize(321, 80)) logo = it;
    if (TamanoCacheado(*d, *it) == QSize(100, 100)) carta = it;
  }
  ASSERT_NE(logo, nullptr);
  // 21 - 2 - 3 = 16 cm from the left, on the top margin, 3 cm wide.
  EXPECT_NEAR(logo->Left, 16.0, 1e-4);
  EXPECT_NEAR(logo->Top, 1.8, 1e-4);
  EXPECT_NEAR(logo->Width, 3.0, 1e-4);
  ASSERT_NE(carta, nullptr);
  // 2.4 cm below the top margin, across the 17 cm between the margins.
  EXPECT_NEAR(carta->Left, 2.0, 1e-4);
  EXPECT_NEAR(carta->Top, 4.2, 1e-4);
  EXPECT_NEAR(carta->Width, 17.0, 1e-4);
  EXPECT_NEAR(carta->Height, 17.0, 1e-4);

  bool nombre = false;
  for (const Texto& t : Textos(*d))
    if (t.pagina == 0 && t.item->Caption == "Ana García") {
      nombre = true;
      EXPECT_FLOAT_EQ(t.item->FontSize, 14.0f);
    }
  EXPECT_TRUE(nombre);

  const std::string texto = d->GetText();
  EXPECT_NE(texto.find("Astro\tFuerza\tPosición\tCasa\tAstro\tFuerza\tPosición\tCasa"), std::string::npos) << texto;
  // Mean nodes and the three stars show no points.
  EXPECT_EQ(Cuenta(texto, "- - -"), 5u);
  for (const char* linea :
       {"\r\nMadrid\r\n", "09/07/1984 23:05:00 (UTC+2)", "09/07/1984 21:05:00 UTC", "40º 25' 0.5\"N 3º 42' 13.7\"W"})
    EXPECT_NE(texto.find(linea), std::string::npos) << linea;
}

// A place without a known country prints its name alone on its line, with no comma after it.
TEST_F(FuerzasTest, LugarSinPaisSinComa) {
  for (const char* lugar : {"Oslo", "Reykjavik"}) {
    SCOPED_TRACE(lugar);
    astro::TCartaAstral carta = CartaMadrid();
    carta.Datos.HoraYLugar[astro::CNatal].NomPoblacion = lugar;
    carta.Datos.HoraYLugar[astro::CNatal].NomCortoPoblacion = lugar;
    const std::string texto = informes::ConstruyeInformeFuerzas(carta, 2, Cuadrado())->GetText();
    EXPECT_NE(texto.find(std::string("Ana García\r\n") + lugar + "\r\n40º 25' 0.5\"N"), std::string::npos)
        << texto.substr(0, 200);
    EXPECT_EQ(texto.find(std::string(lugar) + ","), std::string::npos) << texto.substr(0, 200);
  }
}

TEST_F(FuerzasTest, TablaDeFilasYReglas) {
  struct Caso {
    const char* trans;
    int izquierda, derecha;
  };
  // 12 bodies without the outer planets, 15 with them.
  for (const Caso c : {Caso{"0", 7, 5}, Caso{"1", 10, 5}}) {
    SCOPED_TRACE(std::string("TransOKpuntuar=") + c.trans);
    astro::PonConfig("TransOKpuntuar", c.trans);
    astro::TFuerzasPlanetas f;
    astro::CalculaFuerzas(f, CartaMadrid());
    doc::tDoc d;
    d.SetWidth(21);
    d.SetHeight(29.7f);
    d.SetTopMargin(2);
    d.GoToTop(doc::tAlignment::Left);
    const float y0 = d.GetPosY();
    informes::EscribeTablaFuerzas(d, f, 3.4f);

    // The body glyphs of the Astro columns: 3.4 .. 4.6 and 10.9 .. 12.1 cm.
    int izquierda = 0, derecha = 0;
    for (const doc::tItem* it : Imagenes(d, 0)) {
      const float centro = it->Left + it->Width / 2;
      if (centro > 3.4f && centro < 4.6f) ++izquierda;
      if (centro > 10.9f && centro < 12.1f) ++derecha;
    }
    EXPECT_EQ(izquierda, c.izquierda);
    EXPECT_EQ(derecha, c.derecha);

    std::vector<float> verticales, alturas;
    for (const auto& it : d.Pages[0]->Items) {
      if (it->ItemType != doc::itLine) continue;
      if (std::fabs(it->Width) < 1e-4f)
        verticales.push_back(it->Left);
      else if (std::find_if(alturas.begin(), alturas.end(), [&](float y) { return std::fabs(y - it->Top) < 1e-4f; }) ==
               alturas.end())
        alturas.push_back(it->Top);
    }
    // Only the outer edges of the two tables: stops 0, 4, 5 and 9.
    ASSERT_EQ(verticales.size(), 4u);
    const float esperadas[] = {3.4f, 9.9f, 10.9f, 17.4f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(verticales[static_cast<std::size_t>(i)], esperadas[i], 1e-4);
    // The top rule, one under the header and each row, the closing one; the pitch is the
    // 12 pt line height plus 0.06 cm.
    ASSERT_EQ(alturas.size(), static_cast<std::size_t>(c.izquierda + 2));
    std::sort(alturas.begin(), alturas.end());
    EXPECT_NEAR(alturas.front(), y0, 1e-4);
    const double paso = d.FontHeight("Arial", 12) + 0.06;
    for (std::size_t i = 1; i < alturas.size(); ++i) EXPECT_NEAR(alturas[i] - alturas[i - 1], paso, 1e-3) << i;
  }
}

// The texts between the forces table and the heading of the bodies' pages, in reading order,
// joined by blanks, with the page each lies on: those of the first page below the table's
// closing rule, then those of the second page above the heading.
struct TrasTabla {
  std::string texto;
  std::vector<int> paginas;
};
TrasTabla TextoTrasTabla(doc::tDoc& d) {
  float fin = -1;
  for (const auto& it : d.Pages[0]->Items)
    if (it->ItemType == doc::itLine && std::fabs(it->Height) < 1e-6f) fin = std::max(fin, it->Top);
  EXPECT_GT(fin, 0);
  float titulo = -1;
  for (const Texto& t : Textos(d))
    if (t.pagina == 1 && t.item->Caption.rfind("FUERZAS PLANETARIAS", 0) == 0) titulo = t.item->Top;
  EXPECT_GT(titulo, 0) << "the heading opens the bodies on the second page";
  std::vector<Texto> entre;
  for (const Texto& t : Textos(d))
    if ((t.pagina == 0 && t.item->Top > fin) || (t.pagina == 1 && t.item->Top < titulo)) entre.push_back(t);
  std::sort(entre.begin(), entre.end(), [](const Texto& a, const Texto& b) {
    if (a.pagina != b.pagina) return a.pagina < b.pagina;
    return std::fabs(a.item->Top - b.item->Top) > 1e-3f ? a.item->Top < b.item->Top : a.item->Left < b.item->Left;
  });
  TrasTabla r;
  for (const Texto& t : entre) {
    EXPECT_LE(t.item->Top + t.item->Height, 29.7f - 1.8f) << t.item->Caption;
    std::string c = t.item->Caption;
    while (!c.empty() && c.back() == ' ') c.pop_back();
    if (!r.texto.empty()) r.texto += ' ';
    r.texto += c;
    if (r.paginas.empty() || r.paginas.back() != t.pagina) r.paginas.push_back(t.pagina);
  }
  return r;
}

// At Tromsø (69.65N 18.96E) on 2005-06-21 03:13:05 UTC the Placidus cusps cross: one sentence
// after the forces table says the houses are Porphyry's, under the table with seven rows, at
// the head of the second page (above the bodies' heading, no page of its own) when ten rows
// leave no room; Madrid's chart has none. The Sun (89.86º) is in house 12 of the Porphyry cusps.
TEST_F(FuerzasTest, FraseDeCasasPorfirioTrasLaTabla) {
  const char* frase =
      "En esta latitud las casas Placidus no están definidas a esta hora: se usan casas Porfirio, cada cuadrante "
      "entre los ángulos dividido en tres partes iguales.";
  struct Caso {
    const char* que;
    bool tromso;
    const char* trans;
    const char* esperada;
    std::vector<int> paginas;
  };
  const Caso casos[] = {
      {"Tromsø, seven rows", true, "0", frase, {0}},
      {"Tromsø, ten rows", true, "1", frase, {1}},
      {"Madrid", false, "1", "", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    astro::PonConfig("TransOKpuntuar", c.trans);
    astro::TCartaAstral carta = CartaMadrid();
    if (c.tromso) {
      astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
      H.NomPoblacion = H.NomCortoPoblacion = "Tromsø";
      H.Latitud = 69.65;
      H.Longitud = 18.96;
      H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(21, 6, 2005, 0), (3 * 3600 + 13 * 60 + 5) / 86400.0);
      astro::RecalculaFechaHoraOficial(H);
    }
    const auto d = informes::ConstruyeInformeFuerzas(carta, 0, Cuadrado());
    const TrasTabla t = TextoTrasTabla(*d);
    EXPECT_EQ(t.texto, c.esperada);
    EXPECT_EQ(t.paginas, c.paginas);
    if (c.tromso) {
      astro::TFuerzasPlanetas f;
      astro::CalculaFuerzas(f, carta);
      EXPECT_EQ(f.Astros[astro::ptSol].Casa, 12);
    }
  }
}

// A body record with cases given by hand: Sun in Leo, house 5.
astro::TFuerzasPlanetas Registro(int code, const std::vector<std::pair<int, int>>& casos) {
  astro::TFuerzasPlanetas f;
  f.Requisitos.Astros.set(static_cast<std::size_t>(code));
  for (int c = 1; c <= 12; ++c) f.Casas[static_cast<std::size_t>(c - 1)] = 30.0 * (c - 1);
  astro::TDatosFuerzaPlaneta& a = f.Astros[static_cast<std::size_t>(code)];
  a.Astro = code;
  a.Calculado = true;
  a.Longitud = a.LongitudDiaAnterior = 130;
  a.Signo = 4;
  a.Casa = a.CasaConOrbe = 5;
  for (const auto& [caso, puntos] : casos) {
    astro::TCasoDignidad d;
    d.Caso = caso;
    d.Puntos = puntos;
    a.Dignidades.push_back(d);
    a.Puntos += puntos;
  }
  return f;
}

// The cases in list order, mixing kinds and points; case 4 scores 0.
const std::vector<std::pair<int, int>> kCasosMezclados = {
    {7, 4}, {0, 5}, {29, 5}, {4, 0}, {1, 4}, {43, -2}, {37, -5}, {40, -5}, {38, -2},
};

TEST(CasosEnOrdenTest, PuntosPrimeroEsencialAntesQueAccidental) {
  const astro::TFuerzasPlanetas f = Registro(astro::ptSol, kCasosMezclados);
  std::vector<int> orden;
  for (const astro::TCasoDignidad& c : informes::CasosEnOrden(f.Astros[astro::ptSol])) orden.push_back(c.Caso);
  // +5: domicile (essential), house 5; +4: exaltation (essential), direct; -2: fall
  // (essential), under the Sun; -5: detriment (essential), retrograde. The zero case is left
  // out.
  EXPECT_EQ(orden, (std::vector<int>{0, 29, 1, 7, 38, 43, 37, 40}));
}

// The section of the hand-made record, as read: cases by points, essential first at equal
// points, the zero-point term case left out; titles alone at verbosity 0, with their
// explanations at 1, with the body's meaning and the consequences at 2. Essential 5 + 4 - 2 - 5,
// accidental 5 + 4 - 2 - 5; the record's Sun longitude is 0, 130º from the body.
TEST_F(FuerzasTest, LineasDeCasoPorVerbosidad) {
  const char* v0 =
      "Sol Leo 10º 00' - Casa 5 •\t[+5]\tEn domicilio. [+5]\tEn casa 5. •\t[+4]\tEn exaltación. [+4]\tDirecto. "
      "•\t[-2]\tEn caída. [-2]\tDebilitado por el Sol. •\t[-5]\tEn exilio o detrimento. [-5]\tRetrógrado. "
      "•\tDignidades esenciales:[2] •\tDignidades accidentales:[2] •\tFuerza:[4] ";
  const char* v1 =
      "Sol Leo 10º 00' - Casa 5 •\t[+5]\tEn domicilio. Es regente de Leo. [+5]\tEn casa 5 (sucedente). "
      "•\t[+4]\tEn exaltación. Tiene gran fuerza en Leo. [+4]\tDirecto. Se mueve hacia adelante en su órbita "
      "aparente en el cielo, es decir, de oeste a este. •\t[-2]\tEn caída. Se encuentra débil en Leo, opuesto a su "
      "signo de exaltación (Acuario). [-2]\tDebilitado por el Sol. La distancia es de 130º 0'. •\t[-5]\tEn exilio o "
      "detrimento. Se encuentra débil en Leo, signo opuesto al que rige este astro (Acuario). [-5]\tRetrógrado. "
      "Desde la Tierra, parece moverse en sentido contrario a su dirección habitual. •\tDignidades esenciales:[2] "
      "•\tDignidades accidentales:[2] •\tFuerza:[4] ";
  const astro::TFuerzasPlanetas f = Registro(astro::ptSol, kCasosMezclados);
  for (const auto& [v, esperado] :
       {std::pair{informes::TVerbosidad::Breve, v0}, std::pair{informes::TVerbosidad::Media, v1}}) {
    doc::tDoc d;
    d.SetFont("Arial", 10, 0);
    informes::EscribeDetalleAstro(d, f, astro::ptSol, v);
    EXPECT_EQ(TextoCorrido(d), esperado) << "verbosity " << static_cast<int>(v);
  }
  doc::tDoc d;
  d.SetFont("Arial", 10, 0);
  informes::EscribeDetalleAstro(d, f, astro::ptSol, informes::TVerbosidad::Mayor);
  const std::string texto = TextoCorrido(d);
  for (const char* trozo :
       {"Sol Leo 10º 00' - Casa 5 El Sol representa el ego consciente, el poder,",
        "•\t[+5]\tEn domicilio. Es regente de Leo. Ejerce su influencia de forma más armónica, fuerte y natural, "
        "sintiéndose en casa. [+5]\tEn casa 5 (sucedente). La casa 5 ",
        "[-5]\tRetrógrado. Desde la Tierra, parece moverse en sentido contrario a su dirección habitual. La "
        "retrogradación indica un período de introspección, revisión y desaceleración. •\tDignidades esenciales:[2] "})
    EXPECT_NE(texto.find(trozo), std::string::npos) << trozo << "\nin\n" << texto;
}

TEST_F(FuerzasTest, NotaDeSoloDignidadesNegativas) {
  struct Caso {
    const char* nombre;
    int code;
    std::vector<std::pair<int, int>> casos;
    informes::TVerbosidad verbosidad;
    const char* nota;  // empty: none
  };
  const char* masculina = "  No es peregrino, pero solo tiene dignidades esenciales negativas.";
  const char* femenina = "  No es peregrina, pero solo tiene dignidades esenciales negativas.";
  using V = informes::TVerbosidad;
  const std::vector<Caso> casos = {
      {"Moon in detriment", astro::ptLuna, {{37, -5}, {29, 3}}, V::Media, femenina},
      {"Mars in fall", astro::ptMarte, {{38, -4}}, V::Mayor, masculina},
      {"brief text", astro::ptMarte, {{38, -4}}, V::Breve, ""},
      {"also a positive essential", astro::ptMarte, {{38, -4}, {4, 2}}, V::Media, ""},
      {"peregrine", astro::ptMarte, {{39, -5}, {37, -5}}, V::Media, ""},
      {"outer planet", astro::ptUrano, {{37, -5}}, V::Media, ""},
      {"only accidental", astro::ptMarte, {{40, -5}}, V::Media, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const astro::TFuerzasPlanetas f = Registro(c.code, c.casos);
    doc::tDoc d;
    d.SetFont("Arial", 10, 0);
    informes::EscribeDetalleAstro(d, f, c.code, c.verbosidad);
    const std::string texto = d.GetText();
    if (*c.nota) {
      EXPECT_NE(texto.find(c.nota), std::string::npos) << texto;
    } else {
      EXPECT_EQ(texto.find("No es peregrin"), std::string::npos) << texto;
    }
  }
}

TEST_F(FuerzasTest, SinCasosDestacables) {
  const astro::TFuerzasPlanetas f = Registro(astro::ptMercurio, {{4, 0}});
  doc::tDoc d;
  informes::EscribeDetalleAstro(d, f, astro::ptMercurio, informes::TVerbosidad::Media);
  EXPECT_NE(d.GetText().find("Sin datos de dignidades destacables"), std::string::npos) << d.GetText();
}

TEST_F(FuerzasTest, GruposYTextosPorVerbosidad) {
  for (int v = 0; v <= 2; ++v) {
    SCOPED_TRACE("verbosidad " + std::to_string(v));
    const auto d = informes::ConstruyeInformeFuerzas(CartaMadrid(), v, Cuadrado());
    const std::string texto = TextoCorrido(*d);
    EXPECT_NE(texto.find("FUERZAS PLANETARIAS"), std::string::npos);
    for (const char* grupo : {"PLANETAS PERSONALES", "PLANETAS SOCIALES", "PLANETAS TRANSPERSONALES"})
      EXPECT_EQ(texto.find(grupo) != std::string::npos, v == 2) << grupo;
    EXPECT_EQ(texto.find("El Sol representa el ego consciente") != std::string::npos, v == 2);
    EXPECT_EQ(texto.find("Los planetas sociales son") != std::string::npos, v == 2);
    // Mars in Scorpio: the brief line is its points and title alone.
    EXPECT_NE(texto.find(v == 0 ? "•\t[+5]\tEn domicilio. " : "•\t[+5]\tEn domicilio. Es regente de Escorpio"),
              std::string::npos);
  }
  astro::PonConfig("TransOKpuntuar", "0");
  const std::string sinTrans = informes::ConstruyeInformeFuerzas(CartaMadrid(), 2, Cuadrado())->GetText();
  EXPECT_EQ(sinTrans.find("PLANETAS TRANSPERSONALES"), std::string::npos);
  EXPECT_EQ(sinTrans.find("\r\nUrano\r\n"), std::string::npos);
}

TEST_F(FuerzasTest, SeccionDeCadaAstroEnUnaPaginaBajoVerbosidadDos) {
  for (int v = 0; v <= 1; ++v) {
    SCOPED_TRACE("verbosidad " + std::to_string(v));
    const auto d = informes::ConstruyeInformeFuerzas(CartaMadrid(), v, Cuadrado());
    int paginaCabecera = -1, secciones = 0;
    std::string nombre;
    for (const Texto& t : Textos(*d)) {
      if (t.pagina == 0) continue;
      for (int code : {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte, astro::ptJupiter,
                       astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton})
        if (t.item->Caption == astro::NombreAstro(code) && (t.item->FontStyle & doc::fsBold)) {
          paginaCabecera = t.pagina;
          nombre = t.item->Caption;
        }
      if (t.item->Caption.rfind("Fuerza:", 0) == 0) {
        ++secciones;
        EXPECT_EQ(t.pagina, paginaCabecera) << nombre;
      }
    }
    EXPECT_EQ(secciones, 10);
    EXPECT_GT(d->PageCount(), 2);
  }
}

TEST_F(FuerzasTest, SoloLaCabeceraConSuTextoSiSeMantieneJunta) {
  // A heading written two lines above the body bottom, below a line of text: kept with its
  // text, it moves whole to the next page; otherwise the text runs over.
  for (const bool juntos : {false, true}) {
    SCOPED_TRACE(juntos ? "kept" : "not kept");
    doc::tDoc d;
    d.SetFont("Arial", 10, 0);
    d.CheckPage();
    d.SetPosY(d.Page().BodyBottom - 3 * static_cast<float>(d.LineHeight()));
    d.WriteLn("Antes");
    informes::EscribeCabeceraGrupo(d, "Planetas sociales", informes::TextoGrupoSociales(), juntos);
    int paginaTitulo = -1;
    for (const Texto& t : Textos(d))
      if (t.item->Caption == "PLANETAS SOCIALES") paginaTitulo = t.pagina;
    EXPECT_EQ(paginaTitulo, juntos ? 1 : 0);
    EXPECT_EQ(d.PageCount(), 2);
  }
  // In the report every group heading is kept with its text: at verbosity 2 each heading and
  // the first words of its text share a page.
  const auto d = informes::ConstruyeInformeFuerzas(CartaMadrid(), 2, Cuadrado());
  struct Grupo {
    const char* titulo;
    const char* texto;
  };
  for (const Grupo g :
       {Grupo{"PLANETAS PERSONALES", "Los planetas personales"}, Grupo{"PLANETAS SOCIALES", "Los planetas sociales"},
        Grupo{"PLANETAS TRANSPERSONALES", "Los planetas transpersonales"}}) {
    int titulo = -1, texto = -1;
    for (const Texto& t : Textos(*d)) {
      if (t.item->Caption == g.titulo) titulo = t.pagina;
      if (texto < 0 && t.item->Caption.rfind(g.texto, 0) == 0) texto = t.pagina;
    }
    EXPECT_GE(titulo, 1) << g.titulo;
    EXPECT_EQ(titulo, texto) << g.titulo;
  }
}

// Charts with conjunctions of the nodes at 12:00 UTC in Madrid (40.42 N, 3.70 W); the cases
// and longitudes come from `astro-diag forces` with the first-run settings, with and without
// "NodosVerdaderos=0". The same bodies meet the same node either way.
struct CartaConNodos {
  const char* nombre;
  int dia, mes, anyo;
  int casosNodo;  // node conjunction lines of the report
};
const CartaConNodos kCartasConNodos[] = {
    {"Sun on the north node", 15, 7, 2000, 1},
    {"Sun and Saturn on the north node, Pluto on the south node", 10, 6, 2002, 3},
    {"Mercury and Neptune on the south node", 20, 1, 2000, 2},
    {"Sun on the south node", 20, 12, 2001, 1},
};

astro::TCartaAstral CartaConNodosEnMadrid(const CartaConNodos& c, bool verdaderos) {
  astro::TCartaAstral carta;
  carta.Datos.Nombre = c.nombre;
  astro::THoraYLugar& H = carta.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(c.dia, c.mes, c.anyo, 0), 0.5);
  H.NomPoblacion = H.NomCortoPoblacion = "Madrid";
  H.Latitud = 40.42;
  H.Longitud = -3.70;
  astro::RecalculaFechaHoraOficial(H);
  // The main window asks for the planets, the stars and the nodes the setting names.
  for (const int code : {astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte,
                         astro::ptJupiter, astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton,
                         astro::ptSpica, astro::ptRegulus, astro::ptAlgol})
    carta.Requisitos.Astros.set(code);
  for (const int code : verdaderos ? std::vector<int>{astro::ptNodoNorteVerdadero, astro::ptNodoSurVerdadero}
                                   : std::vector<int>{astro::ptNodoNorte, astro::ptNodoSur})
    carta.Requisitos.Astros.set(static_cast<std::size_t>(code));
  carta.Requisitos.NodosVerdaderos = verdaderos;
  prueba::FijaRequisitosFuerzas(carta.Requisitos);
  return carta;
}

// Every distance "A dº m' del aspecto exacto." of a report lies within its case's orb: the
// first-run orbs are 2º for the nodes and 5º for the benefics, the malefics and the stars.
TEST_F(FuerzasTest, LaDistanciaDeCadaAspectoEstaDentroDeSuOrbe) {
  const QRegularExpression distancia(QStringLiteral("con ([^.]+)\\. A (\\d+)º (\\d+)' del aspecto exacto\\."));
  for (const bool verdaderos : {true, false}) {
    astro::PonConfig("NodosVerdaderos", verdaderos ? "1" : "0");
    for (const CartaConNodos& c : kCartasConNodos) {
      SCOPED_TRACE(std::string(c.nombre) + (verdaderos ? ", true nodes" : ", mean nodes"));
      const auto d = informes::ConstruyeInformeFuerzas(CartaConNodosEnMadrid(c, verdaderos), 1, Cuadrado());
      const std::string texto = TextoCorrido(*d);
      int nodos = 0, distancias = 0;
      auto it = distancia.globalMatch(QString::fromStdString(texto));
      while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const std::string otro = m.captured(1).toStdString();
        const bool nodo = otro == "el Nodo Norte" || otro == "el Nodo Sur";
        const double grados = m.captured(2).toDouble() + m.captured(3).toDouble() / 60.0;
        EXPECT_LE(grados, nodo ? 2.0 : 5.0) << m.captured(0).toStdString();
        nodos += nodo ? 1 : 0;
        ++distancias;
      }
      EXPECT_EQ(nodos, c.casosNodo) << texto;
      EXPECT_GT(distancias, nodos);
      // The title names the node, never "Nodo Norte Verdadero".
      EXPECT_EQ(texto.find("Verdadero"), std::string::npos);
    }
  }
  // 2000-07-15: the Sun at 113.2937º, the true node at 114.6190º and the mean one at 114.6656º.
  astro::PonConfig("NodosVerdaderos", "1");
  std::string texto =
      TextoCorrido(*informes::ConstruyeInformeFuerzas(CartaConNodosEnMadrid(kCartasConNodos[0], true), 1, Cuadrado()));
  EXPECT_NE(texto.find("Fuerte por conjunción con el Nodo Norte. A 1º 20' del aspecto exacto."), std::string::npos)
      << texto;
  astro::PonConfig("NodosVerdaderos", "0");
  texto = TextoCorrido(*informes::ConstruyeInformeFuerzas(CartaConNodosEnMadrid(kCartasConNodos[0], false), 1, Cuadrado()));
  EXPECT_NE(texto.find("Fuerte por conjunción con el Nodo Norte. A 1º 22' del aspecto exacto."), std::string::npos)
      << texto;
}

// The speeds take the system's decimal separator (0.985647º a day for the Sun, which is slow
// on 1984-07-09, so its speed line is written).
TEST_F(FuerzasTest, VelocidadesConElSeparadorDelSistema) {
  const tk::TFormatoProceso antes = tk::FormatoProceso();
  for (const char decimal : {',', '.'}) {
    SCOPED_TRACE(std::string("decimal ") + decimal);
    tk::FijaFormatoProceso({decimal, decimal == ',' ? '.' : ',', '/', ':'});
    const std::string texto = TextoCorrido(*informes::ConstruyeInformeFuerzas(CartaMadrid(), 1, Cuadrado()));
    const std::string propia = std::string("Velocidad media: 0") + decimal + "9856º/día; velocidad real: 0" + decimal;
    const std::string otra = std::string("0") + (decimal == ',' ? '.' : ',') + "9856º/día";
    EXPECT_NE(texto.find(propia), std::string::npos) << texto;
    EXPECT_EQ(texto.find(otra), std::string::npos) << texto;
  }
  tk::FijaFormatoProceso(antes);
}

TEST_F(FuerzasTest, PdfDeExtremoAExtremo) {
  REQUIERE_POPPLER();
  const auto d = informes::ConstruyeInformeFuerzas(CartaMadrid(), 0);
  const std::filesystem::path pdf = prueba::CarpetaNueva("pdf") / "fuerzas.pdf";
  tk::tListaEnteros paginas;
  for (int i = 0; i < d->PageCount(); ++i) paginas.Add(i);
  ASSERT_TRUE(d->GenPDF(pdf.string(), /*OpenAfter=*/false, paginas, /*AskOverwrite=*/false, /*ShowProgress=*/false));
  const std::string texto = prueba::TextoPdf(pdf);
  for (const char* t : {"FUERZAS PLANETARIAS", "Dignidades esenciales:", "Dignidades accidentales:",
                        "[+5] En domicilio.", "Astro Fuerza", "Ana García"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  const QString lista = QString::fromStdString(prueba::Poppler("pdfimages", {"-list", prueba::Q(pdf)}));
  // The wheel drawn at 2200 pixels, the logo, and glyphs.
  EXPECT_TRUE(lista.contains(QRegularExpression("\\n\\s+1\\s+\\d+\\s+image\\s+2200\\s+2200\\s")))
      << lista.toStdString();
  EXPECT_TRUE(lista.contains(QRegularExpression("\\n\\s+1\\s+\\d+\\s+image\\s+321\\s+80\\s"))) << lista.toStdString();
  EXPECT_GT(lista.count(QRegularExpression("\\n\\s+[2-9]\\s+\\d+\\s+image\\s")), 10) << lista.toStdString();
}

// Pluto's tables run from 1000 to 2799. In 3000 and in 900 it has no position: the report
// has no section for it (no name line, no "Aries 00º 00' - Casa " with an empty house, no
// summary lines), as for a body left unscored, while Neptune keeps its own; in 1984 Pluto has
// its section. At verbosity 0 (no group introduction) the PDF names it only when placed.
TEST_F(FuerzasTest, PlutonSinPosicionNoTieneSeccion) {
  astro::PonConfig("TransOKpuntuar", "1");
  for (const prueba::AnyoPluton& c : prueba::kAnyosPluton) {
    SCOPED_TRACE(c.que);
    const astro::TCartaAstral carta = CartaMadridEn(c.anyo);
    const std::string texto = informes::ConstruyeInformeFuerzas(carta, 2, Cuadrado())->GetText();
    EXPECT_NE(texto.find("\r\nNeptuno\r\n"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("\r\nPlutón\r\n") != std::string::npos, c.colocado) << texto;
    EXPECT_EQ(texto.find("Casa \r\n"), std::string::npos) << "a position line without a house\n" << texto;
    // One "Fuerza: [n]" summary for each of the ten bodies with a position.
    EXPECT_EQ(Cuenta(texto, "Fuerza: "), c.colocado ? 10u : 9u) << texto;

    if (!prueba::HayPoppler()) continue;
    const auto d = informes::ConstruyeInformeFuerzas(carta, 0, Cuadrado());
    const std::filesystem::path pdf = prueba::CarpetaNueva("pdf" + std::to_string(c.anyo)) / "fuerzas.pdf";
    tk::tListaEnteros paginas;
    for (int i = 0; i < d->PageCount(); ++i) paginas.Add(i);
    ASSERT_TRUE(d->GenPDF(pdf.string(), /*OpenAfter=*/false, paginas, /*AskOverwrite=*/false, /*ShowProgress=*/false));
    const std::string enPdf = prueba::TextoPdf(pdf);
    EXPECT_NE(enPdf.find("Neptuno"), std::string::npos) << enPdf;
    EXPECT_EQ(enPdf.find("Plutón") != std::string::npos, c.colocado) << enPdf;
  }
}

TEST(VerbosidadInformeTest, LimitesYEspacios) {
  using V = informes::TVerbosidad;
  struct Caso {
    int v;
    V esperada;
    float espacio;
  };
  for (const Caso c : {Caso{-3, V::Breve, 0.0f}, Caso{0, V::Breve, 0.0f}, Caso{1, V::Media, 0.06f},
                       Caso{2, V::Mayor, 0.12f}, Caso{7, V::Mayor, 0.12f}}) {
    EXPECT_EQ(informes::VerbosidadInforme(c.v), c.esperada) << c.v;
    EXPECT_FLOAT_EQ(informes::EspacioTrasCaso(informes::VerbosidadInforme(c.v)), c.espacio) << c.v;
  }
}

}  // namespace
