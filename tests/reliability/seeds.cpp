/*
 * Builds the seed inputs for the fuzzed readers from the source tree, each returned as a whole
 * file's content. Seeds are files as they are, their first lines, groups of distinct table cells,
 * handwritten edge cases, extracts of the time-zone data, and SQLite databases built in a scratch
 * folder, read back as bytes and deleted. A missing source file or a failed SQL statement throws
 * std::runtime_error rather than yielding a short or empty seed. TablasFixture feeds the table,
 * number, date and text seeds, and CopiaTabla turns fixture rows into SQL inserts for the database
 * seeds.
 */
#include "tests/reliability/seeds.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>

#include "astro/settings_store.h"
#include "data/core/sqlite_storage.h"
#include "tests/reliability/probe.h"

namespace fs = std::filesystem;

namespace fiabilidad {

namespace {

// Throws when the file is missing, so an absent fixture stops seed building rather than giving an
// empty seed.
std::string Fichero(const std::string& raiz, const std::string& relativo) {
  const std::string ruta = raiz + "/" + relativo;
  if (!fs::is_regular_file(ruta)) throw std::runtime_error("seed file missing: " + ruta);
  return Lee(ruta);
}

// The first n lines (with their line ends).
std::string PrimerasLineas(const std::string& texto, std::size_t n) {
  // Each step moves just past the next newline; with fewer than n line ends the whole text is
  // returned. So "a\nb\nc" gives "a\nb\n" for n = 2 and all of it for n = 3, and n = 0 gives an
  // empty string.
  std::size_t p = 0;
  for (std::size_t i = 0; i < n && p != std::string::npos; ++i) {
    p = texto.find('\n', p);
    if (p != std::string::npos) ++p;
  }
  return p == std::string::npos ? texto : texto.substr(0, p);
}

std::vector<std::string> Partes(const std::string& texto, std::string_view separadores) {
  std::vector<std::string> r;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t fin = texto.find_first_of(separadores, inicio);
    // fin > inicio drops the empty piece between two adjacent separators, so "a\r\n\tb" gives "a"
    // and "b".
    if (fin > inicio) r.push_back(texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio));
    if (fin == std::string::npos) return r;
    inicio = fin + 1;
  }
}

// The tables of the fixtures and the shipped ones small enough to mutate quickly.
std::vector<std::string> TablasFixture(const std::string& raiz) {
  std::vector<std::string> r;
  for (const char* f :
       {"tests/fixtures/tables/chartlist.txt", "tests/fixtures/saved_charts/cartas.txt",
        "tests/fixtures/saved_charts/datoscartas.txt", "tests/fixtures/saved_charts/datoscartas_manual.txt",
        "tests/fixtures/saved_charts/chartlist_anterior.txt", "tests/fixtures/places/tablas/paises.txt",
        "tests/fixtures/places/tablas/pais/ES.txt", "tests/fixtures/places/tablas/pais/FR.txt",
        "tests/fixtures/places/tablas/pais/CR.txt", "resources/tablas/pais/AD.txt", "resources/tablas/pais/VA.txt",
        "resources/tablas/pais/MO.txt"})
    r.push_back(Fichero(raiz, f));
  // The two large shipped tables are cut to their first 60 and 200 lines, header included.
  r.push_back(PrimerasLineas(Fichero(raiz, "resources/tablas/paises.txt"), 60));
  r.push_back(PrimerasLineas(Fichero(raiz, "resources/tablas/eopc04.txt"), 200));
  return r;
}

// Cells of the fixture tables, one a line, in groups of about 150.
std::vector<std::string> CeldasFixture(const std::string& raiz) {
  std::vector<std::string> r;
  for (const std::string& tabla : TablasFixture(raiz)) {
    // Duplicates are dropped within one table only, since `vistas` restarts for each table, so a
    // cell can reappear in another table's groups.
    std::set<std::string> vistas;
    std::string grupo;
    int n = 0;
    for (const std::string& celda : Partes(tabla, "\t\r\n")) {
      if (!vistas.insert(celda).second) continue;
      grupo += celda + "\n";
      // A group closes at 150 distinct cells; whatever remains becomes a last, smaller group.
      if (++n == 150) {
        r.push_back(grupo);
        grupo.clear();
        n = 0;
      }
    }
    if (!grupo.empty()) r.push_back(grupo);
  }
  return r;
}

