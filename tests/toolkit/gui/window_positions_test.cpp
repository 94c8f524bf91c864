// Saved window placement: the keys in "forms", their defaults, the pure apply rule, and
// save/restore through the settings file with offscreen windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/gui/monitors.h"
#include "toolkit/gui/window_positions.h"

namespace {

// Formats a rectangle as "(left,top WxH)" for failure messages, e.g. QRect(100, 50, 800, 600)
// gives "(100,50 800x600)".
std::string Texto(const QRect& r) {
  std::ostringstream s;
  s << "(" << r.left() << "," << r.top() << " " << r.width() << "x" << r.height() << ")";
  return s.str();
}

// Full geometry of monitor 0 in the apply tests. Its work area is 1040 high, which leaves a 40 px
// bar at the bottom.
const QRect kFullHD(0, 0, 1920, 1080);

// Primary screen geometry. The window tests place windows at offsets from its left and top, so
// they hold wherever that screen starts.
QRect Pantalla() { return QGuiApplication::primaryScreen()->geometry(); }

// Path of Merivant.ini inside the folder given by prueba::CarpetaNueva("forms").
std::string RutaIniNueva() { return (prueba::CarpetaNueva("forms") / "Merivant.ini").string(); }

// The apply rule without real windows. A missing monitor number (gone, 7 of 2, or negative) falls
// back to monitor 0. Saved left and top are offsets from the chosen monitor's left and top, so
// monitor 1 at x 1920 turns left 100 into 2020. A width of 2500 is cut to the monitor's 1920 and
// moved to x 0. A bottom at 900 + 400 = 1300 lies past the work area's 1040, so top becomes 1040 -
// 400 = 640.
TEST(AplicaPos, SavedMonitorOffsetsSizeAndFit) {
  // tMonitor fields in brace order are full geometry, work area and ppi. Monitor 1 has no bar, so
  // its two rectangles match.
  const tk::tMonitor m0{kFullHD, QRect(0, 0, 1920, 1040), 96};
  const tk::tMonitor m1{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), 144};
  const std::vector<tk::tMonitor> dos{m0, m1};
  const std::vector<tk::tMonitor> uno{m0};
  // Builds a non-null saved placement at 96 ppi with Scaled set, varying only monitor, rectangle
  // and maximized.
  auto Pos = [](int monitor, int left, int top, int width, int height, bool maxim = false) {
    tk::tPosForm p;
    p.Name = "FormPrueba";
    p.Nula = false;
    p.Monitor = monitor;
    p.Left = left;
    p.Top = top;
    p.Width = width;
    p.Height = height;
    p.Maxim = maxim;
    p.PPI = 96;
    p.Scaled = true;
    return p;
  };
  // The four bools choose which of left, top, width and height AplicaPos applies. Whatever is not
  // applied comes from the current rectangle.
  struct Caso {
    const char* que;
    tk::tPosForm pos;
    std::vector<tk::tMonitor> monitores;
    bool left, top, width, height;
    QRect esperado;
    bool maximizada;
  };
  // The window's current rectangle. It supplies unapplied fields, the size when the saved size is
  // 0 x 0, and the size of a maximized window, which only moves (e.g. monitor 1 offset 10,20 gives
  // 1930,20 at 300x200).
  const QRect actual(50, 60, 300, 200);
  const Caso casos[] = {
      {"on its monitor", Pos(0, 100, 50, 800, 600), dos, true, true, true, true, QRect(100, 50, 800, 600), false},
      {"second monitor offsets", Pos(1, 100, 50, 800, 600), dos, true, true, true, true, QRect(2020, 50, 800, 600),
       false},
      {"second monitor gone: monitor 0 at the same offsets", Pos(1, 100, 50, 800, 600), uno, true, true, true, true,
       QRect(100, 50, 800, 600), false},
      {"monitor 7 of 2 counts as 0", Pos(7, 100, 50, 800, 600), dos, true, true, true, true, QRect(100, 50, 800, 600),
       false},
      {"negative monitor counts as 0", Pos(-1, 100, 50, 800, 600), dos, true, true, true, true,
       QRect(100, 50, 800, 600), false},
      {"saved width too large: cut and moved left", Pos(0, 300, 50, 2500, 600), uno, true, true, true, true,
       QRect(0, 50, 1920, 600), false},
      {"bottom under the 40 px bar: moved up", Pos(0, 100, 900, 800, 400), uno, true, true, true, true,
       QRect(100, 640, 800, 400), false},
      {"maximized: only moved, size kept", Pos(1, 10, 20, 800, 600, true), dos, true, true, true, true,
       QRect(1930, 20, 300, 200), true},
      {"zero size keeps the current size", Pos(0, 100, 50, 0, 0), uno, true, true, true, true, QRect(100, 50, 300, 200),
       false},
      {"size only: stays where it is", Pos(1, 100, 50, 800, 600), dos, false, false, true, true,
       QRect(50, 60, 800, 600), false},
      {"left only", Pos(0, 400, 500, 800, 600), uno, true, false, false, false, QRect(400, 60, 300, 200), false},
      // Saved at 96 ppi, shown on the 144 ppi monitor: Qt's logical pixels already scale.
      {"no rescale by ppi", Pos(1, 0, 0, 640, 480), dos, true, true, true, true, QRect(1920, 0, 640, 480), false},
  };
  for (const Caso& c : casos) {
    const auto r = tk::AplicaPos(c.pos, actual, 0, c.monitores, c.left, c.top, c.width, c.height);
    // ASSERT inside the loop ends the whole test at the first case that yields no result.
    ASSERT_TRUE(r.has_value()) << c.que;
    EXPECT_EQ(r->rect, c.esperado) << c.que << ": expected " << Texto(c.esperado) << " got " << Texto(r->rect);
    EXPECT_EQ(r->maximizada, c.maximizada) << c.que;
  }
}

