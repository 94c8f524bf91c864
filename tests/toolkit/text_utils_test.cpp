/*
 * Tests the tk text helpers: UTF-8 lengths, positions and cuts; case mapping; accent folding and
 * character filters; own and locale-aware collation; word search; splitting and joining; yes/no
 * word lists; and the reversible text coding. Most tests build a table of cases, each a label, a
 * lambda making the call and the expected value. A shared loop or CompruebaTextos runs each lambda
 * and, on a mismatch, reports the label with Muestra's byte view. The TextoComparaLocale fixture
 * sets the es-ES comparison locale before each of its tests and replaces it afterwards, and the
 * coding test must call IniciaTablasCodificacion before coding anything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/core/text_scrambler.h"
#include "toolkit/core/text_utils.h"

namespace {

using Lista = std::vector<std::string>;

// Bytes shown as text with the non-ASCII ones in hex, so a failure shows what differs.
std::string Muestra(const std::string& s) {
  // Wraps the text in single quotes so leading or trailing blanks show. Bytes 32 to 126 pass
  // through as they are; every other byte, including each byte of a multi-byte character, becomes
  // \xHH. For example, "ñ" (C3 B1) shows as '\xC3\xB1'.
  std::string r = "'";
  for (const char c : s) {
    // The cast matters where char is signed: 0xC3 would otherwise be negative, and shifting it
    // would index outside kHex.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127) {
      r += c;
    } else {
      // The high nibble picks the first digit and the low nibble the second. For 0xC3, b >> 4 is
      // 12 ('C') and b & 15 is 3 ('3').
      static const char kHex[] = "0123456789ABCDEF";
      r += "\\x";
      r += kHex[b >> 4];
      r += kHex[b & 15];
    }
  }
  return r + "'";
}

// Shows a list of texts as ['x', 'y'], each through the byte view above.
std::string Muestra(const Lista& l) {
  std::string r = "[";
  // r holds only "[" until the first entry is added, and each shown entry adds at least two quote
  // characters. So the ", " separator goes before the second and later entries only.
  for (const std::string& s : l) r += (r.size() > 1 ? ", " : "") + Muestra(s);
  return r + "]";
}

// A text case: the label printed on failure, a deferred call (so it runs inside the checking
// loop), and the expected bytes.
struct CasoTexto {
  const char* llamada;
  std::function<std::string()> haz;
  std::string esperado;
};

// Calls each lambda once and keeps the result, so the value compared is the same one printed in
// the message.
void CompruebaTextos(const std::vector<CasoTexto>& casos) {
  for (const CasoTexto& c : casos) {
    const std::string obtenido = c.haz();
    EXPECT_EQ(obtenido, c.esperado) << c.llamada << ": expected " << Muestra(c.esperado) << ", got "
                                    << Muestra(obtenido);
  }
}

// The integer counterpart of CasoTexto, used for lengths, positions and search results.
struct CasoEntero {
  const char* llamada;
  std::function<int()> haz;
  int esperado;
};

// "ñ" is two bytes, "€" three and "𝄞" four; "\xC3" alone is a lead byte cut off at the end.
TEST(TextoPartes, LengthsPositionsAndPartsCountCharacters) {
  // Lengths and positions count characters, not bytes, and positions are 1-based with 0 for not
  // found. In PosicionTexto('b','ñab',1), ñ is position 1 and a is 2, so b is 3. A lone lead byte,
  // or an incomplete three-byte sequence, counts as one character. An empty needle gives 0.
  const CasoEntero enteros[] = {
      {"LongitudTexto('')", [] { return tk::LongitudTexto(""); }, 0},
      {"LongitudTexto('añ€𝄞')", [] { return tk::LongitudTexto("añ€𝄞"); }, 4},
      {"LongitudTexto('a\\xC3')", [] { return tk::LongitudTexto("a\xC3"); }, 2},
      {"LongitudTexto('\\xE2\\x82')", [] { return tk::LongitudTexto("\xE2\x82"); }, 1},
      {"PosicionTexto('b','ñab',1)", [] { return tk::PosicionTexto("b", "ñab", 1); }, 3},
      {"PosicionTexto('a','aña',2)", [] { return tk::PosicionTexto("a", "aña", 2); }, 3},
      {"PosicionTexto('a','aña',4)", [] { return tk::PosicionTexto("a", "aña", 4); }, 0},
      {"PosicionTexto('','abc',1)", [] { return tk::PosicionTexto("", "abc", 1); }, 0},
      {"PosicionTexto('x','abc',1)", [] { return tk::PosicionTexto("x", "abc", 1); }, 0},
      {"PosicionTexto('cd','abc',1)", [] { return tk::PosicionTexto("cd", "abc", 1); }, 0},
      // the second byte of "ñ" alone is not a character of "ñ"
      {"PosicionTexto('\\xB1','ñ',1)", [] { return tk::PosicionTexto("\xB1", "ñ", 1); }, 0},
      {"UltimaPosicion('a','añaña')", [] { return tk::UltimaPosicion("a", "añaña"); }, 5},
      {"UltimaPosicion('ñ','añaña')", [] { return tk::UltimaPosicion("ñ", "añaña"); }, 4},
      {"UltimaPosicion('x','abc')", [] { return tk::UltimaPosicion("x", "abc"); }, 0},
      {"UltimaPosicion('a','')", [] { return tk::UltimaPosicion("a", ""); }, 0},
  };
  // Each integer case is checked with its label, so a failing row is named in the output.
  for (const CasoEntero& c : enteros) {
    EXPECT_EQ(c.haz(), c.esperado) << c.llamada;
  }
  // clang-format off
  CompruebaTextos({
      {"Izquierda('añ€b',3)", [] { return tk::Izquierda("añ€b", 3); }, "añ€"},
      {"IzquierdaUTF8('añ',9)", [] { return tk::IzquierdaUTF8("añ", 9); }, "añ"},
      {"Izquierda('añ',0)", [] { return tk::Izquierda("añ", 0); }, ""},
      {"Izquierda('añ',-1)", [] { return tk::Izquierda("añ", -1); }, ""},
      {"Derecha('añ€b',2)", [] { return tk::Derecha("añ€b", 2); }, "€b"},
      {"DerechaUTF8('añ',9)", [] { return tk::DerechaUTF8("añ", 9); }, "añ"},
      {"Derecha('añ',0)", [] { return tk::Derecha("añ", 0); }, ""},
      {"QuitaIzquierda('ñab',1)", [] { return tk::QuitaIzquierda("ñab", 1); }, "ab"},
      {"QuitaIzquierda('ñab',5)", [] { return tk::QuitaIzquierda("ñab", 5); }, ""},
      {"QuitaIzquierda('ñab',0)", [] { return tk::QuitaIzquierda("ñab", 0); }, "ñab"},
      {"QuitaDerecha('abñ',1)", [] { return tk::QuitaDerecha("abñ", 1); }, "ab"},
      {"QuitaDerecha('abñ',3)", [] { return tk::QuitaDerecha("abñ", 3); }, ""},
      {"QuitaDerecha('abñ',-2)", [] { return tk::QuitaDerecha("abñ", -2); }, "abñ"},
      {"Izquierda('a\\xE2',5)", [] { return tk::Izquierda("a\xE2", 5); }, "a\xE2"},
      {"Derecha('a\\xE2',1)", [] { return tk::Derecha("a\xE2", 1); }, "\xE2"},
      {"RecortaBytes('añb',2)", [] { return tk::RecortaBytes("añb", 2); }, "a"},
      {"RecortaBytes('añb',3)", [] { return tk::RecortaBytes("añb", 3); }, "añ"},
      {"RecortaBytes('añb',4)", [] { return tk::RecortaBytes("añb", 4); }, "añb"},
      {"RecortaBytes('añb',0)", [] { return tk::RecortaBytes("añb", 0); }, "añb"},
      {"RecortaBytes('€',2)", [] { return tk::RecortaBytes("€", 2); }, ""},
      {"RecortaBytes('ab\\xE2\\x82',3)", [] { return tk::RecortaBytes("ab\xE2\x82", 3); }, "ab"},
      {"Recorta(' \\t a b\\n\\x01')", [] { return tk::Recorta(" \t a b\n\x01"); }, "a b"},
      {"Recorta('\\xC2\\xA0a')", [] { return tk::Recorta("\xC2\xA0" "a"); }, "\xC2\xA0" "a"},
      {"Recorta('   ')", [] { return tk::Recorta("   "); }, ""},
  });
  // clang-format on
}

// Expected forms from the Unicode simple case mappings (UnicodeData.txt).
TEST(TextoCaso, SimpleCaseMappingKeepsCharactersAndInvalidBytes) {
  // clang-format off
  CompruebaTextos({
      {"Mayusculas('ñandú çà')", [] { return tk::Mayusculas("ñandú çà"); }, "ÑANDÚ ÇÀ"},
      {"MayusculasUTF8('straße ÿ')", [] { return tk::MayusculasUTF8("straße ÿ"); }, "STRAßE Ÿ"},
      {"Mayusculas('αβγ')", [] { return tk::Mayusculas("αβγ"); }, "ΑΒΓ"},
      {"Minusculas('ÑANDÚ ÁRBOL')", [] { return tk::Minusculas("ÑANDÚ ÁRBOL"); }, "ñandú árbol"},
      {"MinusculasUTF8('ΣΑ')", [] { return tk::MinusculasUTF8("ΣΑ"); }, "σα"},
      {"Mayusculas('a\\xFFb\\xC3')", [] { return tk::Mayusculas("a\xFF" "b\xC3"); }, "A\xFF" "B\xC3"},
      {"Mayusculas('x\\xE2\\x82')", [] { return tk::Mayusculas("x\xE2\x82"); }, "X\xE2\x82"},
      {"Capitaliza('éSTE es')", [] { return tk::Capitaliza("éSTE es"); }, "ÉSTE es"},
      {"Capitaliza('éSTE ES',true)", [] { return tk::Capitaliza("éSTE ES", true); }, "Éste es"},
      {"CapitalizaMinusculas('CONJUNCIÓN')", [] { return tk::CapitalizaMinusculas("CONJUNCIÓN"); }, "Conjunción"},
      {"Capitaliza('')", [] { return tk::Capitaliza(""); }, ""},
      {"MayusculasSinAcentos('ávila ñu')", [] { return tk::MayusculasSinAcentos("ávila ñu"); }, "AVILA ÑU"},
  });
  // clang-format on
}

// EsMayusculasDe answers what comparing with Mayusculas would, without mapping all the text.
TEST(TextoCaso, UpperCaseComparisonAgreesWithMayusculas) {
  // Holds a text, a candidate upper-case form, and whether the candidate is exactly Mayusculas of
  // the text.
  struct Caso {
    const char* texto;
    const char* mayusculas;
    bool iguales;
  };
  // The cases cover length mismatches both ways, both texts empty, invalid and truncated bytes
  // kept as they are, ß with no simple upper-case form, and Greek. "ab" against "Ab" is false
  // because every character must be upper case.
  const Caso casos[] = {
      {"josé", "JOSÉ", true},
      {"José", "JOSE", false},
      {"ab", "AB", true},
      {"abc", "AB", false},
      {"ab", "ABC", false},
      {"", "", true},
      {"", "A", false},
      {"a\xFF"
       "b",
       "A\xFF"
       "B",
       true},
      {"x\xE2\x82", "X\xE2\x82", true},
      {"straße", "STRAßE", true},
      {"αβγ", "ΑΒΓ", true},
      {"ab", "Ab", false},
  };
  // Each row is checked twice: against its expected answer, and against a full Mayusculas
  // comparison. A stale table entry and a disagreement with Mayusculas each show up separately.
  for (const Caso& c : casos) {
    EXPECT_EQ(tk::EsMayusculasDe(c.texto, c.mayusculas), c.iguales) << c.texto << " / " << c.mayusculas;
    EXPECT_EQ(tk::EsMayusculasDe(c.texto, c.mayusculas), tk::Mayusculas(c.texto) == c.mayusculas) << c.texto;
  }
}

// QuitaAcentos folds only accented vowels and Ý/ÿ, and keeps Ñ, Ç, Æ, ß and symbols.
// QuitaAcentosTodo also spells out ligatures and signs, turns characters outside its table into
// '?', and keeps invalid bytes. In NombreFicheroValido('Æ½€\xC3'), Æ gives "AE", ½ gives "1/2"
// with the '/' then replaced, and € and the lone \xC3 each become one '_', so the result is
// "AE1_2__".
TEST(TextoFiltros, FoldingAndFilters) {
  CompruebaTextos({
      {"QuitaAcentosTodo('½ €')", [] { return tk::QuitaAcentosTodo("½ €"); }, "1/2 ?"},
      {"QuitaAcentos('Ñandú')", [] { return tk::QuitaAcentos("Ñandú"); }, "Ñandu"},
      {"QuitaAcentos('ÀÉÎÕÜÝàéîõüýÿ')", [] { return tk::QuitaAcentos("ÀÉÎÕÜÝàéîõüýÿ"); }, "AEIOUYaeiouyy"},
      {"QuitaAcentos('ÇÆß½€')", [] { return tk::QuitaAcentos("ÇÆß½€"); }, "ÇÆß½€"},
      {"QuitaAcentosTodo('Æ±ß×þ¼¾')", [] { return tk::QuitaAcentosTodo("Æ±ß×þ¼¾"); }, "AE+-Sxb1/43/4"},
      {"QuitaAcentosTodo(nbsp ¡ º · ¿)", [] { return tk::QuitaAcentosTodo("\xC2\xA0¡º·¿"); }, " !0.?"},
      // "¨", a C1 control, a Greek letter and a four-byte character are not listed
      {"QuitaAcentosTodo('¨\\xC2\\x85α𝄞')", [] { return tk::QuitaAcentosTodo("¨\xC2\x85α𝄞"); }, "????"},
      {"QuitaAcentosTodo('ó\\xC3')", [] { return tk::QuitaAcentosTodo("ó\xC3"); }, "o\xC3"},
      {"QuitaAcentos('a\\xC3')", [] { return tk::QuitaAcentos("a\xC3"); }, "a\xC3"},
      {"QuitaAcentosTodo('\\x80\\xFF')", [] { return tk::QuitaAcentosTodo("\x80\xFF"); }, "\x80\xFF"},
      {"QuitaCedillaEnye('Çiña ÑÇç')", [] { return tk::QuitaCedillaEnye("Çiña ÑÇç"); }, "Cina NCc"},
      {"SustituirCaracteres('año€','ñ€a','n$á')", [] { return tk::SustituirCaracteres("año€", "ñ€a", "n$á"); }, "áno$"},
      {"SustituirCaracteres('abc','','')", [] { return tk::SustituirCaracteres("abc", "", ""); }, "abc"},
      {"FiltraCaracteres('a1ñ2n€','ñ12')", [] { return tk::FiltraCaracteres("a1ñ2n€", "ñ12"); }, "1ñ2"},
      {"FiltraCaracteres('abc','')", [] { return tk::FiltraCaracteres("abc", ""); }, ""},
      {"QuitaCaracteres('año nuevo','ñ ')", [] { return tk::QuitaCaracteres("año nuevo", "ñ "); }, "aonuevo"},
      {"QuitaCaracteres('ñn','n')", [] { return tk::QuitaCaracteres("ñn", "n"); }, "ñ"},
      {"SoloDigitos('-1.2a3-',false)", [] { return tk::SoloDigitos("-1.2a3-", false); }, "123"},
      {"SoloDigitos('-1.2a3-',true)", [] { return tk::SoloDigitos("-1.2a3-", true); }, "-123-"},
      {"SoloLetras('Ñá1-b€ç',false)", [] { return tk::SoloLetras("Ñá1-b€ç", false); }, "Ñábç"},
      {"SoloLetras('Ñá1-b€ç',true)", [] { return tk::SoloLetras("Ñá1-b€ç", true); }, "Ñabç"},
      {"SoloLetras('ßæ x\\xC3',false)", [] { return tk::SoloLetras("ßæ x\xC3", false); }, "x"},
      {"NombreFicheroValido('Carta: Año 1990/2')", [] { return tk::NombreFicheroValido("Carta: Año 1990/2"); },
       "Carta_ Ano 1990_2"},
      {"NombreFicheroValido('../x.txt')", [] { return tk::NombreFicheroValido("../x.txt"); }, "___x_txt"},
      {"NombreFicheroValido('(a)+b!-c_'d'')", [] { return tk::NombreFicheroValido("(a)+b!-c_'d'"); }, "(a)+b!-c_'d'"},
      {"NombreFicheroValido('Æ½€\\xC3')", [] { return tk::NombreFicheroValido("Æ½€\xC3"); }, "AE1_2__"},
  });
  // EsLetra takes exactly one character as a string. With plegar, accented vowels count as
  // letters, but ß still does not. An empty string, two characters or a lone lead byte give false.
  const struct {
    const char* caracter;
    bool plegar;
    bool esperado;
  } letras[] = {
      {"a", false, true}, {"Z", false, true},   {"ñ", false, true},    {"Ç", false, true}, {"á", false, false},
      {"á", true, true},  {"Ý", true, true},    {"ß", true, false},    {"1", true, false}, {"_", false, false},
      {"", true, false},  {"ab", false, false}, {"\xC3", true, false},
  };
  // Muestra shows the tested character in hex, because several of them are not printable.
  for (const auto& c : letras) {
    EXPECT_EQ(tk::EsLetra(c.caracter, c.plegar), c.esperado)
        << "EsLetra(" << Muestra(c.caracter) << ", " << c.plegar << ")";
  }
}

// The two sets are compared in characters. "ñ" and "nn" are both two bytes long but hold one and
// two characters, so the call is rejected.
TEST(TextoFiltros, SustituirCaracteresRejectsSetsOfDifferentLength) {
  const struct {
    const char* de;
    const char* a;
  } casos[] = {{"ab", "x"}, {"ñ", "nn"}, {"", "x"}};
  for (const auto& c : casos) {
    // A missing exception is recorded with ADD_FAILURE. An exception of another type is not caught
    // here, so it escapes and fails the test.
    try {
      tk::SustituirCaracteres("abc", c.de, c.a);
      // Reached only if the call returned normally.
      ADD_FAILURE() << "no exception for from " << Muestra(c.de) << ", to " << Muestra(c.a);
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "SustituirCaracteres: las cadenas de sustitución no tienen la misma longitud");
    }
  }
}

// Reduces any comparison result to -1, 0 or 1, since only the sign is specified. For example,
// Signo(-7) is 0 - 1 = -1.
int Signo(int v) { return (v > 0) - (v < 0); }

// Signs worked out by hand from the collation keys: vowels fold to their base letter,
// Ç Ð Ñ Ø Þ follow their base letter on the secondary key, three- and four-byte characters
// sort after everything else.
TEST(TextoColacion, OwnCollationOrdersByFoldedLetters) {
  // sinCaso ignores case. Without it, case breaks ties with upper before lower: "A" < "a", and "a"
  // > "B" because the case difference decides. Ñ sorts after every N word ("Ñ" > "Na") and before
  // O. Bytes of an incomplete sequence sort after a shorter prefix, and 0x80 sorts after 0x7F.
  const struct {
    const char* a;
    const char* b;
    bool sinCaso;
    int signo;
  } casos[] = {
      {"Ñu", "Nz", false, 1},        {"Ñu", "O", false, -1},       {"ç", "Ç", true, 0},
      {"ç", "Ç", false, 1},          {"Ñ", "N", false, 1},         {"Ñ", "Na", false, 1},
      {"Ça", "Cz", false, 1},        {"Ç", "D", false, -1},        {"€", "z", false, 1},
      {"€", "ÿ", false, 1},          {"𝄞", "€", false, 1},         {"€", "€", false, 0},
      {"€a", "€b", false, -1},       {"a€", "a", false, 1},        {"Ávila", "avila", true, 0},
      {"Ávila", "avila", false, -1}, {"Ávila", "Avila", false, 0}, {"A", "a", false, -1},
      {"a", "B", true, -1},          {"a", "B", false, 1},         {"", "", false, 0},
      {"", "a", false, -1},          {"a", "", false, 1},          {"ab", "abc", true, -1},
      {"ñ", "Ñ", true, 0},           {"ñ", "n", false, 1},         {"ñ", "o", false, -1},
      {"ø", "O", true, 1},           {"Þ", "C", false, -1},        {"Þ", "B", false, 1},
      {"\xC3", "\xC3", false, 0},    {"a\xC3", "a", false, 1},     {"abc", "ABD", true, -1},
      {"aBc", "abc", false, -1},     {"Ab", "AÑ", false, 1},       {"x\x80", "x\x7F", false, 1},
  };
  // The message shows both arguments as bytes, because many rows hold non-ASCII or invalid
  // sequences.
  for (const auto& c : casos) {
    const int r = Signo(tk::ComparaColacionUTF8(c.a, c.b, c.sinCaso));
    EXPECT_EQ(r, c.signo) << "ComparaColacionUTF8(" << Muestra(c.a) << ", " << Muestra(c.b) << ", " << c.sinCaso << ")";
  }
  // Both wrappers fold accents just like ComparaColacionUTF8: "é" equals "e", and with case
  // ignored it also equals "E".
  EXPECT_EQ(Signo(tk::ComparaColacion("é", "e")), 0);
  EXPECT_EQ(Signo(tk::ComparaColacionSinCaso("é", "E")), 0);
}

// The locale-aware comparisons under a fixed locale; orders limited to letters, digits and
// blanks (where CLDR root and Spanish tailoring agree with ordinary dictionary order).
class TextoComparaLocale : public ::testing::Test {
 protected:
  // Every test of this fixture compares under the es-ES locale.
  void SetUp() override { tk::FijaLocaleComparacion("es-ES"); }
  // Replaces the setting after each test, so es-ES is not left in force for tests outside this
  // fixture.
  void TearDown() override { tk::FijaLocaleComparacion(""); }
};

// opciones is a bit set: 1 ignores case, 2 ignores accents, and 3 ignores both. With 1, "Ávila" >
// "avila" because the accent still counts. Unlike the own collation, lower case sorts first here
// ("abc" < "ABC" with 0). ñ sorts between n and o, and a blank sorts before letters.
TEST_F(TextoComparaLocale, ComparisonOptionsPickTheRightComparison) {
  const struct {
    const char* a;
    const char* b;
    int opciones;
    int signo;
  } casos[] = {
      {"Ávila", "avila", 3, 0}, {"Ávila", "avila", 1, 1}, {"Ávila", "avila", 2, -1}, {"abc", "ABC", 1, 0},
      {"abc", "ABC", 0, -1},    {"abc", "abc", 0, 0},     {"b", "A", 0, 1},          {"a", "B", 0, -1},
      {"1", "a", 0, -1},        {"a b", "ab", 0, -1},     {"ñ", "o", 0, -1},         {"n", "ñ", 0, -1},
      {"ñ", "nz", 0, 1},        {"árbol", "arco", 1, -1}, {"ARBOL", "arco", 1, -1},  {"zeta", "Árbol", 1, 1},
  };
  for (const auto& c : casos) {
    const int r = Signo(tk::ComparaTextos(c.a, c.b, c.opciones));
    EXPECT_EQ(r, c.signo) << "ComparaTextos(" << Muestra(c.a) << ", " << Muestra(c.b) << ", " << c.opciones << ")";
    // TextosIguales must agree with ComparaTextos, being true exactly when the sign is 0.
    EXPECT_EQ(tk::TextosIguales(c.a, c.b, c.opciones), c.signo == 0)
        << "TextosIguales(" << Muestra(c.a) << ", " << Muestra(c.b) << ", " << c.opciones << ")";
  }
  // These wrappers are checked for the exact values 1 and -1, not only their sign.
  EXPECT_EQ(tk::ComparaCadenas("b", "a"), 1);
  EXPECT_EQ(tk::ComparaCadenasSinCaso("a", "B"), -1);
  // TextoEnLista uses the same options. "AVILA" matches "ávila" only when accents are ignored too
  // (3), not with case alone (1). An empty list never matches.
  EXPECT_TRUE(tk::TextoEnLista("AVILA", {"Madrid", "ávila"}, 3));
  EXPECT_FALSE(tk::TextoEnLista("AVILA", {"Madrid", "ávila"}, 1));
  EXPECT_FALSE(tk::TextoEnLista("x", {}, 3));
  // EmpiezaPor with options: "Ángulo" starts with "angu" only when both case and accents are
  // ignored. An empty prefix always matches, and a prefix longer than the text never does.
  EXPECT_TRUE(tk::EmpiezaPor("Ángulo recto", "angu", 3));
  EXPECT_FALSE(tk::EmpiezaPor("Ángulo recto", "angu", 0));
  EXPECT_TRUE(tk::EmpiezaPor("ab", "", 0));
  EXPECT_FALSE(tk::EmpiezaPor("a", "ab", 0));
}

// The arguments are needle, text, options and a 1-based start in characters. Bit 8 asks for whole
// words, on top of 1 (case) and 2 (accents). In 'ñsol sol' the first "sol" follows ñ, a letter, so
// the match is at 6 (ñ=1, s=2, o=3, l=4, blank=5). '_', ×, ÷ and « count as word boundaries, and é
// does not.
TEST(TextoBusca, SearchWithOptionsAndWholeWords) {
  const CasoEntero casos[] = {
      {"BuscaTexto('cat','the cat_x',8,1)", [] { return tk::BuscaTexto("cat", "the cat_x", 8, 1); }, 5},
      {"BuscaTexto('cat','concatenate',8,1)", [] { return tk::BuscaTexto("cat", "concatenate", 8, 1); }, 0},
      {"BuscaTexto('cat','concat cat',8,1)", [] { return tk::BuscaTexto("cat", "concat cat", 8, 1); }, 8},
      {"BuscaTexto('cat','cat',8,1)", [] { return tk::BuscaTexto("cat", "cat", 8, 1); }, 1},
      {"BuscaTexto('cat','cats cat',8,1)", [] { return tk::BuscaTexto("cat", "cats cat", 8, 1); }, 6},
      {"BuscaTexto('sol','ñsol sol',8,1)", [] { return tk::BuscaTexto("sol", "ñsol sol", 8, 1); }, 6},
      {"BuscaTexto('sol','(sol)',8,1)", [] { return tk::BuscaTexto("sol", "(sol)", 8, 1); }, 2},
      {"BuscaTexto('sol','2×sol÷3',8,1)", [] { return tk::BuscaTexto("sol", "2×sol÷3", 8, 1); }, 3},
      {"BuscaTexto('sol','«sol»',8,1)", [] { return tk::BuscaTexto("sol", "«sol»", 8, 1); }, 2},
      {"BuscaTexto('sol','solé',8,1)", [] { return tk::BuscaTexto("sol", "solé", 8, 1); }, 0},
      {"BuscaTexto('SOL','el sol',0,1)", [] { return tk::BuscaTexto("SOL", "el sol", 0, 1); }, 0},
      {"BuscaTexto('SOL','el sol',1,1)", [] { return tk::BuscaTexto("SOL", "el sol", 1, 1); }, 4},
      {"BuscaTexto('Ángel','un ángel',1,1)", [] { return tk::BuscaTexto("Ángel", "un ángel", 1, 1); }, 4},
      {"BuscaTexto('angel','un ÁNGEL',1,1)", [] { return tk::BuscaTexto("angel", "un ÁNGEL", 1, 1); }, 0},
      {"BuscaTexto('angel','un ángel',2,1)", [] { return tk::BuscaTexto("angel", "un ángel", 2, 1); }, 4},
      {"BuscaTexto('ANGEL','ñ ángel',3,1)", [] { return tk::BuscaTexto("ANGEL", "ñ ángel", 3, 1); }, 3},
      {"BuscaTexto('a','aña',0,2)", [] { return tk::BuscaTexto("a", "aña", 0, 2); }, 3},
      {"BuscaTexto('','abc',0,1)", [] { return tk::BuscaTexto("", "abc", 0, 1); }, 0},
      {"BuscaTexto('x','',8,1)", [] { return tk::BuscaTexto("x", "", 8, 1); }, 0},
  };
  for (const CasoEntero& c : casos) {
    EXPECT_EQ(c.haz(), c.esperado) << c.llamada;
  }
  // With whole words (9), "nuev" inside "nueva" is not found.
  EXPECT_TRUE(tk::ContieneTexto("NUEVA", "luna nueva", 1));
  EXPECT_FALSE(tk::ContieneTexto("nuev", "luna nueva", 9));

  // Separators are ASCII non-alphanumerics, control bytes including 0x7F, and Latin-1 signs such
  // as nbsp, «, ¿, × and ÷. Letters, digits, €, a lone lead or continuation byte, and the empty
  // string are not separators.
  const struct {
    const char* caracter;
    bool esperado;
  } separadores[] = {
      {" ", true},  {"_", true},        {"/", true},    {"@", true},     {"[", true},     {"`", true},
      {"{", true},  {"\x7F", true},     {"\x01", true}, {"0", false},    {"9", false},    {"A", false},
      {"z", false}, {"\xC2\xA0", true}, {"«", true},    {"¿", true},     {"×", true},     {"÷", true},
      {"á", false}, {"ñ", false},       {"€", false},   {"\xC2", false}, {"\x80", false}, {"", false},
  };
  for (const auto& c : separadores) {
    EXPECT_EQ(tk::EsSeparadorPalabra(c.caracter), c.esperado) << "EsSeparadorPalabra(" << Muestra(c.caracter) << ")";
  }
}

// DivideTexto drops the trailing empty piece ("a,,b," gives 3 pieces) but keeps a leading one.
// Empty input gives one empty piece unless empties are skipped, and an empty separator returns the
// text whole. recortar trims each piece. DivideTextoPorCaracteres splits at any one character of
// the set, including multi-byte ones, and gives no pieces for empty input. DivideLineas removes
// every '\r' and gives one empty line for empty input.
TEST(TextoDivide, SplitAndJoin) {
  const struct {
    const char* llamada;
    std::function<Lista()> haz;
    Lista esperado;
  } casos[] = {
      {"DivideTexto('a,,b,',',',F,F)",
       [] { return tk::DivideTexto("a,,b,", ",", /*recortar=*/false, /*saltaVacios=*/false); },
       {"a", "", "b"}},
      {"DivideTexto('a,,b,',',',F,T)",
       [] { return tk::DivideTexto("a,,b,", ",", /*recortar=*/false, /*saltaVacios=*/true); },
       {"a", "b"}},
      {"DivideTexto('',',',F,F)",
       [] { return tk::DivideTexto("", ",", /*recortar=*/false, /*saltaVacios=*/false); },
       {""}},
      {"DivideTexto('',',',F,T)",
       [] { return tk::DivideTexto("", ",", /*recortar=*/false, /*saltaVacios=*/true); },
       {}},
      {"DivideTexto(',a',',',F,F)",
       [] { return tk::DivideTexto(",a", ",", /*recortar=*/false, /*saltaVacios=*/false); },
       {"", "a"}},
      {"DivideTexto('abc',';',F,F)",
       [] { return tk::DivideTexto("abc", ";", /*recortar=*/false, /*saltaVacios=*/false); },
       {"abc"}},
      {"DivideTexto(' a :: b : ','::',T,F)",
       [] { return tk::DivideTexto(" a :: b : ", "::", /*recortar=*/true, /*saltaVacios=*/false); },
       {"a", "b :"}},
      {"DivideTexto('x, ,y',',',T,T)",
       [] { return tk::DivideTexto("x, ,y", ",", /*recortar=*/true, /*saltaVacios=*/true); },
       {"x", "y"}},
      {"DivideTexto('a,b','',F,F)",
       [] { return tk::DivideTexto("a,b", "", /*recortar=*/false, /*saltaVacios=*/false); },
       {"a,b"}},
      {"DivideTextoPorCaracteres(';a,b;;c;',',;',F,F)",
       [] { return tk::DivideTextoPorCaracteres(";a,b;;c;", ",;", /*recortar=*/false, /*saltaVacios=*/false); },
       {"", "a", "b", "", "c"}},
      {"DivideTextoPorCaracteres(';a,b;;c;',',;',F,T)",
       [] { return tk::DivideTextoPorCaracteres(";a,b;;c;", ",;", /*recortar=*/false, /*saltaVacios=*/true); },
       {"a", "b", "c"}},
      {"DivideTextoPorCaracteres('uñodós','ñó',F,F)",
       [] { return tk::DivideTextoPorCaracteres("uñodós", "ñó", /*recortar=*/false, /*saltaVacios=*/false); },
       {"u", "od", "s"}},
      {"DivideTextoPorCaracteres(' a | b ','|',T,F)",
       [] { return tk::DivideTextoPorCaracteres(" a | b ", "|", /*recortar=*/true, /*saltaVacios=*/false); },
       {"a", "b"}},
      {"DivideTextoPorCaracteres('a|  ','|',T,T)",
       [] { return tk::DivideTextoPorCaracteres("a|  ", "|", /*recortar=*/true, /*saltaVacios=*/true); },
       {"a"}},
      {"DivideTextoPorCaracteres('','|',F,F)",
       [] { return tk::DivideTextoPorCaracteres("", "|", /*recortar=*/false, /*saltaVacios=*/false); },
       {}},
      {"DivideLineas('x\\r\\ny\\n')", [] { return tk::DivideLineas("x\r\ny\n"); }, {"x", "y"}},
      {"DivideLineas('x\\n\\ny')", [] { return tk::DivideLineas("x\n\ny"); }, {"x", "", "y"}},
      {"DivideLineas('a\\rb')", [] { return tk::DivideLineas("a\rb"); }, {"ab"}},
      {"DivideLineas('')", [] { return tk::DivideLineas(""); }, {""}},
  };
  // Lists are printed entry by entry, so a missing or extra empty piece is visible.
  for (const auto& c : casos) {
    const Lista obtenido = c.haz();
    EXPECT_EQ(obtenido, c.esperado) << c.llamada << ": expected " << Muestra(c.esperado) << ", got "
                                    << Muestra(obtenido);
  }
}

