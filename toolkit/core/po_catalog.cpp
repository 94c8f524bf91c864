/*
 * Parses gettext .po text into entries and builds a lookup catalogue from them. LectorPo walks the
 * text line by line as a small state machine over msgctxt, msgid, msgid_plural and msgstr. It
 * appends quoted continuation strings to the field opened last and collects every error with its
 * line number. CatalogoPo::CargaTexto rejects text with any error, reads the charset and language
 * from the header entry, and keeps translations that are neither fuzzy nor empty, keyed by context
 * and id. The active catalogue is a shared pointer swapped under a mutex, so a reader keeps the
 * copy it took while another is installed.
 */
#include "toolkit/core/po_catalog.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "toolkit/core/text_utils.h"

namespace tk {
namespace {

// gettext joins context and id with EOT in its own lookup keys.
std::string Clave(std::string_view contexto, std::string_view id) {
  // With context "menu" and id "Open" the key is "menu", EOT, "Open"; without context it is just
  // the id.
  std::string clave;
  if (!contexto.empty()) {
    clave.append(contexto);
    clave += '\x04';
  }
  clave.append(id);
  return clave;
}

// No newline here: lines are already split and a trailing CR is removed before this is used.
bool EsEspacio(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view SinEspaciosInicio(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && EsEspacio(s[i])) ++i;
  return s.substr(i);
}

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one quoted string at the start of s (blanks after it allowed) into destino.
// Returns an error text, empty on success.
std::string LeeCadena(std::string_view s, std::string& destino) {
  // On failure destino may already hold part of the text; the caller only records the error.
  if (s.empty() || s[0] != '"') return "se esperaba un texto entre comillas";
  std::size_t i = 1;
  for (;;) {
    if (i >= s.size()) return "texto sin cerrar";
    const char c = s[i++];
    if (c == '"') break;
    if (c != '\\') {
      destino += c;
      continue;
    }
    if (i >= s.size()) return "texto sin cerrar";
    const char e = s[i++];
    switch (e) {
      case 'n': destino += '\n'; break;
      case 't': destino += '\t'; break;
      case 'r': destino += '\r'; break;
      case '"': destino += '"'; break;
      case '\\': destino += '\\'; break;
      case '\'': destino += '\''; break;
      case '?': destino += '?'; break;
      case 'a': destino += '\a'; break;
      case 'b': destino += '\b'; break;
      case 'f': destino += '\f'; break;
      case 'v': destino += '\v'; break;
      case 'x': {
        int valor = 0;
        int digitos = 0;
        // At most two hex digits are read, so in "\x4142" the last two digits stay as plain text.
        for (; i < s.size() && digitos < 2 && ValorHex(s[i]) >= 0; ++i, ++digitos) valor = valor * 16 + ValorHex(s[i]);
        if (digitos == 0) return "secuencia \\x sin cifras";
        destino += static_cast<char>(valor);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          int valor = e - '0';
          // Up to three octal digits; a value above 255 keeps only its low byte.
          for (int d = 1; d < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++d) valor = valor * 8 + (s[i++] - '0');
          destino += static_cast<char>(valor & 0xFF);
          break;
        }
        return std::string("secuencia de escape desconocida \\") + e;
    }
  }
  // After the closing quote only blanks may follow, so any trailing text is an error.
  for (; i < s.size(); ++i) {
    if (!EsEspacio(s[i])) return "texto inesperado tras las comillas";
  }
  return {};
}

// True when a "#," comment line carries the fuzzy flag.
bool TieneMarcaDifusa(std::string_view linea) {
  // Skips the "#," and splits the flags on commas, so "#, fuzzy, c-format" is found fuzzy.
  for (const std::string& marca : DivideTexto(linea.substr(2), ",", /*recortar=*/true, /*saltaVacios=*/true)) {
    if (marca == "fuzzy") return true;
  }
  return false;
}

class LectorPo {
 public:
  LecturaPo Lee(std::string_view texto) {
    // A UTF-8 byte order mark at the start is skipped.
    if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
    int numero = 0;
    std::size_t inicio = 0;
    for (;;) {
      std::size_t fin = texto.find('\n', inicio);
      if (fin == std::string_view::npos) fin = texto.size();
      std::string_view linea = texto.substr(inicio, fin - inicio);
      // Lines ending in CRLF lose the CR here.
      if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
      LeeLinea(SinEspaciosInicio(linea), ++numero);
      if (fin == texto.size()) break;
      inicio = fin + 1;
    }
    // At the end an entry with its msgstr is kept; one stopped at msgctxt, msgid or msgid_plural
    // is an error.
    if (estado_ == Estado::Traduccion) {
      Cierra();
    } else if (estado_ != Estado::Ninguna) {
      Error(entrada_.linea, "entrada sin msgstr al final del fichero");
    }
    return std::move(lectura_);
  }

 private:
  // Where the open entry stands: the last keyword read.
  enum class Estado { Ninguna, Contexto, Id, Plural, Traduccion };

