/*
 * Drives and checks the three save paths the kill test interrupts. PreparaGuardado writes the
 * starting file by hand. BucleGuardado then runs in a child and makes numbered saves through the
 * program's own code until it is stopped or a save fails. Afterwards EstadoFichero rebuilds, from
 * the save number alone, the content the file must hold, and accepts only the last reported save
 * or the one after it. The generators (ValorIni, NotaCarta, TextoTabla, UltimaEscritura,
 * UltimaNota) serve both the writer and the checker, so they must change together; CompruebaCopias
 * and TemporalesRestantes add checks that do not depend on the save count.
 */
#include "tests/reliability/save_loops.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "data/core/ram_table.h"
#include "tests/reliability/probe.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace fiabilidad {

namespace {

// Item counts per path: each is the period after which saves start rewriting the same item, and
// the checker reads the same constants, so changing one changes both the writes and the expected
// content.
constexpr int kClavesIni = 200;
constexpr int kCartas = 40;
constexpr int kFilasTabla = 200;

// Eleven tab-separated columns. DiferenciaCartas and CompruebaCopias compare this header byte for
// byte and require exactly 11 cells a row, so it must match what the charts code writes.
const char* const kCabeceraCartas =
    "Nom(*str)\tIDpais(str)\tIDpobl(int)\tNomPobl(str)\tLat(real)\tLon(real)\tFechaUTC(datetime)\tOffset(real)"
    "\tManual(bool)\tClaves(str)\tNotas(str!)";
// DiferenciaTabla expects each row as ID, name, Valor, Texto in this order.
const char* const kCabeceraTabla = "ID(*int)\tNom(str)\tValor(real)\tTexto(str!)";

// Left-pads with zeros to `ancho` and leaves wider numbers whole: Num(7, 3) is "007" and Num(1234,
// 3) is "1234".
std::string Num(int n, int ancho) {
  std::string s = std::to_string(n);
  return std::string(ancho > static_cast<int>(s.size()) ? ancho - s.size() : 0, '0') + s;
}

// Save i's texts; their lengths change with i, so a half-written file never looks whole.
std::string ValorIni(std::int64_t i) { return "v" + std::to_string(i) + " " + std::string(10 + (i * 37) % 200, 'x'); }
// For i = 1 this gives "nota 1 " followed by 42 'y's; the padding ranges from 5 to 304 characters.
std::string NotaCarta(std::int64_t i) {
  return "nota " + std::to_string(i) + " " + std::string(5 + (i * 37) % 300, 'y');
}
// The padding can be empty: i = 300 gives "texto 300 " with no 'z'.
std::string TextoTabla(std::int64_t i) { return "texto " + std::to_string(i) + " " + std::string((i * 37) % 300, 'z'); }

// The last save up to `estado` that wrote item j of n (save i writes item (i - 1) % n), 0 for none.
std::int64_t UltimaEscritura(std::int64_t estado, int j, int n) {
  // Save j + 1 is the first to write item j; until then the item keeps its initial value.
  if (estado < j + 1) return 0;
  // Steps back from `estado` to the nearest save whose (i - 1) % n is j. With n = 200 and estado =
  // 205, j = 3 gives 205 - (201 % 200) = 204, and (204 - 1) % 200 is 3; j = 4 gives 205 itself.
  return estado - ((estado - 1 - j) % n);
}

// Save i of the charts: i % 3 == 1 inserts "Extra i", == 2 deletes it again, == 0 changes the
// note of chart (i / 3) % 40.
std::int64_t UltimaNota(std::int64_t estado, int j) {
  // Walks down the multiples of 3 from the highest one not above `estado`; the first whose (i / 3)
  // % 40 is j is chart j's last note change. For estado = 10, chart 3 was last changed by save 9
  // and chart 2 by save 6. Save 0 never runs, so the loop stops at 3.
  for (std::int64_t i = estado - estado % 3; i >= 3; i -= 3)
    if ((i / 3) % kCartas == j) return i;
  return 0;
}

// Builds the exact text expected after `estado` saves, LF line ends included. Diferencia compares
// it byte for byte, so it relies on EscribeIni keeping this section order, key order and line end.
std::string TextoIni(std::int64_t estado) {
  std::string t = "[General]\nPrograma=Merivant\n[Prueba]\n";
  for (int j = 0; j < kClavesIni; ++j) {
    const std::int64_t i = UltimaEscritura(estado, j, kClavesIni);
    t += "Clave" + Num(j, 3) + "=" + (i == 0 ? "inicial " + Num(j, 3) : ValorIni(i)) + "\n";
  }
  return t;
}

std::string RutaIniPrueba(const std::string& carpeta) { return carpeta + "/ajustes/Merivant.ini"; }
std::string RutaTablaPrueba(const std::string& carpeta) { return carpeta + "/datos/datos.txt"; }

// Lines of a CR LF file; nullopt when a line lacks its CR LF.
std::optional<std::vector<std::string>> LineasCRLF(const std::string& texto) {
  std::vector<std::string> lineas;
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    const std::size_t fin = texto.find("\r\n", inicio);
    // A final piece without CR LF, as in a file cut mid-line, makes the whole result nullopt;
    // empty text gives an empty list.
    if (fin == std::string::npos) return std::nullopt;
    lineas.push_back(texto.substr(inicio, fin - inicio));
    inicio = fin + 2;
  }
  return lineas;
}