// Runs under the locale fixture because ordenados sorts with the locale comparison. In the sorted
// case, "A" and "a" leave only "A" in the output.
TEST_F(TextoComparaLocale, UneTextosSkipsTrimsAndSorts) {
  CompruebaTextos({
      {"UneTextos(['','a','','b'],',',F,F,F)",
       [] {
         // The expected "a,,b" has no separator for the leading empty entry, while the empty entry
         // between a and b still gives two commas.
         return tk::UneTextos({"", "a", "", "b"}, ",", /*ordenados=*/false, /*saltaVacios=*/false, /*recortar=*/false);
       },
       "a,,b"},
      {"UneTextos(['','a','','b'],',',F,T,F)",
       [] {
         return tk::UneTextos({"", "a", "", "b"}, ",", /*ordenados=*/false, /*saltaVacios=*/true, /*recortar=*/false);
       },
       "a,b"},
      {"UneTextos([' a ',' ','b'],'; ',F,T,T)",
       [] {
         // Trimming turns " " into an empty entry, which saltaVacios then skips, giving "a; b".
         return tk::UneTextos({" a ", " ", "b"}, "; ", /*ordenados=*/false, /*saltaVacios=*/true, /*recortar=*/true);
       },
       "a; b"},
      {"UneTextos([' a ','b'],'|',F,F,F)",
       [] {
         return tk::UneTextos({" a ", "b"}, "|", /*ordenados=*/false, /*saltaVacios=*/false, /*recortar=*/false);
       },
       " a |b"},
      {"UneTextos(['b','A','a','C','ñ','o'],',',T,F,F)",
       [] {
         return tk::UneTextos({"b", "A", "a", "C", "ñ", "o"}, ",", /*ordenados=*/true, /*saltaVacios=*/false,
                              /*recortar=*/false);
       },
       "A,b,C,ñ,o"},
      {"UneTextos([],',',T,T,T)",
       [] { return tk::UneTextos({}, ",", /*ordenados=*/true, /*saltaVacios=*/true, /*recortar=*/true); }, ""},
  });
}

