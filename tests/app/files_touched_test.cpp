// The windows over files that other programs touched or a disk that is full: a saved-charts
// row cut short is listed as damaged and never loaded, a save or delete on a full disk says why
// in one box, and a start place whose population table is missing is said at start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/form_editar_carta.h"
#include "app/form_lista_cartas.h"
#include "app/form_menu_fuerzas.h"
#include "app/form_poblacion.h"
#include "astro/moment_place.h"
#include "astro/places.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "astro/tz_rules.h"
#include "data/gui/list_box_bd.h"
#include "tests/app/support/main_window_access.h"
#include "tests/app/support/main_window_home.h"
#include "tests/support/test_support.h"
#include "tests/support/timers.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/translator.h"

namespace fs = std::filesystem;

namespace {

// Converts to std::string so EXPECT_EQ can compare with string literals and print both sides.
std::string Texto(const QString& s) { return s.toStdString(); }

// The header names each column and its type. The rows below use decimal commas, and SetUp joins
// all lines with CRLF.
constexpr const char* kCabecera =
    "Nom(*str)\tIDpais(str)\tIDpobl(int)\tNomPobl(str)\tLat(real)\tLon(real)\tFechaUTC(datetime)\tOffset(real)"
    "\tManual(bool)\tClaves(str)\tNotas(str!)";
constexpr const char* kAna = "Ana\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2010/02/01 08:30:00\t1\t0\t\t";
constexpr const char* kBea = "Bea";  // cut after the name
// This row is cut inside its date-time field, so only the moment cannot be read.
constexpr const char* kCris = "Cris\tES\t3117735\tMadrid\t40,4165\t-3,70256\t2010/02/01 08:3";  // cut in the moment
constexpr const char* kAmpliar = "Otra\tES\t3117735\tMadrid\t40,4165\t-3,70256\t1999/08/11 10:00:00\t2\t0\t\t";

// The window program folder, a saved-charts file of two charts and two damaged rows, the
// Spanish catalogue applied; every modal dialog recorded and left closed.
class FicherosTocados : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::PreparaProgramaVentana();
    ASSERT_TRUE(tk::AplicaIdioma("es"));
    astro::GuardaConfig("VersionTablas", tk::VersionPrograma());
    // The exact file content is kept so that later checks can show that a failed action left the
    // file byte for byte as it was.
    contenido_ = std::string(kCabecera) + "\r\n" + kAna + "\r\n" + kBea + "\r\n" + kCris + "\r\n" + kAmpliar + "\r\n";
    prueba::EscribeFichero(Tabla(), contenido_);
    dialogos_.clear();
    // The hook records each dialog's object name and rejects it, so no modal loop waits for input.
    TFormMenuFuerzas::EjecutaDialogo = [this](QDialog& d) {
      dialogos_.push_back(Texto(d.objectName()));
      return static_cast<int>(QDialog::Rejected);
    };
    prueba::Mensajes().Limpia();
  }
  void TearDown() override {
    // Clears the disk-sync hook so a full disk set by DiscoLleno does not carry into later tests,
    // and waits for the version thread before the window is destroyed.
    tk::FijaSincronizaDisco({});
    if (ventana_) prueba::EsperaHiloVersion();
    ventana_.reset();
    prueba::RecogeProgramaVentana();
  }

  fs::path Tabla() const { return fs::path(astro::CarpetaDatosUsuario()) / "chartlist.txt"; }
  // Selects the row whose shown text matches; if two rows match, the last one wins, and if none
  // match the selection is left as it was. The info memo is refreshed afterwards.
  static void Selecciona(TFormListaCartas& f, const std::string& texto) {
    for (int i = 0; i < f.ListaCartas->count(); ++i)
      if (Texto(f.ListaCartas->item(i)->text()) == texto) f.ListaCartas->FijaItemIndex(i);
    f.MuestraInfoCarta();
  }
  static std::vector<std::string> Nombres(const TFormListaCartas& f) {
    std::vector<std::string> r;
    for (int i = 0; i < f.ListaCartas->count(); ++i) r.push_back(Texto(f.ListaCartas->item(i)->text()));
    return r;
  }
  // Every write of the safe rewrite fails at its flush as on a full disk.
  static void DiscoLleno() {
    // Every sync call fails with ENOSPC, which the expected messages show as the system's "No
    // space left on device" text.
    tk::FijaSincronizaDisco([](int) {
      errno = ENOSPC;
      return -1;
    });
  }

  fs::path programa_;
  std::string contenido_;
  std::unique_ptr<TFormMenuFuerzas> ventana_;
  std::vector<std::string> dialogos_;
};

