/*
 * Runs inside the child process that exercises a reader. It points HOME, the XDG folders and
 * TMPDIR into a private folder, fixes the clock, separators, locale and time zone, and installs a
 * message recorder and a mute progress handler. Paso runs each reader step and turns its end into
 * one of three results: it returned, it failed within its Contrato, or it threw a Fallo carrying
 * an exit code and a text. ErrorFatal throws so the step stops, and Paso then judges the step from
 * the recorder's fields, which it clears at the start of every step.
 */
#include "tests/reliability/probe.h"

#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "data/core/errors.h"
#include "tests/reliability/supervisor.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace fiabilidad {

namespace {

// Thrown only by ErrorFatal. Paso catches it and reads the fatal text from the recorder, not from
// this object.
struct FatalSonda {
  std::string texto;
};

// Long texts are cut to 300 bytes plus "..." for stderr lines and Fallo texts.
std::string Corto(const std::string& s) { return s.size() > 300 ? s.substr(0, 300) + "..." : s; }

}  // namespace

void MensajesSonda::MsgConIcono(QObject*, const std::string& texto, const std::string& titulo, int, tk::TipoIcono icono,
                                bool, bool) {
  // Error and warning boxes are counted apart, so a caller can compare the count before and after
  // an action. Every box counts toward the 40 that are printed.
  if (icono == tk::TipoIcono::Error || icono == tk::TipoIcono::Aviso) ++cajasError;
  if (++cajas <= 40) std::fprintf(stderr, "[box] %s: %s\n", titulo.c_str(), Corto(texto).c_str());
}

int MensajesSonda::MsgBotones(QObject*, const std::string& texto, const std::string& titulo, unsigned char,
                              const std::vector<tk::BotonMsg>&) {
  if (++cajas <= 40) std::fprintf(stderr, "[question] %s: %s\n", titulo.c_str(), Corto(texto).c_str());
  // Every question box is answered as cancelled, so a step never waits for a reply.
  return tk::mrCancel;
}

void MensajesSonda::ErrorFatal(const std::string& texto, const std::string& titulo) {
  fatal = true;
  textoFatal = texto;
  std::fprintf(stderr, "[ErrorFatal] %s: %s\n", titulo.c_str(), Corto(texto).c_str());
  // Raising stops the calling code at the point where the program would have ended.
  throw FatalSonda{texto};
}

// One recorder for the process: PreparaEntornoSonda registers it, and Paso resets its fatal
// fields.
MensajesSonda& Sonda() {
  static MensajesSonda sonda;
  return sonda;
}

bool Paso(const std::string& nombre, const Contrato& contrato, const std::function<void()>& cuerpo) {
  MensajesSonda& s = Sonda();
  // Cleared per step so a fatal error of an earlier step is not charged to this one; cajas and
  // cajasError keep counting.
  s.fatal = false;
  s.textoFatal.clear();
  // The step under way and the slow ones show in the output, so a hang names its step.
  std::fprintf(stderr, "[step %s]\n", nombre.c_str());
  ReiniciaLimiteCPU();
  const std::clock_t inicio = std::clock();
  // The destructor runs however the step leaves, a thrown Fallo included, and prints the step's
  // CPU time when it is 0.2 s or more.
  struct Duracion {
    const std::string& nombre;
    std::clock_t inicio;
    ~Duracion() {
      const double cpu = static_cast<double>(std::clock() - inicio) / CLOCKS_PER_SEC;
      if (cpu >= 0.2) std::fprintf(stderr, "[step %s took %.2f s of CPU]\n", nombre.c_str(), cpu);
    }
  } duracion{nombre, inicio};
  try {
    cuerpo();
  } catch (const FatalSonda&) {
    // Judged below from the recorder, which also sees a fatal error some code swallowed.
  } catch (const Fallo&) {
    // A Fallo raised inside the step, for example by Exige, passes through unchanged. This handler
    // must come before the broader ones below, or the catch-all would rewrap it.
    throw;
  } catch (const bd::EQuz& e) {
    // EQuz is allowed only when the contract says so. The step then counts as failed within its
    // contract and returns false.
    if (!contrato.equz)
      throw Fallo{kSalidaExcepcion, "uncaught exception in step '" + nombre + "' (bd::EQuz): " + Corto(e.what())};
    std::fprintf(stderr, "[%s] documented error: %s\n", nombre.c_str(), Corto(e.what()).c_str());
    return false;
  } catch (const std::exception& e) {
    // Any other standard exception is always a failure; typeid names its dynamic type in the text.
    throw Fallo{kSalidaExcepcion,
                "uncaught exception in step '" + nombre + "' (" + typeid(e).name() + "): " + Corto(e.what())};
  } catch (...) {
    throw Fallo{kSalidaExcepcion, "uncaught exception in step '" + nombre + "' of an unknown type"};
  }
  // Reached after a normal return or a caught FatalSonda. Only the recorder's flag tells them
  // apart, so a fatal error that code inside the step swallowed is still seen.
  if (!s.fatal) return true;
  // A fatal error is allowed only when its text starts with one of the contract's prefixes; an
  // empty list allows none.
  for (const std::string& prefijo : contrato.fatales)
    if (s.textoFatal.compare(0, prefijo.size(), prefijo) == 0) {
      std::fprintf(stderr, "[%s] documented fatal error: %s\n", nombre.c_str(), Corto(s.textoFatal).c_str());
      return false;
    }
  throw Fallo{kSalidaFatal, "fatal error in step '" + nombre + "' (the program would end): " + Corto(s.textoFatal)};
}

