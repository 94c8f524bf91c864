// The forces report lays out its table and its groups by the chart's requirements: whether
// the outer planets are scored comes with them, whatever the setting of the same name says.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app/chart_requirements.h"
#include "astro/forces_scoring.h"
#include "astro/settings_store.h"
#include "document/doc.h"
#include "document/items.h"
#include "reports/forces_report.h"
#include "tests/reports/forces_fixture.h"

namespace {

using prueba::FuerzasTest;

QImage Cuadrado() {
  QImage i(100, 100, QImage::Format_ARGB32);
  i.fill(Qt::red);
  return i;
}

TEST_F(FuerzasTest, TheTableAndTheGroupsFollowTheRequirementsNotTheSetting) {
  struct Caso {
    const char* que;
    const char* ajuste;  // "TransOKpuntuar"
    bool transpersonales;
    int izquierda, derecha;  // body glyphs in each half of the table
    bool grupoTranspersonales;
  };
  // 12 bodies without the outer planets (7 and 5 rows), 15 with them (10 and 5).
  const Caso casos[] = {
      {"setting on, requirements off", "1", false, 7, 5, false},
      {"setting off, requirements on", "0", true, 10, 5, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    astro::TCartaAstral carta = CartaMadrid();
    astro::PonConfig("TransOKpuntuar", c.ajuste);
    // Requirements built with the other answer than the setting's.
    TAjustesRequisitos ajustes = LeeAjustesRequisitos();
    ajustes.PuntuaTranspersonales = c.transpersonales;
    FijaRequisitosFuerzas(carta.Requisitos, ajustes, carta.Requisitos.Astros);

    astro::TFuerzasPlanetas f;
    astro::CalculaFuerzas(f, carta);
    doc::tDoc d;
    d.SetWidth(21);
    d.SetHeight(29.7f);
    d.SetTopMargin(2);
    d.GoToTop(doc::tAlignment::Left);
    informes::EscribeTablaFuerzas(d, f, 3.4f);
    // The body glyphs of the Astro columns: 3.4 .. 4.6 and 10.9 .. 12.1 cm.
    int izquierda = 0, derecha = 0;
    for (const auto& it : d.Pages[0]->Items) {
      if (it->ItemType != doc::itImage) continue;
      const float centro = it->Left + it->Width / 2;
      if (centro > 3.4f && centro < 4.6f) ++izquierda;
      if (centro > 10.9f && centro < 12.1f) ++derecha;
    }
    EXPECT_EQ(izquierda, c.izquierda);
    EXPECT_EQ(derecha, c.derecha);

    const std::string texto = informes::ConstruyeInformeFuerzas(carta, 2, Cuadrado())->GetText();
    EXPECT_EQ(texto.find("PLANETAS TRANSPERSONALES") != std::string::npos, c.grupoTranspersonales) << texto;
    EXPECT_EQ(texto.find("\r\nUrano\r\n") != std::string::npos, c.transpersonales) << texto;
  }
}

}  // namespace
