/*
 * Defines the readers that the reliability supervisor runs on mutated inputs; each is a function
 * given the path of the written input and the private folder. EjecutaLector prepares the
 * environment, writes the input at the reader's path, starts a Qt core application and runs the
 * reader, turning a Fallo into its exit code. Each reader splits its work into Paso steps, whose
 * Contrato says which failures are allowed. Property checks through Exige and ExigeQue sit inside
 * them: a rewritten settings text must read the same, an inserted table row must read back, a date
 * reader must give a whole valid day. Checks that reread the input are capped in lines, cells or
 * keys, or skipped past kComprobable bytes, so the work grows about linearly with the input.
 */
#include "tests/reliability/readers.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "astro/chart_records.h"
#include "astro/eop_table.h"
#include "astro/moment_place.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "data/core/errors.h"
#include "data/core/ram_table.h"
#include "data/core/sqlite_storage.h"
#include "tests/reliability/probe.h"
#include "tests/reliability/seeds.h"
#include "tests/reliability/supervisor.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace fs = std::filesystem;

namespace fiabilidad {

namespace {

// A text for a message: at most 120 bytes, control bytes shown as \xNN.
std::string Muestra(std::string_view s) {
  // Only the first 120 bytes are shown. Bytes below 32 and DEL become \xNN, so a TAB shows as
  // \x09; bytes of 128 and above pass unchanged.
  std::string r;
  for (const char c : s.substr(0, 120)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", u);
      r += b;
    } else {
      r += c;
    }
  }
  // A cut text ends with its full size: a 300-byte text shows 120 bytes, then "...(300 bytes)".
  if (s.size() > 120) r += "...(" + std::to_string(s.size()) + " bytes)";
  return r;
}

// Past this size only the program's own path runs on an input: the property checks read it
// again many times, and under the sanitizers each pass over a few megabytes costs a tenth of a
// second or more.
constexpr std::size_t kComprobable = 1u << 20;

// Splits on LF only, so a CR stays at the end of its line. A last line without LF is kept, but a
// final LF gives no empty last line: "a\nb" gives "a" and "b", "a\n" gives only "a", and "" gives
// none. The views point into texto, which must outlive them.
std::vector<std::string_view> LineasLF(std::string_view texto, std::size_t maximo) {
  std::vector<std::string_view> r;
  std::size_t inicio = 0;
  while (inicio <= texto.size() && r.size() < maximo) {
    const std::size_t fin = texto.find('\n', inicio);
    if (fin == std::string_view::npos) {
      if (inicio < texto.size()) r.push_back(texto.substr(inicio));
      break;
    }
    r.push_back(texto.substr(inicio, fin - inicio));
    inicio = fin + 1;
  }
  return r;
}

// The first lines up to `maximo` lines or about `bytes` bytes (one line at least): each line goes
// through some thirty readers.
std::vector<std::string_view> LineasHasta(std::string_view texto, std::size_t maximo, std::size_t bytes) {
  // Line ends are not counted in the bytes. The line that passes the byte limit is dropped with
  // all after it, unless it is the first: lines of 200 KB and 100 KB under a 256 KB limit keep
  // only the first.
  std::vector<std::string_view> r = LineasLF(texto, maximo);
  std::size_t total = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    total += r[i].size();
    if (total > bytes && i > 0) {
      r.resize(i);
      break;
    }
  }
  return r;
}

// Only A-Z are folded, so bytes outside ASCII must match exactly.
bool IgualesASCIISinCaso(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// ---- settings file

struct ParIni {
  std::string seccion, clave;
};

// Section and key names as the lines show them ("[s]", "k=v"): at most 12 sections and 120 pairs.
void NombresIni(std::string_view texto, std::vector<ParIni>& pares, std::vector<std::string>& secciones) {
  // Holds the section of the last bracket line seen; key lines before any section are skipped.
  std::string seccion;
  for (std::string_view l : LineasLF(texto, 100000)) {
    // The CR of a CR LF end is dropped before the trim and the bracket test.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    const std::string t = tk::Recorta(l);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      seccion = tk::Recorta(std::string_view(t).substr(1, t.size() - 2));
      // Up to 12 section names, each listed once. The current section still changes when the list
      // is full, so its keys are still listed.
      if (secciones.size() < 12 && std::find(secciones.begin(), secciones.end(), seccion) == secciones.end())
        secciones.push_back(seccion);
      continue;
    }
    const std::size_t igual = t.find('=');
    // A line without "=" is no key line; the first "=" splits, so "a=b=c" gives the key "a".
    if (igual == std::string::npos || seccion.empty() || pares.size() >= 120) continue;
    ParIni p{seccion, tk::Recorta(std::string_view(t).substr(0, igual))};
    // A key repeated within one section is listed once.
    if (std::none_of(pares.begin(), pares.end(),
                     [&](const ParIni& q) { return q.seccion == p.seccion && q.clave == p.clave; }))
      pares.push_back(std::move(p));
  }
}

std::string Lectura(const tk::IniFile& ini, const ParIni& p) {
  std::string v;
  // The value is quoted, so an empty value ("''") differs from an absent key.
  return ini.LeeValor(p.seccion, p.clave, v) ? "'" + Muestra(v) + "'" : "(absent)";
}

// The section's key lines as "key=value" in file order, without those of the key `fuera`.
std::vector<std::string> Seccion(const tk::IniFile& ini, const std::string& seccion, const std::string& fuera = {}) {
  std::vector<std::string> claves, valores, r;
  ini.LeeSeccion(seccion, claves, valores);
  // Keys equal to `fuera`, ignoring ASCII case, are left out, so a key that was just written does
  // not count as a change in its own section.
  for (std::size_t i = 0; i < claves.size(); ++i)
    if (fuera.empty() || !IgualesASCIISinCaso(claves[i], fuera)) r.push_back(claves[i] + "=" + valores[i]);
  return r;
}

// What the first difference between two readings of a section is.
std::string Cambio(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Reports the first index where the two lists differ, with "(none)" for a list that ran out:
  // [a=1] against [a=1, b=2] gives "'(none)' becomes 'b=2'".
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i])
      return "'" + Muestra(i < a.size() ? a[i] : "(none)") + "' becomes '" + Muestra(i < b.size() ? b[i] : "(none)") +
             "'";
  return {};
}

