// Placement maths on plain rectangles; expected values worked out by hand from the rules
// (taskbar from the work-area gaps, fit, centre, half-width hang past the left edge).
#include <gtest/gtest.h>

#include <QRect>
#include <sstream>
#include <string>

#include "toolkit/gui/monitor_geometry.h"

namespace {

// Prints left, top, width and height for failure messages.
std::string Texto(const QRect& r) {
  std::ostringstream s;
  s << "(" << r.left() << "," << r.top() << " " << r.width() << "x" << r.height() << ")";
  return s.str();
}

// The primary monitor of most cases, at the origin.
const QRect kFullHD(0, 0, 1920, 1080);

// The bar height is the sum of the top and bottom gaps between the monitor and the work area, and
// gaps at the sides count as 0; only a work area equal to the monitor gives the 42 px used when no
// bar is reported.
TEST(AlturaBarraTareas, GapsBetweenBoundsAndWorkArea) {
  struct Caso {
    const char* que;
    QRect trabajo;
    int esperado;
  };
  const Caso casos[] = {
      {"40 px bar at the bottom", QRect(0, 0, 1920, 1040), 40},
      {"30 px bar at the top", QRect(0, 30, 1920, 1050), 30},
      {"bars top and bottom add up", QRect(0, 30, 1920, 1010), 70},
      {"vertical bar on the left", QRect(60, 0, 1860, 1080), 0},
      {"vertical bar on the right", QRect(0, 0, 1860, 1080), 0},
      {"no bar reported", kFullHD, 42},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(tk::AlturaBarraTareas(kFullHD, c.trabajo), c.esperado) << c.que << ": work area " << Texto(c.trabajo);
}

// With bar 40 on 1920 x 1080, width 2500 is cut to 1920 and x moves to 0, and height 1200 is cut
// to 1080 - 40 = 1040. A bottom at 1100 moves the top to 1040 - 400 = 640, or to 680 with no bar
// and 638 with 42. The left may go down to minus half the width, -400 for 800. A 0 x 0 rect is
// limited as if 200 x 100: 1920 - 200 = 1720 and 1040 - 100 = 940. On the second monitor the right
// limit is 3200 - 800 = 2400.
TEST(EncajaRect, FitsSizeAndPosition) {
  struct Caso {
    const char* que;
    QRect rect;
    QRect monitor;
    int barra;
    QRect esperado;
  };
  const Caso casos[] = {
      {"width cut to the monitor, moved left", QRect(100, 100, 2500, 600), kFullHD, 40, QRect(0, 100, 1920, 600)},
      {"height cut to the monitor less the bar", QRect(10, 0, 800, 1200), kFullHD, 40, QRect(10, 0, 800, 1040)},
      {"bottom under a 40 px bar moved up", QRect(100, 700, 800, 400), kFullHD, 40, QRect(100, 640, 800, 400)},
      {"vertical bar: may reach the bottom", QRect(100, 700, 800, 400), kFullHD, 0, QRect(100, 680, 800, 400)},
      {"no bar found: bottom 42 px kept clear", QRect(100, 700, 800, 400), kFullHD, 42, QRect(100, 638, 800, 400)},
      {"hangs past the left edge by half its width", QRect(-1000, 100, 800, 600), kFullHD, 40,
       QRect(-400, 100, 800, 600)},
      {"a smaller hang is kept", QRect(-300, 100, 800, 600), kFullHD, 40, QRect(-300, 100, 800, 600)},
      {"never above the top", QRect(100, -50, 800, 600), kFullHD, 40, QRect(100, 0, 800, 600)},
      {"no size: 200 x 100 stand in for the limits", QRect(1900, 1075, 0, 0), kFullHD, 40, QRect(1720, 940, 0, 0)},
      {"second monitor to the right", QRect(3300, 100, 800, 600), QRect(1920, 0, 1280, 1024), 40,
       QRect(2400, 100, 800, 600)},
      {"inside already: unchanged", QRect(100, 100, 800, 600), kFullHD, 40, QRect(100, 100, 800, 600)},
  };
  for (const Caso& c : casos) {
    const QRect r = tk::EncajaRect(c.rect, c.monitor, c.barra);
    EXPECT_EQ(r, c.esperado) << c.que << ": " << Texto(c.rect) << " on " << Texto(c.monitor) << " bar " << c.barra
                             << " expected " << Texto(c.esperado) << " got " << Texto(r);
  }
}

// A client rectangle with the frame an X window manager draws (1 px borders, a 20 px title
// bar) fitted into a 1366 x 768 work area: the whole frame inside, the title bar on screen.
TEST(EncajaClienteEnArea, PutsTheWholeFrameInTheWorkArea) {
  const QRect k1366(0, 0, 1366, 768);
  const QMargins kMarco(1, 20, 1, 1);
  struct Caso {
    const char* que;
    QRect cliente;
    QMargins marco;
    QRect area;
    QRect esperado;
  };
  // With the frame (1,20,1,1) the window takes 21 px more in height, so heights are cut to 768 -
  // 21 = 747 and 614 - 21 = 593. The client top sits 20 below the area top, or at 27 + 20 = 47
  // under a panel. A low bottom edge is moved to 768 - 1 - 400 = 367, and a far right edge to 1366
  // - 1 - 800 = 565. With no frame the client is cut to the area, 800 x 600 at its origin.
  const Caso casos[] = {
      {"inside already: unchanged", QRect(249, 95, 869, 618), kMarco, k1366, QRect(249, 95, 869, 618)},
      {"title bar above the screen, bottom below it: cut to 768 - 21 and moved down",
       QRect(32, -20, 1303, 927), kMarco, k1366, QRect(32, 20, 1303, 747)},
      {"618 high on a 614 px logical screen (scale 1.25): below the window's own height",
       QRect(112, 0, 869, 618), kMarco, QRect(0, 0, 1093, 614), QRect(112, 20, 869, 593)},
      {"bottom below the screen: moved up by the frame too", QRect(100, 600, 800, 400), kMarco, k1366,
       QRect(100, 367, 800, 400)},
      {"right edge past the screen: moved left", QRect(1000, 100, 800, 400), kMarco, k1366,
       QRect(565, 100, 800, 400)},
      {"a 27 px panel at the top: below it", QRect(100, 10, 800, 400), kMarco, QRect(0, 27, 1366, 741),
       QRect(100, 47, 800, 400)},
      {"no frame (offscreen): the client fills the area", QRect(-5, -5, 900, 700), QMargins(), QRect(0, 0, 800, 600),
       QRect(0, 0, 800, 600)},
  };
  for (const Caso& c : casos) {
    const QRect r = tk::EncajaClienteEnArea(c.cliente, c.marco, c.area);
    EXPECT_EQ(r, c.esperado) << c.que << ": " << Texto(c.cliente) << " in " << Texto(c.area) << " expected "
                             << Texto(c.esperado) << " got " << Texto(r);
  }
}

// With a 40 px bar, a bottom at 1200 moves up to 1080 - 40 - 300 = 740, and a right edge at 2200
// moves left to 1920 - 400 = 1520. The left is held at the monitor's own left: 0 on the primary,
// and -1280 on the left monitor. A rect taller than the monitor keeps its top at the monitor top.
TEST(AjustaRectAMonitor, MovesUpAndLeftNeverBeforeTheMonitor) {
  struct Caso {
    const char* que;
    QRect rect;
    QRect monitor;
    QRect esperado;
  };
  const QRect izquierdo(-1280, 0, 1280, 1024);
  const Caso casos[] = {
      {"bottom past the bar", QRect(100, 900, 400, 300), kFullHD, QRect(100, 740, 400, 300)},
      {"right edge past the monitor", QRect(1800, 100, 400, 300), kFullHD, QRect(1520, 100, 400, 300)},
      {"negative left on the primary becomes 0", QRect(-50, 100, 400, 300), kFullHD, QRect(0, 100, 400, 300)},
      {"higher than the monitor: top stays at 0", QRect(0, 0, 400, 2000), kFullHD, QRect(0, 0, 400, 2000)},
      // A monitor left of the primary lies at negative x: the window stays on it.
      {"monitor at negative x keeps its windows", QRect(-1000, 100, 400, 300), izquierdo, QRect(-1000, 100, 400, 300)},
  };
  for (const Caso& c : casos) {
    const QRect r = tk::AjustaRectAMonitor(c.rect, c.monitor, 40);
    EXPECT_EQ(r, c.esperado) << c.que << ": " << Texto(c.rect) << " expected " << Texto(c.esperado) << " got "
                             << Texto(r);
  }
}

// x = left + (monitor width - width) / 2 in integers, and y is the centred top less half the bar:
// (1080 - 600) / 2 - 20 = 220, and 1921 with 601 and 41 give 560 and 219. A 1060 high rect would
// reach -10 and stays at 0.
TEST(CentraRectEnMonitor, CentresRaisedByHalfTheBar) {
  struct Caso {
    QRect rect;
    QRect monitor;
    int barra;
    QRect esperado;
  };
  const Caso casos[] = {
      {QRect(5, 5, 800, 600), kFullHD, 40, QRect(560, 220, 800, 600)},
      {QRect(0, 0, 800, 601), QRect(0, 0, 1921, 1080), 41, QRect(560, 219, 800, 601)},
      {QRect(0, 0, 400, 300), QRect(1920, 0, 1280, 1024), 0, QRect(2360, 362, 400, 300)},
      {QRect(0, 0, 800, 1060), kFullHD, 40, QRect(560, 0, 800, 1060)},
  };
  for (const Caso& c : casos) {
    const QRect r = tk::CentraRectEnMonitor(c.rect, c.monitor, c.barra);
    EXPECT_EQ(r, c.esperado) << Texto(c.rect) << " on " << Texto(c.monitor) << " expected " << Texto(c.esperado)
                             << " got " << Texto(r);
  }
}

// Returns the index of the monitor that shares the most area with the rect; on a tie the earlier
// monitor keeps it, and a rect on no monitor gets the default passed as the third argument.
TEST(MonitorDeRect, LargestSharedArea) {
  const std::vector<tk::tMonitor> dos{{kFullHD, kFullHD, 96}, {QRect(1920, 0, 1280, 1024), QRect(), 96}};
  struct Caso {
    QRect rect;
    int esperado;
  };
  // 1800..2200 covers 120 of the first monitor and 280 of the second; 1820..2020 covers 100 of
  // each.
  const Caso casos[] = {
      {QRect(100, 100, 200, 200), 0},
      {QRect(1800, 100, 400, 200), 1},  // 280 of 400 on the second
      {QRect(1820, 100, 200, 200), 0},  // 100 / 100: the first keeps it
      {QRect(5000, 5000, 10, 10), -1},  // on none: the default
  };
  for (const Caso& c : casos) EXPECT_EQ(tk::MonitorDeRect(c.rect, dos, -1), c.esperado) << Texto(c.rect);
}

}  // namespace
