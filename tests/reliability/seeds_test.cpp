/*
 * Checks two things about the readers' seeds. First, every reader's seeds, taken unchanged, end
 * well when each runs in its own supervised child, with one test instance per reader name. Second,
 * the zone extract keeps only the named zone, the rule set its lines use and the links that point
 * to it.
 */
#include "tests/reliability/seeds.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/reliability/readers.h"
#include "tests/reliability/supervisor.h"
#include "tests/support/test_support.h"

namespace {

// Every seed, unchanged, passes its reader: the readers' checks hold on sound files, so what the
// fuzzer reports comes from the mutations.
class SemillasSanas : public ::testing::TestWithParam<std::string> {};

TEST_P(SemillasSanas, PassTheirReader) {
  const fiabilidad::Lector* lector = fiabilidad::BuscaLector(GetParam());
  ASSERT_NE(lector, nullptr);
  const std::string carpeta = prueba::CarpetaNueva(GetParam()).string();
  // Shipped seeds come from the source tree named by MERIVANT_SOURCE_DIR; seeds made at run time
  // are written under this test's fresh folder.
  const std::vector<std::string> semillas = lector->Semillas(std::getenv("MERIVANT_SOURCE_DIR"), carpeta + "/semillas");
  ASSERT_FALSE(semillas.empty());
  for (std::size_t i = 0; i < semillas.size(); ++i) {
    const std::string hijo = carpeta + "/" + std::to_string(i);
    // Each seed runs in its own forked child with the default limits and its output in a numbered
    // file, so a crash on one seed becomes that seed's outcome instead of ending the whole test.
    fiabilidad::Hijo h([&] { return fiabilidad::EjecutaLector(*lector, semillas[i], hijo); }, hijo + ".out",
                       fiabilidad::Limites{});
    const fiabilidad::ResultadoHijo r = h.Espera();
    EXPECT_EQ(r.desenlace, fiabilidad::Desenlace::Bien)
        << "seed " << i << " of " << GetParam() << ": " << fiabilidad::NombreDesenlace(r.desenlace) << " " << r.motivo
        << "\n"
        << r.salida;
  }
}

std::vector<std::string> NombresLectores() {
  std::vector<std::string> r;
  for (const fiabilidad::Lector& l : fiabilidad::Lectores()) r.push_back(l.nombre);
  return r;
}

// Each instance is named after its reader, so a failure names the reader.
INSTANTIATE_TEST_SUITE_P(Lectores, SemillasSanas, ::testing::ValuesIn(NombresLectores()),
                         [](const auto& info) { return info.param; });

TEST(ExtractoZonas, KeepsTheZonesTheirRulesAndLinks) {
  const std::string tzdata =
      "# version 2026f\n"
      "R E 1918 o - Ap 15 23 1 S\n"
      "R F 1916 o - Jun 14 23s 1 S\n"
      "Z Europe/Madrid -0:14:44 - LMT 1901 Ja 1 0u\n"
      "0 E WE%sT 1940 Mar 16 23\n"
      "1 - CET\n"
      "Z Europe/Paris 0:9:21 - LMT 1891 Mar 16\n"
      "0 F WE%sT\n"
      "L Europe/Madrid Europe/Segunda\n"
      "L Europe/Paris Europe/Otra\n";
  // Madrid's continuation line "0 E ..." uses rule set E, so the E rule stays while rule set F
  // goes with Paris. Only the link whose target is Madrid is kept, and the version line becomes
  // "extract".
  EXPECT_EQ(fiabilidad::ExtractoZonas(tzdata, {"Europe/Madrid"}),
            "# version extract\n"
            "R E 1918 o - Ap 15 23 1 S\n"
            "Z Europe/Madrid -0:14:44 - LMT 1901 Ja 1 0u\n"
            "0 E WE%sT 1940 Mar 16 23\n"
            "1 - CET\n"
            "L Europe/Madrid Europe/Segunda\n");
}

}  // namespace
