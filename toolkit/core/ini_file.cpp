#include "toolkit/core/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "toolkit/core/files.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace fs = std::filesystem;

namespace tk {
namespace {

std::string rutaIni;

bool IgualesSinCasoASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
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
  const std::string s = Recorta(seccion), c = Recorta(clave);
  if (s.empty() || c.empty() || TieneSaltoLinea(s) || TieneSaltoLinea(c) || TieneSaltoLinea(valor) ||
      s.find(']') != std::string::npos || c.find('=') != std::string::npos || c.front() == '[' ||
      c.front() == ';' || c.front() == '#')
    return false;

  bool dentro = false, enPrimera = false;
  std::size_t cabecera = std::string::npos;  // header of the first section of that name
  std::size_t ultimaClave = std::string::npos;
  for (std::size_t i = 0; i < lineas_.size(); ++i) {
    const LineaIni a = AnalizaLinea(lineas_[i]);
    if (a.tipo == TipoLinea::Seccion) {
      // A new key goes into the first section of the name; later ones are still searched.
      dentro = IgualesSinCasoASCII(a.nombre, s);
      enPrimera = dentro && cabecera == std::string::npos;
      if (enPrimera) cabecera = i;
    } else if (dentro && a.tipo == TipoLinea::Clave) {
      if (IgualesSinCasoASCII(a.nombre, c)) {
        lineas_[i] = a.nombre + "=" + std::string(valor);
        return true;
      }
      if (enPrimera) ultimaClave = i;
    }
  }
  const std::string nueva = c + "=" + std::string(valor);
  if (cabecera != std::string::npos) {
    const std::size_t tras = (ultimaClave != std::string::npos ? ultimaClave : cabecera) + 1;
    lineas_.insert(lineas_.begin() + static_cast<std::ptrdiff_t>(tras), nueva);
    return true;
  }
  if (!lineas_.empty() && !Recorta(lineas_.back()).empty()) lineas_.emplace_back();
  lineas_.push_back("[" + s + "]");
  lineas_.push_back(nueva);
  return true;
}

std::string CarpetaAppData(const std::string& nombre, bool crear) {
  const std::string base = CarpetaDatosAplicacion();
  std::error_code ec;
  // A fresh account may have no ~/.config yet.
  if (!base.empty() && !fs::is_directory(base, ec)) fs::create_directories(base, ec);
  if (base.empty() || !fs::is_directory(base, ec)) throw ErrorCarpetaIni("No existe la carpeta: " + base);
  const std::string carpeta =
      base + "QuzSoft/" + NombreFicheroValido(nombre.empty() ? NombrePrograma() : nombre) + "/";
  if (crear) {
    fs::create_directories(carpeta, ec);
    if (!fs::is_directory(carpeta, ec)) throw ErrorCarpetaIni("No se puede crear la carpeta: " + carpeta);
  }
  return carpeta;
}

bool IniciaIni(const std::string& nombre) {
  const std::string seguro = NombreFicheroValido(nombre.empty() ? NombrePrograma() : nombre);
  return RegistraProgramaIni(CarpetaAppData(seguro, true) + seguro + ".ini");
}

bool RegistraProgramaIni(const std::string& ruta) {
  if (ruta.empty() || !EscribeIni("General", "Programa", NombrePrograma(), ruta)) return false;
  rutaIni = ruta;
  return true;
}

std::string RutaIni() {
  if (rutaIni.empty()) rutaIni = CarpetaPrograma() + NombrePrograma() + ".ini";
  return rutaIni;
}

void ReiniciaRutaIni() { rutaIni.clear(); }

bool EscribeIni(const std::string& seccion, const std::string& clave, const std::string& valor,
                const std::string& ruta) {
  try {
    const std::string r = ruta.empty() ? RutaIni() : ruta;
    // A rename would replace a read-only file; the write must fail as it would in place.
    if (FicheroSoloLectura(r)) return false;
    IniFile ini;
    if (LeeFicheroIni(r, ini) == Lectura::Error) return false;
    const std::string antes = ini.Texto();
    if (!ini.Escribe(seccion, clave, valor)) return false;
    const std::string despues = ini.Texto();
    return (despues == antes && fs::exists(r)) || EscribeFicheroSeguro(r, despues);
  } catch (...) {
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
  } catch (...) {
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
  } catch (...) {
    return false;
  }
}

bool CargaFicheroIni(const std::string& ruta, IniFile& ini) {
  try {
    IniFile leido;
    if (ruta.empty() || LeeFicheroIni(ruta, leido) == Lectura::Error) return false;
    ini = std::move(leido);
    return true;
  } catch (...) {
    return false;
  }
}

bool GuardaFicheroIni(const std::string& ruta, const IniFile& ini) {
  try {
    return !ruta.empty() && !FicheroSoloLectura(ruta) && EscribeFicheroSeguro(ruta, ini.Texto());
  } catch (...) {
    return false;
  }
}

}  // namespace tk
