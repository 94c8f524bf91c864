// The wait cursor of a report: back however the building ends, and what the building changed
// put back, a failure of that shown to the user.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/report_wait.h"
#include "tests/support/test_support.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/program.h"

namespace {

TEST(EsperaInforme, PutsTheCursorBackAndShowsAFailureToRestoreWhateverTheBuildingDid) {
  struct Caso {
    const char* nombre;
    bool restauraFalla;
    bool construccionFalla;
    const char* escapa;  // the exception that leaves the scope, "" none
    const char* caja;    // the box shown, "" none
  };
  const Caso casos[] = {
      {"both succeed", false, false, "", ""},
      {"the building fails", false, true, "informe", ""},
      {"the restoring fails", true, false, "", "requisitos"},
      {"both fail", true, true, "informe", "requisitos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::Mensajes().Limpia();
    prueba::Mensajes().respuestas = {tk::mrOk};
    int restauraciones = 0;
    std::string escapa;
    try {
      const TEsperaInforme espera([&] {
        ++restauraciones;
        if (c.restauraFalla) throw std::runtime_error("requisitos");
      });
      EXPECT_EQ(prueba::Mensajes().cursoresEspera, 1) << "the wait cursor while building";
      if (c.construccionFalla) throw std::runtime_error("informe");
    } catch (const std::exception& e) {
      escapa = e.what();
    }
    EXPECT_EQ(escapa, c.escapa);
    EXPECT_EQ(restauraciones, 1);
    EXPECT_EQ(prueba::Mensajes().cursoresEspera, 0) << "the cursor is back";
    if (*c.caja == '\0') {
      EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
      continue;
    }
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
    EXPECT_EQ(m.texto, c.caja);
    EXPECT_EQ(m.titulo, tk::NombrePrograma());
    ASSERT_EQ(m.botones.size(), 2u);
    EXPECT_EQ(m.botones[0].titulo, "OK");
    EXPECT_EQ(m.botones[1].titulo, "Abort");
  }
}

}  // namespace