const char* const kNoSeLee =
    "Esta fila del fichero de cartas guardadas está dañada: su fecha y hora no se pueden leer.";

TEST_F(FicherosTocados, DamagedRowsAreListedAsSuchAndNeverLoaded) {
  TFormListaCartas f;
  int editores = 0;
  // Counts the editor dialogs opened, so the checks can show that none opens on a damaged row.
  f.EjecutaDialogo = [&](QDialog&) {
    ++editores;
    return static_cast<int>(QDialog::Rejected);
  };
  f.RecargaLista();
  // Damaged rows stay in the list, in file order, with a mark after the name.
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Ana", "Bea (dañada)", "Cris (dañada)", "Otra"}));
  // The box gives the name, the reason, a note that the row is kept, and the file's path.
  const std::string caja = std::string("Esta carta no se puede cargar:\r\nBea\r\n\r\n") + kNoSeLee +
                           "\r\nLa fila se conserva tal como está en el fichero, que puedes corregir con un editor de "
                           "textos:\r\n" +
                           Tabla().string();

  Selecciona(f, "Bea (dañada)");
  EXPECT_EQ(Texto(f.MemoInfoCarta->toPlainText()), std::string("Bea\n") + kNoSeLee);
  struct Accion {
    const char* nombre;
    void (TFormListaCartas::*ejecuta)();
  };
  // Each of the three ways of opening a chart must give one error box and no editor.
  for (const Accion a : {Accion{"load", &TFormListaCartas::BotonCargaCartaClick},
                         Accion{"double click", &TFormListaCartas::ListaCartasDblClick},
                         Accion{"modify", &TFormListaCartas::BotonModificaCartaClick}}) {
    SCOPED_TRACE(a.nombre);
    prueba::Mensajes().Limpia();
    (f.*a.ejecuta)();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, caja);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error");
    EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "error");
    EXPECT_FALSE(f.Aceptada);
    EXPECT_EQ(editores, 0) << "the editor is not opened on it";
  }
  EXPECT_EQ(prueba::LeeFichero(Tabla()), contenido_) << "the file keeps the rows as they are";

  // A sound chart still loads.
  Selecciona(f, "Ana");
  prueba::Mensajes().Limpia();
  f.BotonCargaCartaClick();
  EXPECT_TRUE(f.Aceptada);
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());

  // In English the mark and the memo follow.
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  f.RecargaLista();
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"Ana", "Bea (damaged)", "Cris (damaged)", "Otra"}));
  Selecciona(f, "Cris (damaged)");
  EXPECT_EQ(Texto(f.MemoInfoCarta->toPlainText()),
            "Cris\nThis row of the saved-charts file is damaged: its date and time cannot be read.");
}

// A save and a delete on a full disk: one box each, with the file and the system's reason.
TEST_F(FicherosTocados, AFullDiskIsNamedInOneBox) {
  // The reason names the file and the system's text, and says that the file is unchanged; both the
  // save box and the delete box end with it.
  const std::string motivo = "No se ha podido escribir el fichero de cartas guardadas:\r\n" + Tabla().string() +
                             "\r\nNo queda espacio en el dispositivo.\r\n\r\nEl fichero sigue como estaba.\r\n"
                             "Libera espacio en el disco.\r\nDespués, vuelve a intentarlo.";
  const std::string motivoIngles = "The saved-charts file could not be written:\r\n" + Tabla().string() +
                                   "\r\nNo space left on device.\r\n\r\nThe file is as it was.\r\n"
                                   "Free some space on the disk.\r\nThen try again.";
  {
    TFormEditarCarta editor;
    astro::TDatosCarta D;
    ASSERT_TRUE(astro::LeeCarta(astro::BuscaCarta("Ana"), D));
    D.Nombre = "Nueva";
    editor.CargaDatosCarta(D, TFormEditarCarta::kModoGuardar);
    editor.show();
    DiscoLleno();
    prueba::Mensajes().Limpia();
    editor.BotonOKClick();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "Ha ocurrido un error al guardar los datos.\r\n\r\n" + motivo);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error");
    EXPECT_EQ(prueba::Mensajes().mensajes[0].tipo, "error");
    EXPECT_TRUE(editor.isVisible()) << "the editor stays open";
    EXPECT_FALSE(editor.Guardada());

    // A second click after the language switch gives the English text, so the message is built
    // when the failure happens.
    ASSERT_TRUE(tk::AplicaIdioma("en"));
    prueba::Mensajes().Limpia();
    editor.BotonOKClick();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "An error occurred while saving the data.\r\n\r\n" + motivoIngles);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error");
    // The sync hook is restored and a Yes is queued for any question the reject asks.
    tk::FijaSincronizaDisco({});
    prueba::Mensajes().respuestas = {tk::mrYes};
    editor.reject();
  }
  ASSERT_TRUE(tk::AplicaIdioma("es"));
  {
    TFormListaCartas lista;
    lista.RecargaLista();
    Selecciona(lista, "Otra");
    DiscoLleno();
    prueba::Mensajes().Limpia();
    // The Yes answers the delete question, so the failing write produces the second box.
    prueba::Mensajes().respuestas = {tk::mrYes};
    lista.BotonBorrarCartaClick();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 2u) << "the question, then one box";
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "¿Quieres eliminar la carta?\r\nOtra");
    EXPECT_EQ(prueba::Mensajes().mensajes[1].texto, "Ha ocurrido un error eliminando la carta.\r\n\r\n" + motivo);
    EXPECT_EQ(prueba::Mensajes().mensajes[1].titulo, "Error");
    // A failed delete leaves the file exactly as SetUp wrote it.
    EXPECT_EQ(prueba::LeeFichero(Tabla()), contenido_);
  }
}

