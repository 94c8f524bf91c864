#include "reports/symbol_glyphs.h"

#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "astro/chart_points.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/files.h"
#include "toolkit/core/program.h"
#include "toolkit/img/hex_images.h"
#include "toolkit/img/png_decoder.h"

namespace informes {
namespace {

constexpr int kSlotsAstros = astro::kUltimoAstro + 1;  // slot 0 never filled
constexpr int kSlotsSignos = 12;

// The files are read when the cache is made, but each picture is decoded the first time it
// is asked for: a wheel shows a few of the 32 bodies, and the decoding is most of the cost.
struct TSlot {
  std::string datos;  // the file's bytes; empty when it could not be read
  QImage imagen;
  bool decodificado = false;
};

}  // namespace

struct CacheSimbolos {
  std::array<TSlot, kSlotsAstros> astros;
  std::array<TSlot, kSlotsSignos> signos;
  std::string desconocido;  // the fallback file's bytes
  // Recoloured copies handed out, by (sign?, code or sign, colour, background): a report asks
  // for the same few glyphs a hundred times.
  std::map<std::tuple<bool, int, int, int>, QImage> tenidos;
  bool creada = false;
};

namespace {

// The cache being made on another thread, collected on its first use.
std::function<TSimbolosLeidos()>& EnCamino() {
  static std::function<TSimbolosLeidos()> recoge;
  return recoge;
}

CacheSimbolos& Cache() {
  static CacheSimbolos cache;
  if (EnCamino()) {
    const std::function<TSimbolosLeidos()> recoge = std::move(EnCamino());
    EnCamino() = nullptr;
    // Back here with nothing on its way.
    InstalaCacheSimbolos(recoge());
  }
  return cache;
}

bool EsCodigoAstro(int code) { return code >= astro::ptSol && code <= astro::kUltimoAstro; }
bool EsSigno(int signo) { return signo >= 0 && signo < kSlotsSignos; }

bool ExisteFichero(const std::string& ruta) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(ruta), ec);
}

std::string FicheroDesconocidoEn(const std::string& carpeta) { return carpeta + "desconocido.png"; }

std::string FicheroAstroEn(const std::string& carpeta, int code) {
  if (!EsCodigoAstro(code)) return FicheroDesconocidoEn(carpeta);
  return carpeta + "p_" + astro::NomConfigAstro(code) + ".png";
}

std::string FicheroSignoEn(const std::string& carpeta, int signo) {
  if (!EsSigno(signo)) return FicheroDesconocidoEn(carpeta);
  return carpeta + "z_" + astro::NomConfigSigno(signo) + ".png";
}

// The file's bytes; empty when it is missing or cannot be read.
std::string Bytes(const std::string& ruta) {
  std::string datos;
  if (!ExisteFichero(ruta) || !tk::LeeFicheroTexto(ruta, datos)) return {};
  return datos;
}

// A glyph file's bytes as a 32-bit image: as the PNG it should be, else as whatever picture
// Qt's readers make of them (main thread); null when nothing decodes them.
QImage DecodificaGlyph(const std::string& datos) {
  QImage imagen = tk::DecodificaPng(datos);
  if (!imagen.isNull() || datos.empty()) return imagen;
  if (!imagen.loadFromData(reinterpret_cast<const uchar*>(datos.data()), static_cast<int>(datos.size()))) return {};
  return tk::ImagenARGB32(imagen);
}

// The glyph file as a 32-bit image; null when it cannot be read or decoded.
QImage LeeGlyph(const std::string& ruta) { return DecodificaGlyph(Bytes(ruta)); }

// The file, else the fallback; recoloured.
QImage Carga(const std::string& fichero, int color, int fondo) {
  QImage imagen = LeeGlyph(fichero);
  if (imagen.isNull()) imagen = LeeGlyph(FicheroSimboloDesconocido());
  if (imagen.isNull()) return {};
  tk::ColoreaBGRA(imagen, color, fondo);
  return imagen;
}

// A blank picture cannot be cropped; it is kept as it is.
void Recorta(QImage& imagen) {
  if (imagen.isNull()) return;
  try {
    tk::AuxRecortaBGRA(imagen);
  } catch (const std::runtime_error&) {
  }
}

QImage Copia(const QImage& imagen, int color, int fondo) {
  if (imagen.isNull()) return {};
  QImage copia = imagen.copy();
  tk::ColoreaBGRA(copia, color, fondo);
  return copia;
}

// The cached glyph recoloured, made once per colour pair: the picture is shared (a caller
// that changes it changes its own copy).
QImage Tenido(bool esSigno, int indice, const QImage& imagen, int color, int fondo) {
  auto& tenidos = Cache().tenidos;
  const auto clave = std::make_tuple(esSigno, indice, color, fondo);
  const auto it = tenidos.find(clave);
  if (it != tenidos.end()) return it->second;
  return tenidos.emplace(clave, Copia(imagen, color, fondo)).first->second;
}

// The slot's picture decoded, cropped and kept as SimboloAstro reads it from its file without
// the cache.
void Decodifica(TSlot& slot, QImage imagen) {
  if (!imagen.isNull()) {
    tk::ColoreaBGRA(imagen, tk::clNone, tk::clNone);
    Recorta(imagen);
    tk::ColoreaBGRA(imagen, tk::clNone, tk::clNone);
  }
  slot.imagen = std::move(imagen);
  slot.decodificado = true;
  // The bytes are done with.
  std::string().swap(slot.datos);
}

