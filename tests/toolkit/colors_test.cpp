/*
 * Checks the colour helpers: lightening and contrast arithmetic, unpacking an int colour into
 * channels, hue rotation, and decoding hex text into a memory stream. Colours travel as ints with
 * red in the lowest byte. Each check unpacks them through ColorARGB and compares them as "(r,g,b)"
 * text, so a failure prints readable channels. One test installs a process-wide resolver for
 * system colours, and the fixture clears it after every test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "toolkit/core/colors.h"

namespace {

// Formats unpacked channels as text, so a failed EXPECT_EQ shows "(1,2,3)" rather than a packed
// number.
std::string Texto(tk::ColorRGB c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class ColoresTest : public ::testing::Test {
 protected:
  // An empty resolver brings back the default system colour table, so the resolver installed below
  // cannot leak into later tests.
  void TearDown() override { tk::RegistraResolvedorColores({}); }
};

// Expected values worked by hand from the channel rules (rounding 127.5 to even gives 128).
TEST_F(ColoresTest, ChannelArithmetic) {
  struct Caso {
    const char* que;
    int got;
    tk::ColorRGB esperado;
  };
  // AclaraColor moves each channel toward 255 by the given percentage. For black at 50: 255 x 0.5
  // = 127.5, rounded to even, gives 128. For (100,0,255) at 25: 100 + 155 x 0.25 = 138.75 gives
  // 139, and 63.75 gives 64. Above 100 acts as 100, and a negative percentage changes nothing.
  const Caso casos[] = {
      {"AclaraColor(black, 50)", tk::AclaraColor(tk::clBlack, 50), {128, 128, 128}},
      {"AclaraColor(black, 150)", tk::AclaraColor(tk::clBlack, 150), {255, 255, 255}},
      {"AclaraColor(black, 100)", tk::AclaraColor(tk::clBlack, 100), {255, 255, 255}},
      {"AclaraColor(c, -5)", tk::AclaraColor(tk::RGBAColor(10, 20, 30), -5), {10, 20, 30}},
      {"AclaraColor((100,0,255), 25)", tk::AclaraColor(tk::RGBAColor(100, 0, 255), 25), {139, 64, 255}},
      {"ColorContraste(200,10,40)", tk::ColorContraste(tk::RGBAColor(200, 10, 40)), {72, 74, 8}},
      {"ColorContraste(128,64,32)", tk::ColorContraste(tk::RGBAColor(128, 64, 32)), {0, 0, 0}},
      {"ColorContraste(127,63,31)", tk::ColorContraste(tk::RGBAColor(127, 63, 31)), {255, 127, 63}},
      {"ColorContraste(clDefault)", tk::ColorContraste(tk::clDefault), {127, 191, 223}},
      {"RGBAColor(1,2,3)", tk::RGBAColor(1, 2, 3), {1, 2, 3}},
  };
  // ColorContraste shifts red by 128, green by 64 and blue by 32, subtracting at or above that
  // amount and adding below it. So (200,10,40) gives (72,74,8), (128,64,32) gives (0,0,0), and
  // clDefault, which unpacks to white, gives (127,191,223).
  for (const Caso& c : casos) {
    EXPECT_EQ(Texto(tk::ColorARGB(c.got)), Texto(c.esperado)) << c.que;
  }
  // The packing itself: (1,2,3) is 0x030201.
  EXPECT_EQ(tk::RGBAColor(1, 2, 3), 0x030201);
}

TEST_F(ColoresTest, ColorARGBResolvesSpecialAndSystemColours) {
  struct Caso {
    const char* que;
    int color;
    tk::ColorRGB esperado;
  };
  const Caso casos[] = {
      {"clDefault", tk::clDefault, {255, 255, 255}},
      {"0x123456", 0x123456, {0x56, 0x34, 0x12}},
      {"navy 0x800000", tk::clNavy, {0, 0, 128}},
      {"maroon 0x000080", tk::clMaroon, {128, 0, 0}},
      {"clBtnFace, default table", tk::clBtnFace, {192, 192, 192}},
      {"clWindow, default table", tk::clWindow, {255, 255, 255}},
      {"unknown system index", tk::ColorSistema(200), {0, 0, 0}},
  };
  // 0x123456 unpacks low byte first to (0x56,0x34,0x12). Navy and maroon confirm that blue is the
  // high byte. An index past the default table yields black.
  for (const Caso& c : casos) EXPECT_EQ(Texto(tk::ColorARGB(c.color)), Texto(c.esperado)) << c.que;

  int pedido = 0;
  // The resolver receives the system colour's own value, and what it returns replaces the table
  // entry.
  tk::RegistraResolvedorColores([&](int sistema) {
    pedido = sistema;
    return tk::RGBAColor(1, 2, 3);
  });
  EXPECT_EQ(Texto(tk::ColorARGB(tk::clHighlight)), "(1,2,3)");
  EXPECT_EQ(pedido, tk::clHighlight);
  EXPECT_EQ(Texto(tk::ColorARGB(tk::clRed)), "(255,0,0)") << "plain colours never reach the resolver";
}

// A turn of 85 of 255 is 120 degrees: red becomes green; greys have no hue to turn.
TEST_F(ColoresTest, RotaTonoTurnsTheHue) {
  // Each bound leaves one unit for rounding in that channel.
  const tk::ColorRGB verde = tk::ColorARGB(tk::RotaTono(tk::clRed, 85));
  EXPECT_LE(verde.r, 1) << Texto(verde);
  EXPECT_GE(verde.g, 254) << Texto(verde);
  EXPECT_LE(verde.b, 1) << Texto(verde);
  EXPECT_EQ(tk::RotaTono(tk::clGray, 40), tk::clGray);
  // A negative remainder wraps as a byte (-85 -> 171), one step past the plain modulo 170:
  // hue 170 of 255 is pure blue, 171 is 1/255 of a turn on towards magenta, red 255 x 6/255.
  const tk::ColorRGB azul = tk::ColorARGB(tk::RotaTono(tk::clRed, 170));
  EXPECT_LE(azul.r, 1) << Texto(azul);
  EXPECT_LE(azul.g, 1) << Texto(azul);
  EXPECT_GE(azul.b, 254) << Texto(azul);
  const tk::ColorRGB pasado = tk::ColorARGB(tk::RotaTono(tk::clRed, -85));
  // The 4..8 window around that red of 6 allows two units of rounding.
  EXPECT_GE(pasado.r, 4) << Texto(pasado);
  EXPECT_LE(pasado.r, 8) << Texto(pasado);
  EXPECT_LE(pasado.g, 1) << Texto(pasado);
  EXPECT_GE(pasado.b, 254) << Texto(pasado);
}

// Pairs of characters become bytes, and the stream is left at position 0. A pair with a non-hex
// character throws, and the message ends with that character as written, even a multibyte "ñ" or a
// space.
TEST(ToHex, DecodesPairsAndNamesTheBadCharacter) {
  struct Caso {
    const char* hex;
    std::string bytes;
    const char* error;
  };
  const Caso casos[] = {
      {"4a5", "\x4A", nullptr},
      {"", "", nullptr},
      {"00ff7F", std::string("\x00\xFF\x7F", 3), nullptr},
      {"G", "", nullptr},  // an unpaired last character is never looked at
      {"4G", "", "ToHex: carácter hex no válido: G"},
      {"zz", "", "ToHex: carácter hex no válido: z"},
      {"4ñ", "", "ToHex: carácter hex no válido: ñ"},
      {"0A 1", "", "ToHex: carácter hex no válido:  "},
  };
  for (const Caso& c : casos) {
    if (c.error) {
      try {
        tk::ToHex(c.hex);
        ADD_FAILURE() << c.hex << ": no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.error) << c.hex;
      }
    } else {
      const tk::tFlujoMemoria f = tk::ToHex(c.hex);
      EXPECT_EQ(f.Datos, c.bytes) << c.hex;
      EXPECT_EQ(f.Posicion, 0u) << c.hex;
    }
  }
}

}  // namespace
