// Sizing maths of the message window: owner factor, width limits, text measure and layout.
// Expected values are worked out by hand from the layout rules.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <climits>
#include <optional>
#include <string>

#include "toolkit/gui/message_layout.h"

namespace {

// Formats a rectangle as "(x,y WxH)" for failure messages.
std::string Texto(const QRect& r) {
  return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height()) + ")";
}

// The factor is the owner's scale rounded to a whole number, ties to even (1.5 and 2.5 give 2, and
// 3.5 gives 4), and never below 1 (0.4 and 0 give 1).
TEST(EscalaMsg, PlainBoxFactorIsRoundedAndAtLeastOne) {
  struct Caso {
    double escala;
    int factor;
  };
  const Caso casos[] = {{0.6, 1}, {1.0, 1}, {1.6, 2}, {2.5, 2}, {1.5, 2}, {3.5, 4}, {0.4, 1}, {0.0, 1}};
  for (const Caso& c : casos) EXPECT_EQ(tk::FactorEscalaMsg(c.escala), c.factor) << "owner scale " << c.escala;
}

// Keeps two decimals: 1.604 gives 1.6, and values already in hundredths pass through.
TEST(EscalaMsg, ButtonBoxFactorKeepsHundredths) {
  struct Caso {
    double f;
    double escala;
  };
  const Caso casos[] = {{0.6, 0.6}, {1.6, 1.6}, {1.604, 1.6}, {1.0, 1.0}, {2.0, 2.0}};
  for (const Caso& c : casos) EXPECT_DOUBLE_EQ(tk::EscalaCentesimas(c.f), c.escala) << "factor " << c.f;
}

// With a positive minimum the width is clamped into minimum..maximum, the maximum first raised to
// the minimum when lower, so with limits 100..50 both 400 and 80 become 100. With a minimum of 0
// or less the width passes through, even above the maximum.
TEST(LimitaAnchoControl, LimitsOnlyWithPositiveMinimum) {
  struct Caso {
    int ancho, minimo, maximo, esperado;
  };
  const Caso casos[] = {
      {50, 60, 300, 60},   {400, 60, 300, 300}, {100, 60, 300, 100},
      {40, 0, 300, 40},    {400, -5, 300, 400},  // no limits at all
      {400, 100, 50, 100}, {80, 100, 50, 100},   // a maximum below the minimum is raised to it
  };
  for (const Caso& c : casos)
    EXPECT_EQ(tk::LimitaAnchoControl(c.ancho, c.minimo, c.maximo), c.esperado)
        << c.ancho << " within " << c.minimo << ".." << c.maximo;
}

// The width is the widest line's advance plus one "W", so an empty text still measures one "W",
// and it is capped at maxAncho. A height past maxAlto is cut to it and turns on the vertical bar.
TEST(MideLineasMemo, WidestLineHeightsAndLimits) {
  QFont fuente;
  fuente.setPixelSize(13);
  const QFontMetrics fm(fuente);
  const int alto = fm.height();
  QStringList largas;
  for (int i = 0; i < 80; ++i) largas << QStringLiteral("línea %1").arg(i);
  const QString palabras = QStringLiteral("palabra ").repeated(100);

  struct Caso {
    const char* que;
    QStringList lineas;
    int maxAncho, maxAlto;
    int ancho, altoEsperado;
    bool barra;
  };
  const Caso casos[] = {
      {"one line", {"Hola"}, 660, 480, fm.horizontalAdvance("HolaW"), -1, false},
      {"two lines, the wider counts", {"ab", "abcdef"}, 660, 480, fm.horizontalAdvance("abcdefW"), -1, false},
      {"an empty text is one line", {""}, 660, 480, fm.horizontalAdvance("W"), -1, false},
      {"a wide line stops at the maximum width", {palabras}, 660, 10000, 660, -1, false},
      {"a tall text stops at the maximum height and scrolls", largas, 660, 480, -1, 480, true},
  };
  for (const Caso& c : casos) {
    // Measured at factor 1 with a 13 px font.
    const tk::tMedidaMemo m = tk::MideLineasMemo(c.lineas, fuente, c.maxAncho, c.maxAlto, 1.0);
    if (c.ancho >= 0) {
      EXPECT_EQ(m.ancho, c.ancho) << c.que;
    }
    if (c.altoEsperado >= 0) {
      EXPECT_EQ(m.alto, c.altoEsperado) << c.que;
    }
    EXPECT_EQ(m.barraVertical, c.barra) << c.que;
  }
  // Heights: each line is one label row (at least the font's height), plus 6 once; a wide
  // line wraps into several rows.
  const int una = tk::MideLineasMemo({"Hola"}, fuente, 660, 480, 1.0).alto - 6;
  EXPECT_GE(una, alto);
  // Three lines, the empty one included, make three rows.
  EXPECT_EQ(tk::MideLineasMemo({"ab", "abcdef", ""}, fuente, 660, 480, 1.0).alto, 3 * una + 6);
  // 100 words wrap at 660 px into several rows, so there are at least three.
  EXPECT_GE(tk::MideLineasMemo({palabras}, fuente, 660, 10000, 1.0).alto, 3 * una + 6);
  // Factor 2 doubles the measured width.
  EXPECT_EQ(tk::MideLineasMemo({"Hola"}, fuente, 660, 480, 2.0).ancho, 2 * fm.horizontalAdvance("HolaW"));
}