// A fixture table's cells in SQL: texts quoted, "40,4168" as 40.4168, "2024/01/15 10:30:00" as
// '2024-01-15 10:30:00'.
std::string LiteralSQL(const std::string& celda, char tipo) {
  // Numbers go in unquoted: an empty cell becomes NULL and "40,4168" becomes 40.4168.
  if (tipo == 'n') {
    std::string n = celda;
    std::replace(n.begin(), n.end(), ',', '.');
    return n.empty() ? "NULL" : n;
  }
  std::string t = celda;
  if (tipo == 'd') std::replace(t.begin(), t.end(), '/', '-');
  std::string r = "'";
  for (const char c : t) {
    // SQL escapes a quote by doubling it, so O'Brien becomes 'O''Brien'.
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

void SQL(bd::tConexionSQL& c, const std::string& sentencia) {
  std::string mensaje;
  bd::EjecutaSQLSQLite(c, sentencia, mensaje);
  // Any message from EjecutaSQLSQLite counts as a failure and throws along with the statement.
  if (!mensaje.empty()) throw std::runtime_error("seed database: " + mensaje + " in " + sentencia);
}

// Rows of a fixture table into an SQL table, `tipos` one letter a column (s text, n number, d date).
void CopiaTabla(bd::tConexionSQL& c, const std::string& tabla, const std::string& texto, const std::string& tipos,
                std::size_t maximo) {
  const std::vector<std::string> lineas = Partes(texto, "\r\n");
  for (std::size_t i = 1; i < lineas.size() && i <= maximo; ++i) {
    std::vector<std::string> celdas;
    std::size_t inicio = 0;
    for (;;) {
      const std::size_t tab = lineas[i].find('\t', inicio);
      celdas.push_back(lineas[i].substr(inicio, tab == std::string::npos ? std::string::npos : tab - inicio));
      if (tab == std::string::npos) break;
      inicio = tab + 1;
    }
    std::string valores;
    for (std::size_t k = 0; k < tipos.size(); ++k) {
      if (k > 0) valores += ", ";
      // Missing trailing cells become NULL, and cells beyond `tipos` are ignored.
      valores += k < celdas.size() ? LiteralSQL(celdas[k], tipos[k]) : "NULL";
    }
    SQL(c, "INSERT INTO " + tabla + " VALUES (" + valores + ")");
  }
}

std::string BaseDatos(const std::string& ruta, const std::vector<std::string>& sentencias,
                      const std::function<void(bd::tConexionSQL&)>& rellena) {
  // One path serves all three database seeds, so removing the file first makes each database start
  // empty.
  fs::remove(ruta);
  std::shared_ptr<bd::tConexionSQL> c;
  std::string mensaje;
  if (!bd::ConectaSQLite(c, ruta, "", true, mensaje)) throw std::runtime_error("seed database: " + mensaje);
  for (const std::string& s : sentencias) SQL(*c, s);
  rellena(*c);
  // Disconnects so the file is closed before its bytes are read.
  bd::DesconectaSQLite(c);
  std::string bytes = Lee(ruta);
  fs::remove(ruta);
  // Also removes any companion journal files the connection left, so the next call starts clean.
  fs::remove(ruta + "-wal");
  fs::remove(ruta + "-shm");
  return bytes;
}

}  // namespace

std::vector<std::string> SemillasIni(const std::string&, const std::string&) {
  // Builds three handwritten files. The first mixes CR LF and LF ends around the default blocks.
  // The second has ';' and '#' comments, spaces around a value, a decimal comma, a path holding
  // ';' and '#', and a second section name differing only in case. The third has a UTF-8 byte
  // order mark, a value containing '=' and no final line end.
  return {
      "[General]\r\nPrograma=Merivant\r\n\r\n[OpcUsuario]\r\n" + astro::BloquesPorDefecto() +
          "[forms]\nfrmPrincipal=10,20,800,600\nfrmCarta=0,0,640,480\n",
      "; Merivant\n[General]\nPrograma=Merivant\n\n[OpcUsuario]\nIdioma=FR\nVersionTablas=1.0.0.0\n"
      "OrbeSol = 8,5 \nRutaDatos=C:\\datos;1#2\n# comment\n[forms]\nfrmCarta=0,0,640,480\n[opcusuario]\nExtra=1\n",
      "\xEF\xBB\xBF[OpcUsuario]\r\nIdioma=ES\r\nLugar=Madrid=ES\r\n[General]\r\nPrograma=Merivant",
  };
}

std::vector<std::string> SemillasPo(const std::string& raiz, const std::string&) {
  std::vector<std::string> r;
  for (const char* l : {"es", "ca", "fr", "en"})
    r.push_back(Fichero(raiz, std::string("resources/languages/Merivant.") + l + ".po"));
  return r;
}

std::vector<std::string> SemillasTablas(const std::string& raiz, const std::string&) { return TablasFixture(raiz); }

std::vector<std::string> SemillasCartas(const std::string& raiz, const std::string&) {
  return {Fichero(raiz, "tests/fixtures/tables/chartlist.txt"),
          Fichero(raiz, "tests/fixtures/saved_charts/chartlist_anterior.txt")};
}

std::vector<std::string> SemillasCartasAntiguas(const std::string& raiz, const std::string&) {
  return {Fichero(raiz, "tests/fixtures/saved_charts/cartas.txt"),
          Fichero(raiz, "tests/fixtures/saved_charts/datoscartas.txt"),
          Fichero(raiz, "tests/fixtures/saved_charts/datoscartas_manual.txt")};
}

// Keeps from the compact zone data only the named zones with their continuation lines, the R lines
// for the rules they use and the L lines pointing to them, ordered as rules, then zones, then
// links.
std::string ExtractoZonas(const std::string& tzdata, const std::vector<std::string>& zonas) {
  const std::vector<std::string> lineas = Partes(tzdata, "\n");
  // campo(l, n) is the n-th space-separated field, counting from 0, and is empty past the last
  // field: in "Z A/B 1 R1 X", field 1 is A/B and field 3 is R1.
  auto campo = [](const std::string& l, std::size_t n) {
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < n && inicio != std::string::npos; ++i) {
      inicio = l.find(' ', inicio);
      if (inicio != std::string::npos) ++inicio;
    }
    if (inicio == std::string::npos) return std::string();
    return l.substr(inicio, l.find(' ', inicio) - inicio);
  };
  std::string zonasTexto;
  std::set<std::string> conjuntos;
  bool dentro = false;
  for (const std::string& l : lineas) {
    // A Z line starts or ends a chosen zone; a line starting with a digit or '-' continues it and
    // gives its rules name in field 1; any other line, such as a comment, R or L line, ends it.
    if (l.compare(0, 2, "Z ") == 0) {
      dentro = std::find(zonas.begin(), zonas.end(), campo(l, 1)) != zonas.end();
      if (dentro) {
        zonasTexto += l + "\n";
        conjuntos.insert(campo(l, 3));
      }
    } else if (dentro && !l.empty() && (l[0] == '-' || (l[0] >= '0' && l[0] <= '9'))) {
      zonasTexto += l + "\n";
      conjuntos.insert(campo(l, 1));
    } else {
      dentro = false;
    }
  }
  std::string texto = "# version extract\n";
  for (const std::string& l : lineas)
    if (l.compare(0, 2, "R ") == 0 && conjuntos.count(campo(l, 1))) texto += l + "\n";
  texto += zonasTexto;
  for (const std::string& l : lineas)
    if (l.compare(0, 2, "L ") == 0 && std::find(zonas.begin(), zonas.end(), campo(l, 1)) != zonas.end())
      texto += l + "\n";
  return texto;
}

