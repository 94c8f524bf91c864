// Text tables on write: cell texts, text cleaning, the line locator and the row writers,
// which rewrite the file through a renamed temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "data/core/ram_table.h"
#include "data/core/text_table.h"
#include "tests/data/variant_values.h"
#include "tests/support/test_support.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/process_format.h"

namespace {

using namespace bd;
using namespace prueba;

// 2024-01-15 is day 45306 (Python: date(2024,1,15) - date(1899,12,30)); 10:30 is 0.4375.
constexpr double k20240115 = 45306.0;

std::string Ruta(const std::string& contenido, const std::string& nombre = "t.txt") {
  const std::string ruta = (CarpetaNueva("escritura") / nombre).string();
  EscribeFichero(ruta, contenido);
  return ruta;
}

std::unique_ptr<tTablaRAM> Tabla(const std::string& ruta) {
  return std::make_unique<tTablaRAM>("t", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
}

std::int32_t Campo(const tTablaRAM& t, const std::string& nombre) { return t.IndiceCampo(nombre, false); }

std::size_t FicherosEn(const std::filesystem::path& carpeta) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(carpeta)) ++n;
  return n;
}

TEST(TablaTextoEscritura, CellTextByTag) {
  const RestauraSeparadores restaura;
  // Date and time cells keep "/" and ":" whatever the process separators say.
  tk::FijaFormatoProceso({'.', ',', '-', '.'});
  struct Caso {
    tVariantQuz valor;
    bool escapado;
    const char* texto;
  };
  const Caso casos[] = {
      {Bool(true), false, "1"},
      {Bool(false), false, "0"},
      {Int(-42), false, "-42"},
      {Int(1234567), false, "1234567"},
      {Real(40.4168), false, "40,4168"},
      {Real(5.0), false, "5"},
      {Real(-1234567.5), false, "-1234567,5"},
      {Real(0.12345678901), false, "0,123456789"},
      {Curr(5), false, "5,00"},
      {Curr(1234.5), false, "1234,50"},
      {FechaHora(k20240115 + 0.4375), false, "2024/01/15 10:30:00"},
      {Fecha(k20240115), false, "2024/01/15"},
      {Hora(0.4375), false, "10:30:00"},
      // -1.25 is 1899-12-29 06:00: the day counts back, the fraction forward.
      {FechaHora(-1.25), false, "1899/12/29 06:00:00"},
      {FechaHora(tk::kSinFecha), false, ""},
      {Str("Ana López"), false, "Ana López"},
      {Memo("memo"), false, "memo"},
      {Str("a\tb\r\nc\nd\re"), false, "a b c d e"},
      {Str("a\\b\tc\r\n"), true, "a\\\\b\\tc\\c\\l"},
      {Str("  x "), true, "  x "},
      {Nulo(vtqInt), false, ""},
      {Nulo(vtqDateTime), false, ""},
      {Nulo(vtqStr), true, ""},
      {Blob({1, 2}), false, ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(ValorATextoTab(c.valor, c.escapado), c.texto) << c.valor.TextoDepuracion();
}

TEST(TablaTextoEscritura, CellTextByColumnType) {
  struct Caso {
    tVariantQuz valor;
    tVarTypeQuz tipo;
    const char* texto;
  };
  // Cells read from a file hold date-times and times as dates; the column type decides.
  const Caso casos[] = {
      {Fecha(k20240115 + 0.4375), vtqDateTime, "2024/01/15 10:30:00"},
      {Fecha(0.4375), vtqTime, "10:30:00"},
      {FechaHora(k20240115 + 0.4375), vtqDate, "2024/01/15"},
      {Int(5), vtqReal, "5"},
      {Int(5), vtqCurr, "5,00"},
      {Str("12"), vtqInt, "12"},
      {Int(12), vtqStr, "12"},
      {Bool(true), vtqInt, "1"},
      {Str("x"), vtqNull, ""},
      {Nulo(vtqInt), vtqReal, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ValorATextoTab(c.valor, c.tipo, false), c.texto) << c.valor.TextoDepuracion() << " as " << c.tipo;
  EXPECT_THROW(ValorATextoTab(Str("abc"), vtqInt, false), EQuz);
}

TEST(TablaTextoEscritura, RealsWithCommaAndTextCleaning) {
  EXPECT_EQ(RealATextoTab(1234567.891, "#,##0.00"), "1.234.567,89");
  EXPECT_EQ(RealATextoTab(-0.5, "0.0"), "-0,5");

  struct Caso {
    const char* texto;
    bool recortar;
    bool unBlanco;
    const char* limpio;
  };
  const Caso casos[] = {
      {"a\tb", false, false, "a b"},
      {"a\r\nb", false, false, "a b"},
      {"a\nb", false, false, "a b"},
      // A lone CR would end the row's line when read back.
      {"a\rb", false, false, "a b"},
      {"a\r\n\r\nb", false, false, "a  b"},
      {"  a  \t b  ", false, false, "  a    b  "},
      {"  a  \t b  ", true, false, "a    b"},
      {"  a  \t b  ", false, true, " a b "},
      {" \t a \r\n\r\n b \n", true, true, "a b"},
      {"", true, true, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LimpiaTexto(c.texto, c.recortar, c.unBlanco), c.limpio)
        << "[" << c.texto << "] " << c.recortar << c.unBlanco;
}

TEST(TablaTextoEscritura, LineMatchesKey) {
  auto localizador = [](std::vector<std::int32_t> ordinales, std::vector<tVariantQuz> valores,
                        std::vector<bool> escapados = {}) {
    tIDtxtReg l;
    l.OrdinalesClave = std::move(ordinales);
    l.ValoresClave = std::move(valores);
    l.EscapadosClave = escapados.empty() ? std::vector<bool>(l.OrdinalesClave.size(), false) : escapados;
    return l;
  };
  struct Caso {
    const char* linea;
    tIDtxtReg localizador;
    bool coincide;
  };
  const Caso casos[] = {
      {"Ana\t5", localizador({0}, {Str("Ana")}), true},
      {"ana\t5", localizador({0}, {Str("Ana")}), false},
      {"Ana\t05", localizador({1}, {Int(5)}), true},
      {"x\t40.42", localizador({1}, {Real(40.42)}), true},
      {"x\t40,42", localizador({1}, {Real(40.42)}), true},
      {"Ana\t5", localizador({0, 1}, {Str("Ana"), Int(6)}), false},
      {"Ana\t5", localizador({0, 1}, {Str("Ana"), Int(5)}), true},
      {"Ana", localizador({1}, {Str("")}), false},
      {"Ana\t", localizador({1}, {Str("")}), true},
      {"a\\tb", localizador({0}, {Str("a\tb")}, {true}), true},
      // A text written to a plain column had its TAB turned into a blank.
      {"a b", localizador({0}, {Str("a\tb")}), true},
      {"cualquiera", localizador({}, {}), true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LineaCoincideClave(c.linea, c.localizador), c.coincide) << "[" << c.linea << "]";
}

TEST(TablaTextoEscritura, LineSearchProbesOutwardsAndSkipsTheHeader) {
  const std::vector<std::string> lineas = {"Nom(*str)", "a", "b", "c", "d", "Nom(*str)"};
  struct Caso {
    std::int32_t esperada;  // Linea of the locator
    const char* clave;
    std::int32_t linea;
  };
  const Caso casos[] = {
      {0, "a", 1},
      {1, "b", 2},
      {3, "d", 4},
      {-5, "c", 3},
      {99, "b", 2},
      {0, "d", 4},
      {3, "a", 1},
      {2, "zz", -1},
      // The header is line 0 and never taken.
      {0, "Nom(*str)", 5},
  };
  for (const Caso& c : casos) {
    tIDtxtReg l;
    l.Linea = c.esperada;
    l.OrdinalesClave = {0};
    l.ValoresClave = {Str(c.clave)};
    EXPECT_EQ(BuscaLineaTexto(lineas, l), c.linea) << c.clave << " from " << c.esperada;
  }
  tIDtxtReg l;
  l.OrdinalesClave = {0};
  l.ValoresClave = {Str("a")};
  EXPECT_EQ(BuscaLineaTexto({}, l), -1);
  EXPECT_EQ(BuscaLineaTexto({"Nom(*str)"}, l), -1);
}

TEST(TablaTextoEscritura, DeleteInCrLfAndLfFiles) {
  struct Caso {
    const char* nombre;
    const char* contenido;
    std::int32_t fila;
    const char* queda;
  };
  // Every line is written back with CR LF.
  const Caso casos[] = {
      {"crlf", "Nom(*str)\tN(int)\r\na\t1\r\nb\t2\r\nc\t3\r\n", 1, "Nom(*str)\tN(int)\r\na\t1\r\nc\t3\r\n"},
      {"lf", "Nom(*str)\tN(int)\na\t1\nb\t2\nc\t3\n", 1, "Nom(*str)\tN(int)\r\na\t1\r\nc\t3\r\n"},
      {"cr", "Nom(*str)\tN(int)\ra\t1\rb\t2\rc\t3", 0, "Nom(*str)\tN(int)\r\nb\t2\r\nc\t3\r\n"},
      {"sin final", "Nom(*str)\tN(int)\r\na\t1\r\nb\t2\r\nc\t3", 2, "Nom(*str)\tN(int)\r\na\t1\r\nb\t2\r\n"},
  };
  for (const Caso& c : casos) {
    const std::string ruta = Ruta(c.contenido);
    const auto t = Tabla(ruta);
    ASSERT_EQ(t->NumRegistros(), 3) << c.nombre;
    EXPECT_TRUE(BorraRegistroTexto(*t, c.fila)) << c.nombre;
    EXPECT_EQ(LeeFichero(ruta), c.queda) << c.nombre;
  }
}

TEST(TablaTextoEscritura, RewriteChangesOnlyTheNamedCells) {
  // "40.42" stays as it is: cells not named keep their text from the file.
  const std::string ruta = Ruta("Nom(*str)\tLat(real)\tN(int)\tExtra\r\nb\t40.42\t1\tx\textra\r\na\t1,5\t2\t\r\n");
  const auto t = Tabla(ruta);
  tVariantQuzList valores;
  valores.Valores = {Int(7), Str("y")};
  EXPECT_EQ(ModificaRegistroTexto(*t, 0, {"n", "EXTRA"}, valores), 0);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tLat(real)\tN(int)\tExtra\r\nb\t40.42\t7\ty\textra\r\na\t1,5\t2\t\r\n");
  // A line shorter than the header is filled up to the number of fields.
  valores.Valores = {Real(2.25)};
  EXPECT_EQ(ModificaRegistroTexto(*t, 1, {"Lat"}, valores), 1);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tLat(real)\tN(int)\tExtra\r\nb\t40.42\t7\ty\textra\r\na\t2,25\t2\t\r\n");

  valores.Valores = {Int(1)};
  EXPECT_THROW(
      {
        try {
          ModificaRegistroTexto(*t, 0, {"Nada"}, valores);
        } catch (const EQuz& e) {
          EXPECT_STREQ(e.what(), "No se encuentra el campo NADA.");
          throw;
        }
      },
      EQuz);
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha encontrado el campo [Nada] de la tabla [t]");
  valores.Valores = {Str("abc")};
  EXPECT_THROW(ModificaRegistroTexto(*t, 0, {"N"}, valores), EQuz);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tLat(real)\tN(int)\tExtra\r\nb\t40.42\t7\ty\textra\r\na\t2,25\t2\t\r\n");
}

// Two rows of one key (a hand edit, a sync client): the row deleted or changed is the one
// asked for, next to the other or apart from it.
TEST(TablaTextoEscritura, OfTwoRowsOfOneKeyEachIsChangedOnItsOwnLine) {
  const std::string juntas = "Nom(*str)\tN(int)\r\nAna\t1\r\nZeta\t2\r\nZeta\t3\r\nBea\t4\r\n";
  const std::string separadas = "Nom(*str)\tN(int)\r\nZeta\t2\r\nAna\t1\r\nZeta\t3\r\n";
  struct Caso {
    const char* caso;
    const std::string& contenido;
    std::int32_t fila;
    bool borra;  // else N := 9
    const char* queda;
  };
  const Caso casos[] = {
      {"adjacent, first deleted", juntas, 1, true, "Nom(*str)\tN(int)\r\nAna\t1\r\nZeta\t3\r\nBea\t4\r\n"},
      {"adjacent, second deleted", juntas, 2, true, "Nom(*str)\tN(int)\r\nAna\t1\r\nZeta\t2\r\nBea\t4\r\n"},
      {"adjacent, first changed", juntas, 1, false, "Nom(*str)\tN(int)\r\nAna\t1\r\nZeta\t9\r\nZeta\t3\r\nBea\t4\r\n"},
      {"adjacent, second changed", juntas, 2, false, "Nom(*str)\tN(int)\r\nAna\t1\r\nZeta\t2\r\nZeta\t9\r\nBea\t4\r\n"},
      {"apart, first deleted", separadas, 0, true, "Nom(*str)\tN(int)\r\nAna\t1\r\nZeta\t3\r\n"},
      {"apart, second deleted", separadas, 2, true, "Nom(*str)\tN(int)\r\nZeta\t2\r\nAna\t1\r\n"},
      {"apart, first changed", separadas, 0, false, "Nom(*str)\tN(int)\r\nZeta\t9\r\nAna\t1\r\nZeta\t3\r\n"},
      {"apart, second changed", separadas, 2, false, "Nom(*str)\tN(int)\r\nZeta\t2\r\nAna\t1\r\nZeta\t9\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string ruta = Ruta(c.contenido);
    const auto t = Tabla(ruta);
    if (c.borra) {
      EXPECT_TRUE(t->BorraRegistro(c.fila, /*deDisco=*/true));
    } else {
      tVariantQuzList valores;
      valores.Valores = {Int(9)};
      EXPECT_GE(t->ModificaRegistro(c.fila, {"N"}, valores, /*aDisco=*/true), 0);
    }
    EXPECT_EQ(LeeFichero(ruta), c.queda);
  }
}

// A row in Windows-1252 keeps its bytes while other rows are written, and is found by its key
// and written in UTF-8 when it is changed itself.
TEST(TablaTextoEscritura, ARowInWindows1252IsRewrittenOnlyWhenItIsChanged) {
  const std::string latina = "Jos\xE9\tni\xF1o\r\n";
  const std::string ruta = Ruta("Nom(*str)\tNotas(str!)\r\n" + latina + "Bea\tuno\r\n");
  const auto t = Tabla(ruta);
  tVariantQuzList valores;
  valores.Valores = {Str("dos")};
  EXPECT_EQ(t->ModificaRegistro(1, {"Notas"}, valores, /*aDisco=*/true), 1);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tNotas(str!)\r\n" + latina + "Bea\tdos\r\n");
  tVariantQuzList nueva;
  nueva.Valores = {Str("Eva"), Str("tres")};
  ASSERT_EQ(t->InsertaRegistro({"Nom", "Notas"}, nueva, /*aDisco=*/true), 2);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tNotas(str!)\r\n" + latina + "Bea\tdos\r\nEva\ttres\r\n");
  EXPECT_TRUE(t->BorraRegistro(2, /*deDisco=*/true));
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tNotas(str!)\r\n" + latina + "Bea\tdos\r\n");
  // The key cell as the reader took it finds the line.
  valores.Valores = {Str("José"), Str("niña")};
  EXPECT_EQ(t->ModificaRegistro(0, {"Nom", "Notas"}, valores, /*aDisco=*/true), 0);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tNotas(str!)\r\nJosé\tniña\r\nBea\tdos\r\n");
}

TEST(TablaTextoEscritura, RowsNotFoundOrFilesMissing) {
  const std::string ruta = Ruta("Nom(*str)\tN(int)\r\na\t1\r\n");
  const auto t = Tabla(ruta);
  tVariantQuzList valores;
  valores.Valores = {Int(2)};
  // The row's key is no longer in the file.
  EscribeFichero(ruta, "Nom(*str)\tN(int)\r\nz\t1\r\n");
  EXPECT_EQ(ModificaRegistroTexto(*t, 0, {"N"}, valores), -1);
  EXPECT_FALSE(BorraRegistroTexto(*t, 0));
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tN(int)\r\nz\t1\r\n");
  EXPECT_FALSE(AnyadeRegistroTexto(*t, 1));
  EXPECT_FALSE(AnyadeRegistroTexto(*t, -1));
  std::filesystem::remove(ruta);
  EXPECT_FALSE(AnyadeRegistroTexto(*t, 0));
  EXPECT_EQ(ModificaRegistroTexto(*t, 0, {"N"}, valores), -1);
  EXPECT_FALSE(BorraRegistroTexto(*t, 0));
  EXPECT_FALSE(std::filesystem::exists(ruta));
}

TEST(TablaTextoEscritura, FailedRewriteLeavesTheOldFile) {
  const std::string original = "Nom(*str)\tN(int)\r\na\t1\r\nb\t2\r\n";
  const std::string ruta = Ruta(original);
  const auto t = Tabla(ruta);
  const std::filesystem::path carpeta = std::filesystem::path(ruta).parent_path();
  // A read-only file is refused even to root, before any byte is written.
  ASSERT_EQ(::chmod(ruta.c_str(), 0444), 0);
  tVariantQuzList valores;
  valores.Valores = {Int(9)};
  EXPECT_EQ(ModificaRegistroTexto(*t, 1, {"N"}, valores), -1);
  EXPECT_FALSE(BorraRegistroTexto(*t, 0));
  EXPECT_FALSE(AnyadeRegistroTexto(*t, 0));
  EXPECT_EQ(LeeFichero(ruta), original);
  EXPECT_EQ(FicherosEn(carpeta), 1u) << "a temporary file was left behind";

  // A rewrite that works keeps the file's permissions.
  ASSERT_EQ(::chmod(ruta.c_str(), 0640), 0);
  EXPECT_EQ(ModificaRegistroTexto(*t, 1, {"N"}, valores), 1);
  struct stat st {};
  ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tN(int)\r\na\t1\r\nb\t9\r\n");
  EXPECT_EQ(FicherosEn(carpeta), 1u);
}

TEST(TablaTextoEscritura, AppendWritesOneCrLfLine) {
  struct Caso {
    const char* nombre;
    const char* contenido;
    const char* tras;
  };
  // A last line without its line end gets one first, so the rows stay apart.
  const Caso casos[] = {
      {"crlf", "Nom(*str)\tN(int)\r\na\t1\r\n", "Nom(*str)\tN(int)\r\na\t1\r\nb\t2\r\n"},
      {"lf", "Nom(*str)\tN(int)\na\t1\n", "Nom(*str)\tN(int)\na\t1\nb\t2\r\n"},
      {"sin final", "Nom(*str)\tN(int)\r\na\t1", "Nom(*str)\tN(int)\r\na\t1\r\nb\t2\r\n"},
      {"cr final", "Nom(*str)\tN(int)\ra\t1\r", "Nom(*str)\tN(int)\ra\t1\rb\t2\r\n"},
  };
  for (const Caso& c : casos) {
    const std::string ruta = Ruta(c.contenido);
    const auto t = Tabla(ruta);
    t->Registros.push_back({{Int(2), Str("b")}, 0});
    ASSERT_EQ(t->Campos[1].NombreCampo, "Nom");
    EXPECT_TRUE(AnyadeRegistroTexto(*t, 1)) << c.nombre;
    EXPECT_EQ(LeeFichero(ruta), c.tras) << c.nombre;
    EXPECT_EQ(Tabla(ruta)->NumRegistros(), 2) << c.nombre;
  }
}

TEST(TablaTextoEscritura, AppendPlacesCellsByColumnAndFailsOnBadValues) {
  // Columns in header order Nom, Lat, Notas; fields sorted Lat, Nom, Notas.
  const std::string ruta = Ruta("Nom(*str)\tLat(real)\tNotas(str!)\r\n");
  const auto t = Tabla(ruta);
  t->Registros.push_back({{Real(-3.7038), Str("Ana"), Str("l1\nl2")}, 0});
  EXPECT_TRUE(AnyadeRegistroTexto(*t, 0));
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tLat(real)\tNotas(str!)\r\nAna\t-3,7038\tl1\\ll2\r\n");
  // A text that is no number cannot go into the real column: nothing is written.
  t->Registros.push_back({{Str("norte"), Str("Bea"), Str("")}, 0});
  EXPECT_FALSE(AnyadeRegistroTexto(*t, 1));
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tLat(real)\tNotas(str!)\r\nAna\t-3,7038\tl1\\ll2\r\n");
  EXPECT_EQ(Campo(*t, "Notas"), 2);
}

TEST(TablaTextoEscritura, TabsAndLineEndsSurviveAnEscapedColumn) {
  const std::string ruta = Ruta("Nom(*str)\tNotas(str!)\tClaves(str)\r\n");
  const auto t = Tabla(ruta);
  // Fields sorted Claves, Nom, Notas.
  const std::string notas = "uno\tdos\r\ntres\ncuatro\rcinco \\x";
  t->Registros.push_back({{Str("a\tb\r\nc"), Str("Ana"), Str(notas)}, 0});
  ASSERT_TRUE(AnyadeRegistroTexto(*t, 0));
  const auto leida = Tabla(ruta);
  ASSERT_EQ(leida->NumRegistros(), 1);
  EXPECT_EQ(leida->Registros[0].Celdas[Campo(*leida, "Notas")].Texto, notas);
  // A plain column cannot hold them: each became one blank.
  EXPECT_EQ(leida->Registros[0].Celdas[Campo(*leida, "Claves")].Texto, "a b c");
}

}  // namespace