// Splits at every tab and keeps empty cells: "a\t\tb" gives three cells and an empty line gives
// one empty cell.
std::vector<std::string> Celdas(const std::string& linea) {
  std::vector<std::string> r;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t tab = linea.find('\t', inicio);
    r.push_back(linea.substr(inicio, tab == std::string::npos ? std::string::npos : tab - inicio));
    if (tab == std::string::npos) return r;
    inicio = tab + 1;
  }
}

// The difference from the charts after `estado` saves; empty when the file is that state.
std::string DiferenciaCartas(const std::string& texto, std::int64_t estado) {
  const auto lineas = LineasCRLF(texto);
  if (!lineas) return "a line without its CR LF (" + std::to_string(texto.size()) + " bytes)";
  if (lineas->empty() || (*lineas)[0] != kCabeceraCartas) return "the header is not the table's";
  // Only a state just after an insert (estado % 3 == 1) holds the extra chart, and the next save
  // deletes it. So estado = 4 needs 41 rows including "Extra 4", and estado = 5 needs 40.
  const bool extra = estado % 3 == 1;
  const std::size_t filas = kCartas + (extra ? 1 : 0);
  if (lineas->size() - 1 != filas)
    return std::to_string(lineas->size() - 1) + " rows instead of " + std::to_string(filas);
  // Row order is not checked; `vista` only makes each "Carta jj" appear once.
  std::vector<bool> vista(kCartas, false);
  bool extraVista = false;
  for (std::size_t l = 1; l < lineas->size(); ++l) {
    const std::vector<std::string> c = Celdas((*lineas)[l]);
    if (c.size() != 11) return "row " + std::to_string(l) + " has " + std::to_string(c.size()) + " cells";
    if (extra && c[0] == "Extra " + std::to_string(estado)) {
      extraVista = true;
      continue;
    }
    if (c[0].compare(0, 6, "Carta ") != 0) return "unexpected row '" + c[0] + "'";
    const int j = std::stoi(c[0].substr(6));
    if (j < 0 || j >= kCartas || vista[j]) return "row '" + c[0] + "' twice or out of range";
    vista[j] = true;
    // Column 10 is Notas. The expected note comes from this chart's last note change, or is the
    // initial note that PreparaGuardado writes.
    const std::int64_t i = UltimaNota(estado, j);
    const std::string nota = i == 0 ? "nota inicial " + Num(j, 2) : NotaCarta(i);
    if (c[10] != nota) return "'" + c[0] + "' has the note of another state";
  }
  if (extra && !extraVista) return "chart 'Extra " + std::to_string(estado) + "' missing";
  return {};
}

