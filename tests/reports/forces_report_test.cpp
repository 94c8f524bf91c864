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
#include "toolkit/core/int_list.h"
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
  const auto d = informes::BuildInformeFuerzas(CartaMadrid(), 2, Cuadrado());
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
       {"Madrid, ", "09/07/1984 23:05:00 (UTC+2)", "09/07/1984 21:05:00 UTC", "40º 25' 0.5\"N 3º 42' 13.7\"W"})
    EXPECT_NE(texto.find(linea), std::string::npos) << linea;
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
  const astro::TFuerzasPlanetas f = Registro(1, kCasosMezclados);
  std::vector<int> orden;
  for (const astro::TCasoDignidad& c : informes::CasosEnOrden(f.Astros[1])) orden.push_back(c.Caso);
  // +5: domicile (essential), house 5; +4: exaltation (essential), direct; -2: fall
  // (essential), under the Sun; -5: detriment (essential), retrograde. The zero case is left
  // out.
  EXPECT_EQ(orden, (std::vector<int>{0, 29, 1, 7, 38, 43, 37, 40}));
}

TEST_F(FuerzasTest, LineasDeCasoPorVerbosidad) {
  const astro::TFuerzasPlanetas f = Registro(1, kCasosMezclados);
  for (int v = 0; v <= 2; ++v) {
    SCOPED_TRACE("verbosidad " + std::to_string(v));
    doc::tDoc d;
    d.SetFont("Arial", 10, 0);
    informes::EscribeDetalleAstro(d, f, 1, v);
    const std::string texto = TextoCorrido(d);
    std::size_t desde = 0;
    for (const int caso : {0, 29, 1, 7, 38, 43, 37, 40}) {
      astro::TCasoDignidad c;
      for (const auto& x : f.Astros[1].Dignidades)
        if (x.Caso == caso) c = x;
      const informes::TTextosCaso t = informes::TextosCaso(f, 1, c, v);
      std::string linea =
          (astro::EsCasoDignidadEsencial(caso) ? "•\t[" : "[") + informes::TextoPuntosCaso(c.Puntos) + "]\t" + t.Titulo;
      if (v >= 1 && !t.Explicacion.empty()) linea += " " + t.Explicacion;
      if (v == 2 && !t.Consecuencia.empty()) linea += " " + t.Consecuencia;
      const std::size_t p = texto.find(linea, desde);
      EXPECT_NE(p, std::string::npos) << linea << "\nin\n" << texto;
      if (p != std::string::npos) desde = p + 1;
      if (v == 0 && !t.Explicacion.empty()) EXPECT_EQ(texto.find(t.Titulo + " " + t.Explicacion), std::string::npos);
    }
    // The zero-point term case is never written.
    EXPECT_EQ(texto.find("En término"), std::string::npos);
    const bool significado = texto.find(informes::TextoSignificadoAstro(1).substr(0, 40)) != std::string::npos;
    EXPECT_EQ(significado, v == 2);
    // Essential 5 + 4 - 5 - 2, accidental 4 + 5 - 2 - 5.
    const std::string lineas = d.GetText();
    EXPECT_NE(lineas.find("•\tDignidades esenciales: \t[2]\r\n"), std::string::npos) << lineas;
    EXPECT_NE(lineas.find("•\tDignidades accidentales: \t[2]\r\n"), std::string::npos) << lineas;
    EXPECT_NE(lineas.find("•\tFuerza: \t[4]\r\n"), std::string::npos) << lineas;
  }
}

