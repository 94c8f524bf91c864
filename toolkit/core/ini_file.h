#pragma once
// The settings file: an own INI reader/writer and the program's settings path.
// Sections and keys match ignoring ASCII case; keys and values are trimmed when read and
// a value is the text after the first "=". Comments, blank and unknown lines are kept as
// they were when the file is rewritten. UTF-8 without BOM; CRLF or LF read, LF written.
// Every write rereads the file, changes one value and replaces the file through a
// temporary file in its folder, holding an exclusive flock on the file meanwhile (other
// copies of the program and outside tools that lock it wait their turn); nothing is cached
// or held open.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {

// Raised by CarpetaAppData (and so IniciaIni) when the settings folder is not available:
// there is no home to put it in (SinHogar), or a folder cannot be made (NoSeCrea, with the
// system's errno). what() holds the message in the language in force when it was raised.
class ErrorCarpetaIni : public std::runtime_error {
 public:
  enum class TTipo { SinHogar, NoSeCrea };
  ErrorCarpetaIni(TTipo tipo, const std::string& carpeta, int error);
  TTipo TipoError() const { return tipo_; }
  const std::string& Carpeta() const { return carpeta_; }
  int Error() const { return error_; }
  // The message in the language in force now: that there is no home and what to do, or "No se
  // puede crear la carpeta: " + folder, a line break and the system's reason.
  std::string Texto() const;

 private:
  TTipo tipo_;
  std::string carpeta_;
  int error_;
};

// An INI text held as its lines.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view texto);

  // The file's text: the kept lines joined by LF, with a final LF.
  std::string Texto() const;

  // Value of the first line of `clave` in the first section named `seccion`; false when absent.
  bool LeeValor(std::string_view seccion, std::string_view clave, std::string& valor) const;
  std::string Lee(std::string_view seccion, std::string_view clave, std::string_view defecto) const;
  // Keys and values of the section's key lines in file order (sections of the same name
  // taken together); two empty lists when the section is missing.
  void LeeSeccion(std::string_view seccion, std::vector<std::string>& claves, std::vector<std::string>& valores) const;

  // Sets the value: the existing line is rewritten (keeping the key's spelling), else the key
  // goes after the section's last key line, else a new section is appended. False, with
  // nothing changed, for a section or key that could not be read back (empty, holding a line
  // break, "]" in a section, "=" in a key, a key starting with "[", ";" or "#") or a value
  // holding a line break.
  bool Escribe(std::string_view seccion, std::string_view clave, std::string_view valor);
  // Sets many keys of one section as Escribe would, one after another, in a single pass over
  // the lines: whether each (key, value) was written.
  std::vector<bool> EscribeVarios(std::string_view seccion,
                                  const std::vector<std::pair<std::string, std::string>>& pares);

 private:
  std::vector<std::string> lineas_;
};

// The per-user folder: CarpetaDatosAplicacion + "QuzSoft/" + NombreFicheroValido(nombre) + "/"
// (nombre empty: the program name). A missing base folder is created. ErrorCarpetaIni
// SinHogar when there is no base folder to name (no XDG_CONFIG_HOME and no home), NoSeCrea
// when the base folder, or with crear the folder itself, cannot be made.
std::string CarpetaAppData(const std::string& nombre, bool crear);

// The per-user settings file: CarpetaAppData(nombre, crear) + NombreFicheroValido(nombre) +
// ".ini" (nombre empty: the program name). Exceptions of CarpetaAppData pass through.
std::string RutaIniUsuario(const std::string& nombre, bool crear);

// How this run keeps its settings, fixed by IniciaIni.
enum class TModoIni {
  Fichero,      // the settings path is read and written
  SoloLectura,  // the per-user file is read but cannot be written: nothing is written to it
  SoloMemoria,  // no settings file can be used: the settings path is empty, nothing is read
                // or written, and the settings live in memory only
};
struct TEstadoIni {
  TModoIni modo = TModoIni::Fichero;
  std::string fichero;  // the per-user file that cannot be written (SoloLectura, SoloMemoria)
  int error = 0;        // errno of why it cannot be written; 0 when the system gave none
};
const TEstadoIni& EstadoIni();

// Stamps the per-user file, CarpetaAppData(nombre, true) + safe name + ".ini", and makes it
// the settings path. When the stamp cannot be written: a per-user file that can be read is
// still the settings path, read only (SoloLectura); else the file beside the executable
// (CarpetaPrograma + NombrePrograma + ".ini") when the program's folder belongs to the user
// who runs it and the stamp can be written there; else no file at all (SoloMemoria). True
// only when the per-user file was stamped. Exceptions of CarpetaAppData pass through.
bool IniciaIni(const std::string& nombre);
// Whether the program's folder may hold the settings: a folder of the user who runs the
// program (a build tree, a prefix of their own), never one of root's, so that an installed
// program never writes into the system's program folder.
bool CarpetaProgramaDelUsuario();
// Writes "Programa" = program name in "General" at `ruta`; on success `ruta` becomes the
// settings path.
bool RegistraProgramaIni(const std::string& ruta);
// The settings path; when unset, CarpetaPrograma + NombrePrograma + ".ini" from now on. Empty
// in SoloMemoria.
std::string RutaIni();
// Forgets the settings path and the mode (tests).
void ReiniciaRutaIni();
// Why the file at `ruta` (empty: the settings path) cannot be written now, as an errno: not a
// plain file, no permission, or a file that cannot be made in its folder (a full disk, a
// read-only file system). 0 when nothing shows a reason.
int ErrorEscrituraIni(const std::string& ruta = {});

// An empty ruta means RutaIni. EscribeIni is false when the file is read-only or cannot be
// read or replaced, and for the settings path in SoloLectura or SoloMemoria. LeeIni gives
// `defecto` for a missing file, section or key and an empty text when the file cannot be
// read; it never creates a file. LeeSeccionIni is true with two empty lists for a missing
// file or section and false when the file cannot be read.
bool EscribeIni(const std::string& seccion, const std::string& clave, const std::string& valor,
                const std::string& ruta = {});
std::string LeeIni(const std::string& seccion, const std::string& clave, const std::string& defecto,
                   const std::string& ruta = {});
bool LeeSeccionIni(const std::string& seccion, std::vector<std::string>& claves, std::vector<std::string>& valores,
                   const std::string& ruta = {});

// For callers that read many keys at once (window placement): the file read whole (a missing
// file reads as empty; false when it cannot be read). A change of some keys goes through
// ActualizaFicheroIni, so nothing written between the read and the write is lost.
bool CargaFicheroIni(const std::string& ruta, IniFile& ini);
// One read-change-write under the lock: the file read whole (missing: empty), `cambia`
// applied, the text written back when it changed or the file was missing. False, with
// nothing written, for a read-only or unreadable file, a lock not had within five seconds,
// or `cambia` returning false; false also when the write fails.
bool ActualizaFicheroIni(const std::string& ruta, const std::function<bool(IniFile&)>& cambia);

}  // namespace tk