  void Error(int numero, const std::string& texto) {
    lectura_.errores.push_back("Línea " + std::to_string(numero) + ": " + texto);
  }

  void Cierra() {
    lectura_.entradas.push_back(std::move(entrada_));
    entrada_ = {};
    estado_ = Estado::Ninguna;
    destino_ = nullptr;
  }

  // Drops an entry that cannot be completed, so the next keyword starts cleanly.
  void Descarta(int numero, const std::string& error) {
    Error(numero, error);
    entrada_ = {};
    estado_ = Estado::Ninguna;
    destino_ = nullptr;
  }

  // The fuzzy flag read from comments before the entry moves onto it and is cleared for the next
  // one.
  void Abre(int numero) {
    entrada_ = {};
    entrada_.difusa = difusaPendiente_;
    entrada_.linea = numero;
    difusaPendiente_ = false;
    plural_ = false;
  }

  void LeeLinea(std::string_view linea, int numero) {
    if (linea.empty()) return;
    if (linea[0] == '#') {
      // A comment after msgstr closes the entry; a comment before any msgstr drops the unfinished
      // entry with an error.
      if (estado_ == Estado::Traduccion) Cierra();
      if (estado_ != Estado::Ninguna) Descarta(numero, "comentario dentro de una entrada");
      // The fuzzy flag waits for the next entry that Abre opens.
      if (linea.substr(0, 2) == "#," && TieneMarcaDifusa(linea)) difusaPendiente_ = true;
      return;
    }
    if (linea[0] == '"') {
      // Reached after an unrecognised line or a dropped entry, since both leave no field to
      // extend.
      if (destino_ == nullptr) {
        Error(numero, "texto suelto fuera de una entrada");
        return;
      }
      const std::string error = LeeCadena(linea, *destino_);
      if (!error.empty()) Error(numero, error);
      return;
    }

    std::size_t largo = 0;
    while (largo < linea.size() && !EsEspacio(linea[largo]) && linea[largo] != '"') ++largo;
    const std::string_view clave = linea.substr(0, largo);
    const std::string_view resto = SinEspaciosInicio(linea.substr(largo));

    if (clave == "msgctxt") {
      if (estado_ == Estado::Traduccion) Cierra();
      if (estado_ != Estado::Ninguna) Descarta(numero, "msgctxt dentro de una entrada");
      Abre(numero);
      estado_ = Estado::Contexto;
      destino_ = &entrada_.contexto;
    } else if (clave == "msgid") {
      if (estado_ == Estado::Traduccion) Cierra();
      // After msgctxt the same entry keeps its context. A second msgid without msgstr drops the
      // first entry, and the Ninguna state then opens a fresh one.
      if (estado_ == Estado::Id || estado_ == Estado::Plural) Descarta(numero, "msgid repetido sin msgstr");
      if (estado_ == Estado::Ninguna) Abre(numero);
      estado_ = Estado::Id;
      destino_ = &entrada_.id;
    } else if (clave == "msgid_plural") {
      if (estado_ != Estado::Id) return Descarta(numero, "msgid_plural fuera de lugar");
      estado_ = Estado::Plural;
      plural_ = true;
      destino_ = &entrada_.idPlural;
    } else if (clave == "msgstr") {
      if (estado_ != Estado::Id) {
        if (estado_ == Estado::Traduccion) return Descarta(numero, "msgstr repetido");
        if (estado_ == Estado::Plural) return Descarta(numero, "se esperaba msgstr[0]");
        return Descarta(numero, "msgstr sin msgid");
      }
      estado_ = Estado::Traduccion;
      destino_ = &entrada_.traduccion;
    } else if (clave.substr(0, 7) == "msgstr[" && clave.back() == ']') {
      // msgstr[n] is allowed right after msgid_plural or after another msgstr[n].
      if (!plural_ || (estado_ != Estado::Plural && estado_ != Estado::Traduccion)) {
        return Descarta(numero, "msgstr[n] sin msgid_plural");
      }
      estado_ = Estado::Traduccion;
      // Only msgstr[0] is kept: the program's texts have no plural forms.
      descarte_.clear();
      destino_ = clave == "msgstr[0]" ? &entrada_.traduccion : &descarte_;
    } else {
      Error(numero, "línea no reconocida");
      // Cleared so following quoted lines are reported instead of being appended to the previous
      // field.
      destino_ = nullptr;
      return;
    }
    // An error in the string is recorded but the entry is kept; CargaTexto still rejects the whole
    // text.
    const std::string error = LeeCadena(resto, *destino_);
    if (!error.empty()) Error(numero, error);
  }