// Unlike the charts, rows must stay in ID order, and Valor must read as the save number written as
// a whole number ("0" before any save).
std::string DiferenciaTabla(const std::string& texto, std::int64_t estado) {
  const auto lineas = LineasCRLF(texto);
  if (!lineas) return "a line without its CR LF (" + std::to_string(texto.size()) + " bytes)";
  if (lineas->size() != kFilasTabla + 1 || (*lineas)[0] != kCabeceraTabla)
    return std::to_string(lineas->size()) + " lines or another header";
  for (int j = 0; j < kFilasTabla; ++j) {
    const std::vector<std::string> c = Celdas((*lineas)[j + 1]);
    const std::int64_t i = UltimaEscritura(estado, j, kFilasTabla);
    const std::vector<std::string> esperado = {std::to_string(j + 1), "fila " + Num(j, 3), std::to_string(i),
                                               i == 0 ? "inicial " + Num(j, 3) : TextoTabla(i)};
    if (c != esperado) return "row " + std::to_string(j + 1) + " is of another state";
  }
  return {};
}

// Empty means the text is exactly state `estado`; any other text gives a short reason.
std::string Diferencia(RutaGuardado ruta, const std::string& texto, std::int64_t estado) {
  switch (ruta) {
    case RutaGuardado::Ini:
      return texto == TextoIni(estado) ? std::string()
                                       : "not the settings text (" + std::to_string(texto.size()) + " bytes)";
    case RutaGuardado::Cartas: return DiferenciaCartas(texto, estado);
    case RutaGuardado::Tabla: return DiferenciaTabla(texto, estado);
  }
  return "?";
}

// Builds a chart whose natal place and time match the hand-written rows of PreparaGuardado: ES,
// place 3117735, and noon UTC on 1 January 2000 (the day start plus 0.5 day).
astro::TDatosCarta CartaNueva(const std::string& nombre) {
  astro::TDatosCarta D;
  astro::LimpiaDatosCarta(D);
  D.Nombre = nombre;
  astro::THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, "ES");
  astro::AsignaIDPoblacion(H, 3117735);  // Madrid in the place fixture
  astro::AsignaFechaHoraUTC(H, tk::SumaDias(tk::CreaFecha(1, 1, 2000, tk::kSinFecha), 0.5));
  return D;
}

}  // namespace

const char* NombreRuta(RutaGuardado r) {
  switch (r) {
    case RutaGuardado::Ini: return "ini";
    case RutaGuardado::Cartas: return "charts";
    case RutaGuardado::Tabla: return "table";
  }
  return "?";
}

// When the name matches none of the three, leaves `r` untouched and returns false.
bool RutaPorNombre(const std::string& nombre, RutaGuardado& r) {
  for (const RutaGuardado x : {RutaGuardado::Ini, RutaGuardado::Cartas, RutaGuardado::Tabla})
    if (nombre == NombreRuta(x)) {
      r = x;
      return true;
    }
  return false;
}

std::string FicheroGuardado(RutaGuardado ruta, const std::string& carpeta) {
  switch (ruta) {
    case RutaGuardado::Ini: return RutaIniPrueba(carpeta);
    // This must be where the charts code saves under the environment PreparaEntornoSonda sets,
    // since EstadoFichero and the backup checks read the file from here.
    case RutaGuardado::Cartas: return carpeta + "/home/.config/QuzSoft/Merivant/chartlist.txt";
    case RutaGuardado::Tabla: return RutaTablaPrueba(carpeta);
  }
  return {};
}

