// The Qt printer backend over a print service of our own: the queues, their state, their own
// settings and their answers to a job are the fixture's; the jobs go to a PDF printer that
// stands in for every queue.
#include "document/gui/print_service.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <string>
#include <vector>

#include "document/gui/print_dialog.h"

namespace {

// The dialog's words for the CUPS attributes "printer-state" and "printer-is-accepting-jobs"
// (RFC 8011 5.4.11: 3 idle, 4 processing, 5 stopped), in the four languages of its table.
TEST(EstadoCola, StoppedAndRefusingQueuesReadStopped) {
  struct Caso {
    const char* estado;
    const char* acepta;
    const char* donde;  // how a user gets there
    std::string es, ca, fr, en;
  };
  const Caso casos[] = {
      {"3", "true", "idle", "Lista", "A punt", "Préparée", "Ready"},
      {"4", "true", "printing", "Imprimiendo", "Imprimint", "En train d'imprimer", "Printing"},
      {"5", "true", "cupsdisable", "Detenida", "Aturada", "Arrêtée", "Stopped"},
      {"3", "false", "cupsreject", "Detenida", "Aturada", "Arrêtée", "Stopped"},
      {"4", "false", "cupsreject while printing", "Detenida", "Aturada", "Arrêtée", "Stopped"},
      {"5", "false", "cupsdisable and cupsreject", "Detenida", "Aturada", "Arrêtée", "Stopped"},
      {"", "", "no state given", "Indefinido", "Indefinit", "Indéfini", "Undefined status"},
      {"7", "true", "a state IPP does not define", "Desconocido", "Desconegut", "Inconnu", "Unknown status"},
  };
  const doc::TFormPrintDialog es(nullptr, "ES"), ca(nullptr, "CA"), fr(nullptr, "FR"), en(nullptr, "EN");
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.donde) + ": printer-state " + c.estado + ", accepting " + c.acepta);
    const int estado = doc::EstadoDeCola(c.estado, c.acepta);
    EXPECT_EQ(es.PalabraEstado(estado), c.es);
    EXPECT_EQ(ca.PalabraEstado(estado), c.ca);
    EXPECT_EQ(fr.PalabraEstado(estado), c.fr);
    EXPECT_EQ(en.PalabraEstado(estado), c.en);
  }
}

}  // namespace