// With an empty monitor list there is nothing to place on, so even with every field requested the
// result is empty.
TEST(AplicaPos, NoMonitorGivesNothing) {
  tk::tPosForm p;
  p.Name = "F";
  p.Nula = false;
  EXPECT_FALSE(tk::AplicaPos(p, QRect(0, 0, 10, 10), 0, {}, /*ponLeft=*/true, /*ponTop=*/true, /*ponWidth=*/true,
                             /*ponHeight=*/true)
                   .has_value());
}

// Keys are written under [forms] as "<Name>_<key>" in a fixed order (nula, open, maxim, top, left,
// height, width, monitor, ppi, scaled). Booleans are written as 0/1 and negative numbers are kept
// as they are.
TEST(EscribePosForm, TenKeysInOrder) {
  tk::tPosForm p;
  p.Name = "FormCartas";
  p.Nula = false;
  p.Open = true;
  p.Maxim = false;
  p.Left = -12;
  p.Top = 34;
  p.Width = 640;
  p.Height = 480;
  p.Monitor = 1;
  p.PPI = 144;
  p.Scaled = true;
  tk::IniFile ini;
  ASSERT_TRUE(tk::EscribePosForm(p, ini));
  EXPECT_EQ(ini.Texto(),
            "[forms]\n"
            "FormCartas_nula=0\n"
            "FormCartas_open=1\n"
            "FormCartas_maxim=0\n"
            "FormCartas_top=34\n"
            "FormCartas_left=-12\n"
            "FormCartas_height=480\n"
            "FormCartas_width=640\n"
            "FormCartas_monitor=1\n"
            "FormCartas_ppi=144\n"
            "FormCartas_scaled=1\n");

  // Without a name no key can be formed. The call reports false and the file stays completely
  // empty, not even a section header.
  p.Name.clear();
  tk::IniFile vacio;
  EXPECT_FALSE(tk::EscribePosForm(p, vacio));
  EXPECT_EQ(vacio.Texto(), "");
}

// Captures a window that was never shown, so open is 0. Left and top are stored relative to the
// screen (30,40), ppi is whatever PpiMonitor gives for the primary screen, and the name comes from
// objectName.
TEST(CapturaPosForm, HiddenOffscreenWindow) {
  const QRect m = Pantalla();
  QWidget form;
  form.setObjectName("FormPrueba");
  form.resize(300, 200);
  form.move(m.left() + 30, m.top() + 40);
  tk::IniFile ini;
  ASSERT_TRUE(tk::CapturaPosForm(&form, ini));
  const std::string ppi = std::to_string(tk::PpiMonitor(QGuiApplication::primaryScreen()));
  EXPECT_EQ(ini.Texto(),
            "[forms]\n"
            "FormPrueba_nula=0\n"
            "FormPrueba_open=0\n"
            "FormPrueba_maxim=0\n"
            "FormPrueba_top=40\n"
            "FormPrueba_left=30\n"
            "FormPrueba_height=200\n"
            "FormPrueba_width=300\n"
            "FormPrueba_monitor=0\n"
            "FormPrueba_ppi=" +
                ppi +
                "\n"
                "FormPrueba_scaled=1\n");
  EXPECT_FALSE(tk::CapturaPosForm(nullptr, ini));
}