void PreparaGuardado(RutaGuardado ruta, const std::string& carpeta) {
  switch (ruta) {
    // Writes state 0, so TextoIni(0) holds before any save.
    case RutaGuardado::Ini: Escribe(RutaIniPrueba(carpeta), TextoIni(0)); break;
    case RutaGuardado::Cartas: {
      PreparaTablasPrograma(carpeta);
      // The tables' version is the program's, so opening does not rebuild the file.
      Escribe(carpeta + "/programa/Merivant.ini", "[OpcUsuario]\nVersionTablas=" + tk::VersionPrograma() + "\n");
      // Writes each chart's initial note as "nota inicial jj", which DiferenciaCartas expects for
      // charts no save has touched yet; coordinates use decimal commas.
      std::string t = std::string(kCabeceraCartas) + "\r\n";
      for (int j = 0; j < kCartas; ++j)
        t += "Carta " + Num(j, 2) +
             "\tES\t3117735\tMadrid\t40,4168\t-3,7038\t2000/01/01 12:00:00\t1\t0\t\tnota inicial " + Num(j, 2) + "\r\n";
      Escribe(FicheroGuardado(ruta, carpeta), t);
      break;
    }
    case RutaGuardado::Tabla: {
      // Writes Valor 0 and "inicial jjj", which DiferenciaTabla expects for rows no save has
      // written yet.
      std::string t = std::string(kCabeceraTabla) + "\r\n";
      for (int j = 0; j < kFilasTabla; ++j)
        t += std::to_string(j + 1) + "\tfila " + Num(j, 3) + "\t0\tinicial " + Num(j, 3) + "\r\n";
      Escribe(RutaTablaPrueba(carpeta), t);
      break;
    }
  }
}

bool BucleGuardado(RutaGuardado ruta, const std::string& carpeta, std::int64_t desde, void (*listo)(),
                   void (*hecho)(std::int64_t)) {
  // Sets up the environment before the application object exists and before any file is opened, so
  // every path resolves into `carpeta`.
  PreparaEntornoSonda(carpeta);
  tk::FijaReloj({});  // the real clock: backups get the names of real seconds
  // These are static because QCoreApplication keeps references to argc and argv for its whole
  // life.
  static int argc = 1;
  static char nombre[] = "reliability_kill";
  static char* argv[] = {nombre, nullptr};
  QCoreApplication app(argc, argv);
  switch (ruta) {
    case RutaGuardado::Ini: {
      const std::string fichero = RutaIniPrueba(carpeta);
      // `listo` is called only once the file is open, so an interruption after it falls on a save
      // and not on setup.
      listo();
      // Numbering resumes after `desde`, so the file must already be in state `desde`. The loop
      // ends only when a save fails or the process is stopped.
      for (std::int64_t i = desde + 1;; ++i) {
        if (!tk::EscribeIni("Prueba", "Clave" + Num(static_cast<int>((i - 1) % kClavesIni), 3), ValorIni(i), fichero))
          return false;
        hecho(i);
      }
    }
    case RutaGuardado::Cartas: {
      // Loads the chart list before `listo`, so loading is not part of the first save.
      astro::TablaCartas();
      listo();
      for (std::int64_t i = desde + 1;; ++i) {
        bool bien = false;
        // Save i matches UltimaNota and DiferenciaCartas: it inserts "Extra i", the next save
        // deletes "Extra i-1", and the one after changes the note of chart (i / 3) % 40. Resuming
        // with desde % 3 == 1 needs "Extra desde" to be present, or the delete finds no row and
        // the loop returns false.
        if (i % 3 == 1) {
          bien = astro::GrabaCarta(-1, CartaNueva("Extra " + std::to_string(i)));
        } else if (i % 3 == 2) {
          const int fila = astro::BuscaCarta("Extra " + std::to_string(i - 1));
          bien = fila >= 0 && astro::BorraCarta(fila);
        } else {
          const int fila = astro::BuscaCarta("Carta " + Num(static_cast<int>((i / 3) % kCartas), 2));
          astro::TDatosCarta D;
          astro::LeeCarta(fila, D);
          D.Notas = NotaCarta(i);
          bien = fila >= 0 && astro::GrabaCarta(fila, D);
        }
        if (!bien) return false;
        hecho(i);
      }
    }
    case RutaGuardado::Tabla: {
      // The table is loaded at construction; each loop then asks ModificaRegistro to write to
      // disk, one save per pass.
      bd::tTablaRAM t("datos", RutaTablaPrueba(carpeta), "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
      listo();
      for (std::int64_t i = desde + 1;; ++i) {
        // Row j holds ID j + 1, matching the rows PreparaGuardado writes.
        const int j = static_cast<int>((i - 1) % kFilasTabla);
        const int fila = t.BuscaRegistroInt("ID", j + 1);
        bd::tVariantQuzList valores;
        valores.Valores = {bd::tVariantQuz::DesdeReal(static_cast<double>(i)),
                           bd::tVariantQuz::DesdeTexto(TextoTabla(i))};
        if (fila < 0 || t.ModificaRegistro(fila, {"Valor", "Texto"}, valores, /*aDisco=*/true) < 0) return false;
        hecho(i);
      }
    }
  }
  // Reached only for a value outside the three cases; otherwise each case loops or returns false.
  return false;
}

std::int64_t EstadoFichero(RutaGuardado ruta, const std::string& carpeta, std::int64_t ultimo, std::string& motivo) {
  const std::string fichero = FicheroGuardado(ruta, carpeta);
  if (!fs::is_regular_file(fichero)) {
    motivo = "the file is gone";
    return -1;
  }
  const std::string texto = Lee(fichero);
  // Also accepts ultimo + 1, because the process can stop after a save has finished but before
  // `hecho` reported it; the matching state is returned.
  for (const std::int64_t estado : {ultimo, ultimo + 1})
    if (Diferencia(ruta, texto, estado).empty()) return estado;
  // The reason shown is the difference from state `ultimo`.
  motivo = "neither the content after save " + std::to_string(ultimo) +
           " nor after the next: " + Diferencia(ruta, texto, ultimo);
  return -1;
}

std::string CompruebaCopias(RutaGuardado ruta, const std::string& carpeta) {
  if (ruta != RutaGuardado::Cartas) return {};
  // Backups sit in a backup folder beside the chart list. The error_code form leaves the loop
  // empty when that folder does not exist.
  const fs::path copias = fs::path(FicheroGuardado(ruta, carpeta)).parent_path() / "backup";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(copias, ec)) {
    const std::string nombre = e.path().filename().string();
    // Skips dot names, which are the temporary pattern that TemporalesRestantes reports.
    if (nombre.empty() || nombre[0] == '.') continue;
    const auto lineas = LineasCRLF(Lee(e.path().string()));
    // Requires at least 40 data rows rather than exactly 40, since a backup may hold the extra
    // chart of some state.
    if (!lineas || lineas->empty() || (*lineas)[0] != kCabeceraCartas || lineas->size() < kCartas + 1)
      return "backup " + nombre + " is not a whole table";
    for (std::size_t l = 1; l < lineas->size(); ++l)
      if (Celdas((*lineas)[l]).size() != 11) return "backup " + nombre + " has a cut row";
  }
  return {};
}