// Sections read whole (one pass each) and a few single keys, so the checks stay linear in the
// file.
void LeeIni(const std::string& fichero, const std::string&) {
  const std::string texto = Lee(fichero);
  std::vector<ParIni> pares;
  std::vector<std::string> secciones;
  NombresIni(texto, pares, secciones);
  // Each key or section read is a pass over the whole text, whose cost goes with its bytes and
  // its lines: about 2 MB of such weight per check.
  const std::size_t lineas = static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '\n')) + 1;
  // Each pass weighs the bytes plus 64 per line, and 2 MB divided by that weight, kept between 1
  // and 12, is how many keys and sections are checked. A 10 KB text of 200 lines weighs 23,040 and
  // allows 91, so 12. A 1 MB text of 20,000 lines allows 0, so 1.
  const std::size_t cuantos = std::clamp<std::size_t>((2u << 20) / (texto.size() + 64 * lineas), 1, 12);
  if (pares.size() > cuantos) pares.resize(cuantos);
  if (secciones.size() > cuantos) secciones.resize(cuantos);
  // Two fixed keys are read beyond the capped list, whether the text holds them or not.
  pares.push_back({"OpcUsuario", "Idioma"});
  pares.push_back({"General", "Programa"});

  // The parse and write checks run only up to kComprobable bytes; the file and settings steps
  // below run on every input.
  if (texto.size() <= kComprobable) {
    // An empty contract: any exception or fatal error while parsing is a failure.
    Paso("parse", {}, [&] {
      const tk::IniFile leido(texto);
      // Rewriting the text must not change what any key reads.
      const tk::IniFile releido(leido.Texto());
      for (const ParIni& p : pares) {
        const std::string antes = Lectura(leido, p), despues = Lectura(releido, p);
        if (antes != despues)
          Exige(false, "rewriting the settings text changes [" + Muestra(p.seccion) + "] " + Muestra(p.clave) + ": " +
                           antes + " becomes " + despues);
      }
      for (const std::string& s : secciones) {
        const std::vector<std::string> antes = Seccion(leido, s), despues = Seccion(releido, s);
        if (antes != despues)
          Exige(false, "rewriting the settings text changes section [" + Muestra(s) + "]: " + Cambio(antes, despues));
      }
    });

    Paso("write", {}, [&] {
      const tk::IniFile leido(texto);
      // Writes a key that none of the input's listed pairs is expected to hold, and the first
      // listed key when more than two checks are allowed. The value holds ';', '#' and '=', which
      // must survive as part of the value.
      std::vector<ParIni> escrituras = {{"Fiabilidad", "Clave"}};
      if (cuantos > 2) escrituras.push_back(pares.front());
      for (const ParIni& w : escrituras) {
        tk::IniFile ini(texto);
        const std::string valor = "nuevo 1;2#3=4";
        // A write that the reader refuses is skipped, not checked.
        if (!ini.Escribe(w.seccion, w.clave, valor)) continue;
        const tk::IniFile releido(ini.Texto());
        const std::string escrito = Lectura(ini, w), reescrito = Lectura(releido, w);
        // The value must read back exactly, quoted, both from the edited object and after its text
        // is parsed again.
        if (escrito != "'" + valor + "'" || reescrito != escrito)
          Exige(false, "[" + Muestra(w.seccion) + "] " + Muestra(w.clave) + " written reads " + escrito +
                           ", after the rewrite " + reescrito);
        // Every other key reads as before.
        for (const std::string& s : secciones) {
          // Sections are matched without ASCII case. Only in the written section is the written
          // key left out of the comparison.
          const std::string fuera = IgualesASCIISinCaso(s, w.seccion) ? w.clave : std::string();
          const std::vector<std::string> antes = Seccion(leido, s, fuera), despues = Seccion(releido, s, fuera);
          if (antes != despues)
            Exige(false, "writing [" + Muestra(w.seccion) + "] " + Muestra(w.clave) + " changes section [" +
                             Muestra(s) + "]: " + Cambio(antes, despues));
        }
      }
    });
  }

  Paso("file", {}, [&] {
    // Works through the file functions on the input's own path: a write and then a read of one key
    // must agree.
    Exige(tk::EscribeIni("Fiabilidad", "Clave", "valor 1", fichero), "EscribeIni fails on a writable settings file");
    Exige(tk::LeeIni("Fiabilidad", "Clave", "<none>", fichero) == "valor 1",
          "EscribeIni wrote [Fiabilidad] Clave=valor 1 but LeeIni reads " +
              Muestra(tk::LeeIni("Fiabilidad", "Clave", "<none>", fichero)));
    std::vector<std::string> claves, valores;
    // The section is read whether the file holds it or not; only a false result fails.
    Exige(tk::LeeSeccionIni("OpcUsuario", claves, valores, fichero), "LeeSeccionIni fails on a readable file");
  });

  Paso("settings", {}, [&] {
    // The settings store is reset and loaded again. When loading fails, the step ends with nothing
    // checked.
    astro::ReiniciaConfig();
    if (!astro::CargaConfig()) return;
    std::vector<std::string> claves, valores;
    tk::LeeSeccionIni("OpcUsuario", claves, valores, fichero);
    // Each key of the section, up to 400, goes through every typed getter. The results are not
    // checked: only exceptions and fatal errors count.
    for (std::size_t i = 0; i < claves.size() && i < 400; ++i) {
      astro::LeeConfigStr(claves[i], "");
      astro::LeeConfigInt(claves[i], -1);
      astro::LeeConfigReal(claves[i], -1);
      astro::LeeConfigBool(claves[i]);
    }
    // A save that raised an error box may leave the file unchanged. A save that raised none must
    // read back as "7".
    const int errores = Sonda().cajasError;
    astro::GuardaConfig("FiabilidadPrueba", "7");
    if (Sonda().cajasError == errores)
      Exige(tk::LeeIni("OpcUsuario", "FiabilidadPrueba", "<none>", fichero) == "7",
            "GuardaConfig reported no error but the file reads " +
                Muestra(tk::LeeIni("OpcUsuario", "FiabilidadPrueba", "<none>", fichero)));
  });
}

// ---- translation catalogues

