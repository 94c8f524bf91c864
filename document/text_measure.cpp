#include "document/text_measure.h"

#include <QFontMetricsF>
#include <QString>

#include "toolkit/img/hex_images.h"

namespace doc {
namespace {

struct CacheMetricas {
  std::string nombre;
  double puntos = -1;
  MetricasFuente metricas;
};

}  // namespace

const QImage& SuperficieMedida() {
  static const QImage superficie = tk::NuevaImagenARGB32(1, 1);
  return superficie;
}

double CmPorPixelMedida() { return 2.54 / SuperficieMedida().logicalDpiX(); }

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
  const QFontMetricsF m(FuenteDoc(nombre, kPuntosMedida, estilo), &SuperficieMedida());
  const double px = m.horizontalAdvance(QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size())));
  return CmPorPixelMedida() * px * puntos / kPuntosMedida;
}

MetricasFuente MetricasDeFuente(const std::string& nombre, double puntos) {
  static CacheMetricas cache;
  if (cache.nombre != nombre || cache.puntos != puntos) {
    const QFontMetricsF m(FuenteDoc(nombre, kPuntosMedida, 0), &SuperficieMedida());
    const double escala = CmPorPixelMedida() * puntos / kPuntosMedida;
    cache.nombre = nombre;
    cache.puntos = puntos;
    cache.metricas.alturaLinea = m.height() * escala;
    cache.metricas.ascenso = m.ascent() * escala;
    cache.metricas.descenso = m.descent() * escala;
    cache.metricas.alturaMayus = 0.78 * cache.metricas.ascenso;
  }
  return cache.metricas;
}

}  // namespace doc