// Reading fills unsaved fields with defaults. Width and height become 0 and the window is centred
// on the full monitor height, not the work area: (1366 - 0) / 2 = 683, (768 - 0) / 2 = 384.
// Integer halves truncate toward zero, e.g. (1366 - 301) / 2 = 532 and (768 - 769) / 2 = 0.
// Monitor and ppi default to the given number and the monitor's ppi. Section and key names match
// case-insensitively, and text that is not a number falls back to the default.
TEST(LeePosForm, DefaultsAndNothingSaved) {
  // Primary monitor 1366 x 768 at 120 ppi, number 1.
  const tk::tMonitor primario{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728), 120};
  struct Caso {
    const char* que;
    std::string fichero;
    bool esperado;
    int left, top, width, height, monitor, ppi;
    bool open, maxim, scaled;
  };
  const Caso casos[] = {
      {"only _nula: every default", "[forms]\nF_nula=0\n", true, 683, 384, 0, 0, 1, 120, false, false, false},
      {"odd size: halves truncate", "[forms]\nF_nula=0\nF_width=301\nF_height=101\n", true, 532, 333, 301, 101, 1, 120,
       false, false, false},
      {"larger than the monitor: truncated toward zero", "[forms]\nF_nula=0\nF_width=1501\nF_height=769\n", true, -67,
       0, 1501, 769, 1, 120, false, false, false},
      {"all saved",
       "[FORMS]\nf_NULA=0\nF_open=1\nF_maxim=1\nF_top=-5\nF_left=7\nF_height=10\nF_width=20\n"
       "F_monitor=2\nF_ppi=96\nF_scaled=1\n",
       true, 7, -5, 20, 10, 2, 96, true, true, true},
      {"not a number: the default", "[forms]\nF_nula=0\nF_width=abc\nF_monitor=\n", true, 683, 384, 0, 0, 1, 120, false,
       false, false},
      {"_nula missing", "[forms]\nF_width=20\n", false, 0, 0, 0, 0, 0, 96, false, false, false},
      {"_nula true", "[forms]\nF_nula=1\nF_width=20\n", false, 0, 0, 0, 0, 0, 96, false, false, false},
      {"another window's keys", "[forms]\nG_nula=0\n", false, 0, 0, 0, 0, 0, 96, false, false, false},
  };
  for (const Caso& c : casos) {
    tk::tPosForm p;
    p.Name = "F";
    // A false result always comes with Nula set, checked next. Fields are compared only for
    // placements that were read.
    const bool r = tk::LeePosForm(p, tk::IniFile(c.fichero), primario, 1);
    EXPECT_EQ(r, c.esperado) << c.que;
    EXPECT_EQ(p.Nula, !c.esperado) << c.que;
    if (!r) continue;
    EXPECT_EQ(p.Left, c.left) << c.que;
    EXPECT_EQ(p.Top, c.top) << c.que;
    EXPECT_EQ(p.Width, c.width) << c.que;
    EXPECT_EQ(p.Height, c.height) << c.que;
    EXPECT_EQ(p.Monitor, c.monitor) << c.que;
    EXPECT_EQ(p.PPI, c.ppi) << c.que;
    EXPECT_EQ(p.Open, c.open) << c.que;
    EXPECT_EQ(p.Maxim, c.maxim) << c.que;
    EXPECT_EQ(p.Scaled, c.scaled) << c.que;
  }
  // With an empty Name the key sought is "_nula", yet the stored "_nula=0" is still not accepted.
  tk::tPosForm sinNombre;
  EXPECT_FALSE(tk::LeePosForm(sinNombre, tk::IniFile("[forms]\n_nula=0\n"), primario, 1));
}

// Saves through the file and restores into a second window of the same name. The first window is
// destroyed before the second exists, so only one "FormLista" is alive at either step.
TEST(RestauraPosForm, SavedPlacementComesBack) {
  const std::string ruta = RutaIniNueva();
  const QRect m = Pantalla();
  {
    QWidget form;
    form.setObjectName("FormLista");
    form.resize(320, 240);
    form.move(m.left() + 25, m.top() + 35);
    ASSERT_TRUE(tk::GuardaPosForm(&form, ruta));
  }
  QWidget otra;
  otra.setObjectName("FormLista");
  otra.resize(100, 100);
  ASSERT_TRUE(tk::RestauraPosForm(&otra, ruta));
  EXPECT_EQ(QRect(otra.pos(), otra.size()), QRect(m.left() + 25, m.top() + 35, 320, 240))
      << Texto(QRect(otra.pos(), otra.size()));
  EXPECT_TRUE(otra.testAttribute(Qt::WA_Moved)) << "Qt must not place the window itself when shown";
}

