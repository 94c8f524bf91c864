/*
 * Tests that each button picture comes at 16 and 32 pixels with an alpha channel and is not blank,
 * that the listed pictures equal the shipped PNG files pixel for pixel, and that the four language
 * codes give their 16 x 11 flags while any other code gives a null image. Resource files are read
 * from MERIVANT_SOURCE_DIR, or from the working directory when it is unset.
 */
#include "app/button_glyphs.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Builds <root>/resources/<carpeta>/<fichero>; with MERIVANT_SOURCE_DIR unset the root is ".", so
// the tests then find the files only when run from the source tree.
std::string Recurso(const std::string& carpeta, const std::string& fichero) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  return (std::filesystem::path(fuente ? fuente : ".") / "resources" / carpeta / fichero).string();
}

// Counts every pixel whose alpha is above zero, however faint.
int Visibles(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 0) ++n;
  return n;
}

TEST(GlyphBoton, EveryPictureComesInBothSizesAndIsNotBlank) {
  for (int i = 0; i < kNumGlyphsBoton; ++i)
    for (bool grande : {false, true}) {
      SCOPED_TRACE("glyph " + std::to_string(i) + (grande ? " 32" : " 16"));
      const QImage img = GlyphBoton(static_cast<tGlyphBoton>(i), grande);
      const int lado = grande ? 32 : 16;
      ASSERT_EQ(img.size(), QSize(lado, lado));
      EXPECT_TRUE(img.hasAlphaChannel());
      // More than twice the side must be visible: at least 33 pixels at 16, 65 at 32, so an almost
      // empty picture fails.
      EXPECT_GT(Visibles(img), 2 * lado);
    }
}

// The Tango pictures are the shipped files themselves, picked by name.
TEST(GlyphBoton, TangoPicturesAreTheShippedFiles) {
  struct Caso {
    tGlyphBoton glyph;
    const char* carpeta;
    const char* nombre;
  };
  const Caso casos[] = {
      {tGlyphBoton::Primero, "buttons", "go-first"},
      {tGlyphBoton::Ultimo, "buttons", "go-last"},
      {tGlyphBoton::Abajo, "buttons", "go-down"},
      {tGlyphBoton::Reproducir, "buttons", "media-playback-start"},
      {tGlyphBoton::Retroceder, "buttons", "media-seek-backward"},
      {tGlyphBoton::Guardar, "buttons", "document-save"},
      {tGlyphBoton::VistaPrevia, "buttons", "document-print-preview"},
      {tGlyphBoton::Limpiar, "buttons", "edit-clear"},
      {tGlyphBoton::Quitar, "buttons", "list-remove"},
      {tGlyphBoton::Salir, "buttons", "system-log-out"},
      {tGlyphBoton::HojaCalculo, "buttons", "x-office-spreadsheet"},
      {tGlyphBoton::Web, "buttons", "internet-web-browser"},
      {tGlyphBoton::Cita, "buttons", "appointment-new"},
      {tGlyphBoton::Imprimir, "glyphs", "print"},
      {tGlyphBoton::Documento, "glyphs", "word-file"},
      {tGlyphBoton::Texto, "glyphs", "text-file"},
  };
  for (const Caso& c : casos)
    for (int lado : {16, 32}) {
      // For example "go-first-16.png", then "go-first-32.png".
      const std::string fichero = std::string(c.nombre) + "-" + std::to_string(lado) + ".png";
      SCOPED_TRACE(fichero);
      // Converted to ARGB32 before comparing, so the expected side always has that one pixel
      // format whatever format the PNG loads in.
      const QImage esperado =
          QImage(QString::fromStdString(Recurso(c.carpeta, fichero))).convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(esperado.isNull());
      EXPECT_EQ(GlyphBoton(c.glyph, lado == 32), esperado);
    }
}

TEST(BanderaIdioma, TheFourLanguagesHaveTheirFlags) {
  struct Caso {
    const char* codigo;
    const char* fichero;
  };
  // The file name need not match the code: "ca" maps to catalonia.png and "en" to gb.png.
  const Caso casos[] = {{"es", "es.png"}, {"ca", "catalonia.png"}, {"fr", "fr.png"}, {"en", "gb.png"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    const QImage bandera = BanderaIdioma(c.codigo);
    EXPECT_EQ(bandera.size(), QSize(16, 11));
    QImage esperada =
        QImage(QString::fromStdString(Recurso("flags", c.fichero))).convertToFormat(QImage::Format_ARGB32);
    // Qt's reader tags a file with a gamma chunk (es, fr) with that colour space, which no
    // drawing of ours applies: the pixels are what counts.
    esperada.setColorSpace(QColorSpace());
    EXPECT_EQ(bandera, esperada);
  }
  // Only exact lower-case codes match: "ES" fails like "de", and an empty string or a null pointer
  // must give a null image.
  for (const char* otro : {"de", "ES", "", static_cast<const char*>(nullptr)})
    EXPECT_TRUE(BanderaIdioma(otro).isNull()) << (otro ? otro : "null");
}

}  // namespace
