#include "toolkit/img/png_decoder.h"

#include <png.h>

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstring>

#include "toolkit/img/hex_images.h"

namespace tk {
namespace {

// Qt's own readers refuse pictures past this.
constexpr std::uint64_t kMaxBytesImagen = 256u << 20;

struct TLecturaPng {
  std::string_view bytes;
  std::size_t posicion = 0;
};

void LeeBytesPng(png_structp png, png_bytep destino, png_size_t n) {
  auto* lectura = static_cast<TLecturaPng*>(png_get_io_ptr(png));
  if (n > lectura->bytes.size() - lectura->posicion) png_error(png, "cut short");
  std::memcpy(destino, lectura->bytes.data() + lectura->posicion, n);
  lectura->posicion += n;
}

// libpng's errors end the decoding quietly; its warnings are not ours to print.
void ErrorPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void AvisoPng(png_structp, png_const_charp) {}

// The rows into `imagen`, as Qt's PNG reader gives them: palette, grey and missing alpha
// expanded, no gamma applied. libpng's errors jump back to the setjmp below, so nothing here
// may need a destructor.
bool LeeFilasPng(png_structp png, png_infop info, TLecturaPng& lectura, QImage& imagen) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &lectura, LeeBytesPng);
  png_read_info(png, info);
  const png_uint_32 ancho = png_get_image_width(png, info), alto = png_get_image_height(png, info);
  if (std::uint64_t{ancho} * alto * 4 > kMaxBytesImagen) return false;
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Format_ARGB32 holds 0xAARRGGBB words.
  if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
    png_set_bgr(png);
  else
    png_set_swap_alpha(png);
  const int pasadas = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  imagen = QImage(static_cast<int>(ancho), static_cast<int>(alto), QImage::Format_ARGB32);
  if (imagen.isNull()) return false;
  for (int pasada = 0; pasada < pasadas; ++pasada)
    for (int y = 0; y < imagen.height(); ++y) png_read_row(png, imagen.scanLine(y), nullptr);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

QImage DecodificaPng(std::string_view bytes) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorPng, AvisoPng);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  TLecturaPng lectura{bytes};
  QImage imagen;
  const bool leida = info && LeeFilasPng(png, info, lectura, imagen);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!leida) return {};
  imagen.setDotsPerMeterX(kPuntosPorMetro96);
  imagen.setDotsPerMeterY(kPuntosPorMetro96);
  return imagen;
}

QImage LeePng(const QString& ruta) {
  QFile fichero(ruta);
  if (!fichero.open(QIODevice::ReadOnly)) return {};
  const QByteArray datos = fichero.readAll();
  return DecodificaPng(std::string_view(datos.constData(), static_cast<std::size_t>(datos.size())));
}

}  // namespace tk
