// PdfWriter over libharu: millimetres with y downwards become points with y upwards
// (x 72 / 25.4, y -> page height - y). libharu reports errors through a C callback; the
// callback only records them and every call is checked afterwards, so no exception ever
// crosses a C frame.

#include "document/pdf_writer.h"

#include <hpdf.h>
// HPDF_GetFontDef and HPDF_TTFontDef_GetGlyphid: whether the embedded font has a glyph.
// The document's memory manager, cross-reference table and stream objects: pictures are
// embedded as streams deflated here.
#include <hpdf_doc.h>
#include <hpdf_fontdef.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>
#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QHashFunctions>
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/doc_error.h"
#include "toolkit/core/files.h"
#include "toolkit/core/utf8.h"

namespace doc {
namespace {

// Converts millimetres to points. A4's 210 mm width becomes about 595.3 pt.
constexpr double kPtPorMm = 72.0 / 25.4;
constexpr double kA4Ancho = 210.0, kA4Alto = 297.0;  // mm
// Upper bound on the scale EmpiezaTrazo applies around dashed strokes.
constexpr double kMaxEscalaRaya = 8.0;

// Returns the Windows-1252 byte for a code point, or -1. ASCII except NUL, and codes 0xA0 to 0xFF,
// map to themselves. Any other code is looked up through the toolkit's table for bytes 0x80 to
// 0x9F, skipping bytes it maps to 0. Example: U+00F1 gives 0xF1, and code 0 gives -1.
int ByteCp1252(long codigo) {
  if (codigo > 0 && codigo < 0x80) return static_cast<int>(codigo);
  if (codigo >= 0xA0 && codigo <= 0xFF) return static_cast<int>(codigo);
  for (int i = 0; i < 32; ++i) {
    const char32_t c = tk::utf8::CodigoWindows1252(static_cast<unsigned char>(0x80 + i));
    if (c != 0 && static_cast<long>(c) == codigo) return 0x80 + i;
  }
  return -1;
}

// U+FFFD in UTF-8: stands for what the Unicode font cannot be given.
constexpr std::string_view kSustituto = "\xEF\xBF\xBD";

std::string Minusculas(std::string_view texto) {
  std::string r;
  // Only ASCII letters are lowered; every other byte, including UTF-8 sequences, passes through
  // unchanged.
  for (char c : texto) r += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return r;
}

// Base-14 name of a lower-case family and a style.
std::string NombreBase14(const std::string& f, bool negrita, bool cursiva) {
  // Bit 0 is bold and bit 1 is italic, matching the order of each name table: bold italic gives
  // index 3.
  const int i = (negrita ? 1 : 0) + (cursiva ? 2 : 0);
  if (f == "helvetica") {
    static const char* const n[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"};
    return n[i];
  }
  if (f == "times") {
    static const char* const n[] = {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
    return n[i];
  }
  if (f == "courier") {
    static const char* const n[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    return n[i];
  }
  // Empty for any other family; SetFont turns that into an error.
  return {};
}

// The Liberation file metric-compatible with a core family (lower case) and style.
std::string FicheroLiberation(const std::string& f, bool negrita, bool cursiva) {
  static const char* const estilos[] = {"Regular", "Bold", "Italic", "BoldItalic"};
  // Any family other than times and courier gets the sans file. Example: courier, bold only, gives
  // "LiberationMono-Bold.ttf".
  const char* base = f == "times" ? "LiberationSerif" : f == "courier" ? "LiberationMono" : "LiberationSans";
  return std::string(base) + "-" + estilos[(negrita ? 1 : 0) + (cursiva ? 2 : 0)] + ".ttf";
}

// Folders set by FijaCarpetasFuentesPdf; while empty, the built-in list applies.
std::vector<std::string>& CarpetasFijadas() {
  static std::vector<std::string> carpetas;
  return carpetas;
}

// Where the distributions put the Liberation files: Debian fonts-liberation2 and
// fonts-liberation, Arch, Fedora.
std::vector<std::string> CarpetasFuentes() {
  // Folders that have been set replace the built-in list; they are not added to it.
  if (!CarpetasFijadas().empty()) return CarpetasFijadas();
  return {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/",
          "/usr/share/fonts/liberation/",           "/usr/share/fonts/liberation-sans/",
          "/usr/share/fonts/liberation-serif/",     "/usr/share/fonts/liberation-mono/"};
}

// The first folder's file of that name; empty when none has it.
std::string BuscaFuente(const std::string& fichero) {
  for (const std::string& carpeta : CarpetasFuentes()) {
    const std::filesystem::path ruta = std::filesystem::u8path(carpeta) / fichero;
    // Errors from is_regular_file go into ec and count as the file being absent, so the search
    // never throws.
    std::error_code ec;
    if (std::filesystem::is_regular_file(ruta, ec)) return ruta.string();
  }
  return {};
}

// The text as libharu's UTF-8 encoder can take it: code points up to U+FFFF; bytes that are
// not UTF-8, NUL (TextOut takes a C string) and characters beyond U+FFFF become U+FFFD.
std::string Utf8Bmp(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  tk::utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    const long codigo = tk::utf8::CodigoDe(c);
    // Only codes from 1 to 0xFFFF are kept. A replaced byte grows by three, so r can outgrow its
    // reservation.
    if (codigo <= 0 || codigo > 0xFFFF)
      r += kSustituto;
    else
      r += c;
  });
  return r;
}

// The drawing calls return without drawing when this is false, so NaN or infinite coordinates
// never reach libharu.
bool Finitos(std::initializer_list<double> v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// The first error libharu reported since the last check.
struct ErrorHpdf {
  HPDF_STATUS error = HPDF_OK;
  HPDF_STATUS detalle = 0;
};

// Only records: the caller checks after the call returns.
void AlErrorHpdf(HPDF_STATUS error, HPDF_STATUS detalle, void* datos) {
  auto* r = static_cast<ErrorHpdf*>(datos);
  // Only the first error is kept. Later ones are dropped until Comprueba or a reset sets error
  // back to HPDF_OK.
  if (r->error == HPDF_OK) {
    r->error = error;
    r->detalle = detalle;
  }
}

HPDF_REAL R(double v) { return static_cast<HPDF_REAL>(v); }

// Example: 128 gives about 0.502. Values outside 0 to 255 are clamped first, so -5 gives 0.
HPDF_REAL Canal(int v) { return static_cast<HPDF_REAL>(std::clamp(v, 0, 255) / 255.0); }

// zlib's fastest level: the 2200-pixel chart wheel deflates in 28 ms, against 63 ms at the
// default level 6 for a stream 20 % smaller.
constexpr int kNivelCompresion = 1;

// Deflates (zlib format, the PDF's FlateDecode) what it is given, piece by piece.
class Compresor {
 public:
  Compresor() {
    // z_ is zero-initialised, so zlib uses its default allocator. Throwing here means the
    // destructor never runs deflateEnd on a stream that was never set up.
    if (deflateInit(&z_, kNivelCompresion) != Z_OK) throw ErrorDoc("No se pudo preparar una imagen para el PDF");
  }
  ~Compresor() { deflateEnd(&z_); }
  Compresor(const Compresor&) = delete;
  Compresor& operator=(const Compresor&) = delete;

  void Anade(const unsigned char* datos, std::size_t n) {
    // The caller's buffer is only read during this call: Bombea consumes all of it before
    // returning.
    z_.next_in = const_cast<Bytef*>(datos);
    z_.avail_in = static_cast<uInt>(n);
    Bombea(Z_NO_FLUSH);
  }
  std::string Termina() {
    Bombea(Z_FINISH);
    // The buffer is trimmed to the bytes deflate wrote and moved out, so the object takes no more
    // input afterwards.
    salida_.resize(usados_);
    return std::move(salida_);
  }

 private:
  void Bombea(int modo) {
    for (;;) {
      // When the buffer is full it doubles, starting at 16 KiB (16384, 32768, 65536, ...), so
      // deflate always has room.
      if (usados_ == salida_.size()) salida_.resize(std::max<std::size_t>(2 * salida_.size(), 1 << 14));
      z_.next_out = reinterpret_cast<Bytef*>(salida_.data() + usados_);
      z_.avail_out = static_cast<uInt>(salida_.size() - usados_);
      const int r = deflate(&z_, modo);
      usados_ = salida_.size() - z_.avail_out;
      if (r == Z_STREAM_ERROR) throw ErrorDoc("No se pudo preparar una imagen para el PDF");
      // Z_FINISH loops until the stream ends. Otherwise the loop stops once all input is consumed
      // and deflate left output space unused, meaning nothing is pending. A call that lacks room
      // simply loops with a bigger buffer.
      if (modo == Z_FINISH ? r == Z_STREAM_END : z_.avail_in == 0 && z_.avail_out != 0) return;
    }
  }

  z_stream z_{};
  std::string salida_;
  std::size_t usados_ = 0;
};

// A picture as the PDF stores it, deflated: 8-bit RGB rows and, only when some pixel is not
// fully opaque, 8-bit alpha rows for its soft mask. Deflating is deterministic and lossless,
// so two pictures have the same streams exactly when they have the same pixels.
struct PixelesPdf {
  int ancho = 0, alto = 0;
  std::string rgb, alfa;
  bool operator==(const PixelesPdf&) const = default;
};

bool Opaca(const QImage& imagen) {
  // Only 32-bit QRgb rows are read, so PixelesDe converts other formats before calling this.
  if (imagen.format() == QImage::Format_RGB32) return true;
  const int ancho = imagen.width(), alto = imagen.height();
  for (int y = 0; y < alto; ++y) {
    const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
    for (int x = 0; x < ancho; ++x) {
      if (qAlpha(fila[x]) < 255) return false;
    }
  }
  return true;
}

// The pixels read from 32-bit rows: premultiplied rows are read as they are only when every
// pixel is opaque (they then hold the same values as straight ones).
PixelesPdf PixelesDe(const QImage& original) {
  QImage fuente = original;
  const QImage::Format f = original.format();
  // Any other format becomes ARGB32 when it has alpha and RGB32 otherwise, so every scan line
  // holds 32-bit QRgb values.
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    fuente = original.convertToFormat(original.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const bool opaca = Opaca(fuente);
  if (!opaca && fuente.format() == QImage::Format_ARGB32_Premultiplied)
    fuente = fuente.convertToFormat(QImage::Format_ARGB32);
  PixelesPdf p;
  p.ancho = fuente.width();
  p.alto = fuente.height();
  const auto ancho = static_cast<std::size_t>(p.ancho);
  // An opaque picture gets an empty alpha row, and its alpha compressor is never fed or finished.
  // alfa stays empty, which CargaImagen reads as no soft mask.
  std::vector<unsigned char> filaRgb(3 * ancho), filaAlfa(opaca ? 0 : ancho);
  Compresor rgb, alfa;
  for (int y = 0; y < p.alto; ++y) {
    const auto* fila = reinterpret_cast<const QRgb*>(fuente.constScanLine(y));
    unsigned char* o = filaRgb.data();
    for (std::size_t x = 0; x < ancho; ++x) {
      const QRgb c = fila[x];
      *o++ = static_cast<unsigned char>(qRed(c));
      *o++ = static_cast<unsigned char>(qGreen(c));
      *o++ = static_cast<unsigned char>(qBlue(c));
    }
    // Each row is fed as soon as it is built, 3 bytes per pixel: a 100-pixel row adds 300 bytes.
    rgb.Anade(filaRgb.data(), filaRgb.size());
    if (opaca) continue;
    for (std::size_t x = 0; x < ancho; ++x) filaAlfa[x] = static_cast<unsigned char>(qAlpha(fila[x]));
    alfa.Anade(filaAlfa.data(), filaAlfa.size());
  }
  p.rgb = rgb.Termina();
  if (!opaca) p.alfa = alfa.Termina();
  return p;
}

std::size_t HuellaPixeles(const PixelesPdf& p) {
  // Pictures that differ can share a hash, so CargaImagen still compares whole PixelesPdf values
  // within a bucket.
  const std::size_t tamano = qHashMulti(0, p.ancho, p.alto);
  return qHashBits(p.alfa.data(), p.alfa.size(), qHashBits(p.rgb.data(), p.rgb.size(), tamano));
}

// An embedded picture and the streams it was made from, to tell it from another of the same hash.
struct ImagenGuardada {
  PixelesPdf pixeles;
  HPDF_Image imagen = nullptr;
};

// Writes the filter of a stream libharu holds already deflated (it writes its own filter
// only for the streams it deflates itself).
HPDF_STATUS EscribeFiltroFlate(HPDF_Dict, HPDF_Stream stream) {
  return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

// A new image object of 8-bit samples over a deflated stream; colorSpace "DeviceRGB" or
// "DeviceGray". Null when libharu fails (its error is recorded).
HPDF_Image ImagenComprimida(HPDF_Doc pdf, const std::string& flujo, int ancho, int alto, const char* colorSpace) {
  // Built straight on libharu's internal memory manager and cross-reference table, which is why
  // the internal headers are included.
  HPDF_Dict imagen = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
  if (!imagen) return nullptr;
  // The XObject subclass is what libharu checks when an image is drawn or given a soft mask.
  imagen->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
  // Statuses are summed: any failure makes r nonzero, so one test after all the calls is enough.
  HPDF_STATUS r = HPDF_Dict_AddName(imagen, "Type", "XObject");
  r += HPDF_Dict_AddName(imagen, "Subtype", "Image");
  r += HPDF_Dict_AddName(imagen, "ColorSpace", colorSpace);
  r += HPDF_Dict_AddNumber(imagen, "Width", ancho);
  r += HPDF_Dict_AddNumber(imagen, "Height", alto);
  r += HPDF_Dict_AddNumber(imagen, "BitsPerComponent", 8);
  r += HPDF_Stream_Write(imagen->stream, reinterpret_cast<const HPDF_BYTE*>(flujo.data()),
                         static_cast<HPDF_UINT>(flujo.size()));
  if (r != HPDF_OK) return nullptr;
  // With no filter, libharu writes the deflated bytes as they are; write_fn adds the /Filter entry
  // that declares them.
  imagen->filter = HPDF_STREAM_FILTER_NONE;
  imagen->write_fn = EscribeFiltroFlate;
  return imagen;
}

}  // namespace

// An empty vector brings back the built-in folders. Faces already loaded into a document are not
// reloaded.
void FijaCarpetasFuentesPdf(std::vector<std::string> carpetas) { CarpetasFijadas() = std::move(carpetas); }

bool NecesitaUnicode(std::string_view texto) {
  // The scan stops at the first character that needs Unicode. NUL counts as one, since
  // ByteCp1252(0) is -1; negative codes never do.
  bool necesita = false;
  tk::utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    if (necesita) return;
    const long codigo = tk::utf8::CodigoDe(c);
    necesita = codigo >= 0 && ByteCp1252(codigo) < 0;
  });
  return necesita;
}

std::string Utf8ACp1252(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  tk::utf8::ParaCadaCaracter(texto, [&](std::string_view c) {
    const int b = ByteCp1252(tk::utf8::CodigoDe(c));
    // Characters with no byte become '?'. For example, a CJK ideograph gives '?', and U+00E9 gives
    // byte 0xE9.
    r += b < 0 ? '?' : static_cast<char>(b);
  });
  return r;
}

struct PdfWriter::FuenteTtf {
  HPDF_Font fuente = nullptr;  // null: the file is missing or could not be loaded
  HPDF_FontDef definicion = nullptr;
};

struct PdfWriter::TextoCodificado {
  HPDF_Font fuente = nullptr;
  const FuenteTtf* ttf = nullptr;  // null for the base-14 font
  std::string bytes;
};

struct PdfWriter::Estado {
  HPDF_Doc doc = nullptr;
  HPDF_Page pagina = nullptr;
  ErrorHpdf registro;
  // These are references into registro, so the code reads and resets the error that the callback
  // recorded.
  HPDF_STATUS& error = registro.error;
  HPDF_STATUS& detalle = registro.detalle;
  std::map<std::string, HPDF_Font> fuentes;  // base-14 name -> font
  std::map<std::string, FuenteTtf> ttf;      // Liberation file name -> font, once per document
  // Maps a file path to its image, so each image file is read and embedded once per document.
  std::map<std::string, HPDF_Image> ficheros;
  // Each distinct picture is embedded once, however many copies of it are drawn.
  std::unordered_map<std::size_t, std::vector<ImagenGuardada>> porContenido;
};

PdfWriter::PdfWriter() : estado_(std::make_unique<Estado>()) {
  // The callback keeps registro's address. Estado lives on the heap behind estado_, so that
  // address stays fixed for the life of the document.
  estado_->doc = HPDF_New(AlErrorHpdf, &estado_->registro);
  if (!estado_->doc) throw ErrorDoc("No se pudo iniciar el documento PDF (memoria insuficiente)");
  HPDF_SetCompressionMode(estado_->doc, HPDF_COMP_ALL);
  Comprueba("HPDF_SetCompressionMode");
  // The UTF-8 encoder serves the TrueType fonts and, as the current one, the info strings
  // (written as UTF-16), so a title keeps every character.
  HPDF_UseUTFEncodings(estado_->doc);
  Comprueba("HPDF_UseUTFEncodings");
  HPDF_SetCurrentEncoder(estado_->doc, "UTF-8");
  Comprueba("HPDF_SetCurrentEncoder");
  // Before any page exists, coordinates are taken on a portrait A4 page.
  anchoPt_ = kA4Ancho * kPtPorMm;
  altoPt_ = kA4Alto * kPtPorMm;
}

PdfWriter::~PdfWriter() {
  if (estado_->doc) HPDF_Free(estado_->doc);
}

void PdfWriter::Comprueba(const char* llamada) const {
  // The error is cleared both here and in libharu before throwing, so the next call reports only
  // its own error. The code is printed as four hex digits, for example 0x1025.
  if (estado_->error == HPDF_OK) return;
  const unsigned error = static_cast<unsigned>(estado_->error);
  const unsigned detalle = static_cast<unsigned>(estado_->detalle);
  estado_->error = HPDF_OK;
  estado_->detalle = 0;
  HPDF_ResetError(estado_->doc);
  char codigo[16];
  std::snprintf(codigo, sizeof codigo, "0x%04X", error);
  throw ErrorDoc(std::string("Error ") + codigo + " de la biblioteca PDF (detalle " + std::to_string(detalle) +
                 ") en " + llamada);
}

void PdfWriter::RequierePagina(const char* llamada) const {
  if (!estado_->pagina) throw ErrorDoc(std::string("PDF sin página en ") + llamada);
}

// escalaTrazo_ is 1 except inside a dashed stroke, where the page's transform is scaled down by
// the same factor.
double PdfWriter::Pt(double mm) const { return mm * kPtPorMm * escalaTrazo_; }

double PdfWriter::YPdf(double mm) const { return (altoPt_ - mm * kPtPorMm) * escalaTrazo_; }

void PdfWriter::SetTitle(std::string_view titulo) {
  // The info string passes through the current UTF-8 encoder, so it is first limited to what that
  // encoder takes.
  HPDF_SetInfoAttr(estado_->doc, HPDF_INFO_TITLE, Utf8Bmp(titulo).c_str());
  Comprueba("HPDF_SetInfoAttr");
}

void PdfWriter::SetCreator(std::string_view programa) {
  HPDF_SetInfoAttr(estado_->doc, HPDF_INFO_CREATOR, Utf8Bmp(programa).c_str());
  Comprueba("HPDF_SetInfoAttr");
}

void PdfWriter::AddPage(bool Landscape) {
  HPDF_Page p = HPDF_AddPage(estado_->doc);
  Comprueba("HPDF_AddPage");
  // Every page is A4. Width and height are read back from libharu, and the stored pen state is
  // applied to the new page.
  HPDF_Page_SetSize(p, HPDF_PAGE_SIZE_A4, Landscape ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT);
  Comprueba("HPDF_Page_SetSize");
  estado_->pagina = p;
  ++paginas_;
  anchoPt_ = HPDF_Page_GetWidth(p);
  altoPt_ = HPDF_Page_GetHeight(p);
  AplicaEstadoPagina();
}

// Millimetres. Before any page exists the answer is portrait A4.
double PdfWriter::GetPageWidth() const { return estado_->pagina && anchoPt_ > altoPt_ ? kA4Alto : kA4Ancho; }

double PdfWriter::GetPageHeight() const { return estado_->pagina && anchoPt_ > altoPt_ ? kA4Ancho : kA4Alto; }

void PdfWriter::AplicaEstadoPagina() {
  // The text colour is left out here because Text sets it inside its own save and restore.
  HPDF_Page p = estado_->pagina;
  if (!p) return;
  HPDF_Page_SetLineWidth(p, R(Pt(anchoLinea_)));
  Comprueba("HPDF_Page_SetLineWidth");
  HPDF_Page_SetLineCap(p, static_cast<HPDF_LineCap>(extremo_));
  Comprueba("HPDF_Page_SetLineCap");
  HPDF_Page_SetRGBStroke(p, Canal(dibujo_[0]), Canal(dibujo_[1]), Canal(dibujo_[2]));
  Comprueba("HPDF_Page_SetRGBStroke");
  HPDF_Page_SetRGBFill(p, Canal(relleno_[0]), Canal(relleno_[1]), Canal(relleno_[2]));
  Comprueba("HPDF_Page_SetRGBFill");
}

void PdfWriter::SetDrawColor(int r, int g, int b) {
  // The colour is stored even without a page, so AddPage can apply it later.
  dibujo_[0] = r, dibujo_[1] = g, dibujo_[2] = b;
  if (!estado_->pagina) return;
  HPDF_Page_SetRGBStroke(estado_->pagina, Canal(r), Canal(g), Canal(b));
  Comprueba("HPDF_Page_SetRGBStroke");
}

void PdfWriter::SetFillColor(int r, int g, int b) {
  relleno_[0] = r, relleno_[1] = g, relleno_[2] = b;
  if (!estado_->pagina) return;
  HPDF_Page_SetRGBFill(estado_->pagina, Canal(r), Canal(g), Canal(b));
  Comprueba("HPDF_Page_SetRGBFill");
}

void PdfWriter::SetTextColor(int r, int g, int b) { texto_[0] = r, texto_[1] = g, texto_[2] = b; }

void PdfWriter::SetLineWidth(double mm) {
  // NaN, infinite, zero and negative widths all become 0.
  anchoLinea_ = std::isfinite(mm) && mm > 0 ? mm : 0;
  if (!estado_->pagina) return;
  HPDF_Page_SetLineWidth(estado_->pagina, R(Pt(anchoLinea_)));
  Comprueba("HPDF_Page_SetLineWidth");
}

void PdfWriter::SetLineCap(int cap) {
  // Clamped to the three PDF line caps: 0 butt, 1 round, 2 projecting square.
  extremo_ = std::clamp(cap, 0, 2);
  if (!estado_->pagina) return;
  HPDF_Page_SetLineCap(estado_->pagina, static_cast<HPDF_LineCap>(extremo_));
  Comprueba("HPDF_Page_SetLineCap");
}

void PdfWriter::SetDash(const std::vector<double>& mm) {
  // This only stores the pattern; EmpiezaTrazo applies it stroke by stroke. A rejected list leaves
  // raya_ empty, so strokes are solid. Example: {2, 1} is kept, while {2, 1, 1} or a zero length
  // gives solid lines.
  raya_.clear();
  // libharu takes at most 8 lengths, an even count unless one.
  if (mm.empty() || mm.size() > 8 || (mm.size() > 1 && mm.size() % 2 != 0)) return;
  for (double v : mm) {
    if (!std::isfinite(v) || v <= 0) return;
  }
  raya_ = mm;
}

void PdfWriter::SetFont(std::string_view Family, std::string_view Style, double Size) {
  const bool negrita = Style.find_first_of("Bb") != std::string_view::npos;
  const bool cursiva = Style.find_first_of("Ii") != std::string_view::npos;
  const std::string familia = Minusculas(Family);
  const std::string nombre = NombreBase14(familia, negrita, cursiva);
  if (nombre.empty()) throw ErrorDoc("Fuente PDF desconocida: " + std::string(Family));
  if (!std::isfinite(Size) || Size <= 0 || Size > HPDF_MAX_FONTSIZE) {
    char tamano[32];
    std::snprintf(tamano, sizeof tamano, "%g", Size);
    throw ErrorDoc(std::string("Tamaño de letra no válido en el PDF: ") + tamano);
  }
  if (!estado_->fuentes.count(nombre)) {
    HPDF_Font f = HPDF_GetFont(estado_->doc, nombre.c_str(), "WinAnsiEncoding");
    Comprueba("HPDF_GetFont");
    estado_->fuentes[nombre] = f;
  }
  fuente_ = nombre;
  ficheroTtf_ = FicheroLiberation(familia, negrita, cursiva);
  tamanoFuente_ = Size;
  tramoUnicode_ = false;
}

// Deciding once per item keeps every piece of its text in one face, so measured widths match the
// drawn text.
void PdfWriter::BeginRun(std::string_view texto) { tramoUnicode_ = NecesitaUnicode(texto); }

const PdfWriter::FuenteTtf* PdfWriter::FuenteUnicode() {
  // Each Liberation file is looked up once per document. A missing or failed file is stored as an
  // entry with a null font, so later texts return null without another search. The pointer
  // returned stays valid because std::map nodes never move.
  auto it = estado_->ttf.find(ficheroTtf_);
  if (it == estado_->ttf.end()) {
    FuenteTtf f;
    const std::string ruta = BuscaFuente(ficheroTtf_);
    if (!ruta.empty()) {
      const char* nombre = HPDF_LoadTTFontFromFile(estado_->doc, ruta.c_str(), HPDF_TRUE);
      if (nombre && estado_->error == HPDF_OK) {
        f.fuente = HPDF_GetFont(estado_->doc, nombre, "UTF-8");
        f.definicion = HPDF_GetFontDef(estado_->doc, nombre);
      }
      if (estado_->error != HPDF_OK || !f.fuente || !f.definicion) {
        // An unreadable file is not retried: its texts keep the base-14 font.
        estado_->error = HPDF_OK;
        HPDF_ResetError(estado_->doc);
        f = FuenteTtf{};
      }
    }
    it = estado_->ttf.emplace(ficheroTtf_, f).first;
  }
  return it->second.fuente ? &it->second : nullptr;
}

PdfWriter::TextoCodificado PdfWriter::Codifica(std::string_view texto) {
  // The Unicode face is used when the run or this piece needs it and the face could be loaded.
  // Otherwise the text falls back to Windows-1252 bytes in the base-14 font.
  if (tramoUnicode_ || NecesitaUnicode(texto)) {
    if (const FuenteTtf* f = FuenteUnicode()) return {f->fuente, f, Utf8Bmp(texto)};
  }
  std::string b = Utf8ACp1252(texto);
  // TextOut takes a C string.
  std::replace(b.begin(), b.end(), '\0', '?');
  return {estado_->fuentes.at(fuente_), nullptr, std::move(b)};
}

double PdfWriter::GetStringWidth(std::string_view texto) {
  if (fuente_.empty()) throw ErrorDoc("PDF sin fuente en GetStringWidth");
  const TextoCodificado c = Codifica(texto);
  if (c.bytes.empty()) return 0;
  const HPDF_TextWidth tw = HPDF_Font_TextWidth(c.fuente, reinterpret_cast<const HPDF_BYTE*>(c.bytes.data()),
                                                static_cast<HPDF_UINT>(c.bytes.size()));
  Comprueba("HPDF_Font_TextWidth");
  // libharu measures in thousandths of the font size; multiplying by the size gives points, and
  // dividing by kPtPorMm gives mm. Example: 500 at 10 pt gives 5 pt, about 1.76 mm.
  return tw.width * tamanoFuente_ / 1000.0 / kPtPorMm;
}

void PdfWriter::Text(double x, double y, std::string_view texto) {
  RequierePagina("Text");
  if (fuente_.empty()) throw ErrorDoc("PDF sin fuente en Text");
  const TextoCodificado c = Codifica(texto);
  const std::string& b = c.bytes;
  if (b.empty() || !Finitos({x, y})) return;
  HPDF_Page p = estado_->pagina;
  // The text colour is set inside a save and restore, so the fill colour for shapes is unchanged
  // afterwards.
  HPDF_Page_GSave(p);
  Comprueba("HPDF_Page_GSave");
  HPDF_Page_SetRGBFill(p, Canal(texto_[0]), Canal(texto_[1]), Canal(texto_[2]));
  Comprueba("HPDF_Page_SetRGBFill");
  HPDF_Page_BeginText(p);
  Comprueba("HPDF_Page_BeginText");
  HPDF_Page_SetFontAndSize(p, c.fuente, R(tamanoFuente_));
  Comprueba("HPDF_Page_SetFontAndSize");
  HPDF_Page_TextOut(p, R(Pt(x)), R(YPdf(y)), b.c_str());
  Comprueba("HPDF_Page_TextOut");
  HPDF_Page_EndText(p);
  Comprueba("HPDF_Page_EndText");
  HPDF_Page_GRestore(p);
  Comprueba("HPDF_Page_GRestore");
  // After drawing with the Unicode face, each character whose glyph id is 0 in that face is
  // counted in glifosAusentes_. The 16-bit cast loses nothing because Utf8Bmp keeps only codes up
  // to 0xFFFF.
  if (!c.ttf) return;
  tk::utf8::ParaCadaCaracter(b, [&](std::string_view car) {
    const auto codigo = static_cast<HPDF_UINT16>(tk::utf8::CodigoDe(car));
    if (HPDF_TTFontDef_GetGlyphid(c.ttf->definicion, codigo) == 0) ++glifosAusentes_;
  });
}

// libharu takes dash lengths as whole numbers. To keep fractions of a millimetre, the transform is
// scaled down by escala and every coordinate is scaled up through Pt and YPdf. Example: a longest
// dash of 2 mm (5.67 pt) gives 100 / 5.67 = 17.6, capped at 8; a 0.5 mm dash then becomes
// round(1.417 x 8) = 11 units, drawn as 1.375 pt.
void PdfWriter::EmpiezaTrazo() {
  escalaTrazo_ = 1;
  if (raya_.empty()) return;
  HPDF_Page p = estado_->pagina;
  const double mayor = *std::max_element(raya_.begin(), raya_.end()) * kPtPorMm;
  const double escala = std::min(kMaxEscalaRaya, 100.0 / mayor);
  HPDF_Page_GSave(p);
  Comprueba("HPDF_Page_GSave");
  HPDF_Page_Concat(p, R(1 / escala), 0, 0, R(1 / escala), 0, 0);
  Comprueba("HPDF_Page_Concat");
  escalaTrazo_ = escala;
  // Pt now includes the scale, so the width is set again to keep its size on paper.
  HPDF_Page_SetLineWidth(p, R(Pt(anchoLinea_)));
  Comprueba("HPDF_Page_SetLineWidth");
  HPDF_UINT16 patron[8];
  for (std::size_t i = 0; i < raya_.size(); ++i) {
    patron[i] = static_cast<HPDF_UINT16>(std::clamp(std::nearbyint(Pt(raya_[i])), 1.0, 100.0));
  }
  HPDF_Page_SetDash(p, patron, static_cast<HPDF_UINT>(raya_.size()), 0);
  Comprueba("HPDF_Page_SetDash");
}

void PdfWriter::TerminaTrazo(PdfPaint estilo, bool cerrar) {
  HPDF_Page p = estado_->pagina;
  // For Fill the closing flag changes nothing, since filling closes the path anyway.
  switch (estilo) {
    case PdfPaint::Draw:
      if (cerrar)
        HPDF_Page_ClosePathStroke(p);
      else
        HPDF_Page_Stroke(p);
      break;
    case PdfPaint::Fill: HPDF_Page_Fill(p); break;
    case PdfPaint::DrawFill:
      if (cerrar)
        HPDF_Page_ClosePathFillStroke(p);
      else
        HPDF_Page_FillStroke(p);
      break;
  }
  Comprueba("HPDF_Page_Stroke/Fill");
  // The restore undoes the scaled transform, the dash and the rescaled width, so the next stroke
  // starts solid and unscaled.
  if (escalaTrazo_ != 1) {
    escalaTrazo_ = 1;
    HPDF_Page_GRestore(p);
    Comprueba("HPDF_Page_GRestore");
  }
}

void PdfWriter::Line(double x1, double y1, double x2, double y2) {
  RequierePagina("Line");
  // Calling with no page throws; non-finite coordinates draw nothing.
  if (!Finitos({x1, y1, x2, y2})) return;
  HPDF_Page p = estado_->pagina;
  EmpiezaTrazo();
  HPDF_Page_MoveTo(p, R(Pt(x1)), R(YPdf(y1)));
  HPDF_Page_LineTo(p, R(Pt(x2)), R(YPdf(y2)));
  Comprueba("HPDF_Page_LineTo");
  TerminaTrazo(PdfPaint::Draw, false);
}

void PdfWriter::Rect(double x, double y, double w, double h, PdfPaint estilo) {
  RequierePagina("Rect");
  if (!Finitos({x, y, w, h})) return;
  HPDF_Page p = estado_->pagina;
  EmpiezaTrazo();
  // A PDF rectangle is anchored at its lower-left corner, so the bottom edge y + h is the one
  // flipped.
  HPDF_Page_Rectangle(p, R(Pt(x)), R(YPdf(y + h)), R(Pt(w)), R(Pt(h)));
  Comprueba("HPDF_Page_Rectangle");
  TerminaTrazo(estilo, false);
}

void PdfWriter::Polygon(const std::vector<QPointF>& puntos, PdfPaint estilo) {
  RequierePagina("Polygon");
  // With fewer than two points nothing is drawn. A point that is not finite skips the whole shape.
  if (puntos.size() < 2) return;
  for (const QPointF& q : puntos) {
    if (!Finitos({q.x(), q.y()})) return;
  }
  HPDF_Page p = estado_->pagina;
  EmpiezaTrazo();
  HPDF_Page_MoveTo(p, R(Pt(puntos[0].x())), R(YPdf(puntos[0].y())));
  for (std::size_t i = 1; i < puntos.size(); ++i) HPDF_Page_LineTo(p, R(Pt(puntos[i].x())), R(YPdf(puntos[i].y())));
  Comprueba("HPDF_Page_LineTo");
  TerminaTrazo(estilo, true);
}

void PdfWriter::Circle(double x, double y, double r, PdfPaint estilo) {
  RequierePagina("Circle");
  // A negative radius draws nothing.
  if (!Finitos({x, y, r}) || r < 0) return;
  HPDF_Page p = estado_->pagina;
  EmpiezaTrazo();
  HPDF_Page_Circle(p, R(Pt(x)), R(YPdf(y)), R(Pt(r)));
  Comprueba("HPDF_Page_Circle");
  TerminaTrazo(estilo, false);
}

void PdfWriter::Curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                      PdfPaint estilo) {
  RequierePagina("Curve");
  if (!Finitos({x0, y0, x1, y1, x2, y2, x3, y3})) return;
  HPDF_Page p = estado_->pagina;
  EmpiezaTrazo();
  HPDF_Page_MoveTo(p, R(Pt(x0)), R(YPdf(y0)));
  HPDF_Page_CurveTo(p, R(Pt(x1)), R(YPdf(y1)), R(Pt(x2)), R(YPdf(y2)), R(Pt(x3)), R(YPdf(y3)));
  Comprueba("HPDF_Page_CurveTo");
  TerminaTrazo(estilo, false);
}

void* PdfWriter::CargaImagen(const QImage& original) {
  // The first lookup is by cacheKey, which repeat draws of one QImage share. Only a new key pays
  // for deflating its pixels, and the content lookup then lets equal pixels from another QImage
  // reuse the object.
  const long long clave = original.cacheKey();
  const auto it = imagenes_.find(clave);
  if (it != imagenes_.end()) return it->second;

  PixelesPdf pixeles = PixelesDe(original);
  const std::size_t huella = HuellaPixeles(pixeles);
  auto& iguales = estado_->porContenido[huella];
  for (const ImagenGuardada& g : iguales) {
    if (g.pixeles == pixeles) {
      imagenes_[clave] = g.imagen;
      return g.imagen;
    }
  }
  HPDF_Image imagen = ImagenComprimida(estado_->doc, pixeles.rgb, pixeles.ancho, pixeles.alto, "DeviceRGB");
  Comprueba("HPDF_DictStream_New");
  if (!imagen) throw ErrorDoc("No se pudo preparar una imagen para el PDF");
  // Alpha streams exist only for translucent pictures; they become a DeviceGray soft mask.
  if (!pixeles.alfa.empty()) {
    HPDF_Image mascara = ImagenComprimida(estado_->doc, pixeles.alfa, pixeles.ancho, pixeles.alto, "DeviceGray");
    Comprueba("HPDF_DictStream_New");
    if (!mascara) throw ErrorDoc("No se pudo preparar una imagen para el PDF");
    HPDF_Image_AddSMask(imagen, mascara);
    Comprueba("HPDF_Image_AddSMask");
  }
  iguales.push_back({std::move(pixeles), imagen});
  imagenes_[clave] = imagen;
  return imagen;
}

void PdfWriter::Image(const QImage& imagen, double x, double y, double w, double h) {
  RequierePagina("Image");
  // Null pictures and empty or non-finite boxes draw nothing.
  if (imagen.isNull() || !Finitos({x, y, w, h}) || w <= 0 || h <= 0) return;
  auto* img = static_cast<HPDF_Image>(CargaImagen(imagen));
  HPDF_Page_DrawImage(estado_->pagina, img, R(Pt(x)), R(YPdf(y + h)), R(Pt(w)), R(Pt(h)));
  Comprueba("HPDF_Page_DrawImage");
}

bool PdfWriter::ImageFile(const std::string& ruta, double x, double y, double w, double h) {
  RequierePagina("Image");
  if (!Finitos({x, y, w, h}) || w <= 0 || h <= 0) return false;
  // Each path is cached per document. A failed read or decode caches nothing and returns false, so
  // a later call tries the file again.
  auto it = estado_->ficheros.find(ruta);
  if (it == estado_->ficheros.end()) {
    QFile f(QString::fromStdString(ruta));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray datos = f.readAll();
    HPDF_Image img = nullptr;
    // Data starting with the JPEG signature is first offered to libharu as it is; otherwise Qt
    // decodes it and it goes through CargaImagen.
    if (datos.startsWith("\xFF\xD8\xFF")) {
      img = HPDF_LoadJpegImageFromMem(estado_->doc, reinterpret_cast<const HPDF_BYTE*>(datos.constData()),
                                      static_cast<HPDF_UINT>(datos.size()));
      if (!img || estado_->error != HPDF_OK) {
        // A JPEG libharu cannot embed as it is (progressive, say) is decoded instead.
        estado_->error = HPDF_OK;
        HPDF_ResetError(estado_->doc);
        img = nullptr;
      }
    }
    if (!img) {
      const QImage decodificada = QImage::fromData(datos);
      if (decodificada.isNull()) return false;
      img = static_cast<HPDF_Image>(CargaImagen(decodificada));
    }
    it = estado_->ficheros.emplace(ruta, img).first;
  }
  HPDF_Page_DrawImage(estado_->pagina, it->second, R(Pt(x)), R(YPdf(y + h)), R(Pt(w)), R(Pt(h)));
  Comprueba("HPDF_Page_DrawImage");
  return true;
}

std::string PdfWriter::Output() {
  // A writer with no pages gets one empty portrait page, so the output is always a document with
  // at least one page.
  if (paginas_ == 0) AddPage(false);
  HPDF_SaveToStream(estado_->doc);
  Comprueba("HPDF_SaveToStream");
  const HPDF_UINT32 total = HPDF_GetStreamSize(estado_->doc);
  Comprueba("HPDF_GetStreamSize");
  HPDF_ResetStream(estado_->doc);
  Comprueba("HPDF_ResetStream");
  std::string r(total, '\0');
  HPDF_UINT32 leidos = 0;
  // Each read may return fewer bytes than asked, so the loop runs until all bytes are read, EOF
  // arrives or a read returns none.
  while (leidos < total) {
    HPDF_UINT32 n = total - leidos;
    const HPDF_STATUS st = HPDF_ReadFromStream(estado_->doc, reinterpret_cast<HPDF_BYTE*>(r.data() + leidos), &n);
    leidos += n;
    // The end of the stream is reported as an error too.
    if (st == HPDF_STREAM_EOF || estado_->error == HPDF_STREAM_EOF) {
      estado_->error = HPDF_OK;
      HPDF_ResetError(estado_->doc);
      break;
    }
    Comprueba("HPDF_ReadFromStream");
    if (n == 0) break;
  }
  // A short read throws instead of returning a truncated file.
  if (leidos != total) throw ErrorDoc("PDF incompleto al leerlo de la memoria");
  return r;
}

void PdfWriter::SaveToFile(const std::string& ruta) {
  // The whole PDF is built in memory first, so a libharu error throws before the file is touched;
  // a failed write reports errno.
  const std::string datos = Output();
  if (!tk::EscribeFicheroSeguro(ruta, datos)) throw ErrorDocEscritura(ruta, errno);
}

}  // namespace doc