// "País / Población" box of a country without its population table.
std::string CajaSinTabla(const std::string& pais) {
  // Builds the expected start-up text for a country whose population table is missing.
  return pais +
         ": No se encuentra la tabla de poblaciones.\nPodría ser necesario reinstalar el programa para "
         "solucionarlo.";
}

TEST_F(FicherosTocados, AMissingPopulationTableOfTheStartPlaceIsSaidAtStart) {
  struct Caso {
    const char* nombre;
    const char* locale;
    const char* tablaQuitada;  // "" for none
    std::vector<std::string> cajas;
  };
  const Caso casos[] = {
      {"Spain's table missing, C locale (no country of the user)", "C", "ES", {CajaSinTabla("España")}},
      {"Spain's table missing, a Spanish system (the fall-back is Spain again)", "es_ES.UTF-8", "ES",
       {CajaSinTabla("España")}},
      {"Spain's table missing, a French system", "fr_FR.UTF-8", "ES", {CajaSinTabla("España")}},
      {"every table there", "C", "", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::EntornoTemporal entorno;
    entorno.Fija("LC_ALL", c.locale);
    // The window from the previous case is waited on and destroyed before its tables are reset and
    // replaced.
    if (ventana_) {
      prueba::EsperaHiloVersion();
      ventana_.reset();
    }
    // Each case gets a fresh copy of the place tables and the timezone data, then loses the one
    // country file it names.
    astro::ReiniciaTablasLugares();
    fs::remove_all(programa_ / "tablas");
    fs::copy(prueba::RutaFixture("places/tablas"), programa_ / "tablas", fs::copy_options::recursive);
    fs::copy_file(fs::path(std::getenv("MERIVANT_SOURCE_DIR")) / "resources" / "tablas" / "tzdata.zi.txt",
                  programa_ / "tablas" / "tzdata.zi.txt");
    if (*c.tablaQuitada) fs::remove(programa_ / "tablas" / "pais" / (std::string(c.tablaQuitada) + ".txt"));
    astro::CreaConfigInicial();
    // The start place is given by name with population ID -1.
    for (const auto& [clave, valor] : std::vector<std::pair<const char*, const char*>>{
             {"PaisAlInicio", "ES"}, {"PoblacionAlInicio", "Madrid"}, {"IDPoblacionAlInicio", "-1"}, {"Idioma", "ES"}})
      ASSERT_TRUE(tk::EscribeIni("OpcUsuario", clave, valor));
    prueba::Mensajes().Limpia();
    // Building the window is what shows the start-up boxes collected below.
    ventana_ = std::make_unique<TFormMenuFuerzas>();
    std::vector<std::string> cajas;
    for (const auto& m : prueba::Mensajes().mensajes) {
      cajas.push_back(m.texto);
      EXPECT_EQ(m.titulo, "Error");
    }
    EXPECT_EQ(cajas, c.cajas);
    // The place picker, made ready once the wheel is shown, loads the chart's country without a
    // second box.
    TAccesoMenuFuerzas dentro(*ventana_);
    ventana_->show();
    // Waits up to ten seconds for the place picker. If its population load is still pending, it is
    // fired, and the box count must stay as at start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dentro.FormPoblacion() != nullptr; }, 10000));
    QTimer* carga = dentro.FormPoblacion()->TimerCargarPoblaciones;
    if (carga->isActive()) {
      EXPECT_TRUE(prueba::DisparaTemporizador(carga));
    }
    EXPECT_EQ(prueba::Mensajes().mensajes.size(), c.cajas.size());
  }
}

}  // namespace
