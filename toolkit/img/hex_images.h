#pragma once
// Images carried as hexadecimal text, and pixel work on 32-bit images with alpha.
// Every image here is QImage::Format_ARGB32 (straight alpha; B, G, R, A in memory on
// little-endian) at 96 dpi.

#include <QImage>
#include <string_view>

#include "toolkit/core/colors.h"

namespace tk {

// 96 dpi in dots per metre, set on every image the program creates.
inline constexpr int kPuntosPorMetro96 = 3780;

// The image as Format_ARGB32 at 96 dpi (a null image stays null).
QImage ImagenARGB32(const QImage& imagen);
// A new transparent Format_ARGB32 image at 96 dpi.
QImage NuevaImagenARGB32(int ancho, int alto);

// The decoded bytes positioned at the image file's first byte: a bare PNG, JPEG (JFIF), GIF
// or BMP file, or a picture-data header (length byte L, L name bytes, 4 size bytes) before
// a PNG, JPEG or GIF. Raises "StrImgToStream: imagen no compatible" when no signature counts,
// and ToHex's message for a bad digit.
tFlujoMemoria StrImgToStream(std::string_view hex);

// The image of a hex text. Raises as StrImgToStream, or "BGRADesdeHex: imagen no válida"
// when the bytes after the signature do not decode.
QImage BGRADesdeHex(std::string_view hex);
// The same picture for window code (icons, logos), which makes its pixmaps from it.
QImage BitmapDesdeHex(std::string_view hex);

// Replaces the image by the smallest part holding every pixel with alpha > 0. Raises
// "AuxRecortaBGRA: imagen totalmente transparente." when there is none.
void AuxRecortaBGRA(QImage& imagen);

// Pixels with alpha < 11 take color2's red, green and blue (alpha kept) unless it is clNone;
// the others get color1's channels added, each capped at 255, unless it is clNone.
void ColoreaBGRA(QImage& imagen, int color1, int color2);

}  // namespace tk
