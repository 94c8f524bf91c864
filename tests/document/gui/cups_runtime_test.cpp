// libcups is opened at run time on the print service's first call: its functions forward to
// the library's, and without the library no destination or option is found and the last
// error names the file and the system's reason. The missing library is tried in a fresh
// process (the library is opened once per process).
#include "document/gui/cups_runtime.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/gui/print_service.h"

namespace {

// What the functions answer with `fichero` as the library, on stderr; ends with 0.
[[noreturn]] void RespuestasCon(const std::string& fichero) {
  doc::FijaFicheroLibreriaCups(fichero);
  cups_option_t opcion{const_cast<char*>("printer-state"), const_cast<char*>("3")};
  const bool destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "cualquiera", nullptr) != nullptr;
  const bool valor = cupsGetOption("printer-state", 1, &opcion) != nullptr;
  std::fprintf(stderr, "destino %d, opcion %d, error 0x%04x: %s\n", destino, valor, cupsLastError(),
               cupsLastErrorString());
  std::exit(0);
}

TEST(LibreriaCupsDeathTest, WithoutTheLibraryNothingIsFoundAndTheErrorSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Caso {
    const char* que;
    const char* fichero;
    const char* salida;  // regular expression
  };
  const Caso casos[] = {
      // glibc's dlerror for a file the loader cannot find.
      {"missing", "libcups-ausente.so.2",
       "destino 0, opcion 0, error 0x0500: libcups-ausente\\.so\\.2: cannot open shared object file"},
      // zlib is a shared library without any CUPS function; the first looked up is cupsFreeDests.
      {"not CUPS", "libz.so.1", "destino 0, opcion 0, error 0x0500: libz\\.so\\.1: cupsFreeDests: .*undefined symbol"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    EXPECT_EXIT(RespuestasCon(c.fichero), ::testing::ExitedWithCode(0), c.salida);
  }
}

TEST(LibreriaCups, ForwardsToTheLibrarysFunctions) {
  // cupsGetOption searches the array it is given (no scheduler involved), sorted by name as
  // cupsAddOption keeps it, ignoring case.
  cups_option_t opciones[] = {{const_cast<char*>("printer-is-accepting-jobs"), const_cast<char*>("false")},
                              {const_cast<char*>("printer-state"), const_cast<char*>("5")}};
  const char* estado = cupsGetOption("Printer-State", 2, opciones);
  const char* acepta = cupsGetOption("printer-is-accepting-jobs", 2, opciones);
  const bool sinUbicacion = cupsGetOption("printer-location", 2, opciones) == nullptr;
  ASSERT_NE(estado, nullptr);
  ASSERT_NE(acepta, nullptr);
  EXPECT_EQ(std::string(estado), "5");
  EXPECT_TRUE(sinUbicacion);
  // The queue's state the dialog shows from those two.
  EXPECT_EQ(doc::EstadoDeCola(estado, acepta), doc::tEstadoCola::Detenida);
}

}  // namespace
