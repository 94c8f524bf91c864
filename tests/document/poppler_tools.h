#pragma once
// Looking into PDF files from tests through poppler-utils (pdfinfo, pdftotext, pdffonts,
// pdftoppm, pdfimages). Tests skip when the tools are missing. Probes of a drawn page: pixel_probes.h.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace prueba {

inline bool HayPoppler() {
  for (const char* p : {"pdfinfo", "pdftotext", "pdffonts", "pdftoppm", "pdfimages"}) {
    if (QStandardPaths::findExecutable(p).isEmpty()) return false;
  }
  return true;
}

#define REQUIERE_POPPLER()   \
  if (!prueba::HayPoppler()) \
  GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdffonts, pdftoppm, pdfimages) is not installed"

// Standard output of a tool (UTF-8).
inline std::string Poppler(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}

inline QString Q(const std::filesystem::path& ruta) { return QString::fromStdString(ruta.string()); }

inline std::string InfoPdf(const std::filesystem::path& pdf) {
  return Poppler("pdfinfo", {"-f", "1", "-l", "99", Q(pdf)});
}

inline std::string FuentesPdf(const std::filesystem::path& pdf) { return Poppler("pdffonts", {Q(pdf)}); }

// The text of pages `primera` ... `ultima` (1-based) in reading layout, UTF-8.
inline std::string TextoPdf(const std::filesystem::path& pdf, int primera = 1, int ultima = 99) {
  return Poppler("pdftotext",
                 {"-enc", "UTF-8", "-f", QString::number(primera), "-l", QString::number(ultima), Q(pdf), "-"});
}

// One row of pdffonts: a font object the pages use.
struct FuentePdf {
  std::string nombre, tipo, codificacion;
  bool incrustada = false;
};

// The rows of pdffonts after its dashed line. A long name pushes the other columns right, so
// a row is read from its end: object number and generation, uni, sub, emb, encoding, then
// the type (which may hold a space) after the name.
inline std::vector<FuentePdf> TablaFuentesPdf(const std::filesystem::path& pdf) {
  const QStringList lineas = QString::fromStdString(FuentesPdf(pdf)).split('\n');
  std::vector<FuentePdf> filas;
  bool tabla = false;
  for (const QString& linea : lineas) {
    if (!tabla) {
      tabla = linea.startsWith("---");
      continue;
    }
    const QStringList c = linea.split(' ', Qt::SkipEmptyParts);
    if (c.size() < 8) continue;
    const qsizetype n = c.size();
    filas.push_back(
        {c[0].toStdString(), c.mid(1, n - 7).join(' ').toStdString(), c[n - 6].toStdString(), c[n - 5] == "yes"});
  }
  return filas;
}

// One row of `pdfimages -list`: a picture drawn on a page ("image") or the soft mask that
// goes with it ("smask"), and the object that holds it.
struct ImagenPdf {
  int pagina = 0;
  std::string tipo;
  int ancho = 0, alto = 0;
  int objeto = 0;
};

// The rows after the dashed line: page, num, type, width, height, colour, comp, bpc, enc,
// interp, object, generation, ...
inline std::vector<ImagenPdf> ImagenesPdf(const std::filesystem::path& pdf) {
  const QStringList lineas = QString::fromStdString(Poppler("pdfimages", {"-list", Q(pdf)})).split('\n');
  std::vector<ImagenPdf> filas;
  bool tabla = false;
  for (const QString& linea : lineas) {
    if (!tabla) {
      tabla = linea.startsWith("---");
      continue;
    }
    const QStringList c = linea.split(' ', Qt::SkipEmptyParts);
    if (c.size() < 12) continue;
    filas.push_back({c[0].toInt(), c[2].toStdString(), c[3].toInt(), c[4].toInt(), c[10].toInt()});
  }
  return filas;
}

// A word of `pdftotext -bbox`: its text and box in points from the page's top-left corner.
struct PalabraPdf {
  std::string texto;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of page `pagina` (1-based) in pdftotext's reading order.
inline std::vector<PalabraPdf> PalabrasPdf(const std::filesystem::path& pdf, int pagina) {
  const QString p = QString::number(pagina);
  const QString html =
      QString::fromStdString(Poppler("pdftotext", {"-bbox", "-enc", "UTF-8", "-f", p, "-l", p, Q(pdf), "-"}));
  static const QRegularExpression palabra(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<PalabraPdf> r;
  for (auto it = palabra.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QString texto = m.captured(5);
    texto.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    texto.replace("&#39;", "'").replace("&amp;", "&");
    r.push_back({texto.toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                 m.captured(4).toDouble()});
  }
  return r;
}

// Page `pagina` (1-based) drawn at `ppp` dots per inch; null when it cannot be drawn.
inline QImage PaginaPdf(const std::filesystem::path& pdf, int pagina, int ppp) {
  const std::filesystem::path base = pdf.parent_path() / ("pagina" + std::to_string(pagina));
  Poppler("pdftoppm", {"-r", QString::number(ppp), "-png", "-singlefile", "-f", QString::number(pagina), "-l",
                       QString::number(pagina), Q(pdf), Q(base)});
  return QImage(Q(base) + ".png");
}

// True when the regular expression `patron` matches somewhere in `texto`.
inline bool Contiene(const std::string& texto, const std::string& patron) {
  return QRegularExpression(QString::fromStdString(patron)).match(QString::fromStdString(texto)).hasMatch();
}

}  // namespace prueba
