/*
 * Defines the libcups entry points the print service calls and forwards each one through function
 * pointers resolved from the library at run time. The first call through any of them opens the
 * file and resolves all seven symbols into a table that is kept for the program's life, so
 * FijaFicheroLibreriaCups only counts before that first call. When any symbol is missing, each
 * entry point gives an empty answer and cupsLastErrorString returns the loader's reason.
 */
#include "document/gui/cups_runtime.h"

#include <cups/cups.h>

#include "toolkit/core/run_time_library.h"

namespace doc {
namespace {

// Only cargada is checked by the wrappers: it is true just when all seven pointers were resolved.
struct tLibreriaCups {
  decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
  decltype(&::cupsGetDest) cupsGetDest = nullptr;
  decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
  decltype(&::cupsGetOption) cupsGetOption = nullptr;
  decltype(&::cupsLastError) cupsLastError = nullptr;
  decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
  bool cargada = false;
  std::string error;  // why it is not, in the system's words
};

std::string& FicheroLibreria() {
  static std::string fichero = MERIVANT_CUPS_SONAME;
  return fichero;
}

tLibreriaCups AbreLibreria() {
  tLibreriaCups l;
  // Already loaded by Qt's print support when it has asked the service: the same library, so
  // its last error is the one of Qt's request.
  tk::TLibreriaEnEjecucion libreria(FicheroLibreria());
  // The chain stops at the first symbol that fails, leaving cargada false.
  l.cargada = libreria.Resuelve("cupsFreeDests", l.cupsFreeDests) && libreria.Resuelve("cupsGetDest", l.cupsGetDest) &&
              libreria.Resuelve("cupsGetDests2", l.cupsGetDests2) &&
              libreria.Resuelve("cupsGetNamedDest", l.cupsGetNamedDest) &&
              libreria.Resuelve("cupsGetOption", l.cupsGetOption) &&
              libreria.Resuelve("cupsLastError", l.cupsLastError) &&
              libreria.Resuelve("cupsLastErrorString", l.cupsLastErrorString);
  l.error = libreria.Error();
  return l;
}

// Opened once, on the first call; kept for the program's life.
const tLibreriaCups& Cups() {
  // Initialised once on first use; later calls reuse the same table, even when loading failed.
  static const tLibreriaCups libreria = AbreLibreria();
  return libreria;
}

}  // namespace

void FijaFicheroLibreriaCups(const std::string& fichero) { FicheroLibreria() = fichero; }

}  // namespace doc

extern "C" {

void cupsFreeDests(int num_dests, cups_dest_t* dests) {
  if (doc::Cups().cargada) doc::Cups().cupsFreeDests(num_dests, dests);
}

cups_dest_t* cupsGetDest(const char* name, const char* instance, int num_dests, cups_dest_t* dests) {
  return doc::Cups().cargada ? doc::Cups().cupsGetDest(name, instance, num_dests, dests) : nullptr;
}

int cupsGetDests2(http_t* http, cups_dest_t** dests) {
  if (doc::Cups().cargada) return doc::Cups().cupsGetDests2(http, dests);
  *dests = nullptr;
  return 0;
}

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance) {
  return doc::Cups().cargada ? doc::Cups().cupsGetNamedDest(http, name, instance) : nullptr;
}

const char* cupsGetOption(const char* name, int num_options, cups_option_t* options) {
  return doc::Cups().cargada ? doc::Cups().cupsGetOption(name, num_options, options) : nullptr;
}

ipp_status_t cupsLastError() { return doc::Cups().cargada ? doc::Cups().cupsLastError() : IPP_STATUS_ERROR_INTERNAL; }

const char* cupsLastErrorString() {
  // The static table keeps error alive, so the returned pointer stays valid.
  return doc::Cups().cargada ? doc::Cups().cupsLastErrorString() : doc::Cups().error.c_str();
}

}  // extern "C"
