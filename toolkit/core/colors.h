#pragma once
// Colour values and colour arithmetic. A colour is a 32-bit value 0xBBGGRR (red in the low
// byte); negative values are system colours (0x80000000 | index), resolved through a hook
// whose default is a table of classic desktop colours; the GUI registers a palette-based one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tk {

inline constexpr int clNone = 0x1FFFFFFF;
inline constexpr int clDefault = 0x20000000;
inline constexpr int clBlack = 0x000000;
inline constexpr int clMaroon = 0x000080;
inline constexpr int clGreen = 0x008000;
inline constexpr int clNavy = 0x800000;
inline constexpr int clGray = 0x808080;
inline constexpr int clSilver = 0xC0C0C0;
inline constexpr int clRed = 0x0000FF;
inline constexpr int clLime = 0x00FF00;
inline constexpr int clBlue = 0xFF0000;
inline constexpr int clWhite = 0xFFFFFF;

// Indexes of the system colours.
enum IndiceColorSistema : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND,
  COLOR_ACTIVECAPTION,
  COLOR_INACTIVECAPTION,
  COLOR_MENU,
  COLOR_WINDOW,
  COLOR_WINDOWFRAME,
  COLOR_MENUTEXT,
  COLOR_WINDOWTEXT,
  COLOR_CAPTIONTEXT,
  COLOR_ACTIVEBORDER,
  COLOR_INACTIVEBORDER,
  COLOR_APPWORKSPACE,
  COLOR_HIGHLIGHT,
  COLOR_HIGHLIGHTTEXT,
  COLOR_BTNFACE,
  COLOR_BTNSHADOW,
  COLOR_GRAYTEXT,
  COLOR_BTNTEXT,
  COLOR_INACTIVECAPTIONTEXT,
  COLOR_BTNHIGHLIGHT,
  COLOR_3DDKSHADOW,
  COLOR_3DLIGHT,
  COLOR_INFOTEXT,
  COLOR_INFOBK,
  COLOR_HOTLIGHT = 26,
  COLOR_GRADIENTACTIVECAPTION,
  COLOR_GRADIENTINACTIVECAPTION,
  COLOR_MENUHILIGHT,
  COLOR_MENUBAR,
  NUM_COLORES_SISTEMA
};

constexpr int ColorSistema(int indice) { return static_cast<int>(0x80000000u | static_cast<unsigned>(indice)); }
constexpr bool EsColorSistema(int color) { return color < 0; }
constexpr int IndiceDeColorSistema(int color) { return color & 0xFF; }

inline constexpr int clScrollBar = ColorSistema(COLOR_SCROLLBAR);
inline constexpr int clBackground = ColorSistema(COLOR_BACKGROUND);
inline constexpr int clActiveCaption = ColorSistema(COLOR_ACTIVECAPTION);
inline constexpr int clMenu = ColorSistema(COLOR_MENU);
inline constexpr int clWindow = ColorSistema(COLOR_WINDOW);
inline constexpr int clWindowText = ColorSistema(COLOR_WINDOWTEXT);
inline constexpr int clCaptionText = ColorSistema(COLOR_CAPTIONTEXT);
inline constexpr int clHighlight = ColorSistema(COLOR_HIGHLIGHT);
inline constexpr int clHighlightText = ColorSistema(COLOR_HIGHLIGHTTEXT);
inline constexpr int clBtnFace = ColorSistema(COLOR_BTNFACE);
inline constexpr int clBtnShadow = ColorSistema(COLOR_BTNSHADOW);
inline constexpr int clGrayText = ColorSistema(COLOR_GRAYTEXT);
inline constexpr int clBtnText = ColorSistema(COLOR_BTNTEXT);
inline constexpr int clBtnHighlight = ColorSistema(COLOR_BTNHIGHLIGHT);
inline constexpr int cl3DDkShadow = ColorSistema(COLOR_3DDKSHADOW);
inline constexpr int cl3DLight = ColorSistema(COLOR_3DLIGHT);
inline constexpr int clInfoText = ColorSistema(COLOR_INFOTEXT);
inline constexpr int clInfoBk = ColorSistema(COLOR_INFOBK);
inline constexpr int clHotLight = ColorSistema(COLOR_HOTLIGHT);
inline constexpr int clMenuBar = ColorSistema(COLOR_MENUBAR);

struct ColorRGB {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const ColorRGB&, const ColorRGB&) = default;
};

// Resolves a system colour to 0xBBGGRR. An empty function restores the default table.
using ResolvedorColorSistema = std::function<int(int colorSistema)>;
void RegistraResolvedorColores(ResolvedorColorSistema resolvedor);
// The default table: classic desktop colours by index; black for an unknown index.
int ColorSistemaPorDefecto(int colorSistema);

// A system colour resolved by the registered hook; any other value keeps its three low bytes.
int ColorToRGB(int color);

// Red, green and blue of a colour: clDefault is white, system colours are resolved first.
ColorRGB ColorARGB(int color);
// red + green x 256 + blue x 65536.
constexpr int RGBAColor(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

// Hue, lightness and saturation in bytes 0..255 (a full turn of hue is 255).
struct ColorHLS {
  uint8_t h = 0;
  uint8_t l = 0;
  uint8_t s = 0;
};
ColorHLS ColorToHLS(int color);
int HLSToColor(uint8_t h, uint8_t l, uint8_t s);

// The hue turned by `delta` (mod 255; a negative remainder wraps as a byte).
int RotaTono(int color, int delta);
// Each channel moved `porcentaje` (clamped to 0..100) of the way to 255, rounded to even.
int AclaraColor(int color, int porcentaje);
// Red +-128, green +-64, blue +-32: up when the channel is below the step, else down.
int ColorContraste(int color);
// Black, or white where white stands out more from the background (a dark one): the text
// colour for any background a window or a picture fixes. System colours are resolved first.
int ColorTextoSobre(int fondo);

// A byte buffer read from a position: the memory stream of the hex-coded images.
struct tFlujoMemoria {
  std::string Datos;
  std::size_t Posicion = 0;
  // The bytes from the position on.
  std::string_view Resto() const {
    return std::string_view(Datos).substr(Posicion < Datos.size() ? Posicion : Datos.size());
  }
};

// Decodes pairs of hex digits; a final unpaired character is ignored. Raises
// "ToHex: carácter hex no válido: <c>" for any other character of a pair.
tFlujoMemoria ToHex(std::string_view hex);

}  // namespace tk