TEST_F(FuerzasTest, NotaDeSoloDignidadesNegativas) {
  struct Caso {
    const char* nombre;
    int astro;
    std::vector<std::pair<int, int>> casos;
    int verbosidad;
    const char* nota;  // empty: none
  };
  const char* masculina = "  No es peregrino, pero solo tiene dignidades esenciales negativas.";
  const char* femenina = "  No es peregrina, pero solo tiene dignidades esenciales negativas.";
  const std::vector<Caso> casos = {
      {"Moon in detriment", 2, {{37, -5}, {29, 3}}, 1, femenina},
      {"Mars in fall", 6, {{38, -4}}, 2, masculina},
      {"brief text", 6, {{38, -4}}, 0, ""},
      {"also a positive essential", 6, {{38, -4}, {4, 2}}, 1, ""},
      {"peregrine", 6, {{39, -5}, {37, -5}}, 1, ""},
      {"outer planet", 9, {{37, -5}}, 1, ""},
      {"only accidental", 6, {{40, -5}}, 1, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const astro::TFuerzasPlanetas f = Registro(c.astro, c.casos);
    doc::tDoc d;
    d.SetFont("Arial", 10, 0);
    informes::EscribeDetalleAstro(d, f, c.astro, c.verbosidad);
    const std::string texto = d.GetText();
    if (*c.nota) {
      EXPECT_NE(texto.find(c.nota), std::string::npos) << texto;
    } else {
      EXPECT_EQ(texto.find("No es peregrin"), std::string::npos) << texto;
    }
  }
}

TEST_F(FuerzasTest, SinCasosDestacables) {
  const astro::TFuerzasPlanetas f = Registro(3, {{4, 0}});
  doc::tDoc d;
  informes::EscribeDetalleAstro(d, f, 3, 1);
  EXPECT_NE(d.GetText().find("Sin datos de dignidades destacables"), std::string::npos) << d.GetText();
}

TEST_F(FuerzasTest, GruposYTextosPorVerbosidad) {
  for (int v = 0; v <= 2; ++v) {
    SCOPED_TRACE("verbosidad " + std::to_string(v));
    const auto d = informes::BuildInformeFuerzas(CartaMadrid(), v, Cuadrado());
    const std::string texto = TextoCorrido(*d);
    EXPECT_NE(texto.find("FUERZAS PLANETARIAS"), std::string::npos);
    for (const char* grupo : {"PLANETAS PERSONALES", "PLANETAS SOCIALES", "PLANETAS TRANSPERSONALES"})
      EXPECT_EQ(texto.find(grupo) != std::string::npos, v == 2) << grupo;
    EXPECT_EQ(texto.find(informes::TextoSignificadoAstro(astro::ptSol).substr(0, 40)) != std::string::npos, v == 2);
    EXPECT_EQ(texto.find("Los planetas sociales son") != std::string::npos, v == 2);
    // Mars in Scorpio: the brief line is its points and title alone.
    EXPECT_NE(texto.find(v == 0 ? "•\t[+5]\tEn domicilio. " : "•\t[+5]\tEn domicilio. Es regente de Escorpio"),
              std::string::npos);
  }
  astro::PonConfig("TransOKpuntuar", "0");
  const std::string sinTrans = informes::BuildInformeFuerzas(CartaMadrid(), 2, Cuadrado())->GetText();
  EXPECT_EQ(sinTrans.find("PLANETAS TRANSPERSONALES"), std::string::npos);
  EXPECT_EQ(sinTrans.find("\r\nUrano\r\n"), std::string::npos);
}

TEST_F(FuerzasTest, SeccionDeCadaAstroEnUnaPaginaBajoVerbosidadDos) {
  for (int v = 0; v <= 1; ++v) {
    SCOPED_TRACE("verbosidad " + std::to_string(v));
    const auto d = informes::BuildInformeFuerzas(CartaMadrid(), v, Cuadrado());
    int paginaCabecera = -1, secciones = 0;
    std::string nombre;
    for (const Texto& t : Textos(*d)) {
      if (t.pagina == 0) continue;
      for (int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11})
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
  const auto d = informes::BuildInformeFuerzas(CartaMadrid(), 2, Cuadrado());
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

TEST_F(FuerzasTest, PdfDeExtremoAExtremo) {
  REQUIERE_POPPLER();
  const auto d = informes::BuildInformeFuerzas(CartaMadrid(), 0);
  const std::filesystem::path pdf = prueba::CarpetaNueva("pdf") / "fuerzas.pdf";
  tk::tListaEnteros paginas;
  for (int i = 0; i < d->PageCount(); ++i) paginas.Add(i);
  ASSERT_TRUE(d->GenPDF(pdf.string(), false, paginas, false, false));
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

TEST(VerbosidadInformeTest, LimitesYEspacios) {
  struct Caso {
    int v, esperada;
    float espacio;
  };
  for (const Caso c : {Caso{-3, 0, 0.0f}, Caso{0, 0, 0.0f}, Caso{1, 1, 0.06f}, Caso{2, 2, 0.12f}, Caso{7, 2, 0.12f}}) {
    EXPECT_EQ(informes::VerbosidadInforme(c.v), c.esperada) << c.v;
    EXPECT_FLOAT_EQ(informes::EspacioTrasCaso(c.v), c.espacio) << c.v;
  }
}

}  // namespace
