// The natal report as its reader sees it, line by line, against golden texts.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "document/doc.h"
#include "document/items.h"
#include "reports/natal_report.h"
#include "reports/symbol_glyphs.h"
#include "tests/support/program_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/language.h"
#include "toolkit/core/process_format.h"

namespace {

namespace fs = std::filesystem;

// The glyph files of a program folder, each an opaque rectangle of a size no other has, and
// the symbol the golden texts write for it.
struct GlifoPrueba {
  const char* fichero;
  const char* simbolo;
};
const GlifoPrueba kGlifos[] = {
    {"p_Sol", "☉"},
    {"p_Luna", "☽"},
    {"p_Mercurio", "☿"},
    {"p_Venus", "♀"},
    {"p_Tierra", "⊕"},
    {"p_Marte", "♂"},
    {"p_Jupiter", "♃"},
    {"p_Saturno", "♄"},
    {"p_Urano", "♅"},
    {"p_Neptuno", "♆"},
    {"p_Pluton", "♇"},
    {"p_Quiron", "⚷"},
    {"p_Lilith", "⚸"},
    {"p_Juno", "⚵"},
    {"p_Vesta", "⚶"},
    {"p_Ascendente", "{Asc}"},
    {"p_Medio Cielo", "{MC}"},
    {"p_Descendente", "{Dsc}"},
    {"p_Fondo de Cielo", "{IC}"},
    {"p_Nodo Norte", "☊"},
    {"p_Nodo Sur", "☋"},
    {"p_Fortuna", "⊗"},
    {"p_Ceres", "⚳"},
    {"p_Eros", "{Eros}"},
    {"p_Nessus", "{Nessus}"},
    {"p_Pallas", "⚴"},
    {"p_Pholus", "{Pholus}"},
    {"p_Spica", "{Spica}"},
    {"p_Regulus", "{Regulus}"},
    {"p_Algol", "{Algol}"},
    {"z_Aries", "♈"},
    {"z_Tauro", "♉"},
    {"z_Geminis", "♊"},
    {"z_Cancer", "♋"},
    {"z_Leo", "♌"},
    {"z_Virgo", "♍"},
    {"z_Libra", "♎"},
    {"z_Escorpio", "♏"},
    {"z_Sagitario", "♐"},
    {"z_Capricornio", "♑"},
    {"z_Acuario", "♒"},
    {"z_Piscis", "♓"},
    {"desconocido", "{?}"},
};

QSize TamanoGlifo(std::size_t i) { return {20 + static_cast<int>(i), 30}; }

// A program folder with the place tables, the shipped languages and the glyphs above; the
// decimal comma of a Spanish desktop.
class InformeNatalFijado : public ::testing::Test {
 protected:
  void SetUp() override {
    formatoAntes_ = tk::FormatoProceso();
    programa_ = prueba::PreparaProgramaConLugares();
    const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
    fs::copy(fs::path(fuente ? fuente : ".") / "resources" / "languages", programa_ / "languages",
             fs::copy_options::recursive);
    fs::create_directories(programa_ / "simbolos");
    for (std::size_t i = 0; i < std::size(kGlifos); ++i) {
      QImage img(TamanoGlifo(i), QImage::Format_ARGB32);
      img.fill(Qt::black);
      ASSERT_TRUE(img.save(QString::fromStdString((programa_ / "simbolos" / kGlifos[i].fichero).string() + ".png")));
    }
    informes::ReiniciaCacheSimbolos();
    tk::ReiniciaIdioma();
  }
  void TearDown() override {
    tk::ReiniciaIdioma();
    informes::ReiniciaCacheSimbolos();
    prueba::RecogeProgramaConLugares();
    tk::FijaFormatoProceso(formatoAntes_);
  }

