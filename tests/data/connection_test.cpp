// The connection layer: connecting by type, the statement runner, the cursor and the
// delimiting of identifiers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/core/connection.h"
#include "tests/support/test_support.h"

namespace {

using namespace bd;
using namespace prueba;

// DelimitaIdentificador encloses a name in the given opening and closing characters. The table
// fixes when a name that is already enclosed is left as it is, and when it is enclosed again with
// each closing character inside doubled.
TEST(ConexionBD, DelimitaIdentificador) {
  struct Caso {
    const char* identificador;
    const char* esperado;
  };
  // Worked case: "[a]b]" has a lone "]" inside, so it is not taken as enclosed. Each "]" is
  // doubled to give "[a]]b]]", and enclosing it gives "[[a]]b]]]". "[]" counts as enclosed already
  // and comes back unchanged.
  const Caso casos[] = {
      {"cartas", "[cartas]"},
      {"[cartas]", "[cartas]"},
      {"[", "[[]"},
      {"]", "[]]]"},
      {"[]", "[]"},
      {"[a", "[[a]"},
      {"a]", "[a]]]"},
      {"dos palabras", "[dos palabras]"},
      // A "]" inside is doubled, so the name stays one identifier; an enclosed name with a
      // lone "]" inside is not taken as enclosed.
      {"a]b", "[a]]b]"},
      {"[a]]b]", "[a]]b]"},
      {"[a]b]", "[[a]]b]]]"},
  };
  // The streamed identifier labels whichever case fails.
  for (const Caso& c : casos)
    EXPECT_EQ(DelimitaIdentificador(c.identificador, '[', ']'), c.esperado) << c.identificador;
  // With the same character on both sides, as with double quotes, an inner quote is doubled: a"b
  // becomes "a""b".
  EXPECT_EQ(DelimitaIdentificador("t", '"', '"'), "\"t\"");
  EXPECT_EQ(DelimitaIdentificador("a\"b", '"', '"'), "\"a\"\"b\"");
  // An empty name raises EQuz with a fixed message instead of returning a pair of brackets.
  // ADD_FAILURE flags the run where nothing is thrown.
  try {
    DelimitaIdentificador("", '[', ']');
    ADD_FAILURE() << "no exception";
  } catch (const EQuz& e) {
    EXPECT_EQ(std::string(e.what()), "ERROR. Identificador vacío.");
  }
}

// ConectaBD is tried for each connection type against an existing text file, a missing one, a
// folder and types with no engine. The message boxes it leaves are checked after the loop.
TEST(ConexionBD, ConnectByType) {
  const auto carpeta = CarpetaNueva("conecta");
  const std::string existe = (carpeta / "t.txt").string();
  EscribeFichero(existe, "ID(*int)");
  const std::string falta = (carpeta / "falta.txt").string();
  struct Caso {
    tTipoConexion tipo;
    std::string fichero;
    bool crear;
    bool conectada;
  };
  // Only a text connection to a file that exists connects. Asking to create a missing text file
  // still fails, and so does a folder path. Type 9 is outside the named types and fails like
  // bdNinguna.
  const Caso casos[] = {
      {bdTexto, existe, false, true},
      {bdTexto, falta, false, false},
      {bdTexto, falta, true, false},
      {bdTexto, carpeta.string(), false, false},
      {bdNinguna, existe, false, false},
      {static_cast<tTipoConexion>(9), existe, false, false},
      // No Access engine exists here; a text file is no SQLite database.
      {bdAccess, existe, false, false},
      {bdSQLite, existe, false, false},
  };
  for (const Caso& c : casos) {
    tConexionBD conexion;
    // Conectada starts true, so each failing case shows that ConectaBD clears it instead of
    // leaving a stale true.
    conexion.Conectada = true;
    EXPECT_EQ(ConectaBD(conexion, c.tipo, c.fichero, "clave", c.crear), c.conectada) << c.tipo << " " << c.fichero;
    EXPECT_EQ(conexion.Conectada, c.conectada) << c.tipo << " " << c.fichero;
    // Type, file and password are stored on the connection whether the attempt succeeds or not.
    EXPECT_EQ(conexion.TipoConexion, c.tipo);
    EXPECT_EQ(conexion.Fichero, c.fichero);
    EXPECT_EQ(conexion.Contrasenya, "clave");
    if (c.tipo == bdTexto && c.fichero == existe) {
      EXPECT_EQ(conexion.ConexionTXT.Fichero, existe);
    }
    // DesconectaBD must clear Conectada in every case, connected or not.
    DesconectaBD(conexion);
    EXPECT_FALSE(conexion.Conectada);
  }
  // Only the Access attempt shows its box.
  ASSERT_EQ(Mensajes().mensajes.size(), 1u);
  // The box names the file in upper case and puts CR LF before the reason. Mensajes gathers boxes
  // across the whole loop, so Limpia is needed before the next count.
  EXPECT_EQ(Mensajes().mensajes[0].texto,
            "Error accediendo al fichero T.TXT:\r\nNo hay ningún motor de bases de datos Access en este sistema");
  Mensajes().Limpia();

  // Asking to create an Access database gives two boxes: first a warning that creation is not
  // possible, then the error.
  tConexionBD access;
  EXPECT_FALSE(ConectaBD(access, bdAccess, falta, "", true));
  ASSERT_EQ(Mensajes().mensajes.size(), 2u);
  EXPECT_EQ(Mensajes().mensajes[0].texto, "Se pide crear una BD Access si no existe, pero esto no es posible");
  EXPECT_EQ(Mensajes().mensajes[0].titulo, "Aviso");
  EXPECT_EQ(Mensajes().mensajes[1].titulo, "Error");

  // ConexionBDNoAbierta gives a connection that is not connected.
  EXPECT_FALSE(ConexionBDNoAbierta().Conectada);
}

// An SQL connection that records what it was asked to run.
class ConexionFalsa : public tConexionSQL {
 public:
  // Holds every statement passed to EjecutaSQL, in order, so the test can see which ones reached
  // this connection.
  std::vector<std::string> sentencias;
  // Returns 3 and "hecho" so that a result coming from this connection can be told apart from a
  // default one.
  int EjecutaSQL(const std::string& sentencia, std::string& mensaje) override {
    sentencias.push_back(sentencia);
    mensaje = "hecho";
    return 3;
  }
  // This override opens no query and returns no cursor.
  std::unique_ptr<tConsultaSQL> AbreConsulta(const std::string&) override { return nullptr; }
};

// EjecutaSQLBDMsg runs a statement only when it is not a SELECT and the connection type has
// something to run it on. The message is overwritten in every case, even with an empty one.
TEST(ConexionBD, StatementsRunOnlyWhenTheyAreNoSelect) {
  auto falsa = std::make_shared<ConexionFalsa>();
  struct Caso {
    tTipoConexion tipo;
    bool conSQL;
    const char* sentencia;
    int registros;
    const char* mensaje;
  };
  // A select gives 0 and an empty message whatever the type, and the check ignores case
  // ("SeLeCt"). A text connection reports an unknown type for anything else. bdNinguna and
  // bdAccess give 0 and an empty message. SQLite without a connection object reports that it
  // cannot connect, and type 0 is unknown.
  const Caso casos[] = {
      {bdTexto, false, "select * from [t]", 0, ""},
      {bdTexto, false, "DELETE FROM [t]", 0, "Tipo de base de datos desconocido"},
      {bdNinguna, false, "DELETE FROM [t]", 0, ""},
      {bdAccess, false, "DELETE FROM [t]", 0, ""},
      {static_cast<tTipoConexion>(0), false, "UPDATE t SET a = 1", 0, "Tipo de base de datos desconocido"},
      {bdSQLite, false, "DELETE FROM [t]", 0, "No se puede conectar con la base de datos"},
      {bdSQLite, true, "DELETE FROM [t]", 3, "hecho"},
      {bdSQLite, true, "SeLeCt count(*) FROM [t]", 0, ""},
  };
  for (const Caso& c : casos) {
    tConexionBD conexion;
    conexion.TipoConexion = c.tipo;
    if (c.conSQL) conexion.ConexionSQLite = falsa;
    // "previo" shows whether the call writes the message. Every case expects it to be replaced.
    std::string mensaje = "previo";
    EXPECT_EQ(EjecutaSQLBDMsg(conexion, c.sentencia, mensaje), c.registros) << c.tipo << " " << c.sentencia;
    EXPECT_EQ(mensaje, c.mensaje) << c.tipo << " " << c.sentencia;
  }
  // Of all the cases, only the DELETE on SQLite with the fake reached it. The select on the same
  // connection did not.
  EXPECT_EQ(falsa->sentencias, std::vector<std::string>{"DELETE FROM [t]"});
  tConexionBD conexion;
  conexion.TipoConexion = bdSQLite;
  conexion.ConexionSQLite = falsa;
  // EjecutaSQLBD gives the same row count without the message argument.
  EXPECT_EQ(EjecutaSQLBD(conexion, "INSERT INTO t VALUES (1)"), 3);
  conexion.Conectada = true;
  // Disconnecting also drops the SQLite connection object.
  DesconectaBD(conexion);
  EXPECT_EQ(conexion.ConexionSQLite, nullptr);
}

// AbreConsultaBD opens a cursor only for a text connection to an existing file. In every other
// case the pointer stays null.
TEST(ConexionBD, CursorsByType) {
  const auto carpeta = CarpetaNueva("cursor");
  const std::string existe = (carpeta / "t.txt").string();
  EscribeFichero(existe, "ID(*int)");
  struct Caso {
    tTipoConexion tipo;
    std::string fichero;
    bool abierta;
  };
  const Caso casos[] = {
      {bdTexto, existe, true},    {bdTexto, (carpeta / "falta.txt").string(), false},
      {bdNinguna, existe, false}, {bdAccess, existe, false},
      {bdSQLite, existe, false},  {static_cast<tTipoConexion>(5), existe, false},
  };
  for (const Caso& c : casos) {
    tConexionBD conexion;
    conexion.TipoConexion = c.tipo;
    conexion.Fichero = c.fichero;
    std::unique_ptr<tTablaBD> cursor;
    // The file holds only its header line, so the cursor is at its end at once. It is named
    // "consulta" and carries the connection type.
    EXPECT_EQ(AbreConsultaBD(conexion, cursor, "SELECT * FROM [t]"), c.abierta) << c.tipo << " " << c.fichero;
    EXPECT_EQ(cursor != nullptr, c.abierta) << c.tipo << " " << c.fichero;
    if (!cursor) continue;
    EXPECT_EQ(cursor->Nombre, "consulta");
    EXPECT_EQ(cursor->TipoConexion, c.tipo);
    EXPECT_TRUE(cursor->GetEOF());
    cursor->Cierra();
  }
}

// A text cursor rejects every typed reader with the same EQuz message. Cursors of the other types
// with no query answer each reader with the default passed in.
TEST(ConexionBD, CursorReaders) {
  const std::string noSoportada = "TablaBD: función no soportada para fichero de texto.";
  tTablaBD texto(bdTexto);
  tBlobQuz bytes;
  // Each reader is wrapped in a lambda so one loop can call it and catch the exception. The index
  // in a failure message follows this order.
  const std::vector<std::function<void()>> lecturas = {
      [&] { texto.ValorStrMax("a", "d", 2); }, [&] { texto.ValorStr("a", "d"); },
      [&] { texto.ValorInt("a", 1); },         [&] { texto.ValorReal("a", 1.0); },
      [&] { texto.ValorFechaHora("a", 1.0); }, [&] { texto.ValorFecha("a", 1.0); },
      [&] { texto.ValorHora("a", 1.0); },      [&] { texto.ValorBool("a", true); },
      [&] { texto.ValorStream("a", bytes); },  [&] { texto.AsignaValorStream("a", bytes); },
  };
  for (std::size_t i = 0; i < lecturas.size(); ++i) {
    try {
      lecturas[i]();
      ADD_FAILURE() << "reader " << i << " did not raise";
    } catch (const EQuz& e) {
      EXPECT_EQ(std::string(e.what()), noSoportada) << i;
    }
  }
  // A text cursor is at its end, and Siguiente on it does not throw.
  EXPECT_TRUE(texto.GetEOF());
  texto.Siguiente();

  // Without a query every reader gives its default.
  for (const tTipoConexion tipo : {bdNinguna, bdSQLite, bdAccess}) {
    // No query is open, so each cursor starts at its end and Siguiente does nothing harmful.
    tTablaBD cursor(tipo);
    EXPECT_TRUE(cursor.GetEOF()) << tipo;
    cursor.Siguiente();
    EXPECT_EQ(cursor.ValorStrMax("a", "d", 2), "d") << tipo;
    EXPECT_EQ(cursor.ValorStr("a", "d"), "d") << tipo;
    EXPECT_EQ(cursor.ValorInt("a", 4), 4) << tipo;
    EXPECT_EQ(cursor.ValorReal("a", 1.5), 1.5) << tipo;
    EXPECT_EQ(cursor.ValorFechaHora("a", 2.5), 2.5) << tipo;
    EXPECT_EQ(cursor.ValorFecha("a", 3.0), 3.0) << tipo;
    EXPECT_EQ(cursor.ValorHora("a", 0.5), 0.5) << tipo;
    EXPECT_TRUE(cursor.ValorBool("a", true)) << tipo;
    // The two stream calls report false instead of returning a default.
    EXPECT_FALSE(cursor.ValorStream("a", bytes)) << tipo;
    EXPECT_FALSE(cursor.AsignaValorStream("a", bytes)) << tipo;
  }
}

}  // namespace