// Every case uses the same design values, the icon at (16,24,32,32), the memo at (64,32) and 26 px
// buttons; only the monitor, bar, owner, button widths, memo size and line count vary.
TEST(CalculaLayoutMsg, LayoutTable) {
  const QRect monitor(0, 0, 800, 600);
  const QRect segundo(800, 0, 800, 600);
  const QRect icono(16, 24, 32, 32);
  const QPoint posMemo(64, 32);
  struct Caso {
    const char* que;
    QRect monitor;
    int barra;
    std::optional<QRect> dueno;
    std::vector<int> anchos;
    QSize memo;
    int lineas;
    // expected
    QRect memoFinal;
    QSize cliente;
    std::vector<QRect> botones;
    QPoint pos;
  };
  // At 700 wide the window is held to 690 while the memo keeps 660. 0 lines are centred like one,
  // 24 + (32 - 10) / 2 = 35, and the 10 x 10 memo still gets the 140 x 100 minimum, with the
  // button at (140 - 60) / 2 = 40. In the owner cases 653 is clamped to 800 - 294 = 506 and the
  // bottom to 600 - 101 = 499, or 653 and -50 are clamped to the second monitor's 800 and 0.
  const Caso casos[] = {
      // top 24 + (32 - 22) / 2; width 30 + 64 + 200; height 14 + 29 + 22 + 26 + 10; a 50 px
      // button is widened to 60 and centred.
      {"one line centred on the icon, centred on the monitor",
       monitor,
       42,
       std::nullopt,
       {50},
       {200, 22},
       1,
       {64, 29, 200, 22},
       {294, 101},
       {{117, 65, 60, 26}},
       {253, 249}},
      // Row 80 + 8 + 300 (cut from 400); minimum width 6 x 8 + 388 = 436 beats 394; height
      // 14 + 24 + 40 + 26 + 10.
      {"two lines at the icon top, two buttons, centred on the owner",
       monitor,
       42,
       QRect(100, 50, 600, 400),
       {80, 400},
       {300, 40},
       2,
       {64, 24, 300, 40},
       {436, 114},
       {{24, 78, 80, 26}, {112, 78, 300, 26}},
       {182, 193}},
      // Height 14 + 24 + 480 + 26 + 10 = 554, cut to 600 - 2 x 40; memo 520 - 24 - 24 - 26.
      {"a tall memo is cut to the client",
       monitor,
       40,
       std::nullopt,
       {60},
       {660, 480},
       30,
       {64, 24, 660, 446},
       {754, 520},
       {{347, 484, 60, 26}},
       {23, 40}},
      // Height 14 + 24 + 22 + 26 + 10 = 96, raised to 100.
      {"width at most the monitor less 10",
       QRect(0, 0, 700, 600),
       42,
       std::nullopt,
       {60},
       {660, 22},
       3,
       {64, 24, 660, 22},
       {690, 100},
       {{315, 64, 60, 26}},
       {5, 250}},
      {"a short text still gets the minimum size",
       monitor,
       42,
       std::nullopt,
       {60},
       {10, 10},
       0,
       {64, 35, 10, 10},
       {140, 100},
       {{40, 64, 60, 26}},
       {330, 250}},
      // Centred on the owner at (653, 500), it would pass the monitor's right and bottom edges.
      {"kept on the monitor at the bottom right",
       monitor,
       42,
       QRect(700, 500, 200, 100),
       {50},
       {200, 22},
       1,
       {64, 29, 200, 22},
       {294, 101},
       {{117, 65, 60, 26}},
       {506, 499}},
      // Centred on the owner at (653, -50) on the second monitor: moved to its top left.
      {"kept on the monitor at the top left",
       segundo,
       42,
       QRect(700, -50, 200, 100),
       {50},
       {200, 22},
       1,
       {64, 29, 200, 22},
       {294, 101},
       {{117, 65, 60, 26}},
       {800, 0}},
      {"no buttons", monitor, 42, std::nullopt, {}, {200, 22}, 1, {64, 29, 200, 22}, {294, 101}, {}, {253, 249}},
  };
  for (const Caso& c : casos) {
    tk::tEntradaLayoutMsg e;
    e.monitor = c.monitor;
    e.barraTareas = c.barra;
    e.dueno = c.dueno;
    e.anchosBotones = c.anchos;
    e.altoBoton = 26;
    e.icono = icono;
    e.posMemo = posMemo;
    e.memo = c.memo;
    e.lineasMemo = c.lineas;
    const tk::tLayoutMsg r = tk::CalculaLayoutMsg(e);
    EXPECT_EQ(r.memo, c.memoFinal) << c.que << ": memo " << Texto(r.memo) << " expected " << Texto(c.memoFinal);
    EXPECT_EQ(r.cliente, c.cliente) << c.que << ": client " << r.cliente.width() << "x" << r.cliente.height();
    ASSERT_EQ(r.botones.size(), c.botones.size()) << c.que;
    for (std::size_t i = 0; i < c.botones.size(); ++i)
      EXPECT_EQ(r.botones[i], c.botones[i])
          << c.que << ": button " << i << " " << Texto(r.botones[i]) << " expected " << Texto(c.botones[i]);
    EXPECT_EQ(r.pos, c.pos) << c.que << ": at " << r.pos.x() << "," << r.pos.y();
  }
}

// The memo may use the monitor less 140 across and 120 down, whatever the monitor's origin: 800 x
// 600 gives 660 x 480, and 1920 x 1080 at x = -1920 gives 1780 x 960.
TEST(MaxMemoMsg, MonitorLessFixedMargins) {
  EXPECT_EQ(tk::MaxMemoMsg(QRect(0, 0, 800, 600)), QSize(660, 480));
  EXPECT_EQ(tk::MaxMemoMsg(QRect(-1920, 0, 1920, 1080)), QSize(1780, 960));
}

}  // namespace
