/*
 * Turns colour values into RGB bytes, converts between RGB and hue, lightness and saturation
 * scaled to bytes, and decodes hex text into a byte stream. System colours pass through one
 * resolver kept in a function-local static: the registered hook when set, otherwise the built-in
 * table. Every conversion reaches ColorToRGB through ColorARGB, and rounds back to bytes with
 * ByteRedondeado, which clamps to 0..255.
 */
#include "toolkit/core/colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "toolkit/core/utf8.h"

namespace tk {
namespace {

// Classic desktop scheme, 0xBBGGRR by system colour index.
constexpr std::array<int, NUM_COLORES_SISTEMA> kColoresSistema = {
    RGBAColor(200, 200, 200),  // scroll bar
    RGBAColor(0, 128, 128),    // desktop
    RGBAColor(0, 0, 128),      // active caption
    RGBAColor(128, 128, 128),  // inactive caption
    RGBAColor(192, 192, 192),  // menu
    RGBAColor(255, 255, 255),  // window
    RGBAColor(0, 0, 0),        // window frame
    RGBAColor(0, 0, 0),        // menu text
    RGBAColor(0, 0, 0),        // window text
    RGBAColor(255, 255, 255),  // caption text
    RGBAColor(192, 192, 192),  // active border
    RGBAColor(192, 192, 192),  // inactive border
    RGBAColor(128, 128, 128),  // application work space
    RGBAColor(0, 0, 128),      // highlight
    RGBAColor(255, 255, 255),  // highlight text
    RGBAColor(192, 192, 192),  // button face
    RGBAColor(128, 128, 128),  // button shadow
    RGBAColor(128, 128, 128),  // grey text
    RGBAColor(0, 0, 0),        // button text
    RGBAColor(192, 192, 192),  // inactive caption text
    RGBAColor(255, 255, 255),  // button highlight
    RGBAColor(0, 0, 0),        // 3D dark shadow
    RGBAColor(223, 223, 223),  // 3D light
    RGBAColor(0, 0, 0),        // tooltip text
    RGBAColor(255, 255, 225),  // tooltip background
    RGBAColor(180, 180, 180),  // unused slot
    RGBAColor(0, 0, 255),      // hot-tracked link
    RGBAColor(16, 132, 208),   // active caption gradient
    RGBAColor(181, 181, 181),  // inactive caption gradient
    RGBAColor(0, 0, 128),      // menu highlight
    RGBAColor(192, 192, 192),  // menu bar
};

// A function-local static, so registering and looking up always use one resolver, whatever order
// static objects start in.
ResolvedorColorSistema& Resolvedor() {
  static ResolvedorColorSistema resolvedor;
  return resolvedor;
}

uint8_t ByteRedondeado(double v) { return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

[[noreturn]] void HexNoValido(std::string_view hex, std::size_t pos) {
  // The whole UTF-8 character, so the message shows what the user typed.
  const std::string caracter(hex.substr(pos, utf8::LongitudCaracter(hex, pos)));
  throw std::runtime_error("ToHex: carácter hex no válido: " + caracter);
}

}  // namespace

void RegistraResolvedorColores(ResolvedorColorSistema resolvedor) { Resolvedor() = std::move(resolvedor); }

int ColorSistemaPorDefecto(int colorSistema) {
  const int indice = IndiceDeColorSistema(colorSistema);
  // The index is the colour's low byte, so it can reach 255; an index at or past
  // NUM_COLORES_SISTEMA gives 0, black.
  return indice < NUM_COLORES_SISTEMA ? kColoresSistema[indice] : 0;
}

int ColorToRGB(int color) {
  if (EsColorSistema(color)) {
    const auto& resolvedor = Resolvedor();
    color = resolvedor ? resolvedor(color) : ColorSistemaPorDefecto(color);
  }
  // Masking keeps only the low three bytes: clNone becomes 0xFFFFFF and clDefault becomes 0.
  return color & 0xFFFFFF;
}

ColorRGB ColorARGB(int color) {
  // clDefault is tested before masking, because its low bytes are zero and would read as black.
  if (color == clDefault) return {255, 255, 255};
  const int c = ColorToRGB(color);
  return {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
          static_cast<uint8_t>((c >> 16) & 0xFF)};
}

ColorHLS ColorToHLS(int color) {
  const ColorRGB c = ColorARGB(color);
  const int maxc = std::max({c.r, c.g, c.b});
  const int minc = std::min({c.r, c.g, c.b});
  ColorHLS hls;
  // Pure red (255, 0, 0) gives l = 127.5, which rounds to 128; since the sum 255 is at most 255, s
  // = 255 x 255 / 255 = 255, and h = (0 - 0) / 255 = 0.
  hls.l = ByteRedondeado((maxc + minc) / 2.0);
  if (maxc == minc) return hls;
  const double d = maxc - minc;
  const int suma = maxc + minc;
  // Saturation divides by the sum when lightness is at most half, and by 510 - sum above that;
  // both keep s within 0..255.
  hls.s = ByteRedondeado(255.0 * d / (suma <= 255 ? suma : 510 - suma));
  double h;
  if (c.r == maxc)
    h = (c.g - c.b) / d;
  else if (c.g == maxc)
    h = 2.0 + (c.b - c.r) / d;
  else
    h = 4.0 + (c.r - c.g) / d;
  // One turn is 255. The red sector can give a negative hue, which wraps by a full turn: magenta
  // (255, 0, 255) gives -1 x 42.5 + 255 = 212.5, which rounds to 212. A rounded 255 is the same
  // hue as 0.
  h *= 255.0 / 6.0;
  if (h < 0) h += 255.0;
  const uint8_t hb = ByteRedondeado(h);
  hls.h = hb == 255 ? 0 : hb;
  return hls;
}

int HLSToColor(uint8_t h, uint8_t l, uint8_t s) {
  // Zero saturation is grey: each channel equals the lightness byte.
  if (s == 0) return RGBAColor(l, l, l);
  const double lf = l / 255.0;
  const double sf = s / 255.0;
  // q and p are the highest and lowest channel levels for this lightness; each channel below reads
  // the same ramp at a hue shifted by a third of a turn.
  const double q = lf <= 0.5 ? lf * (1.0 + sf) : lf + sf - lf * sf;
  const double p = 2.0 * lf - q;
  auto canal = [&](double t) {
    if (t < 0) t += 1.0;
    if (t > 1) t -= 1.0;
    double v;
    if (t < 1.0 / 6.0)
      v = p + (q - p) * 6.0 * t;
    else if (t < 0.5)
      v = q;
    else if (t < 2.0 / 3.0)
      v = p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    else
      v = p;
    return ByteRedondeado(v * 255.0);
  };
  const double hf = h / 255.0;
  return RGBAColor(canal(hf + 1.0 / 3.0), canal(hf), canal(hf - 1.0 / 3.0));
}

int RotaTono(int color, int delta) {
  const ColorHLS hls = ColorToHLS(color);
  // A negative sum leaves a negative remainder, which the cast wraps modulo 256: h 10 and delta
  // -20 give -10, then 246.
  const uint8_t h = static_cast<uint8_t>((hls.h + delta) % 255);
  return HLSToColor(h, hls.l, hls.s);
}

int AclaraColor(int color, int porcentaje) {
  porcentaje = std::clamp(porcentaje, 0, 100);
  const ColorRGB c = ColorARGB(color);
  // A channel of 100 at 50% gives 155 x 0.5 + 100 = 177.5, which rounds to 178.
  auto aclara = [&](uint8_t v) { return ByteRedondeado((255 - v) * porcentaje / 100.0 + v); };
  return RGBAColor(aclara(c.r), aclara(c.g), aclara(c.b));
}

int ColorContraste(int color) {
  const ColorRGB c = ColorARGB(color);
  // Red 200 is not below 128, so it becomes 72; green 10 is below 64, so it becomes 74.
  auto mueve = [](uint8_t v, int paso) { return static_cast<uint8_t>(v < paso ? v + paso : v - paso); };
  return RGBAColor(mueve(c.r, 128), mueve(c.g, 64), mueve(c.b, 32));
}

int ColorTextoSobre(int fondo) {
  // Relative luminance of sRGB (WCAG 2): black on it gives (L + 0.05) / 0.05, white
  // 1.05 / (L + 0.05); they are equal at L = 0.179.
  const ColorRGB c = ColorARGB(fondo);
  auto lineal = [](uint8_t v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  const double l = 0.2126 * lineal(c.r) + 0.7152 * lineal(c.g) + 0.0722 * lineal(c.b);
  // An exact tie picks black. clGray has L of about 0.216, above 0.179, so text on it is black.
  return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? clBlack : clWhite;
}

tFlujoMemoria ToHex(std::string_view hex) {
  tFlujoMemoria flujo;
  flujo.Datos.reserve(hex.size() / 2);
  // i + 1 < size stops before an odd final character. Empty input gives empty Datos, and Posicion
  // stays 0.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int alto = ValorHex(hex[i]);
    if (alto < 0) HexNoValido(hex, i);
    const int bajo = ValorHex(hex[i + 1]);
    if (bajo < 0) HexNoValido(hex, i + 1);
    // "A7" gives 10 x 16 + 7 = 167.
    flujo.Datos.push_back(static_cast<char>(alto * 16 + bajo));
  }
  return flujo;
}

}  // namespace tk