void LeePo(const std::string& fichero, const std::string&) {
  const std::string texto = Lee(fichero);
  Paso("parse", {}, [&] {
    // The entries parsed from the text are the reference. Up to 5000 of them are visited, and each
    // translated, non-fuzzy entry with an id must be found under its context and id.
    const tk::LecturaPo lectura = tk::LeeTextoPo(texto);
    tk::CatalogoPo catalogo;
    const bool cargado = catalogo.CargaTexto(texto);
    if (cargado) {
      int vistas = 0;
      for (const tk::EntradaPo& e : lectura.entradas) {
        if (++vistas > 5000) break;
        if (e.difusa || e.traduccion.empty() || e.id.empty()) continue;
        Exige(catalogo.Busca(e.contexto, e.id) != nullptr,
              "entry of line " + std::to_string(e.linea) + " (" + Muestra(e.id) + ") is translated but not found");
      }
    }
    tk::CatalogoPo deFichero;
    const bool cargadoFichero = deFichero.CargaFichero(fichero);
    // Loading from the file must match loading from its text, in success and in entry count.
    Exige(cargadoFichero == cargado && deFichero.Cuenta() == catalogo.Cuenta(),
          "the file and its text load differently: " + std::to_string(deFichero.Cuenta()) + " vs " +
              std::to_string(catalogo.Cuenta()) + " entries");
  });
  Paso("language", {}, [&] {
    // The language is reset before and after, so later steps start from none. The two lookups run
    // only when FR applies: one with an empty context, one with a named one.
    tk::ReiniciaIdioma();
    if (tk::AplicaIdioma("FR")) {
      tk::Traduce("", "Aceptar");
      tk::Traduce("serrorguardandoconfig", "Error guardando configuraciones");
    }
    tk::ReiniciaIdioma();
  });
}

// ---- text tables

// A key value of the field's type no fixture holds.
bool ValorClaveNuevo(bd::tVarTypeQuz tipo, bd::tVariantQuz& v) {
  // One fixed value per key type. Any other type gives false, which ends the insert check in the
  // caller.
  switch (tipo) {
    case bd::vtqInt: v = bd::tVariantQuz::DesdeEntero(987654321); return true;
    case bd::vtqStr:
    case bd::vtqMemo: v = bd::tVariantQuz::DesdeTexto("zz fiabilidad"); return true;
    case bd::vtqReal:
    case bd::vtqCurr: v = bd::tVariantQuz::DesdeReal(0.25); return true;
    case bd::vtqBool: v = bd::tVariantQuz::DesdeBool(true); return true;
    case bd::vtqDate:
    case bd::vtqDateTime: v = bd::tVariantQuz::DesdeFechaHora(45000); return true;
    case bd::vtqTime: v = bd::tVariantQuz::DesdeHora(0.5); return true;
    default: return false;
  }
}

// The cells of the first `maximo` rows, 100,000 cells at most: a damaged header can give a
// row tens of thousands of fields, and this check is not what is being timed.
void LeeCeldas(const bd::tTablaRAM& t, int maximo) {
  // Rows are capped at `maximo`, and each cell gets four typed reads. The 100,000 cap counts cells
  // across rows, so a header of 50,000 fields allows two rows.
  const int n = std::min(t.NumRegistros(), maximo);
  long leidas = 0;
  for (int fila = 0; fila < n && leidas < 100000; ++fila)
    for (int campo = 0; campo < static_cast<int>(t.Campos.size()) && leidas < 100000; ++campo, ++leidas) {
      t.ValorStrDefIdx(fila, campo, "");
      t.ValorRealDefIdx(fila, campo, 0);
      t.ValorIntDefIdx(fila, campo, 0);
      t.ValorBoolDefIdx(fila, campo, false);
    }
}