  fs::path programa_;
  tk::TFormatoProceso formatoAntes_;
};

// The symbol of a glyph picture, found by its size; pictures wider than 2 cm (the wheel, the
// logo) are left out.
std::string SimboloDe(const doc::tDoc& d, const doc::tItem& imagen) {
  const QImage& b = d.ImgCache.Items[static_cast<std::size_t>(imagen.ImgCacheNdx)].Bitmap;
  for (std::size_t i = 0; i < std::size(kGlifos); ++i)
    if (b.size() == TamanoGlifo(i)) return kGlifos[i].simbolo;
  return "[picture " + std::to_string(b.width()) + "x" + std::to_string(b.height()) + "]";
}

// Every page's texts and glyphs in reading order: one line per row of the page (items whose
// middles lie within 0.15 cm), left to right, blank texts left out; a gap of more than 0.2 cm
// between two items of a row is a tab, else they join; an empty line for each row left empty
// (at most two in a row); pages separated by "=== page N ===".
std::string TextoVisto(doc::tDoc& d) {
  struct Pieza {
    float izquierda, derecha, medio, alto;
    std::string texto;
  };
  std::string r;
  for (std::size_t p = 0; p < d.Pages.size(); ++p) {
    if (p > 0) r += "=== page " + std::to_string(p + 1) + " ===\n";
    std::vector<Pieza> piezas;
    for (const auto& it : d.Pages[p]->Items) {
      if (it->ItemType == doc::itText && it->Caption.find_first_not_of(' ') != std::string::npos)
        piezas.push_back({it->Left, it->Left + it->Width, it->Top + it->Height / 2, it->Height, it->Caption});
      else if (it->ItemType == doc::itImage && it->Width < 2.0f)
        piezas.push_back({it->Left, it->Left + it->Width, it->Top + it->Height / 2, it->Height, SimboloDe(d, *it)});
    }
    std::stable_sort(piezas.begin(), piezas.end(), [](const Pieza& a, const Pieza& b) { return a.medio < b.medio; });
    std::vector<std::vector<Pieza>> filas;
    for (const Pieza& x : piezas) {
      if (filas.empty() || x.medio - filas.back().front().medio > 0.15f) filas.emplace_back();
      filas.back().push_back(x);
    }
    float anterior = -1, altoAnterior = 0;
    for (auto& fila : filas) {
      std::stable_sort(fila.begin(), fila.end(),
                       [](const Pieza& a, const Pieza& b) { return a.izquierda < b.izquierda; });
      const float medio = fila.front().medio;
      if (anterior >= 0) {
        const long saltos = std::lround((medio - anterior) / altoAnterior);
        r.append(static_cast<std::size_t>(std::clamp(saltos - 1, 0L, 2L)), '\n');
      }
      std::string linea;
      for (std::size_t k = 0; k < fila.size(); ++k) {
        if (k > 0) linea += fila[k].izquierda - fila[k - 1].derecha > 0.2f ? "\t" : "";
        linea += fila[k].texto;
      }
      while (!linea.empty() && linea.back() == ' ') linea.pop_back();
      r += linea + "\n";
      anterior = medio;
      altoAnterior = 0;
      for (const Pieza& x : fila) altoAnterior = std::max(altoAnterior, x.alto);
    }
  }
  return r;
}

astro::TConjuntoAstros Astros(std::initializer_list<int> codes) {
  astro::TConjuntoAstros s;
  for (const int c : codes) s.set(static_cast<std::size_t>(c));
  return s;
}

// The five aspect kinds (conjunction, sextile, square, trine, opposition) between any two of
// the chart's points within `orbe`.
astro::TAspectosMostrar CincoAspectos(const astro::TConjuntoAstros& puntos, double orbe) {
  astro::TAspectosMostrar a;
  for (const int tipo : {1, 3, 4, 5, 7}) a.Aspectos.set(static_cast<std::size_t>(tipo));
  a.AstrosA = a.AstrosB = puntos;
  a.Orbe = orbe;
  return a;
}

// 15 June 1984, 10:30 UTC (12:30 summer time) in Madrid: the planets, Chiron, the angles, the
// mean North Node and Algol, the last code there is.
astro::TCartaAstral CartaMadrid() {
  astro::TCartaAstral c;
  c.Datos.Nombre = "Ana Ejemplo";
  astro::THoraYLugar& H = c.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  H.IDPais = "ES";
  H.NomPoblacion = H.NomCortoPoblacion = "Madrid";
  H.Latitud = 40.4168;
  H.Longitud = -3.7038;
  H.OffsetEstandar = 1;
  H.OffsetVerano = 1;
  H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(15, 6, 1984, 0), (10 * 60 + 30) / 1440.0);
  astro::RecalculaFechaHoraOficial(H);
  c.Requisitos.Astros =
      Astros({astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte, astro::ptJupiter,
              astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton, astro::ptQuiron, astro::ptAscendente,
              astro::ptMedioCielo, astro::ptNodoNorte, astro::ptAlgol});
  c.Requisitos.Aspectos = {CincoAspectos(c.Requisitos.Astros, 5)};
  return c;
}

// The solar return of 2024 of a chart of 2 March 1990, 15:45 UTC (12:45 local) in Buenos
// Aires, a place typed in by hand without a country; the ten planets.
astro::TCartaAstral RevolucionBuenosAires() {
  astro::TCartaAstral c;
  c.Datos.Nombre = "Lucía Prueba";
  astro::THoraYLugar& H = c.Datos.HoraYLugar[astro::CNatal];
  astro::AsignaLugarManual(H, true);
  H.NomPoblacion = H.NomCortoPoblacion = "Buenos Aires";
  H.Latitud = -34.6037;
  H.Longitud = -58.3816;
  H.OffsetEstandar = -3;
  H.OffsetVerano = 0;
  H.FechaHoraUTC = tk::CombinaFechaHora(tk::CreaFecha(2, 3, 1990, 0), (15 * 60 + 45) / 1440.0);
  astro::RecalculaFechaHoraOficial(H);
  c.Requisitos.Astros = Astros({astro::ptSol, astro::ptLuna, astro::ptMercurio, astro::ptVenus, astro::ptMarte,
                                astro::ptJupiter, astro::ptSaturno, astro::ptUrano, astro::ptNeptuno, astro::ptPluton});
  c.Requisitos.Aspectos = {CincoAspectos(c.Requisitos.Astros, 6)};
  c.Requisitos.RevolucionSolar = true;
  c.Requisitos.AnyoRevolucion = 2024;
  c.Datos.HoraYLugar[astro::CRevol] = H;
  return c;
}

TEST_F(InformeNatalFijado, EveryLineOfTheReport) {
  struct Caso {
    const char* dorado;
    astro::TCartaAstral (*carta)();
    const char* idioma;
    char decimal;
  };
  const Caso casos[] = {
      {"reports/natal/madrid_es.txt", CartaMadrid, "es", ','},
      {"reports/natal/madrid_en.txt", CartaMadrid, "en", '.'},
      {"reports/natal/buenos_aires_return_es.txt", RevolucionBuenosAires, "es", ','},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dorado);
    ASSERT_TRUE(tk::AplicaIdioma(c.idioma));
    tk::FijaFormatoProceso({c.decimal, c.decimal == ',' ? '.' : ',', '/', ':'});
    const auto d = informes::ConstruyeInformeCartaNatal(c.carta());
    EXPECT_TRUE(prueba::IgualQueTextoFijado(c.dorado, TextoVisto(*d)));
  }
}

}  // namespace
