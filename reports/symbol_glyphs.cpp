#include "reports/symbol_glyphs.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "astro/chart_points.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/program.h"
#include "toolkit/img/hex_images.h"

namespace informes {
namespace {

constexpr int kSlotsAstros = astro::kUltimoAstro + 1;  // slot 0 never filled
constexpr int kSlotsSignos = 12;

struct CacheSimbolos {
  std::array<QImage, kSlotsAstros> astros;
  std::array<QImage, kSlotsSignos> signos;
  // Recoloured copies handed out, by (sign?, code or sign, colour, background): a report asks
  // for the same few glyphs a hundred times.
  std::map<std::tuple<bool, int, int, int>, QImage> tenidos;
  bool creada = false;
};

CacheSimbolos& Cache() {
  static CacheSimbolos cache;
  return cache;
}

bool EsCodigoAstro(int code) { return code >= astro::ptSol && code <= astro::kUltimoAstro; }
bool EsSigno(int signo) { return signo >= 0 && signo < kSlotsSignos; }

bool ExisteFichero(const std::string& ruta) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(ruta), ec);
}

// The PNG as a 32-bit image; null when it cannot be read or decoded.
QImage LeePng(const std::string& ruta) {
  if (!ExisteFichero(ruta)) return {};
  QImage imagen;
  if (!imagen.load(QString::fromStdString(ruta))) return {};
  return tk::ImagenARGB32(imagen);
}

// The file, else the fallback; recoloured.
QImage Carga(const std::string& fichero, int color, int fondo) {
  QImage imagen = LeePng(fichero);
  if (imagen.isNull()) imagen = LeePng(FicheroSimboloDesconocido());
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

}  // namespace

std::string CarpetaSimbolos() { return tk::CarpetaPrograma() + "simbolos/"; }

std::string FicheroSimboloAstro(int code) {
  if (!EsCodigoAstro(code)) return FicheroSimboloDesconocido();
  return CarpetaSimbolos() + "p_" + astro::NomConfigAstro(code) + ".png";
}

std::string FicheroSimboloSigno(int signo) {
  if (!EsSigno(signo)) return FicheroSimboloDesconocido();
  return CarpetaSimbolos() + "z_" + astro::NomConfigSigno(signo) + ".png";
}

std::string FicheroSimboloDesconocido() { return CarpetaSimbolos() + "desconocido.png"; }

QImage CargaSimboloAstro(int code, int color, int fondo) { return Carga(FicheroSimboloAstro(code), color, fondo); }

QImage CargaSimboloSigno(int signo, int color, int fondo) { return Carga(FicheroSimboloSigno(signo), color, fondo); }

void CreaCacheSimbolos() {
  CacheSimbolos& cache = Cache();
  if (cache.creada) return;
  for (int code = astro::ptSol; code < kSlotsAstros; ++code)
    cache.astros[code] = SimboloAstro(code, tk::clNone, tk::clNone);
  for (int signo = 0; signo < kSlotsSignos; ++signo) cache.signos[signo] = SimboloSigno(signo, tk::clNone, tk::clNone);
  cache.creada = true;
}

bool CacheSimbolosCreada() { return Cache().creada; }

void ReiniciaCacheSimbolos() { Cache() = CacheSimbolos{}; }

QImage SimboloAstro(int code, int color, int fondo) {
  const CacheSimbolos& cache = Cache();
  if (cache.creada) {
    if (code < 0 || code >= kSlotsAstros) return {};
    return Tenido(false, code, cache.astros[code], color, fondo);
  }
  QImage imagen = CargaSimboloAstro(code, tk::clNone, tk::clNone);
  Recorta(imagen);
  tk::ColoreaBGRA(imagen, color, fondo);
  return imagen;
}

QImage SimboloSigno(int signo, int color, int fondo) {
  const CacheSimbolos& cache = Cache();
  if (cache.creada) {
    if (!EsSigno(signo)) return {};
    return Tenido(true, signo, cache.signos[signo], color, fondo);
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
