// The Qt printer backend over a print service of our own: the queues, their state, their own
// settings and their answers to a job are the fixture's; the jobs go to a PDF printer that
// stands in for every queue.
#include "document/gui/print_service.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/gui/export_dialogs.h"
#include "document/gui/print_dialog.h"
#include "document/gui/printer_backend.h"
#include "document/gui/qt_printer.h"
#include "tests/document/poppler_tools.h"
#include "tests/support/qt_messages.h"
#include "tests/support/test_support.h"
#include "toolkit/core/language.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/translator.h"

namespace {

namespace fs = std::filesystem;
using prueba::AvisosQt;

// Queues by hand: name, state and own settings; every one is printed on the fixture's PDF
// printer.
class ServicioFalso final : public doc::tServicioImpresion {
 public:
  struct Cola {
    std::string nombre;
    QPageSize::PageSizeId papel = QPageSize::A4;
    doc::tEstadoCola estado = doc::tEstadoCola::Lista;
  };
  std::vector<Cola> colas;
  std::string defecto;

  std::vector<std::string> Colas() const override {
    std::vector<std::string> r;
    for (const Cola& c : colas) r.push_back(c.nombre);
    return r;
  }
  std::string ColaPorDefecto() const override { return defecto; }
  doc::tEstadoCola Estado(const std::string& cola) const override {
    const Cola* c = Busca(cola);
    return c ? c->estado : doc::tEstadoCola::Indefinido;
  }
  bool Info(const std::string& cola, std::string& driver, std::string&, std::string&) const override {
    if (!Busca(cola)) return false;
    driver = "Generic PDF";
    return true;
  }
  doc::tAjustesCola AjustesPropios(const std::string& cola) const override {
    doc::tAjustesCola a;
    // Custom stands for a queue that names no paper, as a raw one (lpadmin -m raw).
    if (const Cola* c = Busca(cola); c && c->papel != QPageSize::Custom) a.papel = QPageSize(c->papel);
    return a;
  }
  bool Elige(QPrinter&, const std::string& cola) const override { return Busca(cola) != nullptr; }
  doc::tEnvioTrabajo UltimoEnvio(const QPrinter&) const override { return respuesta; }
  doc::tPresenciaCola Presencia(const std::string& cola) const override {
    if (!responde) return doc::tPresenciaCola::SinRespuesta;
    return Busca(cola) ? doc::tPresenciaCola::Listada : doc::tPresenciaCola::NoListada;
  }
  doc::tEnvioTrabajo respuesta;  // to every job
  bool responde = true;