std::vector<std::string> SemillasZonas(const std::string& raiz, const std::string&) {
  const std::string tzdata = Fichero(raiz, "resources/tablas/tzdata.zi.txt");
  // Returns the full data, then six extracts of three zones each.
  return {
      tzdata,
      ExtractoZonas(tzdata, {"Europe/Madrid", "Europe/Paris", "Atlantic/Canary"}),
      ExtractoZonas(tzdata, {"America/New_York", "America/Chicago", "America/Havana"}),
      ExtractoZonas(tzdata, {"Australia/Lord_Howe", "Pacific/Apia", "Pacific/Chatham"}),
      ExtractoZonas(tzdata, {"America/Argentina/Buenos_Aires", "America/Sao_Paulo", "America/Santiago"}),
      ExtractoZonas(tzdata, {"Africa/Casablanca", "Asia/Tehran", "Asia/Jerusalem"}),
      ExtractoZonas(tzdata, {"Europe/Dublin", "Europe/London", "Europe/Moscow"}),
  };
}

// The earth-orientation table: its header and first rows, and its header over the rows around
// the leap second of 2016-12-31 (a jump of one second in the values).
std::vector<std::string> SemillasEOP(const std::string& raiz, const std::string&) {
  const std::string eop = Fichero(raiz, "resources/tablas/eopc04.txt");
  const std::string cabecera = PrimerasLineas(eop, 1);
  // The newline in the pattern anchors the date to the start of a row. salto + 1 starts the second
  // seed at that row, placed under the file's header line.
  const std::size_t salto = eop.find("\n2016/12/01\t");
  if (salto == std::string::npos) throw std::runtime_error("eopc04.txt has no row of 2016-12-01");
  return {PrimerasLineas(eop, 300), cabecera + PrimerasLineas(eop.substr(salto + 1), 62)};
}

