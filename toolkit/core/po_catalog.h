#pragma once
// Translation catalogues in the gettext ".po" format: an own reader (msgctxt, multi-line
// strings, C escapes, "#, fuzzy" flags), a lookup by (context, Spanish text) and the
// catalogue in force, which `Traduce` reads. The window layer's translator asks the same
// catalogue through `CatalogoPo::Busca`.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tk {

// One message of a catalogue as written in the file.
struct EntradaPo {
  std::string contexto;    // msgctxt; empty when absent
  std::string id;          // msgid: the Spanish default text
  std::string idPlural;    // msgid_plural; empty when absent
  std::string traduccion;  // msgstr, or msgstr[0] of a plural entry; empty = untranslated
  bool difusa = false;     // flagged "#, fuzzy"
  int linea = 0;           // line of the entry's first keyword, from 1
};

struct LecturaPo {
  std::vector<EntradaPo> entradas;   // every entry in file order, the header (empty msgid) included
  std::vector<std::string> errores;  // "Línea n: ..." for each syntax error
};

// Parses the text of a ".po" file. Never throws; a text with errors still returns the
// entries read before and after each bad line.
LecturaPo LeeTextoPo(std::string_view texto);

// The translations of one catalogue: only entries that are neither fuzzy nor untranslated.
class CatalogoPo {
 public:
  // False, leaving the catalogue empty, when the text has syntax errors or declares a
  // character set other than UTF-8.
  bool CargaTexto(std::string_view texto);
  // False when the file cannot be read or CargaTexto fails.
  bool CargaFichero(const std::string& ruta);

  // Translation of id in contexto; when that pair is absent, of id without context.
  // Null when untranslated.
  const std::string* Busca(std::string_view contexto, std::string_view id) const;
  // The translation, else `defecto` itself.
  std::string Traduce(std::string_view contexto, std::string_view defecto) const;

  std::size_t Cuenta() const { return traducciones_.size(); }
  // The "Language" field of the header ("fr"); empty when absent.
  const std::string& Idioma() const { return idioma_; }
  const std::vector<std::string>& Errores() const { return errores_; }

 private:
  std::unordered_map<std::string, std::string> traducciones_;
  std::string idioma_;
  std::vector<std::string> errores_;
};

// The catalogue in force; null until a language is applied. Readers keep their copy of the
// pointer, so a language switch never changes a catalogue under them.
std::shared_ptr<const CatalogoPo> CatalogoActivo();
// Installs a catalogue (null: none); done by the language switch.
void FijaCatalogoActivo(std::shared_ptr<const CatalogoPo> catalogo);

// A translatable text: its translation in the catalogue in force, else the Spanish default.
std::string Traduce(std::string_view contexto, std::string_view defectoEspanol);

}  // namespace tk