  LecturaPo lectura_;
  EntradaPo entrada_;
  Estado estado_ = Estado::Ninguna;
  bool plural_ = false;
  bool difusaPendiente_ = false;
  std::string* destino_ = nullptr;
  std::string descarte_;
};

// Value of "Campo: valor" in the header text; empty when absent.
std::string CampoCabecera(const std::string& cabecera, std::string_view campo) {
  for (const std::string& linea : DivideLineas(cabecera)) {
    const std::size_t dos = linea.find(':');
    if (dos == std::string::npos) continue;
    // Field names are compared trimmed and without case; the first match wins and its value is
    // trimmed.
    if (TextosIguales(Recorta(linea.substr(0, dos)), campo, kOpcSinCaso)) return Recorta(linea.substr(dos + 1));
  }
  return {};
}

bool JuegoCaracteresAdmitido(const std::string& tipo) {
  const std::size_t pos = Minusculas(tipo).find("charset=");
  // With no charset given the text is accepted. "text/plain; charset=utf-8" upper-cases to "UTF-8"
  // and is accepted.
  if (pos == std::string::npos) return true;
  std::string juego = Mayusculas(Recorta(tipo.substr(pos + 8)));
  const std::size_t fin = juego.find(';');
  if (fin != std::string::npos) juego = Recorta(juego.substr(0, fin));
  // "CHARSET" is the placeholder of a fresh template.
  return juego == "UTF-8" || juego == "UTF8" || juego == "CHARSET" || juego == "ASCII" || juego == "US-ASCII";
}

std::mutex mutexActivo;
// Shared so a caller holding a catalogue keeps it alive after another is installed.
std::shared_ptr<const CatalogoPo> catalogoActivo;

}  // namespace

LecturaPo LeeTextoPo(std::string_view texto) { return LectorPo().Lee(texto); }

bool CatalogoPo::CargaTexto(std::string_view texto) {
  // Cleared first, so every failed load leaves an empty catalogue, not the previous one.
  traducciones_.clear();
  idioma_.clear();
  errores_.clear();
  LecturaPo lectura = LeeTextoPo(texto);
  // Any parse error rejects the whole text.
  if (!lectura.errores.empty()) {
    errores_ = std::move(lectura.errores);
    return false;
  }
  std::unordered_map<std::string, std::string> traducciones;
  std::string idioma;
  for (EntradaPo& e : lectura.entradas) {
    // The header entry has an empty id and no context; its msgstr holds the "Field: value" lines.
    if (e.id.empty() && e.contexto.empty()) {
      const std::string tipo = CampoCabecera(e.traduccion, "Content-Type");
      if (!JuegoCaracteresAdmitido(tipo)) {
        errores_.push_back("Línea " + std::to_string(e.linea) + ": juego de caracteres no admitido: " + tipo);
        return false;
      }
      idioma = CampoCabecera(e.traduccion, "Language");
      continue;
    }
    // Fuzzy and untranslated entries are skipped, so Traduce falls back to the given text for
    // them.
    if (e.difusa || e.traduccion.empty()) continue;
    // The first of two equal entries wins.
    traducciones.try_emplace(Clave(e.contexto, e.id), std::move(e.traduccion));
  }
  // Built in locals, so a charset rejection partway leaves the members empty.
  traducciones_ = std::move(traducciones);
  idioma_ = std::move(idioma);
  return true;
}

bool CatalogoPo::CargaFichero(const std::string& ruta) {
  // Read in binary so CRs reach the reader, which strips them.
  std::ifstream f(ruta, std::ios::binary);
  if (!f) {
    traducciones_.clear();
    idioma_.clear();
    errores_ = {"No se puede leer " + ruta};
    return false;
  }
  std::ostringstream contenido;
  contenido << f.rdbuf();
  if (f.bad()) {
    traducciones_.clear();
    idioma_.clear();
    errores_ = {"No se puede leer " + ruta};
    return false;
  }
  return CargaTexto(contenido.str());
}

// An empty id finds nothing, so the header is never returned as a translation.
const std::string* CatalogoPo::Busca(std::string_view contexto, std::string_view id) const {
  if (id.empty()) return nullptr;
  auto it = traducciones_.find(Clave(contexto, id));
  // An entry with the context is preferred; failing that, the same id without context is used.
  if (it == traducciones_.end() && !contexto.empty()) it = traducciones_.find(Clave({}, id));
  return it == traducciones_.end() ? nullptr : &it->second;
}

// The default text itself is the lookup id and the fallback.
std::string CatalogoPo::Traduce(std::string_view contexto, std::string_view defecto) const {
  const std::string* t = Busca(contexto, defecto);
  return t ? *t : std::string(defecto);
}

std::shared_ptr<const CatalogoPo> CatalogoActivo() {
  // Returns a copy of the pointer taken under the lock, safe to use while another thread replaces
  // the active catalogue.
  std::lock_guard<std::mutex> cierre(mutexActivo);
  return catalogoActivo;
}

void FijaCatalogoActivo(std::shared_ptr<const CatalogoPo> catalogo) {
  std::lock_guard<std::mutex> cierre(mutexActivo);
  catalogoActivo = std::move(catalogo);
}

std::string Traduce(std::string_view contexto, std::string_view defectoEspanol) {
  const std::shared_ptr<const CatalogoPo> catalogo = CatalogoActivo();
  // With no active catalogue the Spanish default is returned unchanged.
  return catalogo ? catalogo->Traduce(contexto, defectoEspanol) : std::string(defectoEspanol);
}

}  // namespace tk
