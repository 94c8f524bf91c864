/*
 * Finds the user's folders, takes file paths apart, lists and matches file names, and reads,
 * compares, copies and writes files, and also reads the language and country from the environment.
 * Both writers, CopiaFichero and EscribeFicheroSeguro, follow links with DestinoEnlace, check the
 * real target, then hand a fill function to ReemplazaConTemporal. That function writes a hidden
 * ".name.tmpN" file beside the target, flushes it, renames it over the target and flushes the
 * folder. BorraTemporalesAbandonados finds leftovers of those names through EsNombreTemporal.
 * Function-local statics hold three settings: the fixed account folder, the disk-sync hook and the
 * document opener, set by FijaCarpetaCuenta, FijaSincronizaDisco and RegistraAbridorDocumentos.
 */
#include "toolkit/core/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

#include "toolkit/core/dates.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/core/utf8.h"

namespace fs = std::filesystem;

namespace tk {
namespace {

// An empty folder stays empty, so callers can still test for "no folder" after adding the slash.
std::string ConBarra(std::string carpeta) {
  if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
  return carpeta;
}

// An unset variable and one set to an empty value both give an empty string.
std::string Entorno(const char* nombre) {
  const char* v = std::getenv(nombre);
  return v ? std::string(v) : std::string();
}

// The account's home as tests set it in place of the user database's.
std::optional<std::string>& CuentaFijada() {
  static std::optional<std::string> cuenta;
  return cuenta;
}

// An XDG base folder: the variable when it holds an absolute path, else the home + `relativa`.
std::string CarpetaXDG(const char* variable, const char* relativa) {
  // A relative value is ignored; with HOME "/home/u/" and no XDG_CONFIG_HOME the config folder is
  // "/home/u/.config/".
  const std::string valor = Entorno(variable);
  if (!valor.empty() && valor.front() == '/') return ConBarra(valor);
  const std::string hogar = CarpetaPerfil();
  // Without any home folder the result is empty rather than a bare relative ".config/".
  if (hogar.empty()) return {};
  return hogar + relativa;
}

// Only A-Z are lowered, so UTF-8 bytes above 127 compare exactly.
char MinusculaASCII(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IgualesSinCasoASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (MinusculaASCII(a[i]) != MinusculaASCII(b[i])) return false;
  return true;
}

// Every occurrence of `patron` (ASCII, any case) replaced by `por`.
std::string ReemplazaSinCaso(std::string_view texto, std::string_view patron, std::string_view por) {
  std::string r;
  std::size_t i = 0;
  while (i < texto.size()) {
    // Scanning resumes after each replacement, so replaced text is never rescanned: with "//" to
    // "/", "a///b" becomes "a//b".
    if (i + patron.size() <= texto.size() && IgualesSinCasoASCII(texto.substr(i, patron.size()), patron)) {
      r.append(por);
      i += patron.size();
    } else {
      r += texto[i++];
    }
  }
  return r;
}

// Each element is a view into `s`, which must outlive the vector.
std::vector<std::string_view> Caracteres(std::string_view s) {
  std::vector<std::string_view> r;
  utf8::ParaCadaCaracter(s, [&](std::string_view c) { r.push_back(c); });
  return r;
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  // -1 means nothing is owned; copying is deleted so only one object closes a given descriptor.
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now, reporting whether the close worked.
  bool Cierra() {
    // fd is set to -1 before closing, so the destructor never closes it a second time, even when
    // close fails.
    const int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

// Short writes are continued and EINTR retried; any other error returns false with write's errno
// left in place. n of 0 returns true without writing.
bool EscribeTodo(int fd, const char* datos, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, datos, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    datos += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// Reads up to n bytes, fewer only at the end of the file; -1 on error.
ssize_t LeeBloque(int fd, char* datos, std::size_t n) {
  // Short reads and EINTR are retried until n bytes or end of file, so callers stop at the first 0
  // rather than at a short block.
  std::size_t leidos = 0;
  while (leidos < n) {
    const ssize_t k = ::read(fd, datos + leidos, n - leidos);
    if (k < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (k == 0) break;
    leidos += static_cast<std::size_t>(k);
  }
  return static_cast<ssize_t>(leidos);
}

// A regular file opened for reading (never a FIFO or device, whose open could block).
int AbreLectura(const std::string& ruta, struct stat& st) {
  // stat before open keeps open off FIFOs and devices; fstat after open makes sure the file
  // actually opened is still regular, and leaves its data in `st`.
  if (::stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}


// Shared by NombreTemporal and EsNombreTemporal, so the two always agree on the marker.
constexpr std::string_view kMarcaTemporal = ".tmp";

// The name EsNombreTemporal recognises.
std::string NombreTemporal(const std::string& nombre, unsigned numero) {
  // "datos.txt" with 42 gives ".datos.txt.tmp42"; the leading dot hides it from plain listings.
  return "." + nombre + std::string(kMarcaTemporal) + std::to_string(numero);
}

// Empty until FijaSincronizaDisco sets it; SincronizaDescriptor then uses fsync.
SincronizaDisco& Sincronizador() {
  static SincronizaDisco sincroniza;
  return sincroniza;
}

// The hook answers like fsync: 0 for success.
bool SincronizaDescriptor(int fd) { return (Sincronizador() ? Sincronizador()(fd) : ::fsync(fd)) == 0; }

// The folder's entries to the disk, so that a rename in it survives a power loss. A file
// system that cannot flush folders has nothing more to offer and counts as flushed.
bool SincronizaCarpeta(const fs::path& carpeta) {
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  Descriptor f(fd);
  // errno is read only after a failed sync; EINVAL or ENOTSUP then count as flushed.
  return SincronizaDescriptor(f.fd) || errno == EINVAL || errno == ENOTSUP;
}

// Creates a new temporary file beside `destino`, lets `rellena` write it, flushes it, renames
// it over destino and flushes the folder. The temporary file is removed on any failure
// before the rename.
template <class F>
bool ReemplazaConTemporal(const std::string& destino, F&& rellena) {
  const fs::path d(destino);
  // A bare file name is written through the current folder ".".
  const fs::path carpeta = d.has_parent_path() ? d.parent_path() : fs::path(".");
  // Seeded once from the time and process id and shared by every later call.
  static std::minstd_rand azar(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));
  std::string temporal;
  int fd = -1;
  // O_EXCL guarantees a new file; EEXIST tries another random number, up to 100 names, while any
  // other error stops at once.
  for (int intento = 0; intento < 100 && fd < 0; ++intento) {
    temporal = (carpeta / NombreTemporal(d.filename().string(), azar())).string();
    fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  Descriptor f(fd);
  // Before filling, so the temporary file, and the target after the rename, keep the folder's
  // owner when running as root.
  HeredaPropietario(f.fd, carpeta.string());
  // Order matters: data is flushed and the descriptor closed before the rename, so the target
  // holds either its old or its complete new content, never part of it.
  const bool bien =
      rellena(f.fd) && SincronizaDescriptor(f.fd) && f.Cierra() && ::rename(temporal.c_str(), destino.c_str()) == 0;
  if (!bien) {
    // The caller is told why the write failed, not how the clean-up went.
    const int error = errno;
    // Cierra may already have run, leaving fd at -1; this avoids closing twice.
    if (f.fd >= 0) f.Cierra();
    ::unlink(temporal.c_str());
    errno = error;
    return false;
  }
  // The target is already replaced here; false then only means the folder entry could not be
  // flushed.
  return SincronizaCarpeta(carpeta);
}

// The opener registered by the window layer.
AbridorDocumentos& Abridor() {
  // Empty until RegistraAbridorDocumentos; AbreDocumento and AbreURL then fall back to a message.
  static AbridorDocumentos abridor;
  return abridor;
}

// `valido` false means the environment names no usable language; `pais` AnyTerritory means the
// country is unknown.
struct LocaleSistema {
  bool valido = false;
  QLocale locale;
  QLocale::Territory pais = QLocale::AnyTerritory;
};

bool SoloLetrasASCII(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// "ll_CC.codeset@modifier" of the environment; C and POSIX give nothing.
LocaleSistema LeeLocaleSistema() {
  std::string nombre;
  // The first non-empty of LC_ALL, LC_MESSAGES and LANG wins.
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    nombre = Entorno(v);
    if (!nombre.empty()) break;
  }
  // "es_ES.UTF-8@euro" becomes "es_ES", then splits into "es" and "ES".
  nombre = nombre.substr(0, nombre.find_first_of(".@"));
  LocaleSistema r;
  const std::size_t barra = nombre.find_first_of("_-");
  const std::string idioma = nombre.substr(0, barra);
  const std::string pais = barra == std::string::npos ? std::string() : nombre.substr(barra + 1);
  // "C" (one letter) and "POSIX" (five) fail the 2-3 letter test and leave `valido` false.
  if (idioma.size() < 2 || idioma.size() > 3 || !SoloLetrasASCII(idioma)) return r;
  // A region that is no country ("es_419") leaves the country unknown.
  const bool conPais = pais.size() == 2 && SoloLetrasASCII(pais);
  // "es_419" builds the locale from "es" alone, since 419 is not two letters.
  r.locale = QLocale(QString::fromStdString(conPais ? idioma + "_" + pais : idioma));
  if (r.locale.language() == QLocale::C || r.locale.language() == QLocale::AnyLanguage) return r;
  // Qt substitutes the language's main country for a pair it does not know; the user's own
  // country is the one named.
  if (conPais)
    r.pais = QLocale::codeToTerritory(QString::fromStdString(pais));
  else if (pais.empty())
    r.pais = r.locale.territory();
  r.valido = true;
  return r;
}

}  // namespace

// Both end in '/', or are empty when no home folder is known.
std::string CarpetaDatosAplicacion() { return CarpetaXDG("XDG_CONFIG_HOME", ".config/"); }
std::string CarpetaDatosLocales() { return CarpetaXDG("XDG_DATA_HOME", ".local/share/"); }
std::string CarpetaTemporal() {
  // Qt gives an empty path when $TMPDIR names a missing folder.
  const std::string temporal = QDir::tempPath().toStdString();
  // Always ends in '/'.
  return temporal.empty() ? "/tmp/" : ConBarra(temporal);
}
std::string CarpetaTempUsuario() { return CarpetaTemporal(); }

std::string CarpetaPerfil() {
  const std::string hogar = Entorno("HOME");
  // An empty HOME falls back to the account folder.
  return hogar.empty() ? CarpetaCuenta() : ConBarra(hogar);
}

std::string CarpetaCuenta() {
  // A folder fixed by FijaCarpetaCuenta wins over the user database.
  if (CuentaFijada()) return ConBarra(*CuentaFijada());
  std::array<char, 4096> memoria{};
  struct passwd pw {};
  struct passwd* resultado = nullptr;
  // Any failure, including a 4096-byte buffer too small for the entry, gives an empty string.
  if (::getpwuid_r(::getuid(), &pw, memoria.data(), memoria.size(), &resultado) == 0 && resultado && resultado->pw_dir)
    return ConBarra(resultado->pw_dir);
  return {};
}

// nullopt goes back to the user database.
void FijaCarpetaCuenta(std::optional<std::string> carpeta) { CuentaFijada() = std::move(carpeta); }

std::string CarpetaSistema() { return "/"; }
// With the root "/" this is "/".
std::string UnidadSistema() { return CarpetaSistema().substr(0, 1); }

std::string CarpetaSuperior(std::string_view ruta, int n) {
  std::string s(ruta);
  // n below 1 counts as 1. "/a/b/c.txt" gives "/a/b/" for 1 and "/a/" for 2. A path without '/'
  // gives empty, and further levels stay empty.
  for (int i = 0; i < std::max(n, 1); ++i) {
    if (!s.empty() && s.back() == '/') s.pop_back();
    const std::size_t p = s.rfind('/');
    s = p == std::string::npos ? std::string() : s.substr(0, p + 1);
  }
  return s;
}

std::string ExpandeVariables(std::string_view texto) {
  // Variable names match in any case. The final "//" pass joins a folder with its trailing slash:
  // "%USERPROFILE%/x" with "/home/u/" becomes "/home/u/x".
  std::string s = ReemplazaSinCaso(texto, "%USERPROFILE%", CarpetaPerfil());
  s = ReemplazaSinCaso(s, "%HOMEPATH%", CarpetaPerfil());
  s = ReemplazaSinCaso(s, "%SYSTEMROOT%", CarpetaSistema());
  s = ReemplazaSinCaso(s, "%SYSTEMDRIVE%", UnidadSistema());
  return ReemplazaSinCaso(s, "//", "/");
}

std::string RutaFichero(std::string_view ruta) {
  const std::size_t p = ruta.rfind('/');
  // Everything up to and including the last '/', empty when there is none.
  return p == std::string_view::npos ? std::string() : std::string(ruta.substr(0, p + 1));
}

std::string NombreFichero(std::string_view ruta, char separador) {
  const std::size_t p = ruta.rfind(separador);
  // The whole text when the separator does not occur.
  return std::string(p == std::string_view::npos ? ruta : ruta.substr(p + 1));
}

std::string ExtensionFichero(std::string_view nombre, bool conPunto, bool mayusculas) {
  const std::size_t p = nombre.rfind('.');
  // Taken after the last dot: "a.tar.gz" gives "gz".
  std::string ext = p == std::string_view::npos ? std::string() : std::string(nombre.substr(p + 1));
  if (mayusculas) ext = Mayusculas(ext);
  return conPunto ? "." + ext : ext;
}

std::string QuitaExtension(std::string_view nombre) {
  const std::size_t p = nombre.rfind('.');
  // Cut at the last dot; unchanged without one.
  return std::string(p == std::string_view::npos ? nombre : nombre.substr(0, p));
}

bool CoincideMascara(std::string_view nombre, std::string_view mascara) {
  // "*.*" matches every name, including names without a dot.
  if (mascara == "*.*") return true;
  const auto n = Caracteres(nombre);
  const auto m = Caracteres(mascara);
  // Greedy match with one backtrack point: the last "*" and the name position it covers up to.
  std::size_t i = 0, j = 0, estrella = std::string::npos, desde = 0;
  while (i < n.size()) {
    if (j < m.size() && m[j] == "*") {
      estrella = j++;
      desde = i;
    } else if (j < m.size() && (m[j] == "?" || IgualesSinCasoASCII(m[j], n[i]))) {
      ++i;
      ++j;
    } else if (estrella != std::string::npos) {
      j = estrella + 1;
      i = ++desde;
    } else {
      return false;
    }
  }
  while (j < m.size() && m[j] == "*") ++j;
  return j == m.size();
}

std::vector<std::string> ListaFicheros(std::string_view mascara) {
  const std::string carpeta = RutaFichero(mascara);
  const std::string patron = NombreFichero(mascara);
  std::vector<std::string> nombres;
  std::error_code ec;
  // A mask with no folder lists the current folder.
  fs::directory_iterator it(carpeta.empty() ? fs::path(".") : fs::path(carpeta), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code ecTipo;
    // Only regular files, including those reached through links, are listed.
    if (!it->is_regular_file(ecTipo)) continue;
    std::string nombre = it->path().filename().string();
    if (CoincideMascara(nombre, patron)) nombres.push_back(std::move(nombre));
  }
  // An error while reading the folder drops the whole list, not just the rest of it.
  if (ec) return {};
  std::sort(nombres.begin(), nombres.end(), [](const std::string& a, const std::string& b) {
    const int c = ComparaCadenasSinCaso(a, b);
    // Case-insensitive order, with ties broken by byte order so the result is fixed.
    return c != 0 ? c < 0 : a < b;
  });
  return nombres;
}

std::vector<std::string> ListaFicherosRuta(std::string_view mascara) {
  const std::string carpeta = RutaFichero(mascara);
  std::vector<std::string> rutas = ListaFicheros(mascara);
  // The folder part is prefixed as written, so a relative mask gives relative paths.
  for (std::string& r : rutas) r.insert(0, carpeta);
  return rutas;
}

double FechaFichero(const std::string& fichero) {
  struct stat st {};
  // Missing files and folders give kSinFecha.
  if (fichero.empty() || ::stat(fichero.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return kSinFecha;
  const std::time_t segundos = st.st_mtim.tv_sec;
  std::tm t{};
  if (!::localtime_r(&segundos, &t)) return kSinFecha;
  const double fecha = CreaFecha(t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, kSinFecha);
  if (fecha == kSinFecha) return kSinFecha;
  const double hora =
      (t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + static_cast<double>(st.st_mtim.tv_nsec / 1000000) / 1000.0) /
      86400.0;
  return CombinaFechaHora(fecha, hora);
}

bool BorraFichero(const std::string& fichero) {
  struct stat st {};
  // lstat, so a link is removed rather than its target; a file that is already gone counts as
  // deleted.
  if (::lstat(fichero.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;
  return ::unlink(fichero.c_str()) == 0 || errno == ENOENT;
}

bool EsNombreTemporal(std::string_view nombre) {
  const std::size_t marca = nombre.rfind(kMarcaTemporal);
  // At least a leading dot and one name character must precede ".tmp": ".a.tmp7" qualifies,
  // ".tmp5" does not.
  if (nombre.size() < 2 || nombre.front() != '.' || marca == std::string_view::npos || marca < 2) return false;
  const std::string_view cifras = nombre.substr(marca + kMarcaTemporal.size());
  // Only digits may follow the last ".tmp", and at least one must.
  return !cifras.empty() && std::all_of(cifras.begin(), cifras.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int BorraTemporalesAbandonados(const std::string& carpeta, std::chrono::system_clock::time_point antesDe) {
  if (carpeta.empty()) return 0;
  const auto limite = std::chrono::duration_cast<std::chrono::nanoseconds>(antesDe.time_since_epoch()).count();
  int borrados = 0;
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string ruta = it->path().string();
    struct stat st {};
    // Links are skipped (lstat), as are files owned by another user and names ReemplazaConTemporal
    // would not produce.
    if (!EsNombreTemporal(it->path().filename().string()) || ::lstat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    // Compared in nanoseconds since the epoch, like `limite`.
    const long long escrito = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    if (escrito < limite && ::unlink(ruta.c_str()) == 0) ++borrados;
  }
  return borrados;
}

void HeredaPropietario(int fd, const std::string& carpeta) {
  // Only root can give a file away; other users keep ownership as it is.
  if (::geteuid() != 0) return;
  struct stat dueno {
  }, propio{};
  // A root-owned folder or a failed stat leaves the owner unchanged.
  if (::stat(carpeta.empty() ? "." : carpeta.c_str(), &dueno) != 0 || dueno.st_uid == 0 || ::fstat(fd, &propio) != 0)
    return;
  if (propio.st_uid == dueno.st_uid && propio.st_gid == dueno.st_gid) return;
  // Best effort: a file left root's is named with its owner when the user next cannot open it.
  if (::fchown(fd, dueno.st_uid, dueno.st_gid) != 0) return;
}

int CreaCarpetas(const std::string& carpeta) {
  // Returns an errno value, 0 for success; an existing path that is not a folder gives ENOTDIR.
  if (carpeta.empty()) return ENOENT;
  struct stat st {};
  if (::stat(carpeta.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  std::string ruta = carpeta;
  while (ruta.size() > 1 && ruta.back() == '/') ruta.pop_back();
  const std::string padre = RutaFichero(ruta);
  // For "/" the parent equals the path, which ends the recursion.
  if (!padre.empty() && padre != ruta)
    if (const int error = CreaCarpetas(padre)) return error;
  // EEXIST is accepted when another process creates the folder first.
  if (::mkdir(ruta.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // O_NOFOLLOW fails with ELOOP when the last part is a link, reported as ENOTDIR.
  if (fd < 0) return errno == ELOOP ? ENOTDIR : errno;
  HeredaPropietario(fd, padre.empty() ? "." : padre);
  ::close(fd);
  return 0;
}

std::string DestinoEnlace(const std::string& ruta) {
  std::string actual = ruta;
  // As the system's own limit on links followed in one path.
  for (int saltos = 0; saltos < 40; ++saltos) {
    std::error_code ec;
    // A path that is not a link, or does not exist, is returned unchanged.
    if (!fs::is_symlink(actual, ec)) return actual;
    const fs::path destino = fs::read_symlink(actual, ec);
    if (ec) return {};
    // Relative targets are resolved against the link's own folder.
    actual = destino.is_absolute() ? destino.string() : (fs::path(actual).parent_path() / destino).string();
  }
  // Empty after 40 hops, which also ends cycles of links.
  return {};
}

bool EnlaceRoto(const std::string& ruta) {
  std::error_code ec;
  if (!fs::is_symlink(ruta, ec)) return false;
  const std::string destino = DestinoEnlace(ruta);
  // True when the chain cannot be resolved or its final target does not exist.
  return destino.empty() || !fs::exists(destino, ec);
}

bool CopiaFichero(const std::string& origen, const std::string& destino, bool noSobrescribir) {
  if (origen.empty() || destino.empty()) return false;
  struct stat so {};
  // The source must be a regular file; its stat supplies the mode and times copied later.
  const int fdOrigen = AbreLectura(origen, so);
  if (fdOrigen < 0) return false;
  Descriptor fo(fdOrigen);

  std::error_code ec;
  const bool existe = fs::exists(destino, ec);
  if (existe && noSobrescribir) return false;
  // An existing destination is checked by identity; a new one by comparing canonical paths, so a
  // file is never copied onto itself.
  if (existe ? fs::equivalent(origen, destino, ec)
             : fs::weakly_canonical(fs::absolute(origen), ec) == fs::weakly_canonical(fs::absolute(destino), ec))
    return false;
  // Writing goes to the link's final target, so a link at the destination stays a link.
  const std::string real = DestinoEnlace(destino);
  if (real.empty() || fs::is_directory(real, ec) || FicheroSoloLectura(real)) {
    // errno tells the caller which check failed.
    errno = real.empty() ? ELOOP : fs::is_directory(real, ec) ? EISDIR : EACCES;
    return false;
  }
  const fs::path carpeta = fs::path(real).parent_path();
  if (!carpeta.empty()) {
    // Missing folders of the destination are created first, with CreaCarpetas' error passed on in
    // errno.
    if (const int error = CreaCarpetas(carpeta.string())) {
      errno = error;
      return false;
    }
  }

  return ReemplazaConTemporal(real, [&](int fd) {
    std::array<char, 65536> bloque{};
    for (;;) {
      const ssize_t k = LeeBloque(fo.fd, bloque.data(), bloque.size());
      if (k < 0) return false;
      if (k == 0) break;
      if (!EscribeTodo(fd, bloque.data(), static_cast<std::size_t>(k))) return false;
    }
    // Mode bits (with setuid, setgid and sticky) and access and modification times come from the
    // source, before the flush and rename.
    const struct timespec tiempos[2] = {so.st_atim, so.st_mtim};
    return ::fchmod(fd, so.st_mode & 07777) == 0 && ::futimens(fd, tiempos) == 0;
  });
}

bool FicherosIguales(const std::string& a, const std::string& b, bool responsiva) {
  // Equal path strings are equal without opening anything, even when the file is missing.
  if (a == b) return true;
  struct stat sa {
  }, sb{};
  Descriptor fa(AbreLectura(a, sa));
  Descriptor fb(AbreLectura(b, sb));
  // Different sizes, or a file that cannot be opened, mean not equal without reading.
  if (fa.fd < 0 || fb.fd < 0 || sa.st_size != sb.st_size) return false;
  std::array<char, 2048> ba{}, bb{};
  for (long bloques = 1;; ++bloques) {
    const ssize_t ka = LeeBloque(fa.fd, ba.data(), ba.size());
    const ssize_t kb = LeeBloque(fb.fd, bb.data(), bb.size());
    if (ka < 0 || ka != kb) return false;
    if (ka == 0) return true;
    if (!std::equal(ba.begin(), ba.begin() + ka, bb.begin())) return false;
    // Every 500 blocks of 2048 bytes, about 1 MB, pending Qt events run when asked for and an
    // application exists.
    if (responsiva && bloques % 500 == 0 && QCoreApplication::instance()) QCoreApplication::processEvents();
  }
}

bool LeeFicheroTexto(const std::string& ruta, std::string& contenido) {
  // On any failure `contenido` is left empty.
  contenido.clear();
  struct stat st {};
  Descriptor f(AbreLectura(ruta, st));
  if (f.fd < 0) return false;
  std::array<char, 65536> bloque{};
  for (;;) {
    const ssize_t k = LeeBloque(f.fd, bloque.data(), bloque.size());
    if (k < 0) {
      contenido.clear();
      return false;
    }
    if (k == 0) return true;
    contenido.append(bloque.data(), static_cast<std::size_t>(k));
  }
}

bool FicheroSoloLectura(const std::string& ruta) {
  struct stat st {};
  // A missing path is not read-only.
  if (::stat(ruta.c_str(), &st) != 0) return false;
  // True when this process cannot write, or when no write bit is set at all, which also covers
  // root, whose access ignores mode bits.
  return ::access(ruta.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool EscribeFicheroSeguro(const std::string& ruta, std::string_view contenido) {
  // Preset so an empty path reports ENOENT.
  errno = ENOENT;
  if (ruta.empty()) return false;
  const std::string real = DestinoEnlace(ruta);
  if (real.empty()) {
    errno = ELOOP;
    return false;
  }
  struct stat st {};
  const bool existe = ::stat(real.c_str(), &st) == 0;
  if (existe && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (existe && FicheroSoloLectura(real)) {
    errno = EACCES;
    return false;
  }
  return ReemplazaConTemporal(real, [&](int fd) {
    // A new file keeps the 0666 creation mode less the umask; an existing one passes its mode on
    // to the replacement.
    return EscribeTodo(fd, contenido.data(), contenido.size()) && (!existe || ::fchmod(fd, st.st_mode & 07777) == 0);
  });
}

// An empty function brings back plain fsync.
void FijaSincronizaDisco(SincronizaDisco sincroniza) { Sincronizador() = std::move(sincroniza); }

void RegistraAbridorDocumentos(AbridorDocumentos abridor) { Abridor() = std::move(abridor); }

// The second parameter is unused; on failure the user is shown the path and false is returned.
bool AbreDocumento(const std::string& documento, int) {
  if (Abridor() && Abridor()(documento)) return true;
  // Nothing opens it (no xdg-open, no browser): where it is, to open it by hand.
  MsgAviso(Traduce("snoseabredocumento",
                   "No se ha podido abrir el documento: ningún programa del sistema lo abre. Está en:") +
               "\r\n\r\n" + documento,
           Traduce("sabrirdocumento", "Abrir documento"));
  return false;
}

bool AbreURL(const std::string& direccion) {
  if (Abridor() && Abridor()(direccion)) return true;
  // The box's text can be selected and copied.
  MsgAviso(Traduce("snoseabreenlace",
                   "No se ha podido abrir el enlace: ningún programa del sistema lo abre. Puede copiar la dirección:") +
               "\r\n\r\n" + direccion,
           Traduce("sabrirenlace", "Abrir enlace"));
  return false;
}

// Always empty here, whatever the arguments.
std::string LeeRegistro(const std::string&, const std::string&, const std::string&) { return {}; }

std::string InfoLocale(TInfoLocale tipo) {
  // The environment is read again on each call.
  const LocaleSistema s = LeeLocaleSistema();
  if (!s.valido) return {};
  QString texto;
  switch (tipo) {
    case TInfoLocale::IdiomaIngles: texto = QLocale::languageToString(s.locale.language()); break;
    case TInfoLocale::IdiomaNativo: texto = s.locale.nativeLanguageName(); break;
    case TInfoLocale::PaisIngles:
      if (s.pais != QLocale::AnyTerritory) texto = QLocale::territoryToString(s.pais);
      break;
    case TInfoLocale::PaisNativo:
      // The locale's own country name when it matches; otherwise the country's name from a locale
      // of any language.
      if (s.pais == s.locale.territory())
        texto = s.locale.nativeTerritoryName();
      else if (s.pais != QLocale::AnyTerritory)
        texto = QLocale(QLocale::AnyLanguage, s.pais).nativeTerritoryName();
      break;
    case TInfoLocale::CodigoIdioma: texto = QLocale::languageToCode(s.locale.language()); break;
    case TInfoLocale::CodigoPais:
      if (s.pais != QLocale::AnyTerritory) texto = QLocale::territoryToCode(s.pais);
      break;
  }
  // Cut by IzquierdaUTF8 at 18.
  return IzquierdaUTF8(texto.toStdString(), 18);
}

std::string IdiomaSistema() { return InfoLocale(TInfoLocale::IdiomaIngles); }

std::string PaisUsuario() {
  const std::string codigo = InfoLocale(TInfoLocale::CodigoPais);
  // Only a two-letter code passes; anything else gives empty.
  return codigo.size() == 2 && SoloLetrasASCII(codigo) ? codigo : std::string();
}

}  // namespace tk
