// tTablaRAM edits on a text table: insert, change and delete rows in memory and in the
// file, with the table layer's boxes and memory left as it was when the file write fails.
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
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/text_scrambler.h"

namespace {

using namespace bd;
using namespace prueba;

// tTablaRAM holds a text table's rows in Registros and, for its key, sorted index lists.
// InsertaRegistro, ModificaRegistro and BorraRegistro change memory and, when asked, the file,
// which the tests read back byte for byte. Argument errors raise EQuz before anything changes. A
// failed file write returns -1 or false, shows one box through Mensajes and keeps memory as it
// was. Cells of the str! column are written escaped and read back as held, while raw control
// characters in a plain str column become blanks.
const char* const kCabecera = "Nom(*str)\tIDpobl(int)\tLat(real)\tFechaUTC(datetime)\tManual(bool)\tNotas(str!)\r\n";

std::string Ruta(const std::string& contenido) {
  // The same file name in a new folder each time. The table is built as 'cartas', yet its errors
  // and boxes name [chartlist] or CHARTLIST, taken from this file name.
  const std::string ruta = (CarpetaNueva("edicion") / "chartlist.txt").string();
  EscribeFichero(ruta, contenido);
  return ruta;
}

std::unique_ptr<tTablaRAM> Tabla(const std::string& ruta) {
  return std::make_unique<tTablaRAM>("cartas", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
}

// Wraps the values in the list type the edit calls take.
tVariantQuzList Valores(std::vector<tVariantQuz> v) {
  tVariantQuzList l;
  l.Valores = std::move(v);
  return l;
}

// Copies an integer list into a vector so gtest can compare and print it.
std::vector<std::int32_t> Lista(const tk::tListaEnteros& l) {
  std::vector<std::int32_t> r;
  for (std::int32_t i = 0; i < l.Count(); ++i) r.push_back(l.GetItem(i));
  return r;
}

std::string Celda(const tTablaRAM& t, std::int32_t fila, const std::string& campo) {
  // The raw cell's debug text, used only in failure messages.
  return t.Registros[fila].Celdas[t.IndiceCampo(campo, false)].TextoDepuracion();
}

// Named fields get the given values converted to their column kinds, e.g. '40,4168' becomes the
// real 40.4168 under a decimal comma. Unnamed fields get the empty value of their kind. The call
// returns the new row's index and appends one line in column order.
TEST(TablaRAMEdicion, InsertWithSomeFieldsNamed) {
  // The text table reads and writes reals with the process's decimal separator.
  const RestauraSeparadores restaura;
  // Comma as decimal separator and dot for thousands, which restaura puts back when the test ends.
  Separadores(',', '.');
  const std::string ruta = Ruta(kCabecera);
  const auto t = Tabla(ruta);
  EXPECT_EQ(t->InsertaRegistro({"Nom", "lat"}, Valores({Str("Ana"), Str("40,4168")}), /*aDisco=*/true), 0);
  // The other cells are empty values, not nulls: 0, kSinFecha, false, "".
  struct Caso {
    const char* campo;
    tVariantQuz valor;
  };
  const Caso casos[] = {
      {"Nom", Str("Ana")},     {"Lat", Real(40.4168)}, {"IDpobl", Int(0)}, {"FechaUTC", FechaHora(tk::kSinFecha)},
      {"Manual", Bool(false)}, {"Notas", Str("")},
  };
  for (const Caso& c : casos) {
    const tVariantQuz& v = t->Registros[0].Celdas[t->IndiceCampo(c.campo)];
    EXPECT_TRUE(!v.Nulo && v.Tipo == c.valor.Tipo && v.Igual(c.valor))
        << c.campo << ": expected " << c.valor.TextoDepuracion() << " got " << v.TextoDepuracion();
  }
  // Empty values are written as empty cells, not as 0 or False, so the line holds only Ana and the
  // latitude.
  EXPECT_EQ(LeeFichero(ruta), std::string(kCabecera) + "Ana\t\t40,4168\t\t\t\r\n");
  // The lower-case 'ana' finds row 0, so the new row already took its place in the key order.
  EXPECT_EQ(t->BuscaRegistroStr("Nom", "ana", true), 0);
  EXPECT_TRUE(Mensajes().mensajes.empty());

  // Every field named: one more line with the exact cell texts. 2024-01-15 10:30 is 45306.4375.
  EXPECT_EQ(t->InsertaRegistro(
                {"Nom", "IDpobl", "Lat", "FechaUTC", "Manual", "Notas"},
                Valores({Str("Bea"), Int(3117735), Real(-3.7), FechaHora(45306.4375), Bool(true), Str("a\\b\tc\r\n")}),
                /*aDisco=*/true),
            1);
  // The str! text is escaped: the backslash is doubled, tab becomes \t, CR becomes \c and LF
  // becomes \l. The real uses the comma and the boolean is written as 1.
  EXPECT_EQ(LeeFichero(ruta), std::string(kCabecera) + "Ana\t\t40,4168\t\t\t\r\n" +
                                  "Bea\t3117735\t-3,7\t2024/01/15 10:30:00\t1\ta\\\\b\\tc\\c\\l\r\n");
  // What was written reads back as what memory holds.
  const auto leida = Tabla(ruta);
  ASSERT_EQ(leida->NumRegistros(), 2);
  for (const char* campo : {"Nom", "IDpobl", "Lat", "FechaUTC", "Manual", "Notas"})
    for (std::int32_t fila = 0; fila < 2; ++fila)
      EXPECT_TRUE(leida->Valor(fila, leida->IndiceCampo(campo)).Igual(t->Valor(fila, t->IndiceCampo(campo))))
          << fila << " " << campo << ": file " << Celda(*leida, fila, campo) << " memory " << Celda(*t, fila, campo);
}

// Argument errors raise with their texts and change neither the rows nor the key order. Only an
// unknown field name also shows a box, and the file stays byte for byte the same.
TEST(TablaRAMEdicion, InsertErrorsLeaveTheTableAsItWas) {
  const std::string contenido = std::string(kCabecera) + "Ana\t1\t1\t\t0\t\r\n";
  const std::string ruta = Ruta(contenido);
  const auto t = Tabla(ruta);
  struct Caso {
    std::vector<std::string> nombres;
    std::vector<tVariantQuz> valores;
    const char* error;
  };
  const Caso casos[] = {
      {{"Nom"}, {}, "Número de campos diferente al de valores al insertar un registro"},
      {{}, {Str("x")}, "Número de campos diferente al de valores al insertar un registro"},
      {{"Nom", "Ciudad"},
       {Str("Bea"), Str("x")},
       "El campo [Ciudad] no existe en la tabla [chartlist] al insertar un registro."},
      // "norte" is no number: the conversion error of the value.
      {{"Nom", "Lat"}, {Str("Bea"), Str("norte")}, nullptr},
  };
  for (const Caso& c : casos) {
    const std::string error = Error<EQuz>([&] { t->InsertaRegistro(c.nombres, Valores(c.valores), /*aDisco=*/true); });
    // A null expected text accepts any non-empty message, since the conversion error text is not
    // pinned here.
    if (c.error)
      EXPECT_EQ(error, c.error);
    else
      EXPECT_NE(error, "");
    EXPECT_EQ(t->NumRegistros(), 1) << error;
    // The key order still holds only row 0, so no half-inserted row got into it.
    EXPECT_EQ(Lista(t->Campos[t->CamposClave[0]].Orden), std::vector<std::int32_t>{0}) << error;
  }
  // Only the missing name showed its box.
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha encontrado el campo [Ciudad] de la tabla [chartlist]");
  EXPECT_EQ(LeeFichero(ruta), contenido);
}

// With the file read-only, the append to disk fails. The call returns -1, adds no row to memory or
// the key order, shows one warning box and leaves the file alone.
TEST(TablaRAMEdicion, FailedAppendWarnsAndKeepsTheRows) {
  const std::string contenido = std::string(kCabecera) + "Ana\t1\t1\t\t0\t\r\n";
  const std::string ruta = Ruta(contenido);
  const auto t = Tabla(ruta);
  // Read-only, so the append to disk fails.
  ASSERT_EQ(::chmod(ruta.c_str(), 0444), 0);
  EXPECT_EQ(t->InsertaRegistro({"Nom"}, Valores({Str("Bea")}), /*aDisco=*/true), -1);
  EXPECT_EQ(t->NumRegistros(), 1);
  EXPECT_EQ(t->BuscaRegistroStr("Nom", "Bea", false), -1);
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "Error insertando registro en la tabla [chartlist]");
  EXPECT_EQ(Mensajes().mensajes[0].titulo, "Atención");
  EXPECT_EQ(Mensajes().mensajes[0].tipo, "aviso");
  EXPECT_EQ(LeeFichero(ruta), contenido);

  // Memory only: no file write, no box.
  EXPECT_EQ(t->InsertaRegistro({"Nom"}, Valores({Str("Bea")}), /*aDisco=*/false), 1);
  EXPECT_EQ(t->BuscaRegistroStr("Nom", "Bea", false), 1);
  // Still only the single box from the failed append.
  EXPECT_EQ(Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(LeeFichero(ruta), contenido);
}

// The last line has no CRLF, so one is added before the new row; otherwise the two rows would
// share a line, and the reread table shows two rows.
TEST(TablaRAMEdicion, AppendAfterALastLineWithoutLineEnd) {
  const std::string ruta = Ruta("Nom(*str)\tN(int)\r\nAna\t1");
  const auto t = Tabla(ruta);
  EXPECT_EQ(t->InsertaRegistro({"Nom", "N"}, Valores({Str("Bea"), Int(2)}), /*aDisco=*/true), 1);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tN(int)\r\nAna\t1\r\nBea\t2\r\n");
  EXPECT_EQ(Tabla(ruta)->NumRegistros(), 2);
}

// ModificaRegistro returns the row index and converts text to the column kind, e.g. '7' to the
// integer 7. The other lines of the file stay byte for byte.
TEST(TablaRAMEdicion, ModifyRewritesOnlyTheNamedCells) {
  // Lat of Bea is written "41.5" in the file: a cell not named keeps its text.
  const std::string ruta =
      Ruta(std::string(kCabecera) + "Ana\t1\t40,5\t\t0\t\r\n" + "Bea\t2\t41.5\t\t1\tn\r\n" + "Cloe\t3\t42\t\t0\t\r\n");
  const auto t = Tabla(ruta);
  // The tab in Notas is escaped as \t in the file but held raw in memory.
  EXPECT_EQ(t->ModificaRegistro(1, {"IDpobl", "Notas"}, Valores({Str("7"), Str("x\ty")}), /*aDisco=*/true), 1);
  EXPECT_EQ(LeeFichero(ruta), std::string(kCabecera) + "Ana\t1\t40,5\t\t0\t\r\n" + "Bea\t7\t41.5\t\t1\tx\\ty\r\n" +
                                  "Cloe\t3\t42\t\t0\t\r\n");
  const tVariantQuz id = t->Valor(1, t->IndiceCampo("IDpobl"));
  EXPECT_TRUE(id.Tipo == vtqInt && id.Entero == 7) << id.TextoDepuracion();
  EXPECT_EQ(t->Valor(1, t->IndiceCampo("Notas")).Texto, "x\ty");

  // Memory only: the file stays.
  const std::string antes = LeeFichero(ruta);
  // Returns the row index, 2, even though the file is not written.
  EXPECT_EQ(t->ModificaRegistro(2, {"IDpobl"}, Valores({Int(9)}), /*aDisco=*/false), 2);
  EXPECT_EQ(t->ValorInt(2, "IDpobl"), 9);
  EXPECT_EQ(LeeFichero(ruta), antes);
}

// Changing the key value rewrites the row's line where it stands in the file and moves the row
// within the key order.
TEST(TablaRAMEdicion, RenamingTheKeyRewritesTheRowsLine) {
  const std::string ruta =
      Ruta(std::string(kCabecera) + "Ana\t1\t40,5\t\t0\t\r\n" + "Bea\t2\t41,5\t\t1\t\r\n" + "Cloe\t3\t42\t\t0\t\r\n");
  const auto t = Tabla(ruta);
  EXPECT_EQ(t->ModificaRegistro(1, {"Nom", "Lat"}, Valores({Str("Berta"), Real(41.75)}), /*aDisco=*/true), 1);
  EXPECT_EQ(LeeFichero(ruta), std::string(kCabecera) + "Ana\t1\t40,5\t\t0\t\r\n" + "Berta\t2\t41,75\t\t1\t\r\n" +
                                  "Cloe\t3\t42\t\t0\t\r\n");
  EXPECT_TRUE(Mensajes().mensajes.empty());
  // The key order follows the new name.
  EXPECT_EQ(t->BuscaRegistroStr("Nom", "Berta", false), 1);
  EXPECT_EQ(t->BuscaRegistroStr("Nom", "Bea", false), -1);
  // And the line is found by the new key afterwards.
  EXPECT_EQ(t->ModificaRegistro(1, {"Nom"}, Valores({Str("Bea")}), /*aDisco=*/true), 1);
  EXPECT_EQ(Tabla(ruta)->ValorStr(1, "Nom"), "Bea");
}

// A missing list, mismatched counts, a bad row index, an unknown field or a value that will not
// convert must leave row 1's cells, their types and the key order exactly as loaded.
TEST(TablaRAMEdicion, ModifyFailuresRestoreTheCells) {
  const std::string contenido = std::string(kCabecera) + "Ana\t1\t40,5\t\t0\t\r\n" + "Bea\t2\t41,5\t\t1\t\r\n";
  const std::string ruta = Ruta(contenido);
  const auto t = Tabla(ruta);
  // A copy of row 1's cells, taken before any attempt.
  const std::vector<tVariantQuz> fila1 = t->Registros[1].Celdas;
  auto sinCambios = [&] {
    for (std::size_t f = 0; f < fila1.size(); ++f)
      if (!t->Registros[1].Celdas[f].Igual(fila1[f]) || t->Registros[1].Celdas[f].Tipo != fila1[f].Tipo) return false;
    // Bea must still be found at row 1 and Zoe nowhere, so no failed call touched the key order.
    return t->BuscaRegistroStr("Nom", "Bea", false) == 1 && t->BuscaRegistroStr("Nom", "Zoe", false) == -1;
  };
  struct Caso {
    std::int32_t fila;
    std::vector<std::string> nombres;
    std::vector<tVariantQuz> valores;
    const char* error;
  };
  const Caso casos[] = {
      {1, {}, {}, "Número de campos y valores erróneo al modificar un registro de la tabla [chartlist]"},
      {1,
       {"Nom"},
       {Str("a"), Str("b")},
       "Número de campos y valores erróneo al modificar un registro de la tabla [chartlist]"},
      {2, {"Nom"}, {Str("Zoe")}, "Índice de registro erróneo al modificar la tabla [chartlist]"},
      {1,
       {"Nom", "Pais"},
       {Str("Zoe"), Str("ES")},
       "El campo [Pais] no existe en la tabla [chartlist] al modificar un registro."},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Error<EQuz>([&] { t->ModificaRegistro(c.fila, c.nombres, Valores(c.valores), /*aDisco=*/true); }),
              c.error);
    EXPECT_TRUE(sinCambios()) << c.error;
  }
  // Nom comes before the failing IDpobl value, so its change to Zoe must be undone too.
  EXPECT_NE(Error<EQuz>([&] {
              t->ModificaRegistro(1, {"Nom", "IDpobl"}, Valores({Str("Zoe"), Str("dos")}), /*aDisco=*/true);
            }),
            "");
  EXPECT_TRUE(sinCambios());

  // The line is gone from the file, or the file cannot be rewritten (a full disk fails
  // the same way): -1, the cells as they were and the table layer's box, as for a failed
  // insert or delete.
  struct Fallo {
    const char* que;
    std::string fichero;
    mode_t permisos;
  };
  const Fallo fallos[] = {
      {"line gone", std::string(kCabecera) + "Ana\t1\t40,5\t\t0\t\r\n", 0644},
      {"read-only file", contenido, 0444},
  };
  for (const Fallo& f : fallos) {
    // Made writable first so EscribeFichero can replace the content the previous iteration left.
    ASSERT_EQ(::chmod(ruta.c_str(), 0644), 0);
    EscribeFichero(ruta, f.fichero);
    ASSERT_EQ(::chmod(ruta.c_str(), f.permisos), 0);
    Mensajes().Limpia();
    // In the 'line gone' file, row 1's line with key Bea is missing, so there is no line to
    // rewrite.
    EXPECT_EQ(t->ModificaRegistro(1, {"Nom", "Lat"}, Valores({Str("Zoe"), Real(1)}), /*aDisco=*/true), -1) << f.que;
    EXPECT_TRUE(sinCambios()) << f.que;
    EXPECT_EQ(LeeFichero(ruta), f.fichero) << f.que;
    ASSERT_EQ(Mensajes().mensajes.size(), 1u) << f.que;
    EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha modificado ningún registro en el fichero de datos!") << f.que;
    EXPECT_EQ(Mensajes().mensajes[0].titulo, "Error") << f.que;
    EXPECT_EQ(Mensajes().mensajes[0].tipo, "error") << f.que;
  }
}

// Date-times are written in a fixed year/month/day form with seconds, and read back to the same
// serial number within 1e-9. This holds whether they are given as a date-time, as a date carrying
// a time, or as a day/month/year text.
TEST(TablaRAMEdicion, DateTimesRoundTripThroughTheFile) {
  const std::string ruta = Ruta(std::string(kCabecera) + "Ana\t1\t40,5\t2024/01/15 10:30:00\t0\t\r\n");
  const auto t = Tabla(ruta);
  struct Caso {
    tVariantQuz valor;
    const char* celda;
    double leido;
  };
  // -1.25 is 1899-12-29 06:00; a date-tagged value with a time keeps the time in a
  // date-time column.
  const Caso casos[] = {
      {FechaHora(-1.25), "1899/12/29 06:00:00", -1.25},
      {Fecha(45306.4375), "2024/01/15 10:30:00", 45306.4375},
      {Str("15/01/2024 10:30"), "2024/01/15 10:30:00", 45306.4375},
  };
  for (const Caso& c : casos) {
    // Row 0 is rewritten every time, so each case starts from the cell the previous case wrote.
    ASSERT_EQ(t->ModificaRegistro(0, {"FechaUTC"}, Valores({c.valor}), /*aDisco=*/true), 0) << c.celda;
    EXPECT_EQ(LeeFichero(ruta), std::string(kCabecera) + "Ana\t1\t40,5\t" + c.celda + "\t0\t\r\n");
    EXPECT_NEAR(t->ValorFechaHora(0, "FechaUTC"), c.leido, 1e-9) << c.celda;
    // A new table over the file checks the written text itself, not only what memory holds.
    EXPECT_NEAR(Tabla(ruta)->ValorFechaHora(0, "FechaUTC"), c.leido, 1e-9) << c.celda;
  }
}

// Deleting row 0 moves the later rows down, renumbers both key order lists, stores the clock's
// time in UltimoCambio and removes exactly that line from the file.
TEST(TablaRAMEdicion, DeleteShiftsRowsAndOrdersAndRemovesTheLine) {
  const std::string ruta = Ruta("Nom(*str)\tN(int)\r\nc\t1\r\na\t2\r\nb\t3\r\n");
  const auto t = Tabla(ruta);
  // A fixed clock so UltimoCambio can be compared exactly. It is reset right after, so later code
  // gets the real clock.
  tk::FijaReloj([] { return 45306.5; });
  EXPECT_TRUE(t->BorraRegistro(0, /*deDisco=*/true));
  tk::FijaReloj({});
  EXPECT_EQ(t->UltimoCambio, 45306.5);
  ASSERT_EQ(t->NumRegistros(), 2);
  EXPECT_EQ(t->ValorStr(0, "Nom"), "a");
  EXPECT_EQ(t->ValorStr(1, "Nom"), "b");
  const tDefCampoBD& clave = t->Campos[t->CamposClave[0]];
  // a and b are now rows 0 and 1 and already in name order, so both lists read 0, 1.
  EXPECT_EQ(Lista(clave.Orden), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(Lista(clave.OrdenSinCaso), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(t->BuscaRegistroStr("Nom", "b", false), 1);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tN(int)\r\na\t2\r\nb\t3\r\n");
  EXPECT_TRUE(Mensajes().mensajes.empty());

  // Memory only.
  EXPECT_TRUE(t->BorraRegistro(1, /*deDisco=*/false));
  EXPECT_EQ(t->NumRegistros(), 1);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tN(int)\r\na\t2\r\nb\t3\r\n");
}

// A bad index fails with a box naming the index and the table in capitals. A file that cannot be
// rewritten, or a row whose line is gone, fails with another box and keeps both rows in memory.
TEST(TablaRAMEdicion, DeleteFailuresShowTheirBoxes) {
  const std::string contenido = "Nom(*str)\tN(int)\r\na\t1\r\nb\t2\r\n";
  const std::string ruta = Ruta(contenido);
  const auto t = Tabla(ruta);
  struct Caso {
    const char* que;
    std::int32_t fila;
    const char* texto;
  };
  const Caso casos[] = {
      {"past the last row", 2, "Índice de registro [2] fuera de rango accediendo a CHARTLIST"},
      {"a negative row", -1, "Índice de registro [-1] menor de cero accediendo a CHARTLIST"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Mensajes().Limpia();
    EXPECT_FALSE(t->BorraRegistro(c.fila, /*deDisco=*/true));
    ASSERT_EQ(Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(Mensajes().mensajes[0].texto, c.texto);
    EXPECT_EQ(Mensajes().mensajes[0].titulo, "Error");
  }
  // The file cannot be rewritten, then the row's line is gone: memory stays as it was.
  ASSERT_EQ(::chmod(ruta.c_str(), 0444), 0);
  // The first try meets a read-only file. The second meets a writable file that no longer holds
  // row 0's line.
  for (int intento = 0; intento < 2; ++intento) {
    if (intento == 1) {
      ASSERT_EQ(::chmod(ruta.c_str(), 0644), 0);
      EscribeFichero(ruta, "Nom(*str)\tN(int)\r\nb\t2\r\n");
    }
    Mensajes().Limpia();
    EXPECT_FALSE(t->BorraRegistro(0, /*deDisco=*/true)) << intento;
    ASSERT_EQ(Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(Mensajes().mensajes[0].texto, "No se ha podido borrar el registro en el disco");
    EXPECT_EQ(Mensajes().mensajes[0].titulo, "Error");
    EXPECT_EQ(t->NumRegistros(), 2) << intento;
  }
  // Neither attempt wrote anything: the file holds just what EscribeFichero put there.
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tN(int)\r\nb\t2\r\n");
}

// In a plain str column, tab, CR and LF become blanks instead of escapes, with CRLF giving a
// single blank. The key Nom is cleaned the same way, so 'Bea\tB' is written as 'Bea B'.
TEST(TablaRAMEdicion, RawControlCharactersInAPlainColumnAreCleaned) {
  const std::string ruta = Ruta("Nom(*str)\tClaves(str)\r\nAna\tx\r\n");
  const auto t = Tabla(ruta);
  EXPECT_EQ(t->InsertaRegistro({"Nom", "Claves"}, Valores({Str("Bea\tB"), Str("a\tb\rc\r\nd")}), /*aDisco=*/true), 1);
  EXPECT_EQ(t->ModificaRegistro(0, {"Claves"}, Valores({Str("p\nq")}), /*aDisco=*/true), 0);
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tClaves(str)\r\nAna\tp q\r\nBea B\ta b c d\r\n");
  EXPECT_EQ(Tabla(ruta)->NumRegistros(), 2);
  // The key written with a blank still finds its line.
  EXPECT_EQ(t->ModificaRegistro(1, {"Claves"}, Valores({Str("z")}), /*aDisco=*/true), 1);
  // The delete also finds the line by the cleaned key and removes it.
  EXPECT_TRUE(t->BorraRegistro(1, /*deDisco=*/true));
  EXPECT_EQ(LeeFichero(ruta), "Nom(*str)\tClaves(str)\r\nAna\tp q\r\n");
}

// ClaveSQL joins one condition per key field with ' and ', each in parentheses when there are
// several, and an index past the rows gives an empty string. LiteralValorBD writes the canonical
// texts for a text connection, writes nothing for bdNinguna and raises for an unknown connection
// kind.
TEST(TablaRAMEdicion, KeyConditionAndLiterals) {
  const auto t = Tabla(Ruta("Pais(*str)\tID(*int)\tNom\tAlta(date)\r\nES\t7\tO'Hara\t15/01/2024\r\n"));
  EXPECT_EQ(t->ClaveSQL(0), "([Pais]=ES) and ([ID]=7)");
  // The table has a single row, so row 1 is out of range.
  EXPECT_EQ(t->ClaveSQL(1), "");
  const auto una = Tabla(Ruta("Nom(*str)\tN(int)\r\nAna\t1\r\n"));
  EXPECT_EQ(una->ClaveSQL(0), "[Nom]=Ana");

  struct Caso {
    tTipoConexion tipo;
    tVariantQuz valor;
    const char* literal;
  };
  // The canonical texts: "." decimal, "YYYY-MM-DD", "True"/"False", null empty.
  const Caso casos[] = {
      {bdTexto, Real(40.5), "40.5"}, {bdTexto, Curr(5), "5.00"},
      {bdTexto, Bool(true), "True"}, {bdTexto, Fecha(45306), "2024-01-15"},
      {bdTexto, Nulo(vtqInt), ""},   {bdTexto, Str("O'Hara"), "O'Hara"},
      {bdNinguna, Str("x"), ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(LiteralValorBD(c.tipo, c.valor, false), c.literal) << c.valor.TextoDepuracion();
  // With the last argument true, a text goes through tk::CodificaTexto while a number is left as
  // it is.
  EXPECT_EQ(LiteralValorBD(bdTexto, Str("Ana"), true), tk::CodificaTexto("Ana"));
  EXPECT_EQ(LiteralValorBD(bdTexto, Int(12), true), "12");
  // A connection kind that none of the enumerated cases names.
  EXPECT_EQ(Error<EQuz>([] { LiteralValorBD(static_cast<tTipoConexion>(9), Int(1), false); }),
            "Tipo de base de datos desconocido");
  // Text tables run no SQL.
  EXPECT_EQ(Error<EQuz>([&] { t->EjecutaSQL("DELETE FROM [t]", ""); }), "Tipo de base de datos desconocido");
}

}  // namespace