std::vector<std::string> TemporalesRestantes(RutaGuardado ruta, const std::string& carpeta) {
  const fs::path fichero(FicheroGuardado(ruta, carpeta));
  std::vector<fs::path> carpetas = {fichero.parent_path(), fichero.parent_path() / "backup"};
  // For the charts it also searches programa, where PreparaGuardado wrote this path's settings
  // file.
  if (ruta == RutaGuardado::Cartas) carpetas.push_back(fs::path(carpeta) / "programa");
  // "." + name + ".tmp" + digits, the name not empty.
  auto temporal = [](const std::string& n) {
    // Uses the last ".tmp". p > 1 needs at least one name character after the dot, and p + 4 <
    // size needs at least one digit after it. So ".chartlist.txt.tmp42" counts, while ".tmp42" and
    // ".x.tmp" do not.
    const std::size_t p = n.rfind(".tmp");
    return n.size() > 1 && n[0] == '.' && p != std::string::npos && p > 1 && p + 4 < n.size() &&
           n.find_first_not_of("0123456789", p + 4) == std::string::npos;
  };
  std::vector<std::string> r;
  // One error_code serves all folders; a missing folder just yields no entries.
  std::error_code ec;
  for (const fs::path& c : carpetas)
    for (const auto& e : fs::directory_iterator(c, ec))
      if (temporal(e.path().filename().string())) r.push_back(e.path().string());
  return r;
}

}  // namespace fiabilidad
