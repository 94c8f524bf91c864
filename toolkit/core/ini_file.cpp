#include "toolkit/core/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "toolkit/core/files.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/core/system_errors.h"
#include "toolkit/core/text_utils.h"

namespace fs = std::filesystem;

namespace tk {
namespace {

std::string rutaIni;
// Set once the settings path is chosen: it may be chosen empty (SoloMemoria).
bool rutaFijada = false;
TEstadoIni estadoIni;

std::string TextoErrorCarpeta(ErrorCarpetaIni::TTipo tipo, const std::string& carpeta, int error) {
  if (tipo == ErrorCarpetaIni::TTipo::SinHogar)
    return Traduce("ssincarpetapersonal",
                   "No se sabe dónde guardar la configuración: ni HOME ni la cuenta del usuario dan una carpeta "
                   "personal.") +
           "\r\n" + Traduce("sdefinehome", "Define HOME con una carpeta tuya y vuelve a abrir el programa.");
  std::string r = Traduce("snosepuedecrearcarpeta", "No se puede crear la carpeta: ") + carpeta;
  if (error != 0) r += "\r\n" + TextoErrorSistema(error);
  return r;
}

// The folder with its missing parents, or ErrorCarpetaIni NoSeCrea with the system's reason.
void CreaCarpetaIni(const std::string& carpeta) {
  if (const int error = CreaCarpetas(carpeta)) throw ErrorCarpetaIni(ErrorCarpetaIni::TTipo::NoSeCrea, carpeta, error);
}

bool FicheroLegible(const std::string& ruta) {
  struct stat st {};
  return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(ruta.c_str(), R_OK) == 0;
}

// Why the permissions keep a file from being rewritten through a temporary file beside it, as
// errno: what stands in its place, its own permissions and those of its folder; 0 when they
// allow it. Nothing is written.
int ErrorPermisosEscritura(const std::string& ruta) {
  struct stat st {};
  if (::stat(ruta.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (::access(ruta.c_str(), W_OK) != 0) return errno;
    // Root passes access(); the rename would still replace a file nobody may write.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  } else if (errno != ENOENT) {
    return errno;
  }
  const std::string carpeta = RutaFichero(ruta).empty() ? "./" : RutaFichero(ruta);
  return ::access(carpeta.c_str(), W_OK | X_OK) != 0 ? errno : 0;
}

// Why a file cannot be rewritten: ErrorPermisosEscritura, then whether a file can be made in its
// folder at all (a full disk, a read-only file system). `errorVisto`, the errno the failed write
// left, when none of these shows a reason.
int ErrorEscritura(const std::string& ruta, int errorVisto) {
  if (const int error = ErrorPermisosEscritura(ruta)) return error;
  const std::string carpeta = RutaFichero(ruta).empty() ? "./" : RutaFichero(ruta);
  const std::string prueba = carpeta + "." + NombreFichero(ruta) + ".tmp0";
  const int fd = ::open(prueba.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? errorVisto : errno;
  const int escrito = ::write(fd, "\n", 1) == 1 ? 0 : errno;
  ::close(fd);
  ::unlink(prueba.c_str());
  return escrito != 0 ? escrito : errorVisto;
}

// Whether this run writes nothing to `ruta`: the settings path while it is read only.
bool SinEscritura(const std::string& ruta) {
  return estadoIni.modo == TModoIni::SoloLectura && rutaFijada && ruta == rutaIni;
}

char MinusculaASCII(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IgualesSinCasoASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (MinusculaASCII(a[i]) != MinusculaASCII(b[i])) return false;
  return true;
}

// The name as IgualesSinCasoASCII compares it: a key under which equal names meet.
std::string ClaveSinCasoASCII(std::string_view nombre) {
  std::string r(nombre);
  for (char& c : r) c = MinusculaASCII(c);
  return r;
}

bool TieneSaltoLinea(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

enum class TipoLinea { Otra, Seccion, Clave };

struct LineaIni {
  TipoLinea tipo = TipoLinea::Otra;
  std::string nombre;  // section or key, trimmed
  std::string valor;   // trimmed
};

LineaIni AnalizaLinea(std::string_view linea) {
  LineaIni r;
  const std::string t = Recorta(linea);
  if (t.empty() || t.front() == ';' || t.front() == '#') return r;
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
    r.tipo = TipoLinea::Seccion;
    r.nombre = Recorta(std::string_view(t).substr(1, t.size() - 2));
    return r;
  }
  const std::size_t igual = t.find('=');
  if (igual == std::string::npos) return r;
  r.nombre = Recorta(std::string_view(t).substr(0, igual));
  if (r.nombre.empty()) return r;
  r.tipo = TipoLinea::Clave;
  r.valor = Recorta(std::string_view(t).substr(igual + 1));
  return r;
}

enum class Lectura { Leido, NoExiste, Error };

Lectura LeeFicheroIni(const std::string& ruta, IniFile& ini) {
  struct stat st {};
  if (::stat(ruta.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? Lectura::NoExiste : Lectura::Error;
  std::string texto;
  if (!LeeFicheroTexto(ruta, texto)) return Lectura::Error;
  ini = IniFile(texto);
  return Lectura::Leido;
}

// Longest wait for another writer's lock; past it the write fails rather than freeze the program.
constexpr std::chrono::seconds kEsperaBloqueo{5};

bool MismoFichero(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// An exclusive flock on the settings file for one read-change-write, so other copies of the
// program and outside tools that lock the file cannot interleave their changes. Every write
// renames a new file over the path, so a lock won on a file the path no longer names is
// dropped and taken again on the new one. A missing file is created empty to hold the lock.
class BloqueoIni {
 public:
  explicit BloqueoIni(const std::string& ruta) : ruta_(ruta) {
    const auto limite = std::chrono::steady_clock::now() + kEsperaBloqueo;
    // Short pauses: a writer busy with many keys leaves the lock free only briefly.
    auto pausa = std::chrono::microseconds(200);
    while (!Intenta()) {
      Suelta();
      if (error_ || std::chrono::steady_clock::now() >= limite) return;
      std::this_thread::sleep_for(pausa);
      pausa = std::min(pausa * 2, std::chrono::microseconds(2000));
    }
    tomado_ = true;
  }
  ~BloqueoIni() { Suelta(); }
  BloqueoIni(const BloqueoIni&) = delete;
  BloqueoIni& operator=(const BloqueoIni&) = delete;

  bool Tomado() const { return tomado_; }
  bool Creado() const { return creado_; }
  // Removes the empty file made for the lock when nothing was written after all.
  void DeshazCreacion() {
    struct stat st {
    }, propio{};
    if (creado_ && ::lstat(ruta_.c_str(), &st) == 0 && ::fstat(fd_, &propio) == 0 && MismoFichero(st, propio) &&
        st.st_size == 0)
      ::unlink(ruta_.c_str());
    creado_ = false;
  }

 private:
  // True with the lock held on the file the path names now; error_ when waiting cannot help.
  bool Intenta() {
    struct stat st {};
    creado_ = false;
    if (::stat(ruta_.c_str(), &st) == 0) {
      // Never opened when not a regular file: a FIFO would block, a device could react.
      if (!S_ISREG(st.st_mode)) return Falla();
      fd_ = ::open(ruta_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
      // Gone since the stat: another writer's rename or delete; try again.
      if (fd_ < 0) return errno == ENOENT ? false : Falla();
    } else {
      if (errno != ENOENT) return Falla();
      // Without O_EXCL, so that a link to a missing file makes the file, as the write would.
      fd_ = ::open(ruta_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
      if (fd_ < 0) return Falla();
      creado_ = true;
      HeredaPropietario(fd_, RutaFichero(DestinoEnlace(ruta_)));
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK || errno == EINTR ? false : Falla();
    struct stat propio {};
    return ::fstat(fd_, &propio) == 0 && ::stat(ruta_.c_str(), &st) == 0 && MismoFichero(st, propio);
  }
  bool Falla() {
    error_ = true;
    return false;
  }
  void Suelta() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string ruta_;
  int fd_ = -1;
  bool tomado_ = false, creado_ = false, error_ = false;
};

}  // namespace

IniFile::IniFile(std::string_view texto) {
  // Every leading UTF-8 signature: an editor may have doubled it. None is written back.
  while (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t fin = texto.find('\n', inicio);
    if (fin == std::string_view::npos) fin = texto.size();
    std::string_view linea = texto.substr(inicio, fin - inicio);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    lineas_.emplace_back(linea);
    inicio = fin + 1;
  }
}

std::string IniFile::Texto() const {
  std::string r;
  for (const std::string& l : lineas_) {
    r += l;
    r += '\n';
  }
  return r;
}

bool IniFile::LeeValor(std::string_view seccion, std::string_view clave, std::string& valor) const {
  const std::string s = Recorta(seccion), c = Recorta(clave);
  bool dentro = false;
  for (const std::string& l : lineas_) {
    const LineaIni a = AnalizaLinea(l);
    if (a.tipo == TipoLinea::Seccion) {
      dentro = IgualesSinCasoASCII(a.nombre, s);
    } else if (dentro && a.tipo == TipoLinea::Clave && IgualesSinCasoASCII(a.nombre, c)) {
      valor = a.valor;
      return true;
    }
  }
  return false;
}

std::string IniFile::Lee(std::string_view seccion, std::string_view clave, std::string_view defecto) const {
  std::string valor;
  return LeeValor(seccion, clave, valor) ? valor : std::string(defecto);
}

void IniFile::LeeSeccion(std::string_view seccion, std::vector<std::string>& claves,
                         std::vector<std::string>& valores) const {
  claves.clear();
  valores.clear();
  const std::string s = Recorta(seccion);
  bool dentro = false;
  for (const std::string& l : lineas_) {
    LineaIni a = AnalizaLinea(l);
    if (a.tipo == TipoLinea::Seccion) {
      dentro = IgualesSinCasoASCII(a.nombre, s);
    } else if (dentro && a.tipo == TipoLinea::Clave) {
      claves.push_back(std::move(a.nombre));
      valores.push_back(std::move(a.valor));
    }
  }
}

bool IniFile::Escribe(std::string_view seccion, std::string_view clave, std::string_view valor) {
  return EscribeVarios(seccion, {{std::string(clave), std::string(valor)}}).front();
}

std::vector<bool> IniFile::EscribeVarios(std::string_view seccion,
                                         const std::vector<std::pair<std::string, std::string>>& pares) {
  std::vector<bool> escritas(pares.size(), false);
  const std::string s = Recorta(seccion);
  if (s.empty() || TieneSaltoLinea(s) || s.find(']') != std::string::npos) return escritas;

  // One reading of the lines: where the section's keys are, and where a new key would go.
  // A key's line: an index into lineas_, or with `nueva` into the lines still to be added.
  struct TSitio {
    std::size_t linea;
    bool nueva;
    std::string nombre;  // the key as the file spells it
  };
  std::unordered_map<std::string, TSitio> sitios;
  bool dentro = false, enPrimera = false;
  std::size_t cabecera = std::string::npos;  // header of the first section of that name
  std::size_t ultimaClave = std::string::npos;
  for (std::size_t i = 0; i < lineas_.size(); ++i) {
    LineaIni a = AnalizaLinea(lineas_[i]);
    if (a.tipo == TipoLinea::Seccion) {
      // A new key goes into the first section of the name; later ones are still searched.
      dentro = IgualesSinCasoASCII(a.nombre, s);
      enPrimera = dentro && cabecera == std::string::npos;
      if (enPrimera) cabecera = i;
    } else if (dentro && a.tipo == TipoLinea::Clave) {
      // The first line of a key is the one read and written.
      sitios.try_emplace(ClaveSinCasoASCII(a.nombre), TSitio{i, false, a.nombre});
      if (enPrimera) ultimaClave = i;
    }
  }

  std::vector<std::string> nuevas;
  for (std::size_t k = 0; k < pares.size(); ++k) {
    const std::string c = Recorta(pares[k].first);
    const std::string& valor = pares[k].second;
    if (c.empty() || TieneSaltoLinea(c) || TieneSaltoLinea(valor) || c.find('=') != std::string::npos ||
        c.front() == '[' || c.front() == ';' || c.front() == '#')
      continue;
    escritas[k] = true;
    const auto [it, esNueva] = sitios.try_emplace(ClaveSinCasoASCII(c), TSitio{nuevas.size(), true, c});
    const TSitio& sitio = it->second;
    std::string linea = sitio.nombre + "=" + valor;
    if (esNueva)
      nuevas.push_back(std::move(linea));
    else if (sitio.nueva)
      nuevas[sitio.linea] = std::move(linea);
    else
      lineas_[sitio.linea] = std::move(linea);
  }
  if (nuevas.empty()) return escritas;
  // After the first section's last key, in the order given; else a new section at the end.
  if (cabecera != std::string::npos) {
    const std::size_t tras = (ultimaClave != std::string::npos ? ultimaClave : cabecera) + 1;
    lineas_.insert(lineas_.begin() + static_cast<std::ptrdiff_t>(tras), std::make_move_iterator(nuevas.begin()),
                   std::make_move_iterator(nuevas.end()));
    return escritas;
  }
  if (!lineas_.empty() && !Recorta(lineas_.back()).empty()) lineas_.emplace_back();
  lineas_.push_back("[" + s + "]");
  lineas_.insert(lineas_.end(), std::make_move_iterator(nuevas.begin()), std::make_move_iterator(nuevas.end()));
  return escritas;
}

ErrorCarpetaIni::ErrorCarpetaIni(TTipo tipo, const std::string& carpeta, int error)
    : std::runtime_error(TextoErrorCarpeta(tipo, carpeta, error)), tipo_(tipo), carpeta_(carpeta), error_(error) {}

std::string ErrorCarpetaIni::Texto() const { return TextoErrorCarpeta(tipo_, carpeta_, error_); }

std::string CarpetaAppData(const std::string& nombre, bool crear) {
  const std::string base = CarpetaDatosAplicacion();
  if (base.empty()) throw ErrorCarpetaIni(ErrorCarpetaIni::TTipo::SinHogar, base, 0);
  // A fresh account may have no ~/.config yet.
  CreaCarpetaIni(base);
  const std::string carpeta = base + "QuzSoft/" + NombreFicheroValido(nombre.empty() ? NombrePrograma() : nombre) + "/";
  if (crear) CreaCarpetaIni(carpeta);
  return carpeta;
}

const TEstadoIni& EstadoIni() { return estadoIni; }

bool CarpetaProgramaDelUsuario() {
  struct stat st {};
  const uid_t usuario = ::geteuid();
  return usuario != 0 && ::stat(CarpetaPrograma().c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == usuario;
}

std::string RutaIniUsuario(const std::string& nombre, bool crear) {
  const std::string seguro = NombreFicheroValido(nombre.empty() ? NombrePrograma() : nombre);
  return CarpetaAppData(seguro, crear) + seguro + ".ini";
}

bool IniciaIni(const std::string& nombre) {
  const std::string propia = RutaIniUsuario(nombre, true);
  ReiniciaRutaIni();
  errno = 0;
  // A stamp that was there already is not rewritten: the permissions tell whether it could be.
  if (RegistraProgramaIni(propia) && ErrorPermisosEscritura(propia) == 0) return true;
  const int error = ErrorEscritura(propia, errno);
  // Settings the user has are used even when they cannot be kept.
  if (FicheroLegible(propia)) {
    rutaIni = propia;
    rutaFijada = true;
    estadoIni = {TModoIni::SoloLectura, propia, error};
    return false;
  }
  if (CarpetaProgramaDelUsuario() && RegistraProgramaIni(CarpetaPrograma() + NombrePrograma() + ".ini")) return false;
  rutaIni.clear();
  rutaFijada = true;
  estadoIni = {TModoIni::SoloMemoria, propia, error};
  return false;
}

bool RegistraProgramaIni(const std::string& ruta) {
  if (ruta.empty() || !EscribeIni("General", "Programa", NombrePrograma(), ruta)) return false;
  rutaIni = ruta;
  rutaFijada = true;
  return true;
}

int ErrorEscrituraIni(const std::string& ruta) {
  const std::string r = ruta.empty() ? RutaIni() : ruta;
  return r.empty() ? 0 : ErrorEscritura(r, 0);
}

std::string RutaIni() {
  if (!rutaFijada) {
    rutaIni = CarpetaPrograma() + NombrePrograma() + ".ini";
    rutaFijada = true;
  }
  return rutaIni;
}

void ReiniciaRutaIni() {
  rutaIni.clear();
  rutaFijada = false;
  estadoIni = {};
}

// The functions below answer every failure of the file by their result; what is left to throw
// inside them is running out of memory while building texts and paths, answered the same way.
bool EscribeIni(const std::string& seccion, const std::string& clave, const std::string& valor,
                const std::string& ruta) {
  try {
    return ActualizaFicheroIni(ruta.empty() ? RutaIni() : ruta,
                               [&](IniFile& ini) { return ini.Escribe(seccion, clave, valor); });
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::string LeeIni(const std::string& seccion, const std::string& clave, const std::string& defecto,
                   const std::string& ruta) {
  try {
    IniFile ini;
    switch (LeeFicheroIni(ruta.empty() ? RutaIni() : ruta, ini)) {
      case Lectura::NoExiste: return defecto;
      case Lectura::Error: return {};
      case Lectura::Leido: break;
    }
    return ini.Lee(seccion, clave, defecto);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

bool LeeSeccionIni(const std::string& seccion, std::vector<std::string>& claves, std::vector<std::string>& valores,
                   const std::string& ruta) {
  try {
    claves.clear();
    valores.clear();
    IniFile ini;
    const Lectura l = LeeFicheroIni(ruta.empty() ? RutaIni() : ruta, ini);
    if (l == Lectura::Error) return false;
    if (l == Lectura::Leido) ini.LeeSeccion(seccion, claves, valores);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CargaFicheroIni(const std::string& ruta, IniFile& ini) {
  try {
    IniFile leido;
    if (ruta.empty() || LeeFicheroIni(ruta, leido) == Lectura::Error) return false;
    ini = std::move(leido);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool ActualizaFicheroIni(const std::string& ruta, const std::function<bool(IniFile&)>& cambia) {
  try {
    // A rename would replace a read-only file; the write must fail as it would in place.
    if (ruta.empty() || !cambia || SinEscritura(ruta) || FicheroSoloLectura(ruta)) return false;
    BloqueoIni bloqueo(ruta);
    if (!bloqueo.Tomado()) return false;
    IniFile ini;
    if (LeeFicheroIni(ruta, ini) == Lectura::Error) return false;
    const std::string antes = ini.Texto();
    // The file made empty for the lock counts as missing: it is written even unchanged.
    const bool existia = !bloqueo.Creado();
    if (!cambia(ini)) {
      bloqueo.DeshazCreacion();
      return false;
    }
    const std::string despues = ini.Texto();
    if (despues == antes && existia) return true;
    if (EscribeFicheroSeguro(ruta, despues)) return true;
    bloqueo.DeshazCreacion();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace tk
