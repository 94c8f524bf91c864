// Under a dark theme, a box that a window paints in a colour of its own draws its text in a
// colour that reads on it: the about window's description and credits, the chart editor's
// fixed fields, the orbs page's coloured edits. Read from the drawn pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "app/form_config_orbes_otros.h"
#include "app/form_credits_donar.h"
#include "app/form_editar_carta.h"
#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "astro/settings_store.h"
#include "tests/support/contrast.h"
#include "tests/support/program_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/gui/controls.h"

namespace {

// A dark theme's palette: light text on dark grey, as Adwaita dark or Breeze dark give.
QPalette PaletaOscura() {
  QPalette p;
  const QColor fondo(53, 53, 53), base(42, 42, 42), texto(238, 238, 236);
  for (const auto grupo : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(grupo, QPalette::Window, fondo);
    p.setColor(grupo, QPalette::WindowText, texto);
    p.setColor(grupo, QPalette::Base, base);
    p.setColor(grupo, QPalette::AlternateBase, fondo);
    p.setColor(grupo, QPalette::Text, texto);
    p.setColor(grupo, QPalette::Button, fondo);
    p.setColor(grupo, QPalette::ButtonText, texto);
  }
  return p;
}

// The text's pixels are those that change when the text is taken away; the least readable of
// them against the pixel drawn there without the text sets the contrast. (A frame or a border
// drawn in the theme's colours does not count.) 1 when no pixel changes.
double ContrasteTexto(QWidget* control, const std::function<void()>& quitaTexto) {
  const QImage con = control->grab().toImage();
  quitaTexto();
  const QImage sin = control->grab().toImage();
  if (con.size() != sin.size()) return 0.0;
  double mejor = 1.0;
  for (int y = 0; y < con.height(); ++y)
    for (int x = 0; x < con.width(); ++x)
      if (con.pixel(x, y) != sin.pixel(x, y))
        mejor = std::max(mejor, prueba::Contraste(con.pixelColor(x, y), sin.pixelColor(x, y)));
  return mejor;
}

class TemaOscuro : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::PreparaProgramaConLugares();
    anterior_ = QApplication::palette();
    QApplication::setPalette(PaletaOscura());
  }
  void TearDown() override {
    QApplication::setPalette(anterior_);
    prueba::RecogeProgramaConLugares();
  }

  std::filesystem::path programa_;
  QPalette anterior_;
};

TEST_F(TemaOscuro, TextsOnTheWindowsOwnBackgroundsRead) {
  TFormCreditsDonar acerca;
  acerca.show();

  astro::TDatosCarta carta;
  astro::LimpiaDatosCarta(carta);
  carta.Nombre = "Ana";
  astro::THoraYLugar& H = carta.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, "ES");
  astro::AsignaIDPoblacion(H, 3117735);  // Madrid
  astro::AsignaFechaHoraOficial(H, tk::CombinaFechaHora(tk::CreaFecha(21, 6, 1985, tk::kSinFecha), 0.5));
  TFormEditarCarta editor;
  editor.CargaDatosCarta(carta, 0);
  editor.show();

  for (const std::string& linea : tk::DivideLineas(astro::BloquesPorDefecto())) {
    const auto igual = linea.find('=');
    if (igual != std::string::npos) astro::PonConfig(linea.substr(0, igual), linea.substr(igual + 1));
  }
  TFormConfigOrbesOtros orbes;
  orbes.CargaSiPrimeraVez();
  orbes.show();

  auto* memo = acerca.MemoIntro;
  auto* credito = tk::FindControl<QLabel>(&acerca, "etqDatosGeograficos");
  auto* pais = tk::FindControl<QLineEdit>(&editor, "TxtPais");
  auto* poblacion = tk::FindControl<QLineEdit>(&editor, "TxtPoblacion");
  auto* offset = tk::FindControl<QLineEdit>(&editor, "TxtOffset");
  auto* orbe = tk::FindControl<QLineEdit>(&orbes, "TxtConfigOrbeConjRegulus");
  ASSERT_TRUE(memo && credito && pais && poblacion && offset && orbe);
  struct Caso {
    const char* nombre;
    QWidget* pintado;
    std::function<void()> quitaTexto;
  };
  const Caso casos[] = {
      {"about window: the description on its cream memo", memo->viewport(), [memo] { memo->clear(); }},
      {"about window: a credit on its cream panel", credito,
       [credito] {
         credito->setFixedSize(credito->size());
         credito->clear();
       }},
      {"chart editor: País", pais, [pais] { pais->clear(); }},
      {"chart editor: Población", poblacion, [poblacion] { poblacion->clear(); }},
      {"chart editor: Offset", offset, [offset] { offset->clear(); }},
      {"orbs page: an orb on its blue", orbe, [orbe] { orbe->clear(); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_GE(ContrasteTexto(c.pintado, c.quitaTexto), 4.5);
  }
}

}  // namespace