std::vector<std::string> SemillasNumeros(const std::string& raiz, const std::string&) {
  std::vector<std::string> r = CeldasFixture(raiz);
  // Adds handwritten number forms, one a line: both thousand-separator conventions, an exponent,
  // leading spaces, a plus sign, currency signs, the 32-bit limits, a degree-minute text, a lone
  // leading or trailing dot, a lone minus and a space used as grouping.
  r.push_back(
      "1.234,56\n-0,5\n1,234.56\n1e5\n  42\n+3\n€ 12,00\n12.5 $\n-2147483648\n2147483647\n0,0326338\n"
      "40°24'00\"N\n.5\n5.\n-\n1 000\n");
  return r;
}

std::vector<std::string> SemillasFechas(const std::string& raiz, const std::string&) {
  std::vector<std::string> r = CeldasFixture(raiz);
  // Adds handwritten date forms: ISO with a T and with fractions, an ambiguous 1/2/3, a time
  // alone, 29 February in a common and a leap year, the largest and smallest dates, a comma
  // between date and time, and 24:00.
  r.push_back(
      "15/01/2024\n2024-01-15T10:30:00\n2024-01-15 10:30:00.250\n1/2/3\n10:30\n29/02/2023\n29/02/2024\n"
      "31/12/9999 23:59:59.9996\n01/01/0001\n12/03/2020, 10:30\n2024/01/15\n23:59:59\n24:00\n1899-12-30\n");
  return r;
}

std::vector<std::string> SemillasSQLite(const std::string& raiz, const std::string& temporal) {
  fs::create_directories(temporal);
  const std::string cartas = Fichero(raiz, "tests/fixtures/tables/chartlist.txt");
  const std::string paises = Fichero(raiz, "tests/fixtures/places/tablas/paises.txt");
  const std::string eop = PrimerasLineas(Fichero(raiz, "resources/tablas/eopc04.txt"), 200);
  const std::string ruta = temporal + "/semilla.db";
  std::vector<std::string> r;
  // The letters "ssnsnndnsss" follow the chart list's eleven columns: text, text, number, text,
  // two numbers, a date, a number and three texts, so Manual goes in as quoted text.
  r.push_back(BaseDatos(ruta,
                        {"CREATE TABLE cartas (Nom TEXT PRIMARY KEY, IDpais TEXT, IDpobl INTEGER, NomPobl TEXT, "
                         "Lat REAL, Lon REAL, FechaUTC DATETIME, Offset REAL, Manual BOOL, Claves TEXT, Notas TEXT)"},
                        [&](bd::tConexionSQL& c) { CopiaTabla(c, "cartas", cartas, "ssnsnndnsss", 1000); }));
  // The second database sets the DELETE journal mode and adds a secondary index.
  r.push_back(BaseDatos(ruta,
                        {"PRAGMA journal_mode = DELETE",
                         "CREATE TABLE paises (ID TEXT PRIMARY KEY, IDcapital INTEGER, EN TEXT, CA TEXT, ES TEXT, "
                         "FR TEXT)",
                         "CREATE INDEX paises_en ON paises (EN)"},
                        [&](bd::tConexionSQL& c) { CopiaTabla(c, "paises", paises, "snssss", 1000); }));
  // The third database has a WITHOUT ROWID table, plus a table with BLOB, TIME and VARCHAR columns
  // and NULL values inserted directly.
  r.push_back(BaseDatos(ruta,
                        {"CREATE TABLE eop (Fecha DATE PRIMARY KEY, Valor REAL) WITHOUT ROWID",
                         "CREATE TABLE adjuntos (ID INTEGER PRIMARY KEY, Datos BLOB, Hora TIME, Nota VARCHAR(20))",
                         "INSERT INTO adjuntos VALUES (1, X'00FF10', '10:30:00', 'uno')",
                         "INSERT INTO adjuntos VALUES (2, NULL, '23:59:59.999', NULL)"},
                        [&](bd::tConexionSQL& c) { CopiaTabla(c, "eop", eop, "dn", 200); }));
  return r;
}

std::vector<std::string> SemillasTextos(const std::string& raiz, const std::string&) {
  std::vector<std::string> r;
  // Takes the first 30 lines of each fixture table and the first 40 of the French catalogue.
  for (const std::string& t : TablasFixture(raiz)) r.push_back(PrimerasLineas(t, 30));
  r.push_back(PrimerasLineas(Fichero(raiz, "resources/languages/Merivant.fr.po"), 40));
  return r;
}

}  // namespace fiabilidad