void Exige(bool condicion, const std::string& texto) {
  // The "property: " prefix is what lets the supervisor class the failure.
  if (!condicion) throw Fallo{kSalidaPropiedad, "property: " + texto};
}

// Reads in binary, so CR bytes and NULs come back as written. A file that cannot be opened reads
// as an empty string.
std::string Lee(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Creates the parent folders first. The stream state is tested after the write, so a failed open
// or a failed write both raise runtime_error.
void Escribe(const std::string& ruta, std::string_view datos) {
  const fs::path p(ruta);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  f.write(datos.data(), static_cast<std::streamsize>(datos.size()));
  if (!f) throw std::runtime_error("cannot write " + ruta);
}

std::string RaizFuentes() {
  const char* r = std::getenv("MERIVANT_SOURCE_DIR");
  // When the variable is unset, the relative paths built from this resolve against the working
  // directory.
  return r ? r : ".";
}

// Copies the place fixture folder and the shipped zone rules into carpeta/programa/tablas,
// overwriting any files a previous run or an input left there.
void PreparaTablasPrograma(const std::string& carpeta) {
  const fs::path tablas = fs::path(carpeta) / "programa" / "tablas";
  fs::create_directories(tablas);
  const fs::path raiz(RaizFuentes());
  fs::copy(raiz / "tests/fixtures/places/tablas", tablas,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(raiz / "resources/tablas/tzdata.zi.txt", tablas / "tzdata.zi.txt",
                fs::copy_options::overwrite_existing);
}

void PreparaEntornoSonda(const std::string& carpeta) {
  const fs::path raiz(carpeta);
  struct Var {
    const char* nombre;
    const char* sub;
  };
  // Each variable points into carpeta, and its folder is created before it is set, so code reading
  // these variables finds an existing folder.
  for (const Var v :
       {Var{"HOME", "home"}, Var{"XDG_CONFIG_HOME", "home/.config"}, Var{"XDG_DATA_HOME", "home/.local/share"},
        Var{"XDG_CACHE_HOME", "home/.cache"}, Var{"XDG_RUNTIME_DIR", "run"}, Var{"TMPDIR", "tmp"}}) {
    fs::create_directories(raiz / v.sub);
    setenv(v.nombre, (raiz / v.sub).c_str(), 1);
  }
  // The runtime folder is made owner-only, as the XDG base directory rules ask of a runtime
  // folder.
  fs::permissions(raiz / "run", fs::perms::owner_all);
  fs::create_directories(raiz / "programa");
  // A fixed locale and zone keep number, date and time results independent of the host; tzset
  // makes the C library read TZ now.
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("TZ", "UTC", 1);
  tzset();

  tk::RegistraManejadorMensajes(&Sonda());
  // Static, so the pointer handed to the toolkit stays valid for the rest of the process, like the
  // recorder's.
  static ProgresoMudo progreso;
  tk::RegistraManejadorProgreso(&progreso);
  // Day 10/3/2024 plus half a day: noon, returned by both clock functions.
  const double ahora = tk::SumaDias(tk::CreaFecha(10, 3, 2024, tk::kSinFecha), 0.5);
  tk::FijaReloj([ahora] { return ahora; }, [ahora] { return ahora; });
  tk::FijaFormatoProceso({',', '.', '/', ':'});
  tk::FijaIdentidadPrograma("Merivant", (raiz / "programa").string() + "/");
  tk::ReiniciaRutaIni();
}

}  // namespace fiabilidad
