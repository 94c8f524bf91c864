/*
 * Tests the PO catalogue reader at two levels. LeeTextoPo turns text into raw entries that keep
 * the context, id, translation, fuzzy flag and starting line. CargaTexto and CargaFichero load a
 * CatalogoPo that answers Traduce(context, id) with fallbacks and reports errors that name a line.
 * The free tk::Traduce goes through the catalogue set by FijaCatalogoActivo, or gives back the id
 * when none is set. The last test checks that the catalogues shipped in the source tree load and
 * hold the same messages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "tests/support/test_support.h"
#include "toolkit/core/po_catalog.h"

namespace {

// Header entry with an empty msgid: its Language field is what Idioma() reports ("ca" below), and
// the last case of the first test checks that it never acts as a translation of the empty id.
const char* const kCabecera =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Language: ca\\n\"\n"
    "\n";

// Joins the error list into one line for failure output; each item is followed by " | ", so {"a",
// "b"} gives "a | b | ".
std::string Une(const std::vector<std::string>& l) {
  std::string r;
  for (const std::string& s : l) r += s + " | ";
  return r;
}

TEST(PoReader, TranslatesWhatTheFileSays) {
  // The indented continuation line shows that whitespace before a quoted string is accepted, and
  // the "#~" pair shows that obsolete entries are read as comments.
  const std::string texto = std::string(kCabecera) +
                            "# translator comment\n"
                            "#: unit.Aceptar\n"
                            "msgid \"Aceptar\"\n"
                            "msgstr \"D'acord\"\n"
                            "\n"
                            "msgctxt \"TFormA\"\n"
                            "msgid \"Borrar\"\n"
                            "msgstr \"Esborra\"\n"
                            "\n"
                            "msgctxt \"TFormB\"\n"
                            "msgid \"Borrar\"\n"
                            "msgstr \"Neteja\"\n"
                            "\n"
                            "msgid \"Pegar\"\n"
                            "msgstr \"Enganxa\"\n"
                            "msgctxt \"TFormA\"\n"
                            "msgid \"Pegar\"\n"
                            "msgstr \"Enganxa A\"\n"
                            "\n"
                            "msgid \"\"\n"
                            "\"Primera \"\n"
                            "  \"línea\\n\"\n"
                            "\"segunda\"\n"
                            "msgstr \"\"\n"
                            "\"Primera \"\n"
                            "\"línia\\nsegona\"\n"
                            "\n"
                            "msgid \"a\\tb \\\"c\\\" d\\\\e\\nf\"\n"
                            "msgstr \"A\\tB \\\"C\\\" D\\\\E\\nF\"\n"
                            "\n"
                            "#, fuzzy\n"
                            "msgid \"Pausa\"\n"
                            "msgstr \"Pausa difusa\"\n"
                            "\n"
                            "#, c-format, fuzzy\n"
                            "msgid \"Cancelar\"\n"
                            "msgstr \"Cancel·la difusa\"\n"
                            "\n"
                            "msgid \"Continuar\"\n"
                            "msgstr \"Continua\"\n"
                            "\n"
                            "msgid \"Reanudar\"\n"
                            "msgstr \"\"\n"
                            "\n"
                            "#~ msgid \"Viejo\"\n"
                            "#~ msgstr \"Vell\"\n"
                            "\n"
                            "msgid \"un fichero\"\n"
                            "msgid_plural \"%d ficheros\"\n"
                            "msgstr[0] \"un arxiu\"\n"
                            "msgstr[1] \"%d arxius\"\n"
                            "\n"
                            "msgid \"Octal \\303\\251 y \\x41\"\n"
                            "msgstr \"ok\"\n";

  tk::CatalogoPo catalogo;
  // On failure the streamed error list tells which line was rejected.
  ASSERT_TRUE(catalogo.CargaTexto(texto)) << Une(catalogo.Errores());
  EXPECT_EQ(catalogo.Idioma(), "ca");

  struct Caso {
    const char* contexto;
    const char* id;
    const char* esperado;
    const char* por;
  };
  // The fallback only runs one way: an unknown context falls back to the entry without context,
  // but an empty context never finds an entry that has one. A missing, fuzzy or empty translation
  // gives back the id unchanged.
  const Caso casos[] = {
      {"", "Aceptar", "D'acord", "plain entry"},
      {"Cualquiera", "Aceptar", "D'acord", "unknown context falls back to the entry without context"},
      {"TFormA", "Borrar", "Esborra", "msgctxt picks the entry"},
      {"TFormB", "Borrar", "Neteja", "msgctxt picks the entry"},
      {"TFormC", "Borrar", "Borrar", "no entry for that context and none without context"},
      {"", "Borrar", "Borrar", "every Borrar entry has a context"},
      {"", "Pegar", "Enganxa", "entry without context"},
      {"TFormA", "Pegar", "Enganxa A", "the exact pair wins over the entry without context"},
      {"", "Primera línea\nsegunda", "Primera línia\nsegona", "multi-line strings are joined"},
      {"", "a\tb \"c\" d\\e\nf", "A\tB \"C\" D\\E\nF", "escapes \\t \\\" \\\\ \\n"},
      {"", "Pausa", "Pausa", "fuzzy entry skipped"},
      {"", "Cancelar", "Cancelar", "fuzzy among other flags skipped"},
      {"", "Continuar", "Continua", "the fuzzy flag covers only the next entry"},
      {"", "Reanudar", "Reanudar", "empty msgstr is untranslated"},
      {"", "Viejo", "Viejo", "obsolete entries are comments"},
      {"", "un fichero", "un arxiu", "plural entry gives msgstr[0]"},
      {"", "Octal é y A", "ok", "octal and hex escapes"},
      {"", "", "", "the header is no translation"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(catalogo.Traduce(c.contexto, c.id), c.esperado) << "(" << c.contexto << ", " << c.id << "): " << c.por;
  }
  // Counts only usable translations: the two Aceptar/Borrar pairs, both Pegar entries, the
  // multi-line and escape entries, Continuar, the plural and the octal entry make 10; the header,
  // both fuzzy entries, the empty msgstr and the obsolete pair are left out.
  EXPECT_EQ(catalogo.Cuenta(), 10u);
}

TEST(PoReader, KeepsEveryEntryWithItsFlags) {
  // Raw reading accepts a leading UTF-8 BOM, CRLF line ends and a last line with no newline.
  const tk::LecturaPo l = tk::LeeTextoPo(
      "\xEF\xBB\xBFmsgid \"\"\r\nmsgstr \"Language: fr\\n\"\r\n\r\n"
      "#, fuzzy\r\nmsgctxt \"X\"\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n"
      "msgid \"c\"\r\nmsgstr \"\"");
  ASSERT_TRUE(l.errores.empty()) << Une(l.errores);
  // Unlike a loaded catalogue, the raw list keeps the header and the fuzzy entry, so three entries
  // come back.
  ASSERT_EQ(l.entradas.size(), 3u);
  EXPECT_EQ(l.entradas[0].traduccion, "Language: fr\n");
  EXPECT_TRUE(l.entradas[1].difusa);
  EXPECT_EQ(l.entradas[1].contexto, "X");
  EXPECT_EQ(l.entradas[1].traduccion, "b");
  EXPECT_EQ(l.entradas[1].linea, 5);
  EXPECT_FALSE(l.entradas[2].difusa);
  EXPECT_EQ(l.entradas[2].id, "c");
  EXPECT_EQ(l.entradas[2].linea, 8);
}

TEST(PoReader, RejectsBrokenCatalogues) {
  struct Caso {
    const char* texto;
    const char* lineaEsperada;  // start of the first error
  };
  // In order: an unclosed quote, msgstr without msgid, the unknown escape \q, text after the
  // string, a stray word, a loose string, a msgid with no msgstr at end of file (reported where
  // that entry starts), two msgids, two msgstrs, a comment inside an entry, msgstr[0] with no
  // msgid_plural, and a header charset other than UTF-8.
  const Caso casos[] = {
      {"msgid \"abc\nmsgstr \"x\"\n", "Línea 1:"},
      {"msgstr \"x\"\n", "Línea 1:"},
      {"msgid \"a\\q\"\nmsgstr \"x\"\n", "Línea 1:"},
      {"msgid \"a\" b\nmsgstr \"x\"\n", "Línea 1:"},
      {"msgid \"a\"\nmsgstr \"x\"\nhola\n", "Línea 3:"},
      {"# c\n\"suelto\"\nmsgid \"a\"\nmsgstr \"x\"\n", "Línea 2:"},
      {"msgid \"a\"\nmsgstr \"x\"\n\nmsgid \"b\"\n", "Línea 4:"},
      {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"x\"\n", "Línea 2:"},
      {"msgid \"a\"\nmsgstr \"x\"\nmsgstr \"y\"\n", "Línea 3:"},
      {"msgid \"a\"\n# comentario\nmsgstr \"x\"\n", "Línea 2:"},
      {"msgid \"a\"\nmsgstr[0] \"x\"\n", "Línea 2:"},
      {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", "Línea 1:"},
  };
  for (const Caso& c : casos) {
    tk::CatalogoPo catalogo;
    EXPECT_FALSE(catalogo.CargaTexto(c.texto)) << c.texto;
    ASSERT_FALSE(catalogo.Errores().empty()) << c.texto;
    // rfind with position 0 equals 0 only when the message begins with the expected prefix.
    EXPECT_EQ(catalogo.Errores()[0].rfind(c.lineaEsperada, 0), 0u)
        << c.texto << "\nexpected " << c.lineaEsperada << "\ngot " << catalogo.Errores()[0];
    // A rejected text leaves nothing loaded, not even the entries parsed before the error.
    EXPECT_EQ(catalogo.Cuenta(), 0u) << c.texto;
  }
}

TEST(PoReader, FailedLoadLeavesNoOldTranslations) {
  tk::CatalogoPo catalogo;
  ASSERT_TRUE(catalogo.CargaTexto("msgid \"a\"\nmsgstr \"b\"\n"));
  // A file that cannot be read still empties the catalogue, so the earlier "a" goes back to being
  // untranslated.
  EXPECT_FALSE(catalogo.CargaFichero((prueba::CarpetaNueva() / "no-existe.po").string()));
  EXPECT_EQ(catalogo.Traduce("", "a"), "a");
  EXPECT_FALSE(catalogo.Errores().empty());
}

TEST(PoReader, EmptyFileIsAValidCatalogue) {
  tk::CatalogoPo catalogo;
  EXPECT_TRUE(catalogo.CargaTexto(""));
  EXPECT_EQ(catalogo.Cuenta(), 0u);
}

TEST(Traduce, UsesTheCatalogueInForceElseTheDefault) {
  EXPECT_EQ(tk::Traduce("informe", "Casa"), "Casa");
  auto catalogo = std::make_shared<tk::CatalogoPo>();
  // The catalogue is shared, so the active one stays alive while tk::Traduce uses it.
  ASSERT_TRUE(catalogo->CargaTexto("msgctxt \"informe\"\nmsgid \"Casa\"\nmsgstr \"House\"\n"));
  tk::FijaCatalogoActivo(catalogo);
  EXPECT_EQ(tk::Traduce("informe", "Casa"), "House");
  EXPECT_EQ(tk::Traduce("informe", "Signo"), "Signo");
  // Passing nullptr drops the active catalogue and restores the default of returning the id.
  tk::FijaCatalogoActivo(nullptr);
  EXPECT_EQ(tk::Traduce("informe", "Casa"), "Casa");
}

// Every shipped catalogue must load and hold the same messages, translated in every
// language but Spanish, whose texts are the ids themselves.
TEST(ShippedCatalogues, LoadAndHoldTheSameMessages) {
  // The source tree from the environment, else from this file's own path.
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  const std::filesystem::path raiz = fuente ? std::filesystem::path(fuente)
                                            : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  const std::filesystem::path carpeta = raiz / "resources" / "languages";
  ASSERT_TRUE(std::filesystem::is_directory(carpeta)) << carpeta;
  // Per language, the set of (context, id) pairs it holds; a set makes order and duplicates
  // irrelevant to the comparison.
  std::map<std::string, std::set<std::pair<std::string, std::string>>> mensajes;
  for (const char* idioma : {"es", "ca", "fr", "en"}) {
    const std::string ruta = (carpeta / (std::string("Merivant.") + idioma + ".po")).string();
    // Read twice: the raw entries give the fuzzy flags and lines, which the loaded catalogue does
    // not expose.
    const tk::LecturaPo lectura = tk::LeeTextoPo(prueba::LeeFichero(ruta));
    tk::CatalogoPo catalogo;
    ASSERT_TRUE(catalogo.CargaFichero(ruta)) << ruta << ": " << Une(catalogo.Errores());
    EXPECT_EQ(catalogo.Idioma(), idioma) << ruta;
    for (const tk::EntradaPo& e : lectura.entradas) {
      // Skips the header entry.
      if (e.id.empty()) continue;
      mensajes[idioma].insert({e.contexto, e.id});
      if (std::string(idioma) != "es") {
        EXPECT_FALSE(e.difusa || e.traduccion.empty()) << ruta << " line " << e.linea << ": " << e.id;
      }
    }
  }
  for (const auto& [idioma, lista] : mensajes) {
    // Every language is compared with Spanish, Spanish with itself included.
    EXPECT_EQ(lista, mensajes["es"]) << "Merivant." << idioma << ".po differs from Merivant.es.po";
  }
}

}  // namespace
