/*
 * Measures text in cm without depending on any output device: a font is built at kPuntosMedida
 * points, measured on a 1×1 image whose pixels per inch can be set, and the pixel result is scaled
 * by cm per pixel and by the asked size over kPuntosMedida. Metricas4096 keeps up to eight of
 * these costly metric objects, keyed by name and style. MetricasDeFuente adds a second cache
 * holding only the last name and size asked. Both caches depend on the surface's resolution, so
 * FijaPPIMedida empties them whenever it changes the resolution.
 */
#include "document/text_measure.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "toolkit/img/hex_images.h"

namespace doc {
namespace {

struct CacheMetricas {
  std::string nombre;
  // -1 makes the first call miss the cache for any non-negative size.
  double puntos = -1;
  MetricasFuente metricas;
};

// The 4096-point metrics of the faces and styles measured last: building them is the costly
// part of a measurement, and a paragraph measures the same few fonts over and over.
struct FuenteMedida {
  std::string nombre;
  int estilo = -1;
  std::unique_ptr<QFontMetricsF> metricas;
};
struct CacheFuente {
  static constexpr std::size_t kEntradas = 8;
  std::array<FuenteMedida, kEntradas> entradas;
  std::size_t siguiente = 0;  // the entry replaced next
};

QImage& Superficie() {
  static QImage superficie = tk::NuevaImagenARGB32(1, 1);  // 96 dpi
  return superficie;
}

CacheMetricas& CacheAltura() {
  static CacheMetricas cache;
  return cache;
}

CacheFuente& CacheUltimaFuente() {
  static CacheFuente cache;
  return cache;
}

const QFontMetricsF& Metricas4096(const std::string& nombre, tFontStyles estilo) {
  CacheFuente& c = CacheUltimaFuente();
  for (const FuenteMedida& e : c.entradas) {
    if (e.metricas && e.estilo == estilo && e.nombre == nombre) return *e.metricas;
  }
  FuenteMedida& e = c.entradas[c.siguiente];
  // Entries are replaced in turn: once all eight hold fonts, the ninth new font replaces the first
  // entry, the tenth the second, and so on.
  c.siguiente = (c.siguiente + 1) % CacheFuente::kEntradas;
  // The metrics are bound to the measuring surface, so their pixel results follow its resolution.
  e.metricas = std::make_unique<QFontMetricsF>(FuenteDoc(nombre, kPuntosMedida, estilo), &Superficie());
  e.nombre = nombre;
  e.estilo = estilo;
  return *e.metricas;
}

}  // namespace

const QImage& SuperficieMedida() { return Superficie(); }

// The whole pixels per inch that the font metrics use for the point-to-pixel conversion.
double CmPorPixelMedida() { return 2.54 / Superficie().logicalDpiX(); }

void FijaPPIMedida(int ppi) {
  // Qt keeps resolution in dots per metre: 96 ppi gives 96 / 0.0254 = 3779.5, rounded to 3780.
  const int puntosPorMetro = static_cast<int>(std::lround(std::max(ppi, 1) / 0.0254));
  Superficie().setDotsPerMeterX(puntosPorMetro);
  Superficie().setDotsPerMeterY(puntosPorMetro);
  // Cached metrics were built at the old resolution and would mix pixel sizes.
  CacheAltura() = CacheMetricas{};
  CacheUltimaFuente() = CacheFuente{};
}

QFont FuenteDoc(const std::string& nombre, double puntos, tFontStyles estilo) {
  QFont f(QString::fromStdString(nombre));
  f.setPointSizeF(puntos);
  f.setBold((estilo & fsBold) != 0);
  f.setItalic((estilo & fsItalic) != 0);
  f.setUnderline((estilo & fsUnderline) != 0);
  f.setStrikeOut((estilo & fsStrikeOut) != 0);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

double AnchoTexto(std::string_view texto, const std::string& nombre, double puntos, tFontStyles estilo) {
  if (texto.empty()) return 0.0;
  const QFontMetricsF& m = Metricas4096(nombre, estilo);
  const double px = m.horizontalAdvance(QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())));
  // At 96 ppi a width of 20000 px at 4096 points, asked at 12 points, gives 20000 × (2.54/96) ×
  // 12/4096 ≈ 1.55 cm.
  return CmPorPixelMedida() * px * puntos / kPuntosMedida;
}

MetricasFuente MetricasDeFuente(const std::string& nombre, double puntos) {
  CacheMetricas& cache = CacheAltura();
  // The comparison is exact, so 12 and 12.0001 points each rebuild the metrics.
  if (cache.nombre != nombre || cache.puntos != puntos) {
    // Style 0 is always used: bold or italic do not change the heights returned.
    const QFontMetricsF& m = Metricas4096(nombre, 0);
    const double escala = CmPorPixelMedida() * puntos / kPuntosMedida;
    cache.nombre = nombre;
    cache.puntos = puntos;
    cache.metricas.alturaLinea = m.height() * escala;
    cache.metricas.ascenso = m.ascent() * escala;
    cache.metricas.descenso = m.descent() * escala;
    // Cap height is estimated from the ascent, not read from the font.
    cache.metricas.alturaMayus = 0.78 * cache.metricas.ascenso;
  }
  return cache.metricas;
}

}  // namespace doc