 private:
  const Cola* Busca(const std::string& nombre) const {
    for (const Cola& c : colas)
      if (c.nombre == nombre) return &c;
    return nullptr;
  }
};

// The program's printer backend over that service, its jobs written to impreso.pdf. The
// working printer starts on A4, as Qt makes it.
class ImpresionServicio : public ::testing::Test {
 protected:
  void SetUp() override { pdf = prueba::CarpetaNueva("trabajos") / "impreso.pdf"; }
  void Arranca() {
    auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impresora->setOutputFormat(QPrinter::PdfFormat);
    impresora->setOutputFileName(QString::fromStdString(pdf.string()));
    impresora->setPageSize(QPageSize(QPageSize::A4));
    auto s = std::make_unique<ServicioFalso>(servicio);
    vivo = s.get();
    backend = std::make_unique<doc::QtPrinterBackend>(std::move(s), std::move(impresora));
    doc::FijaBackendImpresora(backend.get());
  }
  void TearDown() override {
    doc::LiberaDialogosDoc();
    doc::FijaBackendImpresora(nullptr);
    backend.reset();
  }
  // Print() of a 2-page document, `elige` acting in the dialog before OK.
  bool Imprime(const std::function<void(doc::TFormPrintDialog&)>& elige) {
    doc::tDoc d("Fuerzas");
    d.CheckPage();
    d.WriteTextAt("Página 1", 2, 2);
    d.NewPage();
    d.CheckPage();
    d.WriteTextAt("Página 2", 2, 2);
    doc::TFormPrintDialog& f = doc::DialogoImprimir();
    QTimer::singleShot(0, &f, [&f, &elige] {
      if (elige) elige(f);
      f.AlPulsarOK();
    });
    return doc::Print(d, nullptr, nullptr, 1, 2, 1, 1);
  }
  // Page 1's size in points, as pdfinfo reads it (Qt writes whole points).
  QSizeF TamanoPagina() const {
    const QRegularExpressionMatch m = QRegularExpression(R"(Page +1 size: +([0-9.]+) x ([0-9.]+))")
                                          .match(QString::fromStdString(prueba::InfoPdf(pdf)));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
  }
  ServicioFalso servicio;
  ServicioFalso* vivo = nullptr;  // the backend's own, from Arranca on
  std::unique_ptr<doc::QtPrinterBackend> backend;
  fs::path pdf;
};

// Runs `accion` on the next modal window that opens over `bajo` (a nested dialog), once, while
// the watch it returns lives.
std::unique_ptr<QTimer> AlAbrirseModal(QWidget* bajo, std::function<void(QWidget*)> accion) {
  auto vigia = std::make_unique<QTimer>();
  vigia->setInterval(0);
  QTimer* v = vigia.get();
  QObject::connect(v, &QTimer::timeout, [v, bajo, accion] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == bajo || !modal->isVisible()) return;
    v->stop();
    accion(modal);
  });
  v->start();
  return vigia;
}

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
    const doc::tEstadoCola estado = doc::EstadoDeCola(c.estado, c.acepta);
    EXPECT_EQ(es.PalabraEstado(estado), c.es);
    EXPECT_EQ(ca.PalabraEstado(estado), c.ca);
    EXPECT_EQ(fr.PalabraEstado(estado), c.fr);
    EXPECT_EQ(en.PalabraEstado(estado), c.en);
  }
}