// Keys of another window, a missing file or a null window all give false. The first case also
// leaves the designed geometry untouched.
TEST(RestauraPosForm, NothingSavedLeavesTheWindowAsDesigned) {
  const std::string ruta = RutaIniNueva();
  prueba::EscribeFichero(ruta, "[forms]\nOtroForm_nula=0\n");
  QWidget form;
  form.setObjectName("FormLista");
  form.resize(111, 99);
  form.move(7, 8);
  EXPECT_FALSE(tk::RestauraPosForm(&form, ruta));
  EXPECT_EQ(QRect(form.pos(), form.size()), QRect(7, 8, 111, 99));
  EXPECT_FALSE(tk::RestauraPosForm(&form, (prueba::CarpetaNueva() / "falta.ini").string()));
  EXPECT_FALSE(tk::RestauraPosForm(nullptr, ruta));
}

// Saved maxim=1 maximizes the window without applying the saved 60x50.
TEST(RestauraPosForm, MaximizedComesBackMaximizedWithoutItsSize) {
  const std::string ruta = RutaIniNueva();
  prueba::EscribeFichero(ruta,
                         "[forms]\nFormMenu_nula=0\nFormMenu_maxim=1\nFormMenu_top=10\nFormMenu_left=20\n"
                         "FormMenu_height=50\nFormMenu_width=60\nFormMenu_monitor=0\n");
  QWidget form;
  form.setObjectName("FormMenu");
  form.resize(400, 300);
  ASSERT_TRUE(tk::RestauraPosForm(&form, ruta));
  EXPECT_TRUE(form.windowState().testFlag(Qt::WindowMaximized));
  EXPECT_NE(form.size(), QSize(60, 50));
  // A maximized window is left alone by the fit.
  const QRect antes(form.pos(), form.size());
  EXPECT_TRUE(tk::EncajaFormEnMonitor(&form));
  EXPECT_EQ(QRect(form.pos(), form.size()), antes);
}

// Leaves the file readable only by its owner. Saving must then fail without changing its text, and
// a folder that does not exist must also fail.
TEST(GuardaPosForm, FileFailuresGiveFalseAndKeepTheFile) {
  QWidget form;
  form.setObjectName("FormLista");
  const std::string ruta = RutaIniNueva();
  const std::string antes = "[General]\nPrograma=Merivant\n";
  prueba::EscribeFichero(ruta, antes);
  std::filesystem::permissions(ruta, std::filesystem::perms::owner_read);
  EXPECT_FALSE(tk::GuardaPosForm(&form, ruta)) << "read-only file";
  EXPECT_EQ(prueba::LeeFichero(ruta), antes);
  EXPECT_FALSE(tk::GuardaPosForm(&form, (prueba::CarpetaNueva() / "no" / "existe.ini").string())) << "missing folder";
}

// Every named top-level window is saved, shown or hidden. Unnamed and Qt::Popup windows are
// skipped, and other sections survive. Twenty keys means ten each for FormVisible and FormOculta;
// windows from earlier tests are locals already destroyed.
TEST(GuardaPosTodosForms, EveryNamedWindowShownOrHidden) {
  const std::string ruta = RutaIniNueva();
  prueba::EscribeFichero(ruta, "[General]\nPrograma=Merivant\n");
  QWidget visible;
  visible.setObjectName("FormVisible");
  visible.resize(200, 150);
  visible.show();
  QWidget oculta;
  oculta.setObjectName("FormOculta");
  oculta.resize(210, 160);
  QWidget sinNombre;
  QWidget emergente(nullptr, Qt::Popup);
  emergente.setObjectName("FormEmergente");

  ASSERT_TRUE(tk::GuardaPosTodosForms(ruta));
  const tk::IniFile ini(prueba::LeeFichero(ruta));
  EXPECT_EQ(ini.Lee("General", "Programa", ""), "Merivant") << "other sections kept";
  EXPECT_EQ(ini.Lee("forms", "FormVisible_open", ""), "1");
  EXPECT_EQ(ini.Lee("forms", "FormVisible_width", ""), "200");
  EXPECT_EQ(ini.Lee("forms", "FormOculta_open", ""), "0");
  EXPECT_EQ(ini.Lee("forms", "FormOculta_height", ""), "160");
  EXPECT_EQ(ini.Lee("forms", "FormEmergente_nula", "none"), "none") << "popups are not windows to place";
  std::vector<std::string> claves, valores;
  ini.LeeSeccion("forms", claves, valores);
  EXPECT_EQ(claves.size(), 20u);
}

// An unshown window scales by exactly 1.0, and a null window throws rather than returning a value.
TEST(EscalaForm, OneOrNoWindow) {
  QWidget form;
  EXPECT_EQ(tk::EscalaForm(&form), 1.0f);
  try {
    tk::EscalaForm(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Error obteniendo escala: formulario nulo.");
  }
}

}  // namespace