// Words are matched without regard to case, including single letters and "1"/"-1", but the text is
// not trimmed, so " sí" and "yes " fall back to the default. Each known word is paired with the
// opposite default, so a pass proves the list matched. "quizá" and "2" are in neither list and
// return the default.
TEST(TextoBool, WordListsAndDefaults) {
  const struct {
    const char* texto;
    bool defecto;
    bool esperado;
  } casos[] = {
      {"Sí", false, true},   {" sí", false, false},   {" sí", true, true},    {"1", false, true},
      {"-1", false, true},   {"cierto", false, true}, {"Cert", false, true},  {"y", false, true},
      {"yes", false, true},  {"True", false, true},   {"oui", false, true},   {"VRAI", false, true},
      {"v", false, true},    {"t", false, true},      {"c", false, true},     {"", true, false},
      {"0", true, false},    {"no", true, false},     {"Falso", true, false}, {"fals", true, false},
      {"non", true, false},  {"faux", true, false},   {"f", true, false},     {"n", true, false},
      {"quizá", true, true}, {"quizá", false, false}, {"2", true, true},      {"yes ", false, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(tk::TextoABool(c.texto, c.defecto), c.esperado)
        << "TextoABool(" << Muestra(c.texto) << ", " << c.defecto << ")";
  }
  // The arguments are text, true words, false words and default. "NO" matches "no" in the false
  // list despite the true default, and "acaso" matches neither list, so it gets the default.
  EXPECT_TRUE(tk::TextoEnListas("sí", {"Sí"}, {"No"}, false));
  EXPECT_FALSE(tk::TextoEnListas("NO", {"Sí"}, {"no"}, true));
  EXPECT_TRUE(tk::TextoEnListas("acaso", {"Sí"}, {"No"}, true));
  // Both pick the first text for true and the second for false.
  EXPECT_EQ(tk::BoolATexto(true, "sí", "no"), "sí");
  EXPECT_EQ(tk::TextoSegun(false, "sí", "no"), "no");
}

// True only for the two quote characters, which the coding leaves in place.
bool EsComilla(char c) { return c == '"' || c == '\''; }

// Direction 1 of CodificaTextoDir undoes CodificaTexto. The coded text keeps the byte length and
// the character count, and each quote stays where it was. The inputs include invalid UTF-8, a
// four-byte character and an embedded NUL.
TEST(TextoCodifica, DirectionOneUndoesDirectionZero) {
  // Covers 31 to 127: the whole printable range, plus one control byte on each side.
  std::string todos;
  for (int b = 31; b <= 127; ++b) todos += static_cast<char>(b);
  // clang-format off
  const std::string textos[] = {
      "", todos, "\"Ñandú\" 'ÁÉÍÓÚ' ñ", "ÑÑÑÑÑÑÑÑ", "\xC3\xC3\x80" "a\xC3", "€𝄞 ½ \x01\xFF", "''\"\"''",
      std::string("a\0b", 3),
  };
  // clang-format on
  tk::IniciaTablasCodificacion();
  // The tables are set up once before this loop; every coding call below depends on that.
  for (const std::string& t : textos) {
    const std::string codificado = tk::CodificaTexto(t);
    EXPECT_EQ(tk::CodificaTextoDir(codificado, 1), t)
        << "round trip of " << Muestra(t) << " via " << Muestra(codificado);
    // ASSERT stops here on a size mismatch, before the byte loop could index past the end of
    // codificado.
    ASSERT_EQ(codificado.size(), t.size()) << Muestra(t);
    EXPECT_EQ(tk::LongitudTexto(codificado), tk::LongitudTexto(t)) << Muestra(t);
    // Quotes must not move and must not appear in new places, so in every position a byte is a
    // quote in the coded text exactly when it was one in the original.
    for (std::size_t i = 0; i < t.size(); ++i) {
      const bool comilla = EsComilla(t[i]);
      EXPECT_EQ(EsComilla(codificado[i]), comilla) << "byte " << i << " of " << Muestra(t);
      if (comilla) {
        EXPECT_EQ(codificado[i], t[i]) << "byte " << i << " of " << Muestra(t);
      }
    }
  }
  // The printable range and the second bytes of C3 are really changed.
  EXPECT_NE(tk::CodificaTexto(todos), todos);
  // Checks that Ñ's second byte is really changed, not passed through.
  EXPECT_NE(tk::CodificaTexto("ÑÑÑÑÑÑÑÑ"), "ÑÑÑÑÑÑÑÑ");
  // Decoding and then coding again also returns the text, so for this range the two directions
  // undo each other both ways.
  EXPECT_EQ(tk::CodificaTextoDir(tk::CodificaTextoDir(todos, 1), 0), todos);
}

}  // namespace