// A queue prints on its own default paper: chosen in the list, as the system's default, with
// "Propiedades..." opened and cancelled; a queue that names no paper prints on the program's A4.
// Paper sizes: ISO 216 A4 595 x 842 pt, A5 420 x 595 pt; ANSI Letter 612 x 792 pt.
TEST_F(ImpresionServicio, EachQueuePrintsOnItsOwnDefaultPaper) {
  REQUIERE_POPPLER();
  struct Caso {
    const char* nombre;
    std::string defecto;  // the system's default queue
    std::string elegida;  // chosen in the list; empty: the one the dialog shows
    bool propiedades;     // "Propiedades..." opened and cancelled
    QSizeF pagina;
    std::string papel;  // shown by the properties dialog
  };
  const Caso casos[] = {
      {"the A5 queue chosen in the list", "Oficina", "Folletos", false, {420, 595}, ""},
      {"the A5 queue as the system's default", "Folletos", "", false, {420, 595}, ""},
      {"properties opened and cancelled on the A5 queue", "Folletos", "", true, {420, 595}, "A5"},
      {"the Letter queue chosen after the A5 one", "Folletos", "Generica", false, {612, 792}, ""},
      {"the A4 queue", "Oficina", "", false, {595, 842}, ""},
      {"the raw queue chosen after the A5 one", "Folletos", "Cruda", false, {595, 842}, ""},
      {"properties opened on the raw queue chosen after the A5 one", "Folletos", "Cruda", true, {595, 842}, "A4"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    servicio.colas = {{"Oficina", QPageSize::A4},
                      {"Folletos", QPageSize::A5},
                      {"Generica", QPageSize::Letter},
                      {"Cruda", QPageSize::Custom}};
    servicio.defecto = c.defecto;
    Arranca();
    std::string papelPropiedades;
    ASSERT_TRUE(Imprime([&](doc::TFormPrintDialog& f) {
      if (!c.elegida.empty()) {
        f.PrintersCombo->setCurrentIndex(f.PrintersCombo->findText(QString::fromStdString(c.elegida)));
      }
      if (c.propiedades) {
        const auto vigia = AlAbrirseModal(&f, [&papelPropiedades](QWidget* modal) {
          if (auto* ps = qobject_cast<QPageSetupDialog*>(modal))
            papelPropiedades = ps->printer()->pageLayout().pageSize().key().toStdString();
          modal->close();
        });
        f.AlPulsarPropiedades();
      }
    }));
    const QSizeF visto = TamanoPagina();
    EXPECT_NEAR(visto.width(), c.pagina.width(), 1);
    EXPECT_NEAR(visto.height(), c.pagina.height(), 1);
    if (c.propiedades) {
      EXPECT_EQ(papelPropiedades, c.papel) << "the properties dialog shows what is printed";
    }
    TearDown();
  }
}

// "Propiedades..." offers only what the job carries: the paper. The orientation stays portrait
// (a landscape page is printed turned on it), the margins do not move a page drawn at its own
// place on the paper, and the pages per sheet are the queue's own; the paper chosen there is
// the job's. A5 is 420 x 595 pt (ISO 216).
TEST_F(ImpresionServicio, PropertiesOfferOnlyWhatTheJobCarries) {
  REQUIERE_POPPLER();
  servicio.colas = {{"Oficina", QPageSize::A4}};
  servicio.defecto = "Oficina";
  Arranca();
  std::set<std::string> visibles;
  bool elegido = false;
  ASSERT_TRUE(Imprime([&](doc::TFormPrintDialog& f) {
    const auto vigia = AlAbrirseModal(&f, [&](QWidget* modal) {
      for (const char* nombre : {"portrait", "landscape", "reverseLandscape", "topMargin", "leftMargin",
                                 "pagesPerSheetCombo", "pagesPerSheetLayoutCombo", "pageSizeCombo"}) {
        const QWidget* w = modal->findChild<QWidget*>(nombre);
        if (w && w->isVisibleTo(modal)) visibles.insert(nombre);
      }
      if (auto* papel = modal->findChild<QComboBox*>("pageSizeCombo")) {
        const int a5 = papel->findText("A5");
        papel->setCurrentIndex(a5);
        elegido = a5 >= 0;
      }
      qobject_cast<QDialog*>(modal)->accept();
    });
    f.AlPulsarPropiedades();
  }));
  EXPECT_EQ(visibles, std::set<std::string>{"pageSizeCombo"});
  ASSERT_TRUE(elegido);
  const QSizeF visto = TamanoPagina();
  EXPECT_NEAR(visto.width(), 420, 1);
  EXPECT_NEAR(visto.height(), 595, 1);
}

// With the print service down the list is empty: "Propiedades..." opens nothing, says nothing
// on the console and changes nothing.
TEST_F(ImpresionServicio, PropertiesWithoutAPrinterDoNothing) {
  servicio.colas.clear();
  servicio.defecto.clear();
  Arranca();
  doc::TFormPrintDialog f(nullptr, "ES");
  f.Title = "Imprimir";
  f.MaxPage = f.ToPage = 2;
  f.PreparaDialogo();
  ASSERT_EQ(f.PrintersCombo->count(), 0);
  EXPECT_FALSE(f.BotonConfig->isEnabled()) << "nothing to set up";

  const int copias = f.SpinCopias->value();
  const doc::tDuplex duplex = f.Duplex;
  const AvisosQt avisos;
  std::string abierto;
  {
    const auto vigia = AlAbrirseModal(&f, [&abierto](QWidget* modal) {
      abierto = modal->metaObject()->className();
      modal->close();
    });
    f.AlPulsarPropiedades();
  }
  EXPECT_EQ(abierto, "") << "a dialog opened";
  EXPECT_TRUE(AvisosQt::Lista().empty()) << AvisosQt::Lista().front();
  EXPECT_EQ(f.WorkingRecord(), nullptr);
  EXPECT_EQ(f.SpinCopias->value(), copias);
  EXPECT_EQ(f.Duplex, duplex);

  std::unique_ptr<doc::PrinterSettingsRecord> registro;
  EXPECT_FALSE(doc::PrinterPropertiesDialog(registro, /*store=*/false)) << "no printer can be opened";
  EXPECT_EQ(registro, nullptr);
  EXPECT_EQ(abierto, "");
}

// The IPP status of a job's request (RFC 8011 section 4.1.6; CUPS's ipp.h) as the answer the
// program reads: libcups gives 0x0500 with "No such file or directory" when the scheduler cannot
// be reached (CUPS 2.4.2, tried).
TEST(EnvioTrabajo, TheIppStatusTellsWhetherTheJobWasTaken) {
  using M = doc::tEnvioTrabajo::tMotivo;
  struct Caso {
    int estado;
    const char* nombre;
    M motivo;
  };
  const Caso casos[] = {
      {0x0000, "successful-ok", M::Tomado},
      {0x0001, "successful-ok-ignored-or-substituted-attributes", M::Tomado},
      {0x0002, "successful-ok-conflicting-attributes", M::Tomado},
      {0x0506, "server-error-not-accepting-jobs", M::NoAcepta},
      {0x0502, "server-error-service-unavailable", M::SinServicio},
      {0x0500, "server-error-internal-error", M::SinServicio},
      {0x0406, "client-error-not-found", M::NoInstalada},
      {0x0407, "client-error-gone", M::NoInstalada},
      {0x040A, "client-error-document-format-not-supported", M::Rechazado},
      {0x0401, "client-error-forbidden", M::Rechazado},
      {0x0503, "server-error-version-not-supported", M::Rechazado},
      {0x0507, "server-error-busy", M::Rechazado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const doc::tEnvioTrabajo e = doc::EnvioDeEstadoIpp(c.estado, "palabras del servicio");
    EXPECT_EQ(e.motivo, c.motivo);
    EXPECT_EQ(e.estadoIpp, c.estado);
    if (c.motivo == M::Rechazado) {
      EXPECT_EQ(e.mensaje, "palabras del servicio") << "the service's words say why";
    }
  }
}

// A job the print service did not take is told, with the printer's name, in the interface's
// language; a job it took is not. The French texts are Merivant.fr.po's.
TEST_F(ImpresionServicio, AJobThePrinterDidNotTakeIsTold) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  tk::FijaIdentidadPrograma("Merivant", std::string(fuente ? fuente : ".") + "/resources/");
  tk::InstalaTraductor();
  using M = doc::tEnvioTrabajo::tMotivo;
  struct Caso {
    const char* nombre;
    const char* idioma;
    doc::tEnvioTrabajo respuesta;
    std::string texto;  // empty: no box
  };
  const Caso casos[] = {
      {"taken", "es", {M::Tomado, ""}, ""},
      {"refused (cupsreject)",
       "es",
       {M::NoAcepta, "Destination \"Folletos\" is not accepting jobs."},
       "La impresora no acepta trabajos: el trabajo no se ha impreso.\r\nImpresora: Folletos"},
      {"the service stopped",
       "es",
       {M::SinServicio, "No such file or directory"},
       "El servicio de impresión no responde: el trabajo no se ha podido enviar a la impresora.\r\n"
       "Impresora: Folletos"},
      {"refused for another reason",
       "es",
       {M::Rechazado, "Unsupported document-format \"application/pdf\"."},
       "La impresora no ha aceptado el trabajo, que no se ha impreso.\r\n"
       "Unsupported document-format \"application/pdf\".\r\nImpresora: Folletos"},
      {"taken, in French", "fr", {M::Tomado, ""}, ""},
      {"refused, in French",
       "fr",
       {M::NoAcepta, ""},
       "L'imprimante n'accepte pas de travaux : le travail n'a pas été imprimé.\r\nImprimante : Folletos"},
      {"the service stopped, in French",
       "fr",
       {M::SinServicio, ""},
       "Le service d'impression ne répond pas : le travail n'a pas pu être envoyé à l'imprimante.\r\n"
       "Imprimante : Folletos"},
      // The service's words in the system's language, Spanish here (CUPS 2.4.2's answer to a user
      // lpadmin -u deny: names, tried): the reason comes in the interface's.
      {"not allowed, in English on a Spanish system",
       "en",
       {M::Rechazado, "No se permite imprimir.", 0x0403},
       "The printer did not accept the job, which was not printed.\r\n"
       "You are not allowed to print on this printer.\r\nPrinter: Folletos"},
      {"not allowed, in French on a Spanish system",
       "fr",
       {M::Rechazado, "No se permite imprimir.", 0x0403},
       "L'imprimante n'a pas accepté le travail, qui n'a pas été imprimé.\r\n"
       "Vous n'avez pas le droit d'imprimer sur cette imprimante.\r\nImprimante : Folletos"},
      {"an unsupported format, in English",
       "en",
       {M::Rechazado, "Formato de documento no admitido.", 0x040A},
       "The printer did not accept the job, which was not printed.\r\n"
       "The printer does not take the document's format.\r\nPrinter: Folletos"},
      // client-error-bad-request names no reason: the service's words are all there is.
      {"a bad request, in English",
       "en",
       {M::Rechazado, "Solicitud incorrecta.", 0x0400},
       "The printer did not accept the job, which was not printed.\r\nSolicitud incorrecta.\r\nPrinter: Folletos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(tk::AplicaIdioma(c.idioma));
    servicio.colas = {{"Oficina", QPageSize::A4}, {"Folletos", QPageSize::A5}};
    servicio.defecto = "Folletos";
    servicio.respuesta = c.respuesta;
    Arranca();
    prueba::Mensajes().Limpia();
    EXPECT_EQ(Imprime(nullptr), c.texto.empty());
    EXPECT_TRUE(fs::exists(pdf)) << "the job was handed over";
    if (c.texto.empty()) {
      EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
    } else {
      ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
      const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
      EXPECT_EQ(m.texto, c.texto);
      EXPECT_EQ(m.titulo, tk::Captions().imprimir);
      EXPECT_EQ(m.tipo, "error");
    }
    TearDown();
    fs::remove(pdf);
  }
  tk::QuitaTraductor();
  tk::ReiniciaIdioma();
  tk::FijaIdentidadPrograma("", "");
}

// The printer chosen in the dialog is removed (lpadmin -x) or the service stops before OK:
// libcups answers the job 0x0500 "No such file or directory" in both cases (CUPS 2.4.2, tried),
// and the box says which it was.
TEST_F(ImpresionServicio, APrinterRemovedWhileTheDialogIsOpenIsSaidToBeGone) {
  using M = doc::tEnvioTrabajo::tMotivo;
  struct Caso {
    const char* nombre;
    bool quitada, parado;
    doc::tEnvioTrabajo respuesta;
    std::string texto;
  };
  const Caso casos[] = {
      {"removed",
       true,
       false,
       {M::SinServicio, "No such file or directory", 0x0500},
       "La impresora ya no está instalada: el trabajo no se ha impreso.\r\nImpresora: Folletos"},
      {"removed, and Qt handed no job",
       true,
       false,
       {M::Tomado, "", 0},
       "La impresora ya no está instalada: el trabajo no se ha impreso.\r\nImpresora: Folletos"},
      {"the service stopped",
       true,
       true,
       {M::SinServicio, "No such file or directory", 0x0500},
       "El servicio de impresión no responde: el trabajo no se ha podido enviar a la impresora.\r\n"
       "Impresora: Folletos"},
      {"still there", false, false, {M::Tomado, "", 0}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    servicio.colas = {{"Oficina", QPageSize::A4}, {"Folletos", QPageSize::A5}};
    servicio.defecto = "Folletos";
    Arranca();
    prueba::Mensajes().Limpia();
    EXPECT_EQ(Imprime([&](doc::TFormPrintDialog&) {
                if (c.quitada) vivo->colas.erase(vivo->colas.begin() + 1);
                vivo->responde = !c.parado;
                vivo->respuesta = c.respuesta;
              }),
              c.texto.empty());
    if (c.texto.empty()) {
      EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
    } else {
      ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
      EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, c.texto);
      EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "error");
    }
    TearDown();
    fs::remove(pdf);
  }
}

// What a dialog of Qt's shows: its title, its labels and its buttons (without the accelerator
// marks, which some styles drop).
struct TextosQt {
  std::string titulo;
  std::set<std::string> etiquetas, botones;
};
TextosQt TextosDe(const QWidget* w) {
  TextosQt t{w->windowTitle().toStdString(), {}, {}};
  for (const QLabel* l : w->findChildren<QLabel*>())
    if (!l->text().isEmpty()) t.etiquetas.insert(QString(l->text()).remove('&').toStdString());
  for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (!b->text().isEmpty()) t.botones.insert(QString(b->text()).remove('&').toStdString());
  return t;
}

// "Propiedades..." opens Qt's page set-up in the print dialog's language (the system's), not
// the interface's; Qt's dialogs then go on in the interface's. Expected texts: Qt's catalogues
// of Debian's qt6-translations-l10n 6.4.2 and Qt's English source texts.
TEST_F(ImpresionServicio, PropertiesSpeakThePrintDialogsLanguage) {
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  tk::FijaIdentidadPrograma("Merivant", std::string(fuente ? fuente : ".") + "/resources/");
  tk::InstalaTraductor();
  struct Caso {
    const char* sistema;  // the print dialog's language code
    const char* interfaz;
    std::string titulo, tamano, aceptar, cancelar;  // the page set-up's
    std::string guardar;                            // the save dialog's title after it
  };
  const Caso casos[] = {
      {"ES", "fr", "Configuración de página", "Tamaño de página:", "Aceptar", "Cancelar", "Enregistrer sous"},
      {"SP", "en", "Configuración de página", "Tamaño de página:", "Aceptar", "Cancelar", "Save As"},
      {"FR", "es", "Mise en page", "Dimensions :", "OK", "Annuler", "Guardar como"},
      {"CA", "es", "Configuració de pàgina", "Mida de pàgina:", "D'acord", "Cancel·la", "Guardar como"},
      {"GE", "es", "Page Setup", "Page size:", "OK", "Cancel", "Guardar como"},
  };
  servicio.colas = {{"Folletos", QPageSize::A5}};
  servicio.defecto = "Folletos";
  Arranca();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.sistema) + " system, " + c.interfaz + " interface");
    ASSERT_TRUE(tk::AplicaIdioma(c.interfaz));
    doc::TFormPrintDialog f(nullptr, c.sistema);
    f.MaxPage = f.ToPage = 1;
    f.PreparaDialogo();
    TextosQt visto;
    {
      const auto vigia = AlAbrirseModal(&f, [&visto](QWidget* modal) {
        visto = TextosDe(modal);
        modal->close();
      });
      f.AlPulsarPropiedades();
    }
    EXPECT_EQ(visto.titulo, c.titulo);
    EXPECT_EQ(visto.etiquetas.count(c.tamano), 1u) << c.tamano;
    EXPECT_EQ(visto.botones.count(c.aceptar), 1u) << c.aceptar;
    EXPECT_EQ(visto.botones.count(c.cancelar), 1u) << c.cancelar;
    QFileDialog guardar;
    guardar.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(guardar.windowTitle().toStdString(), c.guardar) << "Qt's texts back in the interface's language";
  }
  tk::QuitaTraductor();
  tk::ReiniciaIdioma();
  tk::FijaIdentidadPrograma("", "");
}

}  // namespace
