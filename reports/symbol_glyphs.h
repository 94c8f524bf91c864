#pragma once
// The glyph pictures of the chart points and signs: PNG files in "simbolos" beside the
// program, loaded and cropped once per run into a cache that hands out recoloured copies.
// Main thread only, but for a cache made apart (LeeSimbolos), which any one thread may make.

#include <QImage>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace informes {

// CarpetaPrograma() + "simbolos/".
std::string CarpetaSimbolos();
// The glyph file of an astro code 1..32: folder + "p_" + canonical name + ".png" (codes 21
// and 23 share the files of 20 and 22); the fallback file for any other code.
std::string FicheroSimboloAstro(int code);
// The glyph file of a sign 0..11: folder + "z_" + canonical name + ".png"; the fallback file
// for any other sign.
std::string FicheroSimboloSigno(int signo);
// folder + "desconocido.png".
std::string FicheroSimboloDesconocido();

// The glyph file as loaded (uncropped), recoloured with ColoreaBGRA(image, color, fondo).
// A file that is missing or does not decode gives the fallback's picture; a null image when
// the fallback cannot be read either. Never raises, never shows a message.
QImage CargaSimboloAstro(int code, int color, int fondo);
QImage CargaSimboloSigno(int signo, int color, int fondo);

// Fills the cache (body slots 1..32, sign slots 0..11) once per run, reading every file then
// (no later request reads one again) and decoding each picture when first asked for; later
// calls do nothing.
void CreaCacheSimbolos();

// A cache made apart from the program's, on any one thread (no module state is touched), to
// become the cache later.
struct CacheSimbolos;
class TSimbolosLeidos {
 public:
  TSimbolosLeidos();
  ~TSimbolosLeidos();
  TSimbolosLeidos(TSimbolosLeidos&&) noexcept;
  TSimbolosLeidos& operator=(TSimbolosLeidos&&) noexcept;

 private:
  friend TSimbolosLeidos LeeSimbolos(const std::string& carpeta);
  friend void DecodificaSimbolos(TSimbolosLeidos& leidos, const std::atomic<bool>& basta);
  friend void InstalaCacheSimbolos(TSimbolosLeidos leidos);
  std::unique_ptr<CacheSimbolos> cache_;
};
// Every glyph file of `carpeta` (ending in "/"), read as CreaCacheSimbolos reads those of
// CarpetaSimbolos().
TSimbolosLeidos LeeSimbolos(const std::string& carpeta);
// Decodes their pictures now, on that same thread, instead of on their first use: the signs,
// then the bodies, until `basta` is set (the pictures left are decoded when first asked for).
void DecodificaSimbolos(TSimbolosLeidos& leidos, const std::atomic<bool>& basta);
// Makes them the cache, as CreaCacheSimbolos would have filled it; nothing when the cache is
// made already. Main thread.
void InstalaCacheSimbolos(TSimbolosLeidos leidos);
// The cache is being made elsewhere: the first use of the cache (main thread) calls `recoge`
// and installs what it returns. Null forgets a cache not collected yet.
void CacheSimbolosEnCamino(std::function<TSimbolosLeidos()> recoge);
bool CacheSimbolosCreada();
// Empties the cache, so the next request reads the files again (tests).
void ReiniciaCacheSimbolos();

// A copy of the glyph cropped to its visible pixels, recoloured with ColoreaBGRA(copy,
// color, fondo): from the cache once it is built (each colour pair recoloured once and the
// picture shared, so changing it changes only the caller's copy), else read from the file. A null image when
// there is none (the slot is empty, or the code or sign is outside the table once the cache
// is built). A picture with no visible pixel is kept whole.
QImage SimboloAstro(int code, int color, int fondo);
QImage SimboloSigno(int signo, int color, int fondo);

// Size in cm of a glyph drawn at `tamano` cm: the sides keep the picture's proportions and
// their geometric mean is `tamano`. {0, 0} for a null or empty picture.
struct TamanoSimbolo {
  double ancho = 0;
  double alto = 0;
};
TamanoSimbolo EscalaSimbolo(const QImage& imagen, double tamano);

}  // namespace informes