void LeeTablaTexto(const std::string& fichero, const std::string&) {
  // Loading may raise EQuz or end with a fatal error starting with one of these two texts. The
  // later steps allow EQuz but no fatal error.
  const Contrato carga{true, {"La tabla [", "No se puede conectar"}};
  std::unique_ptr<bd::tTablaRAM> t;
  // A load that failed within its contract leaves no table to test.
  if (!Paso("load", carga, [&] {
        t = std::make_unique<bd::tTablaRAM>("tabla", fichero, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
      }))
    return;
  Paso("read", {true, {}}, [&] { LeeCeldas(*t, 3000); });
  // As a list of choices would ask it, for a few text columns.
  Paso("distinct values", {true, {}}, [&] {
    // Only the first four text-typed columns are used; n counts those read.
    for (int campo = 0, n = 0; campo < static_cast<int>(t->Campos.size()) && n < 4; ++campo)
      if (t->Campos[campo].TipoCampo == bd::vtqStr) {
        t->ListaValoresCampoIdx(campo);
        ++n;
      }
  });
  Paso("lookup", {true, {}}, [&] {
    // The indexes are rebuilt before the lookups. Each of the first 300 rows is searched by the
    // cell of its first key field and by its whole key.
    t->ReconstruyeIndices();
    for (int fila = 0; fila < std::min(t->NumRegistros(), 300); ++fila) {
      t->BuscaRegistroIdx(t->CamposClave[0], t->Registros[fila].Celdas[t->CamposClave[0]], true);
      bd::tClavePrimaria clave;
      t->ClaveRegistro(fila, clave);
      t->BuscaClave(clave);
    }
  });

  // A new row on the damaged file, and its change, must read back from the file.
  if (Lee(fichero).size() > kComprobable) return;
  std::vector<std::string> nombres;
  bd::tVariantQuzList valores;
  bd::tClavePrimaria clave;
  // One new value per key field, in key order; the same values go into the insert and into the
  // search key. A key field of an unsupported type ends the check.
  for (const std::int32_t k : t->CamposClave) {
    bd::tVariantQuz v;
    if (!ValorClaveNuevo(t->Campos[k].TipoCampo, v)) return;
    nombres.push_back(t->Campos[k].NombreCampo);
    valores.Valores.push_back(v);
    clave.Valores.push_back(v);
  }
  // The row count before the insert: the reloaded file must hold exactly one more.
  const int antes = t->NumRegistros();
  int fila = -1;
  Paso("insert", {true, {}}, [&] { fila = t->InsertaRegistro(nombres, valores, /*aDisco=*/true); });
  // A negative row means the insert was refused or raised EQuz, and there is nothing to read back.
  if (fila < 0) return;
  int nueva = -1;
  std::unique_ptr<bd::tTablaRAM> u;
  // An empty contract: the file just written must load with no exception and no fatal error.
  Paso("reload", {}, [&] {
    u = std::make_unique<bd::tTablaRAM>("tabla", fichero, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
    Exige(u->NumRegistros() == antes + 1, "after inserting one row the file holds " +
                                              std::to_string(u->NumRegistros()) + " rows instead of " +
                                              std::to_string(antes + 1));
  });
  Paso("find", {true, {}}, [&] {
    nueva = u->BuscaClave(clave);
    Exige(nueva >= 0, "the inserted row is not found in the file by its key");
  });
  // Stays -1 only when the find step ended in an allowed EQuz; a missing row has already raised a
  // Fallo.
  if (nueva < 0) return;
  // A text column outside the key whose name no other column has: a change by name of a
  // repeated name may land on another column of that name.
  // The fields are sorted by that comparison, so a repeated name has a neighbour of its name:
  // looking at the two neighbours keeps this linear on a header of thousands of equal names.
  auto nombreUnico = [&](int campo) {
    auto iguales = [&](int otro) {
      // Neighbours are compared without case and accents; an index outside the fields counts as a
      // different name.
      return otro >= 0 && otro < static_cast<int>(u->Campos.size()) &&
             tk::TextosIguales(u->Campos[otro].NombreCampo, u->Campos[campo].NombreCampo,
                               tk::kOpcSinCaso | tk::kOpcSinAcentos);
    };
    return !iguales(campo - 1) && !iguales(campo + 1);
  };
  int texto = -1;
  // Takes the first text column outside the key whose name is unique; when there is none, no
  // change is tested.
  for (int campo = 0; campo < static_cast<int>(u->Campos.size()) && texto < 0; ++campo)
    if (u->Campos[campo].TipoCampo == bd::vtqStr &&
        std::find(u->CamposClave.begin(), u->CamposClave.end(), campo) == u->CamposClave.end() && nombreUnico(campo))
      texto = campo;
  if (texto < 0) return;
  bd::tVariantQuzList cambio;
  cambio.Valores.push_back(bd::tVariantQuz::DesdeTexto("cambiado"));
  int modificada = -1;
  const std::string nombreTexto = u->Campos[texto].NombreCampo;
  // The change goes by column name to the new row's index in the reloaded table, and is written to
  // disk.
  Paso("modify", {true, {}}, [&] { modificada = u->ModificaRegistro(nueva, {nombreTexto}, cambio, /*aDisco=*/true); });
  if (modificada < 0) return;
  Paso("reload modified", {true, {}}, [&] {
    // A third load, from the file after the change. A key no longer found reads as "(no row)" and
    // fails the check.
    bd::tTablaRAM v("tabla", fichero, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
    const int f = v.BuscaClave(clave);
    const std::string leido = f >= 0 ? v.ValorStr(f, nombreTexto) : std::string("(no row)");
    ExigeQue(leido == "cambiado", [&] { return "the changed cell reads back as '" + Muestra(leido) + "'"; });
  });
}

// ---- saved charts

enum class ModoCartas { Abre, Actualiza, Migra };

// Every regular file under the folder holding exactly these bytes.
bool BytesEnCarpeta(const std::string& carpeta, const std::string& bytes) {
  // An error opening the folder sets ec and leaves the loop empty, so the result is false. Sizes
  // are compared first, so only files of equal size are read whole.
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(carpeta, ec))
    if (e.is_regular_file() && e.file_size() == bytes.size() && Lee(e.path().string()) == bytes) return true;
  return false;
}

// The shared body of the three saved-charts readers. The mode chooses the table version stored in
// the settings and what is required after opening.
void Cartas(ModoCartas modo, const std::string& fichero, const std::string& carpeta) {
  PreparaTablasPrograma(carpeta);
  const std::string original = Lee(fichero);
  const std::string datos = astro::CarpetaDatosUsuario();
  // Abre stores the program's own version; Actualiza stores an older one, so opening runs as after
  // a program update. Migra leaves the setting as the fresh environment has it.
  if (modo != ModoCartas::Migra)
    astro::GuardaConfig("VersionTablas", modo == ModoCartas::Abre ? tk::VersionPrograma() : "0.9.0.1");

  // Opening runs at every start: no step of it may end the program or raise.
  Paso("open", {}, [&] { astro::TablaCartas(); });
  // Migration must leave the old file byte for byte. In the other modes the original bytes must
  // survive in some file under the data folder, either the table itself or a copy set aside.
  if (modo == ModoCartas::Migra)
    Exige(Lee(fichero) == original, "migration changed the old file " + tk::NombreFichero(fichero));
  else
    Exige(BytesEnCarpeta(datos, original), "the saved charts as they were are nowhere in the data folder");

  Paso("read", {}, [&] {
    // Reads up to 2000 rows and looks up the names of the first 200 again. The results are not
    // checked: only exceptions and fatal errors count.
    const int n = std::min(astro::TablaCartas().NumRegistros(), 2000);
    astro::TDatosCarta D;
    for (int fila = 0; fila < n; ++fila) {
      astro::LeeCarta(fila, D);
      if (fila < 200) astro::BuscaCarta(D.Nombre);
    }
    astro::ListaClavesCartas();
  });

  // Only a save that reported success is looked for after the reset.
  bool guardada = false;
  Paso("save", {}, [&] {
    astro::TDatosCarta D;
    astro::LimpiaDatosCarta(D);
    D.Nombre = "Fiabilidad nueva";
    astro::THoraYLugar& H = D.HoraYLugar[astro::CNatal];
    astro::AsignaIDPais(H, "ES");
    astro::AsignaIDPoblacion(H, 3117735);  // Madrid in the place fixture
    astro::AsignaFechaHoraUTC(H, tk::SumaDias(tk::CreaFecha(1, 1, 2000, tk::kSinFecha), 0.5));
    guardada = astro::GrabaCarta(-1, D);
  });
  // Reset so the reopen step reads the table from the file, not from what the save left loaded.
  astro::ReiniciaTablaCartas();
  if (!guardada) return;
  Paso("reopen", {}, [&] {
    Exige(astro::BuscaCarta("Fiabilidad nueva") >= 0, "a chart saved without error is not in the table read again");
  });
  // Reset again so no loaded table outlives the reader.
  astro::ReiniciaTablaCartas();
}

void LeeCartas(const std::string& fichero, const std::string& carpeta) { Cartas(ModoCartas::Abre, fichero, carpeta); }
void ActualizaCartas(const std::string& fichero, const std::string& carpeta) {
  Cartas(ModoCartas::Actualiza, fichero, carpeta);
}
void MigraCartas(const std::string& fichero, const std::string& carpeta) {
  Cartas(ModoCartas::Migra, fichero, carpeta);
}

// ---- earth-orientation table

// The day table as a start's first chart reads it (straight when the file has the shipped
// form): no message, and the same days with the same values as the text-table layer gives.
void LeeEOP(const std::string& fichero, const std::string&) {
  // The same contract covers the straight load and the text-table load.
  const Contrato carga{true, {"La tabla [", "No se puede conectar"}};
  std::shared_ptr<const astro::TTablaEOPDias> dias;
  // A load that failed within its contract, or one that gave no table, ends the reader.
  if (!Paso("load", carga, [&] { dias = astro::CargaTablaEOPDias(fichero); }) || !dias) return;
  if (Lee(fichero).size() > kComprobable) return;
  std::unique_ptr<bd::tTablaRAM> t;
  if (!Paso("text table", carga, [&] {
        t = std::make_unique<bd::tTablaRAM>("eopc04", fichero, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
      }))
    return;
  Paso("same days", {}, [&] {
    const std::vector<astro::TFilaEOP> filas = astro::FilasTablaEOP(*t);
    // The text-table layer's rows are built into a day table, which must match the straight read
    // in day count and in each day's value.
    const astro::TTablaEOPDias capa(filas);
    Exige(dias->Filas() == capa.Filas(), "the day table has " + std::to_string(dias->Filas()) +
                                             " days, the text-table layer " + std::to_string(capa.Filas()));
    for (const astro::TFilaEOP& f : filas) {
      // Dates that are NaN, infinite or of 3,000,000 days or more are skipped before the cast to
      // an integer day; the negated test is what drops NaN.
      if (!(std::fabs(f.Fecha) < 3000000.0)) continue;
      const auto dia = static_cast<int64_t>(f.Fecha);
      double a = 0, b = 0;
      const bool hayA = dias->Valor(dia, a), hayB = capa.Valor(dia, b);
      // Both tables must agree on whether a day has a value. When it has one, the values must be
      // equal or both NaN.
      ExigeQue(hayA == hayB && (!hayA || a == b || (std::isnan(a) && std::isnan(b))), [&] {
        return "day " + std::to_string(dia) + ": " + (hayA ? std::to_string(a) : "none") + " against " +
               (hayB ? std::to_string(b) : "none");
      });
    }
  });
}

// ---- zone rules

// Seconds since 1970-01-01 UTC of a date-time number (25569 days after 1899-12-30).
int64_t SegundosUnix(double fechaHora) { return std::llround((fechaHora - 25569.0) * 86400.0); }

void LeeZonas(const std::string&, const std::string&) {
  // The zone data is reset before loading and again at the end, so no rules from an earlier input
  // are used.
  astro::TzReinicia();
  Paso("load", {}, [&] { Exige(astro::TzEnsureLoaded(), "the zone file is there but is not loaded"); });
  const astro::TDatosTz& datos = astro::TzData();

  // The zones whose rule sets are largest (where a mutation piled up rules), and a spread.
  std::vector<std::pair<std::size_t, int>> peso;
  // A zone weighs the number of rules in the rule sets its entries point to. An entry whose set
  // index is out of range adds nothing.
  for (std::size_t i = 0; i < datos.Zonas.size(); ++i) {
    std::size_t reglas = 0;
    for (const astro::TEntradaZonaTz& e : datos.Zonas[i].Entradas)
      if (e.Conjunto >= 0 && static_cast<std::size_t>(e.Conjunto) < datos.Conjuntos.size())
        reglas += datos.Conjuntos[e.Conjunto].size();
    peso.emplace_back(reglas, static_cast<int>(i));
  }
  // Heaviest first, and stable, so equal weights keep the zones' order. The two heaviest zones and
  // the middle zone are tested, with the middle one added only if it is not already chosen: with 5
  // zones, index 2.
  std::stable_sort(peso.begin(), peso.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int> elegidas;
  for (std::size_t i = 0; i < peso.size() && i < 2; ++i) elegidas.push_back(peso[i].second);
  if (!datos.Zonas.empty() &&
      std::find(elegidas.begin(), elegidas.end(), static_cast<int>(datos.Zonas.size() / 2)) == elegidas.end())
    elegidas.push_back(static_cast<int>(datos.Zonas.size() / 2));

  // UTC instants of 1900, 1970, 01:30 on 31/3/2024 and 2037, and below, two local times of 02:30.
  const double instantes[] = {tk::CreaFecha(1, 1, 1900, 0), tk::CreaFecha(1, 6, 1970, 0),
                              tk::SumaDias(tk::CreaFecha(31, 3, 2024, 0), 1.5 / 24), tk::CreaFecha(1, 10, 2037, 0)};
  const double locales[] = {tk::SumaDias(tk::CreaFecha(31, 3, 2024, 0), 2.5 / 24),
                            tk::SumaDias(tk::CreaFecha(26, 10, 1980, 0), 2.5 / 24)};
  // As much work as a few charts and a transition list: a correct reader does it well within
  // the CPU limit even on a rule set of thousands of lines.
  const int64_t desde = SegundosUnix(tk::CreaFecha(1, 1, 2000, 0));
  const int64_t hasta = SegundosUnix(tk::CreaFecha(1, 1, 2031, 0));
  for (const int z : elegidas) {
    const std::string nombre = datos.Zonas[z].Nombre;
    Paso("zone " + Muestra(nombre), {}, [&] {
      double estandar = 0, ahorro = 0;
      std::string mensaje;
      for (const double utc : instantes)
        astro::BuscaOffsetsZonaUTC(nombre, utc, 0, 0, estandar, ahorro, mensaje, false);
      for (const double local : locales) astro::LocalAUTC(nombre, local, 0, 0, false);
      std::vector<astro::TTransicionZona> cambios;
      astro::TFuenteZona fuente{};
      // Transitions are listed only for the heaviest zone. Each change must fall within those
      // years and come strictly after the one before.
      if (z != elegidas.front() || !astro::TransicionesZona(nombre, 2000, 2030, 0, 0, false, cambios, mensaje, fuente))
        return;
      for (std::size_t i = 0; i < cambios.size(); ++i) {
        Exige(cambios[i].UTCSeg >= desde && cambios[i].UTCSeg < hasta,
              "zone " + Muestra(nombre) + ": a change of 2000-2030 at " + std::to_string(cambios[i].UTCSeg) + " s");
        Exige(i == 0 || cambios[i].UTCSeg > cambios[i - 1].UTCSeg,
              "zone " + Muestra(nombre) + ": changes out of order at " + std::to_string(cambios[i].UTCSeg) + " s");
      }
    });
  }
  Paso("links", {}, [&] {
    const astro::TZonaTz* zona = nullptr;
    // Up to 30 aliases are resolved; the results are not checked.
    for (std::size_t i = 0; i < datos.Alias.size() && i < 30; ++i) astro::TzFindZoneOrLink(datos.Alias[i].Nombre, zona);
  });
  astro::TzReinicia();
}

// ---- number texts

// What ExtraeNumero documents: from the first "+", ",", "-", "." or digit to the last ",", "."
// or digit; nullopt where the documentation says nothing (no such characters).
std::optional<std::string> NumeroExtraido(std::string_view s) {
  // Letters between the two ends are kept: "abc -12,5 kg." gives "-12,5 kg.".
  const std::size_t a = s.find_first_of("+,-.0123456789");
  const std::size_t b = s.find_last_of(",.0123456789");
  if (a == std::string_view::npos || b == std::string_view::npos || b < a) return std::nullopt;
  return std::string(s.substr(a, b - a + 1));
}

void LeeNumeros(const std::string& fichero, const std::string&) {
  const std::string texto = Lee(fichero);
  // At most 4000 lines and about 256 KB of them; the same lines also feed the cells step.
  const auto lineas = LineasHasta(texto, 4000, 256 * 1024);
  Paso("numbers", {}, [&] {
    for (const std::string_view l : lineas) {
      const std::string m = Muestra(l);
      // Every reader runs with each combination of the point being the decimal separator and of
      // extracting a number from text around it.
      for (const bool punto : {true, false})
        for (const bool extraer : {true, false}) {
          // Set to 12345 beforehand, so a failing LeeEntero that leaves its output untouched is
          // caught: on failure it must set 0.
          int n = 12345;
          if (!tk::LeeEntero(l, punto, extraer, n))
            ExigeQue(n == 0,
                     [&] { return std::string("LeeEntero failed on '" + m + "' leaving " + std::to_string(n)); });
          double x = 0;
          tk::LeeReal(l, punto, extraer, x);
          tk::TextoAEntero(l, -7, punto, extraer);
          tk::TextoAReal(l, -7, punto, extraer);
          tk::LeeMoneda(l, "€", punto, x);
          tk::LeeMoneda(l, "$", punto, x);
        }
      tk::TextoARealAuto(l, -7, true);
      tk::TextoARealAuto(l, -7, false);
      tk::TextoAEnteroDef(l, -7);
      tk::DigitosAEntero(l, true);
      tk::DigitosAEntero(l, false);

      // A "." that stands after the last "," (or a "." and no "," at all).
      const std::size_t ultimoPunto = l.rfind('.');
      const std::size_t coma = l.rfind(',');
      // "1.234,5" has its last point before its last comma, so the point is not decimal; "1,234.5"
      // and "3.5" make it decimal.
      const bool punto =
          ultimoPunto != std::string_view::npos && (coma == std::string_view::npos || ultimoPunto > coma);
      ExigeQue(tk::PuntoEsDecimal(l) == punto,
               [&] { return std::string("PuntoEsDecimal('" + m + "') is " + (punto ? "false" : "true")); });
      // Checked only where the documentation speaks, that is, where NumeroExtraido gives a value.
      if (const auto e = NumeroExtraido(l))
        ExigeQue(tk::ExtraeNumero(l) == *e, [&] {
          return std::string("ExtraeNumero('" + m + "') gives '" + Muestra(tk::ExtraeNumero(l)) + "' instead of '" +
                             Muestra(*e) + "'");
        });

      double c = 12345.5;
      // A failed LeeRealC must leave its output as it was, unlike LeeEntero above, which must zero
      // it.
      if (!tk::LeeRealC(l, c)) {
        ExigeQue(c == 12345.5, [&] { return std::string("LeeRealC failed on '" + m + "' but changed the value"); });
        continue;
      }
      ExigeQue(std::isfinite(c), [&] { return std::string("LeeRealC('" + m + "') gives a value that is not finite"); });
      // The value written with up to ten decimals reads back within half the last decimal.
      if (std::fabs(c) < 1e15)
        for (const bool puntoDecimal : {true, false}) {
          // With up to ten decimals, the error allowed is half of 1e-10 with a little room, plus
          // 1e-15 relative for large values. For example, 0.123456789012 written as "0.1234567890"
          // is off by 1.2e-11.
          const std::string t = tk::FormateaRealSep(c, "0.##########", puntoDecimal);
          double y = 0;
          ExigeQue(tk::LeeReal(t, puntoDecimal, false, y) && std::fabs(y - c) <= 5.1e-11 + 1e-15 * std::fabs(c), [&] {
            return std::string("'" + m + "' formatted as '" + Muestra(t) + "' reads back as " + std::to_string(y));
          });
        }
      // Degrees, minutes and seconds must rebuild the absolute value within 0.051 seconds of arc.
      // Seconds must stay below 59.96, so a value shown to a tenth never reads 60.0.
      if (std::fabs(c) <= 1e6) {
        const tk::TGradosMinSeg g = tk::GradosMinSeg(c);
        const double total = std::abs(g.grados) + std::abs(g.minutos) / 60.0 + std::fabs(g.segundos) / 3600.0;
        ExigeQue(std::abs(g.minutos) <= 59 && std::fabs(g.segundos) < 59.96 &&
                     std::fabs(total - std::fabs(c)) <= 0.051 / 3600,
                 [&] {
                   return std::string("GradosMinSeg(" + m + ") gives " + std::to_string(g.grados) + " " +
                                      std::to_string(g.minutos) + " " + std::to_string(g.segundos));
                 });
      }
    }
  });
  // The same lines are converted into cells of four types; only exceptions and fatal errors are
  // judged.
  Paso("cells", {}, [&] {
    for (const std::string_view l : lineas)
      for (const bd::tVarTypeQuz tipo : {bd::vtqBool, bd::vtqInt, bd::vtqReal, bd::vtqCurr}) bd::TextoAVariant(l, tipo);
  });
}

// ---- date and time texts

bool FechaValida(double f) { return tk::DesglosaFechaHora(f).valida; }
// A valid date number with no fraction of a day.
bool DiaEntero(double f) { return FechaValida(f) && f == std::trunc(f); }

void LeeFechas(const std::string& fichero, const std::string&) {
  const std::string texto = Lee(fichero);
  const auto lineas = LineasHasta(texto, 4000, 256 * 1024);
  Paso("dates", {}, [&] {
    for (const std::string_view l : lineas) {
      const std::string m = Muestra(l);
      using Lector = bool (*)(std::string_view, double&);
      // The three day readers share one rule: success gives a whole valid day, and failure sets
      // the no-date marker. f starts at 1, so an untouched output is caught.
      const std::pair<const char*, Lector> dias[] = {
          {"LeeFecha", tk::LeeFecha}, {"LeeFechaAMD", tk::LeeFechaAMD}, {"LeeFechaISO", tk::LeeFechaISO}};
      for (const auto& [nombre, lee] : dias) {
        double f = 1;
        if (lee(l, f))
          ExigeQue(DiaEntero(f), [&] {
            return std::string(std::string(nombre) + "('" + m + "') succeeds with " + std::to_string(f) +
                               ", not a whole day of years 1-9999");
          });
        else
          ExigeQue(f == tk::kSinFecha,
                   [&] { return std::string(std::string(nombre) + "('" + m + "') fails without the no-date marker"); });
      }
      double f = 1;
      if (tk::LeeFecha(l, f)) {
        // A date the program writes reads back as itself.
        const std::string escrita = tk::FechaATexto(f, "/");
        double g = 0;
        ExigeQue(tk::LeeFecha(escrita, g) && g == f, [&] {
          return std::string("'" + m + "' read as " + escrita + ", which reads back as " + std::to_string(g));
        });
      }
      double fh = 1;
      if (tk::LeeFechaHora(l, fh))
        ExigeQue(FechaValida(fh),
                 [&] { return std::string("LeeFechaHora('" + m + "') succeeds with " + std::to_string(fh)); });
      else
        ExigeQue(fh == tk::kSinFecha,
                 [&] { return std::string("LeeFechaHora('" + m + "') fails without the no-date marker"); });
      double h = 1;
      // Success gives a fraction of a day in [0, 1); failure must leave 0.
      if (tk::LeeHora(l, h))
        ExigeQue(h >= 0 && h < 1, [&] { return std::string("LeeHora('" + m + "') gives " + std::to_string(h)); });
      else
        ExigeQue(h == 0, [&] { return std::string("LeeHora('" + m + "') fails leaving " + std::to_string(h)); });

      const double rapida = tk::TextoAFechaRapido(l);
      ExigeQue(rapida == tk::kSinFecha || DiaEntero(rapida),
               [&] { return std::string("TextoAFechaRapido('" + m + "') gives " + std::to_string(rapida)); });
      const double t1 = tk::TextoAFechaHora(l);
      ExigeQue(t1 == tk::kSinFecha || FechaValida(t1),
               [&] { return std::string("TextoAFechaHora('" + m + "') gives " + std::to_string(t1)); });
      const double t2 = tk::TextoAFechaHoraDef(l, 7.25);
      ExigeQue(t2 == 7.25 || FechaValida(t2),
               [&] { return std::string("TextoAFechaHoraDef('" + m + "') gives " + std::to_string(t2)); });
      const double t3 = tk::TextoAHora(l, -1.0, 45000.0);
      // On day 45000 the result must be the default -1 or a time within that day.
      ExigeQue(t3 == -1.0 || (t3 >= 45000.0 && t3 < 45001.0),
               [&] { return std::string("TextoAHora('" + m + "') on day 45000 gives " + std::to_string(t3)); });
      tk::TextoAFecha(l, -1);
      tk::TextoAFechaDef(l, -1);
      tk::TextoAHoraDef(l, -1);

      const std::string n = tk::NormalizaFechaHora(l);
      // A normalised date-time may hold only digits, colons and single spaces.
      ExigeQue(n.find_first_not_of("0123456789: ") == std::string::npos && n.find("  ") == std::string::npos,
               [&] { return std::string("NormalizaFechaHora('" + m + "') gives '" + Muestra(n) + "'"); });

      const double sd = bd::TextoAFechaHoraSQLite(l, bd::vtqDate, tk::kSinFecha);
      ExigeQue(sd == tk::kSinFecha || FechaValida(sd),
               [&] { return std::string("TextoAFechaHoraSQLite('" + m + "', date) gives " + std::to_string(sd)); });
      const double sdt = bd::TextoAFechaHoraSQLite(l, bd::vtqDateTime, tk::kSinFecha);
      ExigeQue(sdt == tk::kSinFecha || FechaValida(sdt), [&] {
        return std::string("TextoAFechaHoraSQLite('" + m + "', date-time) gives " + std::to_string(sdt));
      });
      const double st = bd::TextoAFechaHoraSQLite(l, bd::vtqTime, tk::kSinFecha);
      // A time cell is held only to not being NaN.
      ExigeQue(!std::isnan(st), [&] { return std::string("TextoAFechaHoraSQLite('" + m + "', time) gives NaN"); });
    }
  });
  Paso("cells", {}, [&] {
    for (const std::string_view l : lineas)
      for (const bd::tVarTypeQuz tipo : {bd::vtqDate, bd::vtqDateTime, bd::vtqTime}) bd::TextoAVariant(l, tipo);
  });
}

// ---- SQLite databases

void LeeSQLite(const std::string& fichero, const std::string&) {
  const std::string original = Lee(fichero);
  // A file that starts with the 16-byte SQLite header, its NUL included, is a database. Only other
  // files must come through the reader unchanged.
  const bool conCabecera = original.size() >= 16 && original.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0;
  std::shared_ptr<bd::tConexionSQL> conexion;
  std::vector<std::string> tablas;
  Paso("connect", {}, [&] {
    std::string mensaje;
    // A file that does not connect, or whose table list cannot be queried, gives no tables and no
    // failure.
    if (!bd::ConectaSQLite(conexion, fichero, "", false, mensaje)) return;
    std::unique_ptr<bd::tConsultaSQL> consulta;
    if (!bd::AbreConsultaSQLite(*conexion, consulta, "SELECT name FROM sqlite_master WHERE type = 'table'")) return;
    // At most eight table names are kept.
    for (; !consulta->Fin() && tablas.size() < 8; consulta->Siguiente())
      tablas.push_back(consulta->ValorStrMax("name", "", 0));
  });
  // The connection is closed before the tables are loaded by name below.
  bd::DesconectaSQLite(conexion);
  const Contrato tabla{true, {"No se puede conectar", "La tabla ["}};
  for (const std::string& nombre : tablas) {
    Paso("table " + Muestra(nombre), tabla, [&] {
      bd::tTablaRAM t(nombre, fichero, "", bd::bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/true);
      LeeCeldas(t, 2000);
      // Blob cells of the first 200 rows are read as streams, since the table was loaded with
      // blobs.
      for (int campo = 0; campo < static_cast<int>(t.Campos.size()); ++campo)
        if (t.Campos[campo].TipoCampo == bd::vtqBlob)
          for (int fila = 0; fila < std::min(t.NumRegistros(), 200); ++fila) t.ValorStream(fila, campo);
    });
  }
  if (!conCabecera)
    Exige(Lee(fichero) == original, "opening a file that is not a database (" + std::to_string(original.size()) +
                                        " bytes) changed it to " + std::to_string(Lee(fichero).size()) + " bytes");
}

void GuardaTextosSQLite(const std::string& fichero, const std::string& carpeta) {
  // A new database in the private folder, apart from the input file.
  const std::string ruta = carpeta + "/textos.db";
  Paso("create", {}, [&] {
    std::shared_ptr<bd::tConexionSQL> conexion;
    std::string mensaje;
    Exige(bd::ConectaSQLite(conexion, ruta, "", true, mensaje), "a new database cannot be created: " + mensaje);
    // The CREATE result is not checked; a table that is missing shows in the next step.
    bd::EjecutaSQLSQLite(*conexion, "CREATE TABLE textos (Clave TEXT PRIMARY KEY, Texto TEXT)", mensaje);
  });
  const std::string texto = Lee(fichero);
  // Up to 16 LF-split lines become one row each, keyed k1000, k1001 and so on, so the keys sort
  // and compare as plain text.
  const auto lineas = LineasLF(texto, 16);
  auto clave = [](std::size_t i) { return "k" + std::to_string(1000 + i); };
  Paso("store", {}, [&] {
    bd::tTablaRAM t("textos", ruta, "", bd::bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
    for (std::size_t i = 0; i < lineas.size(); ++i) {
      bd::tVariantQuzList valores;
      valores.Valores = {bd::tVariantQuz::DesdeTexto(clave(i)), bd::tVariantQuz::DesdeTexto(std::string(lineas[i]))};
      Exige(t.InsertaRegistro({"Clave", "Texto"}, valores, /*aDisco=*/true) >= 0,
            "the text '" + Muestra(lineas[i]) + "' cannot be stored");
    }
  });
  Paso("read back", {}, [&] {
    bd::tTablaRAM t("textos", ruta, "", bd::bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/false);
    const int campoClave = t.IndiceCampo("Clave", false);
    const int campoTexto = t.IndiceCampo("Texto", false);
    for (std::size_t i = 0; i < lineas.size(); ++i) {
      const int fila = t.BuscaRegistroStrIdx(campoClave, clave(i), false);
      Exige(fila >= 0, "the row of '" + Muestra(lineas[i]) + "' is missing");
      // Read straight from the loaded cell and compared byte for byte with the stored line, a
      // trailing CR included.
      const std::string leido = t.Registros[fila].Celdas[campoTexto].Texto;
      Exige(leido == lineas[i], "the text '" + Muestra(lineas[i]) + "' reads back as '" + Muestra(leido) + "'");
    }
  });
}

}  // namespace

const std::vector<Lector>& Lectores() {
  // Each entry holds a name, a description, the input's path under the private folder, its seeds
  // and its function. Some end with a size in bytes: 4 MB for the big-table readers, 32 KB for the
  // two rebuild readers.
  static const std::vector<Lector> lectores = {
      {"ini", "settings file: parse, rewrite, EscribeIni, the settings store", "programa/Merivant.ini", SemillasIni,
       LeeIni},
      {"po", "translation catalogues: parse, lookup, language switch", "programa/languages/Merivant.fr.po", SemillasPo,
       LeePo},
      // Tables of tens of thousands of rows: how loading grows with the rows.
      {"texttable", "text tables: load, cells, lookups, insert and change read back", "datos/tabla.txt", SemillasTablas,
       LeeTablaTexto, 4u << 20},
      {"chartlist", "saved charts at start: open, read, save a chart", "home/.config/QuzSoft/Merivant/chartlist.txt",
       SemillasCartas, LeeCartas, 4u << 20},
      // The rebuild (after an update, and the migration) works out places and zone offsets for
      // every chart, about 1 ms a row under the sanitizers: tables of some hundreds of charts;
      // big tables are the part of the two readers above.
      {"chartlist_update", "saved charts rebuilt after a program update", "home/.config/QuzSoft/Merivant/chartlist.txt",
       SemillasCartas, ActualizaCartas, 32 * 1024},
      {"chart_migration", "an old cartas.txt migrated at start", "home/.config/QuzSoft/Merivant/cartas.txt",
       SemillasCartasAntiguas, MigraCartas, 32 * 1024},
      // Room for rule sets of thousands of lines beside the whole shipped file.
      {"tzdata", "zone rules: load, offsets, local times, transitions", "programa/tablas/tzdata.zi.txt", SemillasZonas,
       LeeZonas, 512 * 1024},
      {"eop", "earth-orientation table: the start's straight read against the text-table layer",
       "programa/tablas/eopc04.txt", SemillasEOP, LeeEOP},
      {"numbers", "number text readers and the number formatter", "numeros.txt", SemillasNumeros, LeeNumeros},
      {"dates", "date and time text readers", "fechas.txt", SemillasFechas, LeeFechas},
      {"sqlite", "SQLite databases: connect, tables, cells", "datos/base.db", SemillasSQLite, LeeSQLite},
      {"sqlite_text", "texts stored in SQLite and read back", "textos.txt", SemillasTextos, GuardaTextosSQLite},
  };
  return lectores;
}

// A linear search by exact name; null when no reader matches.
const Lector* BuscaLector(std::string_view nombre) {
  for (const Lector& l : Lectores())
    if (l.nombre == nombre) return &l;
  return nullptr;
}

// Runs in the child. The environment comes first, then the input is written at the reader's path,
// then the reader runs. A Fallo is printed and its code returned, a normal end gives 0, and other
// exceptions are not caught here.
int EjecutaLector(const Lector& lector, std::string_view datos, const std::string& carpeta) {
  PreparaEntornoSonda(carpeta);
  const std::string fichero = carpeta + "/" + lector.fichero;
  Escribe(fichero, datos);
  // QCoreApplication keeps references to argc and argv, so they are static to outlive it; the name
  // is writable as char* requires.
  static int argc = 1;
  static char nombre[] = "reliability";
  static char* argv[] = {nombre, nullptr};
  QCoreApplication app(argc, argv);
  try {
    lector.Ejecuta(fichero, carpeta);
  } catch (const Fallo& f) {
    std::fprintf(stderr, "%s\n", f.texto.c_str());
    return f.codigo;
  }
  return 0;
}

}  // namespace fiabilidad
