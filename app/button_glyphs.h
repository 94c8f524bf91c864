#pragma once
// The pictures of the program windows' buttons and icons.

#include <QImage>

enum class tGlyphBoton {
  Primero,
  Anterior,
  Siguiente,
  Ultimo,
  Arriba,
  Abajo,
  Inicio,
  Reproducir,
  Retroceder,
  Avanzar,
  Abrir,
  Guardar,
  Imprimir,
  VistaPrevia,
  Propiedades,
  Borrar,
  Limpiar,
  Copiar,
  Anadir,
  Quitar,
  Buscar,
  Refrescar,
  Salir,
  HojaCalculo,
  Documento,
  Texto,
  Web,
  Informacion,
  Cita,
  Ojo,
  Ficha,
  Monedas,
  ZoomMas,
  ZoomMenos,
};
inline constexpr int kNumGlyphsBoton = static_cast<int>(tGlyphBoton::ZoomMenos) + 1;

// 16 x 16 (32 x 32 when grande) ARGB pictures: the Tango theme's (public domain,
// resources/buttons and resources/glyphs), the zoom lenses of the preview window, and an eye,
// a card and coins drawn here in Tango's palette.
QImage GlyphBoton(tGlyphBoton cual, bool grande = false);

// The flag of an interface language ("es", "ca", "fr", "en"), 16 x 11 (famfamfam, public
// domain, resources/flags); a null image for any other code.
QImage BanderaIdioma(const char* codigo);

namespace tk {
class TBotonQuz;
}
class QWidget;

// A named button with its picture (none when null) that Return does not press and only the
// tab key focuses, as the main window's are.
tk::TBotonQuz* BotonConGlyph(const char* nombre, QWidget* padre, const QImage& glyph = {});