// The slot's picture (the fallback `desconocido` for a file that does not decode), decoded on
// the first call.
const QImage& Decodificado(TSlot& slot, const std::string& desconocido) {
  if (slot.decodificado) return slot.imagen;
  QImage imagen = DecodificaGlyph(slot.datos);
  if (imagen.isNull()) imagen = DecodificaGlyph(desconocido);
  Decodifica(slot, std::move(imagen));
  return slot.imagen;
}

}  // namespace

std::string CarpetaSimbolos() { return tk::CarpetaPrograma() + "simbolos/"; }

std::string FicheroSimboloAstro(int code) { return FicheroAstroEn(CarpetaSimbolos(), code); }

std::string FicheroSimboloSigno(int signo) { return FicheroSignoEn(CarpetaSimbolos(), signo); }

std::string FicheroSimboloDesconocido() { return FicheroDesconocidoEn(CarpetaSimbolos()); }

QImage CargaSimboloAstro(int code, int color, int fondo) { return Carga(FicheroSimboloAstro(code), color, fondo); }

QImage CargaSimboloSigno(int signo, int color, int fondo) { return Carga(FicheroSimboloSigno(signo), color, fondo); }

TSimbolosLeidos::TSimbolosLeidos() = default;
TSimbolosLeidos::~TSimbolosLeidos() = default;
TSimbolosLeidos::TSimbolosLeidos(TSimbolosLeidos&&) noexcept = default;
TSimbolosLeidos& TSimbolosLeidos::operator=(TSimbolosLeidos&&) noexcept = default;

TSimbolosLeidos LeeSimbolos(const std::string& carpeta) {
  TSimbolosLeidos leidos;
  leidos.cache_ = std::make_unique<CacheSimbolos>();
  CacheSimbolos& cache = *leidos.cache_;
  for (int code = astro::ptSol; code < kSlotsAstros; ++code)
    cache.astros[code].datos = Bytes(FicheroAstroEn(carpeta, code));
  for (int signo = 0; signo < kSlotsSignos; ++signo) cache.signos[signo].datos = Bytes(FicheroSignoEn(carpeta, signo));
  cache.desconocido = Bytes(FicheroDesconocidoEn(carpeta));
  // Slot 0 holds no body: it stays empty.
  cache.astros[0].decodificado = true;
  cache.creada = true;
  return leidos;
}

void DecodificaSimbolos(TSimbolosLeidos& leidos, const std::atomic<bool>& basta) {
  if (!leidos.cache_) return;
  CacheSimbolos& cache = *leidos.cache_;
  // A PNG alone: a file that is none, or none at all, is left to the main thread's readers.
  const auto decodifica = [&](TSlot& slot) {
    if (slot.decodificado) return;
    if (QImage imagen = tk::DecodificaPng(slot.datos); !imagen.isNull()) Decodifica(slot, std::move(imagen));
  };
  // Every wheel shows the signs; the bodies in code order, the planets first.
  for (TSlot& slot : cache.signos) {
    if (basta.load(std::memory_order_relaxed)) return;
    decodifica(slot);
  }
  for (TSlot& slot : cache.astros) {
    if (basta.load(std::memory_order_relaxed)) return;
    decodifica(slot);
  }
}

void CacheSimbolosEnCamino(std::function<TSimbolosLeidos()> recoge) { EnCamino() = std::move(recoge); }

void InstalaCacheSimbolos(TSimbolosLeidos leidos) {
  if (Cache().creada || !leidos.cache_) return;
  Cache() = std::move(*leidos.cache_);
}

void CreaCacheSimbolos() {
  if (!Cache().creada) InstalaCacheSimbolos(LeeSimbolos(CarpetaSimbolos()));
}

bool CacheSimbolosCreada() { return Cache().creada; }

void ReiniciaCacheSimbolos() { Cache() = CacheSimbolos{}; }

QImage SimboloAstro(int code, int color, int fondo) {
  CacheSimbolos& cache = Cache();
  if (cache.creada) {
    if (code < 0 || code >= kSlotsAstros) return {};
    return Tenido(false, code, Decodificado(cache.astros[code], cache.desconocido), color, fondo);
  }
  QImage imagen = CargaSimboloAstro(code, tk::clNone, tk::clNone);
  Recorta(imagen);
  tk::ColoreaBGRA(imagen, color, fondo);
  return imagen;
}

QImage SimboloSigno(int signo, int color, int fondo) {
  CacheSimbolos& cache = Cache();
  if (cache.creada) {
    if (!EsSigno(signo)) return {};
    return Tenido(true, signo, Decodificado(cache.signos[signo], cache.desconocido), color, fondo);
  }
  QImage imagen = CargaSimboloSigno(signo, tk::clNone, tk::clNone);
  Recorta(imagen);
  tk::ColoreaBGRA(imagen, color, fondo);
  return imagen;
}

TamanoSimbolo EscalaSimbolo(const QImage& imagen, double tamano) {
  if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0) return {};
  const double w = imagen.width();
  const double h = imagen.height();
  return {tamano * std::sqrt(w / h), tamano * std::sqrt(h / w)};
}

}  // namespace informes
