// The chart editor and the offset dialog offscreen over the place fixture and a saved-charts
// table of two charts: the save decision with its questions, the edits (name, manual offset,
// keywords), the close question, and the offset dialog's modes.
#include "app/form_editar_carta.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form_gestion_offset_manual.h"
#include "app/form_poblacion.h"
#include "astro/saved_charts.h"
#include "data/gui/edit_bd.h"
#include "tests/app/support/chart_editor_answers.h"
#include "tests/support/program_home.h"
#include "tests/support/test_support.h"
#include "toolkit/core/clock.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/language.h"
#include "toolkit/core/messages.h"
#include "toolkit/gui/own_button.h"
#include "toolkit/gui/translator.h"

namespace fs = std::filesystem;

namespace {

using astro::TDatosCarta;
using astro::THoraYLugar;

// The place id passed to AsignaIDPoblacion for Madrid and compared back in the place picker test;
// the fixture's place table must hold it.
constexpr int kMadrid = 3117735;

// The rename question is split around the new name, so each case appends the typed name and then
// kFinPreguntaNombre. The old name is always that of the chart loaded in the case.
const std::string kPreguntaNombre = "El nombre de la carta ha cambiado.\r\n\r\n - Antes: Ana\r\n - Ahora: ";
const std::string kFinPreguntaNombre = "\r\n\r\n¿Quieres crear una carta nueva o modificar la existente?";
const char* const kPreguntaExiste = "Ya existe una carta con este nombre.\r\n¿Quieres sobreescribirla?";
const char* const kPreguntaCerrar = "¿Quieres cancelar la operación sin guardar estos datos?";
const char* const kErrorGuardar = "Ha ocurrido un error al guardar los datos";
const char* const kFaltaNombre = "Falta el nombre de la carta: escribe uno para guardarla.";
// Shown when a change would leave years 1 to 9999 and the moment is stopped at the nearest end
// instead.
const char* const kMomentoLimitado =
    "Las fechas van del año 1 al 9999, tanto en hora oficial como en hora UTC.\r\nEl momento se ha detenido en el "
    "límite.";
// Shown when no moment within the calendar fits the change, so the change is refused and the old
// value stays.
const char* const kMomentoFuera =
    "Con este cambio el momento quedaría fuera de los años 1 a 9999 (en hora oficial o en hora UTC).\r\nNo se ha "
    "hecho el cambio.";
// Shown by the save button when the loaded moment itself is outside the calendar; nothing is
// written.
const char* const kNoGuardable =
    "La carta no se puede guardar: su fecha queda fuera de los años 1 a 9999 (en hora oficial o en hora UTC).";
// The place id used for Paris; it is used only with country "FR".
constexpr int kParis = 2988507;

std::string Texto(const QString& s) { return s.toStdString(); }

// Builds a date-time from the date serial plus the time as a fraction of a day. For 14:30 that is
// 870 / 1440, about 0.604 of a day.
double Momento(int anyo, int mes, int dia, int hora, int minuto) {
  return tk::CombinaFechaHora(tk::CreaFecha(dia, mes, anyo, tk::kSinFecha), (hora * 60 + minuto) / 1440.0);
}

// Every chart from this helper has the same place and official time: Madrid, 21 June 1985 at
// 14:30. That is summer (+2), so the universal time is 12:30, and several tests rely on it.
TDatosCarta Carta(const std::string& nombre, const std::string& notas = "") {
  TDatosCarta D;
  // Clears the chart first, so fields not set here start empty.
  astro::LimpiaDatosCarta(D);
  D.Nombre = nombre;
  D.Notas = notas;
  THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, "ES");
  astro::AsignaIDPoblacion(H, kMadrid);
  astro::AsignaFechaHoraOficial(H, Momento(1985, 6, 21, 14, 30));
  return D;
}

// Works over a program home prepared with the place fixture and a saved-charts table of two
// charts. Messages are cleared after those writes, so only the questions a test causes are
// recorded.
class EditorCartas : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = prueba::PreparaProgramaConLugares();
    ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Ana", "primera")));
    ASSERT_TRUE(astro::GrabaCarta(-1, Carta("Bea", "segunda")));
    prueba::Mensajes().Limpia();
  }
  void TearDown() override { prueba::RecogeProgramaConLugares(); }

  // Rows now in the saved-charts table.
  static int Filas() { return astro::TablaCartas(true).NumRegistros(); }
  static std::string NotasDe(const std::string& nombre) {
    const int fila = astro::BuscaCarta(nombre);
    if (fila < 0) return "<none>";
    TDatosCarta D;
    astro::LeeCarta(fila, D);
    return D.Notas;
  }
  // The texts of every message box shown so far, in the order they appeared.
  static std::vector<std::string> Preguntas() {
    std::vector<std::string> r;
    for (const auto& m : prueba::Mensajes().mensajes) r.push_back(m.texto);
    return r;
  }

  fs::path programa_;
};

// One save scenario. modo 0 opens the editor to save and 1 to modify. respuestas are the queued
// answers, one per question, and preguntas are the texts expected in order. cerrado tells whether
// the save went through and closed the editor, and filas is the row count afterwards.
struct CasoGuardar {
  const char* caso;
  std::uint8_t modo;
  const char* cargada;  // the chart loaded
  const char* nombre;   // the name typed
  std::vector<int> respuestas;
  std::vector<std::string> preguntas;
  bool cerrado;
  int filas;
  const char* nombreLeido;  // a chart expected with the typed notes afterwards; "" for none
  const char* sinCambios;   // a chart expected to keep its notes; "" for none
};

TEST_F(EditorCartas, SaveDecisionAsksWhatTheNamesRequireAndWritesTheChosenRow) {
  const std::string renombrada = kPreguntaNombre;
  // A trace through one case, "modify, renamed, Nueva": the first chart is loaded, a new name is
  // typed, and the answer is "Nueva". A third row holds the typed notes, while the first chart
  // keeps its own notes.
  const std::vector<CasoGuardar> casos = {
      {"save, new name", 0, "", "Carla", {}, {}, true, 3, "Carla", "Ana"},
      {"save, existing name, yes", 0, "", "Ana", {tk::mrYes}, {kPreguntaExiste}, true, 2, "Ana", "Bea"},
      {"save, existing name, no", 0, "", "Ana", {tk::mrNo}, {kPreguntaExiste}, false, 2, "", "Ana"},
      {"modify, same name", 1, "Ana", "Ana", {}, {}, true, 2, "Ana", "Bea"},
      {"modify, renamed, Modificar",
       1,
       "Ana",
       "Alba",
       {prueba::kRespuestaModificar},
       {renombrada + "Alba" + kFinPreguntaNombre},
       true,
       2,
       "Alba",
       "Bea"},
      {"modify, renamed, Nueva",
       1,
       "Ana",
       "Alba",
       {prueba::kRespuestaNueva},
       {renombrada + "Alba" + kFinPreguntaNombre},
       true,
       3,
       "Alba",
       "Ana"},
      {"modify, renamed to existing, Nueva, yes",
       1,
       "Ana",
       "Bea",
       {prueba::kRespuestaNueva, tk::mrYes},
       {renombrada + "Bea" + kFinPreguntaNombre, kPreguntaExiste},
       true,
       2,
       "Bea",
       "Ana"},
      {"modify, renamed to existing, Nueva, no",
       1,
       "Ana",
       "Bea",
       {prueba::kRespuestaNueva, tk::mrNo},
       {renombrada + "Bea" + kFinPreguntaNombre, kPreguntaExiste},
       false,
       2,
       "",
       "Bea"},
      {"modify, renamed, Cancelar",
       1,
       "Ana",
       "Alba",
       {prueba::kRespuestaCancelar},
       {renombrada + "Alba" + kFinPreguntaNombre},
       false,
       2,
       "",
       "Ana"},
      {"save, empty name: it is asked for", 0, "", "", {}, {kFaltaNombre}, false, 2, "", "Ana"},
      {"save, a name of blanks and a tab: it is asked for", 0, "", " \t  ", {}, {kFaltaNombre}, false, 2, "", "Ana"},
  };
  for (const CasoGuardar& c : casos) {
    SCOPED_TRACE(c.caso);
    // SetUp rebuilds the program home with the two charts for every case, so each case starts from
    // two rows. The matching TearDown runs at the end of the block.
    SetUp();
    {
      // In save mode a chart that is not in the table is loaded. In modify mode the loaded chart
      // is given its stored notes, so only the typed notes can differ.
      TDatosCarta D = std::string(c.cargada).empty() ? Carta("En pantalla") : Carta(c.cargada, "vieja");
      if (!std::string(c.cargada).empty()) D.Notas = NotasDe(c.cargada);
      TFormEditarCarta f;
      f.CargaDatosCarta(D, c.modo);
      f.show();
      f.TxtNomCarta->setText(QString::fromUtf8(c.nombre));
      f.TxtNotas->setPlainText("escrita");
      // Each message box takes the next queued answer, so answers must be listed in the order the
      // questions come.
      prueba::Mensajes().respuestas.assign(c.respuestas.begin(), c.respuestas.end());
      // Called directly, so the whole save decision runs without the button or an event loop.
      f.BotonOKClick();
      EXPECT_EQ(Preguntas(), c.preguntas);
      // The editor closes exactly when the save went through, so closed and Guardada() must agree.
      EXPECT_EQ(!f.isVisible(), c.cerrado);
      EXPECT_EQ(f.Guardada(), c.cerrado);
      EXPECT_EQ(Filas(), c.filas);
      // An empty name skips the check, because *c.nombreLeido is the string's first character.
      if (*c.nombreLeido) { EXPECT_EQ(NotasDe(c.nombreLeido), "escrita"); }
      if (*c.sinCambios) { EXPECT_NE(NotasDe(c.sinCambios), "escrita"); }
      if (c.cerrado) {
        // Closing after the write asks nothing more.
        EXPECT_EQ(Preguntas().size(), c.preguntas.size());
      } else {
        // In a case that left the editor open, a queued yes answers the close question, so
        // reject() closes it without waiting.
        prueba::Mensajes().respuestas = {tk::mrYes};
        f.reject();
      }
      for (const auto& m : prueba::Mensajes().mensajes) {
        if (m.texto == kPreguntaExiste) { EXPECT_EQ(m.titulo, "Carta existente"); }
        // rfind with position 0 only matches at the start, so this is a "starts with" test that
        // picks out the rename question.
        if (m.texto.rfind("El nombre", 0) == 0) {
          EXPECT_EQ(m.titulo, "Confirmar");
          // The three buttons must come in this order, each tied to its own result code, because
          // the answer is read from the code and not from the caption.
          ASSERT_EQ(m.botones.size(), 3u);
          EXPECT_EQ(m.botones[0].resultado, prueba::kRespuestaNueva);
          EXPECT_EQ(m.botones[0].titulo, "Nueva");
          EXPECT_EQ(m.botones[1].resultado, prueba::kRespuestaModificar);
          EXPECT_EQ(m.botones[1].titulo, "Modificar");
          EXPECT_EQ(m.botones[2].resultado, prueba::kRespuestaCancelar);
          EXPECT_EQ(m.botones[2].titulo, "Cancelar");
        }
        if (m.texto == kErrorGuardar) { EXPECT_EQ(m.titulo, "Error"); }
        if (m.texto == kFaltaNombre) { EXPECT_EQ(m.titulo, "Guardar carta"); }
      }
    }
    TearDown();
  }
}

TEST_F(EditorCartas, NameIsTrimmedAndManualOffsetRecomputesTheOfficialTime) {
  TDatosCarta D = Carta("Ana");
  THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  // In manual mode the typed offset replaces the zone's offset. The universal time is kept so it
  // can be compared after the edit.
  astro::AsignaOffsetManual(H, true);
  const double utc = H.FechaHoraUTC;
  TFormEditarCarta f;
  f.CargaDatosCarta(D, 0);
  f.TxtNomCarta->setText("   Ana  María  ");
  f.TxtNomCartaEditingDone();
  // Editing only trims the ends; the double blank inside the name stays at this point.
  EXPECT_EQ(Texto(f.TxtNomCarta->text()), "Ana  María");
  EXPECT_EQ(f.Datos().Nombre, "Ana  María");

  EXPECT_EQ(Texto(f.EtqOffset->text()), "Offset (manual)");
  EXPECT_FALSE(f.TxtOffset->isReadOnly());
  // The comma is read as the decimal mark. The manual value goes wholly to OffsetEstandar with
  // OffsetVerano set to 0, the universal time stays, and the official time is computed again from
  // it.
  f.TxtOffset->setText("2,5");
  f.TxtOffset->EditingDone();
  const THoraYLugar& E = f.Datos().HoraYLugar[astro::CNatal];
  EXPECT_EQ(E.OffsetVerano, 0.0);
  EXPECT_EQ(E.OffsetEstandar, 2.5);
  EXPECT_NEAR(E.FechaHoraUTC, utc, 1e-9);
  // 12:30 UTC (Madrid in summer, +2) plus 2.5 hours.
  EXPECT_EQ(Texto(f.TxtHoraOficial->text()), "15:00:00");
  // The format's three sections are for positive, negative and zero values, so 2.5 shows as
  // "+2,5".
  EXPECT_EQ(Texto(f.TxtOffset->text()), "+2,5");
  EXPECT_EQ(std::string(kFormatoOffsetCarta), "+0.##; -0.##; 0.##");

  // An unreadable offset counts as 0.
  f.TxtOffset->setText("abc");
  // "abc" counts as 0, so the official time falls back to the universal 12:30.
  f.TxtOffset->EditingDone();
  EXPECT_EQ(f.Datos().HoraYLugar[astro::CNatal].OffsetEstandar, 0.0);
  EXPECT_EQ(Texto(f.TxtHoraOficial->text()), "12:30:00");
}

TEST_F(EditorCartas, AutomaticOffsetIsReadOnlyAndShownWithItsSign) {
  TFormEditarCarta f;
  f.CargaDatosCarta(Carta("Ana"), 0);
  EXPECT_EQ(Texto(f.windowTitle()), "Guardar carta");
  EXPECT_EQ(Texto(f.EtqOffset->text()), "Offset (automático)");
  EXPECT_TRUE(f.TxtOffset->isReadOnly());
  // The read-only offset box has a different background from the country box, even though both are
  // read-only.
  EXPECT_EQ(f.TxtOffset->palette().color(QPalette::Base), QColor(0xF4, 0xF4, 0xF4));
  EXPECT_EQ(f.TxtPais->palette().color(QPalette::Base), QColor(0xFC, 0xFC, 0xFC));
  // Shown as "+2": the standard 1 plus the summer 1.
  EXPECT_EQ(Texto(f.TxtOffset->text()), "+2");
  EXPECT_EQ(Texto(f.TxtFechaOficial->text()), "21/06/1985");
  EXPECT_EQ(Texto(f.TxtHoraOficial->text()), "14:30:00");
  EXPECT_EQ(Texto(f.TxtPoblacion->text()), "Madrid");
  // Editing a read-only offset does nothing.
  f.TxtOffsetEditingDone();
  EXPECT_EQ(f.Datos().HoraYLugar[astro::CNatal].OffsetVerano, 1.0);
  // Loading again in mode 1 only changes the title, to the modify caption.
  f.CargaDatosCarta(Carta("Ana"), 1);
  EXPECT_EQ(Texto(f.windowTitle()), "Modificar carta");

  // A new official date in winter: the offset follows the zone.
  f.TxtFechaOficial->setText("21/12/1985");
  // The official time stays at 14:30, so the universal time moves by the one-hour difference
  // between summer and winter.
  f.TxtFechaOficial->EditingDone();
  EXPECT_EQ(Texto(f.TxtOffset->text()), "+1");
  EXPECT_EQ(Texto(f.TxtHoraOficial->text()), "14:30:00");
  // A time that is no time reads as midnight.
  f.TxtHoraOficial->setText("xx");
  // Read back through the data rather than the box, so this checks what would be saved.
  f.TxtHoraOficial->EditingDone();
  EXPECT_EQ(astro::TextoHoraOficial(f.Datos().HoraYLugar[astro::CNatal]), "00:00:00");
}

TEST_F(EditorCartas, KeywordsAreNormalisedDeduplicatedLimitedAndCleared) {
  TFormEditarCarta f;
  f.CargaDatosCarta(Carta("Ana"), 0);
  f.ComboClaves->setEditText("  Amigos , ");
  // The text is trimmed, its trailing comma dropped and it is lowercased. The keyword goes to the
  // first empty slot and into the list, and the edit text is cleared.
  f.BotonAnyadeClaveClick();
  EXPECT_EQ(Texto(f.TxtClave[0]->text()), "amigos");
  EXPECT_EQ(Texto(f.ComboClaves->currentText()), "");
  EXPECT_NE(f.ComboClaves->findText("amigos"), -1);

  // Equal to an existing keyword once lowercased, so it is ignored without a message: no second
  // slot is filled and the list keeps one item.
  f.ComboClaves->setEditText("AMIGOS");
  f.BotonAnyadeClaveClick();
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  EXPECT_EQ(Texto(f.TxtClave[1]->text()), "");
  EXPECT_EQ(f.ComboClaves->count(), 1);

  // Four more keywords fill all five slots without error.
  for (const char* clave : {"b", "c", "d", "e"}) {
    f.ComboClaves->setEditText(clave);
    f.BotonAnyadeClaveClick();
  }
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
  // The items stay sorted.
  EXPECT_EQ(Texto(f.ComboClaves->itemText(0)), "amigos");
  EXPECT_EQ(Texto(f.ComboClaves->itemText(4)), "e");
  f.ComboClaves->setEditText("sexta");
  // A sixth keyword finds no free slot and is reported as an error.
  f.BotonAnyadeClaveClick();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "No se ha podido añadir la clave");
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Error");
  prueba::Mensajes().Limpia();
  // Only separators and blanks leave nothing to add, and this is reported with one message.
  f.ComboClaves->setEditText(" , ");
  f.BotonAnyadeClaveClick();
  EXPECT_EQ(prueba::Mensajes().mensajes.size(), 1u);

  // Deleting the third slot empties it and clears it in the data, without shifting the later
  // keywords up.
  f.BotonBorraClave[2]->click();
  EXPECT_EQ(Texto(f.TxtClave[2]->text()), "");
  EXPECT_EQ(f.Datos().Claves[2], "");
  EXPECT_EQ(Texto(f.TxtClave[3]->text()), "d");
}

TEST_F(EditorCartas, KeywordListStartsWithTheSavedKeywords) {
  TDatosCarta D = Carta("Clara");
  // Splits the text at the comma and keeps each keyword's case, giving two keywords on the saved
  // chart.
  astro::SeparaClaves(D, "Zeta, alfa");
  ASSERT_TRUE(astro::GrabaCarta(-1, D));
  TFormEditarCarta f;
  // The list is filled from the saved charts' keywords when the editor is built, with no chart
  // loaded.
  ASSERT_EQ(f.ComboClaves->count(), 2);
  EXPECT_EQ(Texto(f.ComboClaves->itemText(0)), "alfa");
  // The order ignores case, so "alfa" comes before "Zeta".
  EXPECT_EQ(Texto(f.ComboClaves->itemText(1)), "Zeta");
}

TEST_F(EditorCartas, CloseQueryAsksOnlyWhenChangesWouldBeLost) {
  struct Caso {
    const char* caso;
    bool cambiaNotas;
    std::vector<int> respuestas;
    bool preguntado;
    bool cerrado;
  };
  const std::vector<Caso> casos = {
      {"unchanged", false, {}, false, true},
      {"notes changed, yes", true, {tk::mrYes}, true, true},
      {"notes changed, no", true, {tk::mrNo}, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    prueba::Mensajes().Limpia();
    TDatosCarta llamador = Carta("Ana", "primera");
    TFormEditarCarta f;
    f.CargaDatosCarta(llamador, 0);
    f.show();
    if (c.cambiaNotas) f.TxtNotas->setPlainText("otra");
    prueba::Mensajes().respuestas.assign(c.respuestas.begin(), c.respuestas.end());
    // Cancel goes through the close question, which is asked only when the shown data differ from
    // what was loaded.
    f.BotonCancelar->click();
    EXPECT_EQ(!prueba::Mensajes().mensajes.empty(), c.preguntado);
    if (c.preguntado) {
      EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, kPreguntaCerrar);
      EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Confirmar");
    }
    EXPECT_EQ(!f.isVisible(), c.cerrado);
    // A cancelled showing hands nothing back.
    f.LeeDatosCarta(llamador);
    EXPECT_EQ(llamador.Notas, "primera");
    EXPECT_EQ(llamador.Nombre, "Ana");
    // Any editor still open is closed by the queued yes.
    prueba::Mensajes().respuestas = {tk::mrYes};
    f.reject();
  }
}

TEST_F(EditorCartas, CloseQueryCommitsTheEditStillBeingTyped) {
  TDatosCarta D = Carta("Ana");
  astro::AsignaOffsetManual(D.HoraYLugar[astro::CNatal], true);
  TFormEditarCarta f;
  f.CargaDatosCarta(D, 0);
  f.show();
  // Typed, but the edit never lost the focus.
  f.TxtOffset->setText("3");
  prueba::Mensajes().respuestas = {tk::mrNo};
  // The close check first commits the pending offset, so the change counts and the question is
  // asked. Answering no keeps the editor open, which makes the result false.
  EXPECT_FALSE(f.FormCloseQuery());
  EXPECT_EQ(f.Datos().HoraYLugar[astro::CNatal].OffsetEstandar, 3.0);
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  // The shown values of an unchanged chart commit to the same data: no question.
  prueba::Mensajes().Limpia();
  // Loading again replaces the shown values. Committing them gives the same data, so the close
  // check returns true without asking.
  f.CargaDatosCarta(D, 0);
  EXPECT_TRUE(f.FormCloseQuery());
  EXPECT_TRUE(prueba::Mensajes().mensajes.empty());
}

TEST_F(EditorCartas, SavedChartIsReadBackByTheCaller) {
  TDatosCarta llamador = Carta("En pantalla", "vieja");
  // The second slot of the chart is filled from another chart, so the caller holds more than the
  // natal data while name and notes are saved.
  llamador.HoraYLugar[astro::CRevol] = Carta("Otra").HoraYLugar[astro::CNatal];
  TFormEditarCarta f;
  f.CargaDatosCarta(llamador, 0);
  f.show();
  f.TxtNomCarta->setText("Nueva");
  f.TxtNotas->setPlainText("nota nueva");
  f.BotonOKClick();
  ASSERT_TRUE(f.Guardada());
  f.LeeDatosCarta(llamador);
  EXPECT_EQ(llamador.Nombre, "Nueva");
  EXPECT_EQ(llamador.Notas, "nota nueva");
}

// The name goes back to the caller as the table holds it: a tab and runs of blanks become one
// blank.
TEST_F(EditorCartas, SavedNameIsReadBackAsStored) {
  TDatosCarta llamador = Carta("En pantalla");
  TFormEditarCarta f;
  f.CargaDatosCarta(llamador, 0);
  f.show();
  // Leading and trailing blanks, a tab and runs of blanks inside the name.
  f.TxtNomCarta->setText(QString::fromUtf8("  Ana\t María   Puig "));
  f.BotonOKClick();
  ASSERT_TRUE(f.Guardada());
  f.LeeDatosCarta(llamador);
  EXPECT_EQ(llamador.Nombre, "Ana María Puig");
  TDatosCarta leida;
  // The stored row is found under the collapsed name, so the table and the caller agree.
  astro::LeeCarta(astro::BuscaCarta("Ana María Puig"), leida);
  EXPECT_EQ(leida.Nombre, "Ana María Puig");
}

// The missing name is told in the interface language (the English catalogue).
TEST_F(EditorCartas, MissingNameIsToldInTheInterfaceLanguage) {
  // The catalogues are copied from the source tree given by the environment variable into the
  // program home. The translator is removed and the language reset at the end, so later tests run
  // untranslated.
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  fs::copy(fs::path(fuente) / "resources" / "languages", programa_ / "languages", fs::copy_options::recursive);
  tk::InstalaTraductor();
  ASSERT_TRUE(tk::AplicaIdioma("en"));
  {
    TFormEditarCarta f;
    f.CargaDatosCarta(Carta("Ana"), 0);
    f.show();
    f.TxtNomCarta->clear();
    f.BotonOKClick();
    ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
    EXPECT_EQ(prueba::Mensajes().mensajes[0].texto, "The chart has no name: type one to save it.");
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Save chart");
    EXPECT_TRUE(f.isVisible()) << "the editor stays open";
    // The queued yes lets reject() close the editor that was left open.
    prueba::Mensajes().respuestas = {tk::mrYes};
    f.reject();
  }
  tk::QuitaTraductor();
  tk::ReiniciaIdioma();
}

// The rename question with its buttons and the overwrite question decide whether a chart is
// overwritten: they speak the interface's language.
TEST_F(EditorCartas, SaveQuestionsSpeakTheInterfaceLanguage) {
  struct Caso {
    const char* idioma;
    const char* renombre;  // the rename question for Ana renamed Bea
    const char* titulo;
    std::vector<std::string> botones;
    const char* existe;
    const char* tituloExiste;
  };
  const Caso casos[] = {
      {"es",
       "El nombre de la carta ha cambiado.\r\n\r\n - Antes: Ana\r\n - Ahora: Bea\r\n\r\n¿Quieres crear una carta nueva o "
       "modificar la existente?",
       "Confirmar",
       {"Nueva", "Modificar", "Cancelar"},
       "Ya existe una carta con este nombre.\r\n¿Quieres sobreescribirla?",
       "Carta existente"},
      {"en",
       "The chart's name has changed.\r\n\r\n - Before: Ana\r\n - Now: Bea\r\n\r\nDo you want to create a new chart or "
       "modify the existing one?",
       "Confirm",
       {"New", "Modify", "Cancel"},
       "A chart with this name already exists.\r\nDo you want to overwrite it?",
       "Existing chart"},
      {"fr",
       "Le nom de la carte a changé.\r\n\r\n - Avant : Ana\r\n - Maintenant : Bea\r\n\r\nVoulez-vous créer une nouvelle "
       "carte ou modifier celle qui existe ?",
       "Confirmer",
       {"Nouvelle", "Modifier", "Annuler"},
       "Une carte de ce nom existe déjà.\r\nVoulez-vous la remplacer ?",
       "Carte existante"},
      {"ca",
       "El nom de la carta ha canviat.\r\n\r\n - Abans: Ana\r\n - Ara: Bea\r\n\r\nVols crear una carta nova o modificar "
       "l'existent?",
       "Confirma",
       {"Nova", "Modifica", "Cancel·la"},
       "Ja existeix una carta amb aquest nom.\r\nVols sobreescriure-la?",
       "Carta existent"},
  };
  // Same catalogue setup as the test above, shared by all four languages.
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  ASSERT_NE(fuente, nullptr);
  fs::copy(fs::path(fuente) / "resources" / "languages", programa_ / "languages", fs::copy_options::recursive);
  tk::InstalaTraductor();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.idioma);
    ASSERT_TRUE(tk::AplicaIdioma(c.idioma));
    prueba::Mensajes().Limpia();
    TFormEditarCarta f;
    // Modify mode with the row of the first chart, so the rename question shows its name as the
    // old one.
    f.CargaDatosCarta(Carta("Ana", NotasDe("Ana")), TFormEditarCarta::kModoModificar, astro::BuscaCarta("Ana"));
    f.show();
    f.TxtNomCarta->setText("Bea");
    // "Nueva", then no to overwriting Bea: nothing is written.
    prueba::Mensajes().respuestas = {prueba::kRespuestaNueva, tk::mrNo};
    f.BotonOKClick();
    const auto& m = prueba::Mensajes().mensajes;
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].texto, c.renombre);
    EXPECT_EQ(m[0].titulo, c.titulo);
    std::vector<std::string> botones;
    for (const tk::BotonMsg& b : m[0].botones) botones.push_back(b.titulo);
    EXPECT_EQ(botones, c.botones);
    EXPECT_EQ(m[1].texto, c.existe);
    EXPECT_EQ(m[1].titulo, c.tituloExiste);
    // Refusing the overwrite leaves the second chart's notes as they were.
    EXPECT_EQ(NotasDe("Bea"), "segunda");
    prueba::Mensajes().respuestas = {tk::mrYes};
    f.reject();
  }
  tk::QuitaTraductor();
  tk::ReiniciaIdioma();
}

// A chart deleted or changed by another program while it is edited is not written over
// another row: the editor says so and offers to save the data as a new chart.
TEST_F(EditorCartas, AChartGoneFromTheFileMaySaveAsANewOne) {
  // The message includes the chart's name and the path of the table file.
  const std::string gone = "Esta carta ya no está en el fichero de cartas guardadas tal como se leyó: otro programa "
                           "(una sincronización, un editor de textos) la ha borrado o cambiado.\r\nAna\r\n" +
                           astro::RutaTablaCartas() + "\r\n\r\n¿Quieres guardar estos datos como una carta nueva?";
  // No is tried first and then yes. SetUp at the top of each round brings back the two-chart table
  // that the previous round changed.
  for (const int respuesta : {tk::mrNo, tk::mrYes}) {
    SCOPED_TRACE(respuesta == tk::mrYes ? "yes" : "no");
    SetUp();
    TFormEditarCarta f;
    // Row 0 is given as the loaded chart's row, so the editor would write there if it did not
    // notice the change.
    f.CargaDatosCarta(Carta("Ana", NotasDe("Ana")), TFormEditarCarta::kModoModificar, 0);
    f.show();
    f.TxtNotas->setPlainText("escrita");
    // Another program takes Ana out and puts Carla first.
    std::string texto = prueba::LeeFichero(astro::RutaTablaCartas());
    // The search for a row that starts after a CRLF finds the first chart's line, and the +2 skips
    // that CRLF.
    const std::size_t ana = texto.find("\r\nAna\t") + 2;
    // Removes that whole line, including its own CRLF.
    texto.erase(ana, texto.find("\r\n", ana) + 2 - ana);
    // A different chart takes the same position in the file, so row 0 now holds data that are not
    // the ones read.
    texto.insert(ana, astro::FilaCarta(Carta("Carla", "fuera")) + "\r\n");
    prueba::EscribeFichero(astro::RutaTablaCartas(), texto);
    prueba::Mensajes().respuestas = {respuesta};
    f.BotonOKClick();
    // Only the "gone" question is asked. No rename or overwrite question follows, because the
    // chart is treated as new.
    ASSERT_EQ(Preguntas(), std::vector<std::string>{gone});
    EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Modificar carta");
    EXPECT_EQ(NotasDe("Carla"), "fuera");
    EXPECT_EQ(NotasDe("Bea"), "segunda");
    // With yes the data are saved as a new row under the same name. With no, that name stays out
    // of the table.
    EXPECT_EQ(NotasDe("Ana"), respuesta == tk::mrYes ? "escrita" : "<none>");
    EXPECT_EQ(f.isVisible(), respuesta != tk::mrYes);
    if (f.isVisible()) {
      prueba::Mensajes().respuestas = {tk::mrYes};
      f.reject();
    }
    TearDown();
  }
}

// Typing, a manual offset and the offset dialog keep the moment in years 1 to 9999: it stops at
// the end and one box says so. Paris: +0:09:21 (LMT) before 1891, +1 in winter (tz database).
TEST_F(EditorCartas, MomentChangesStopAtTheEndsOfTheCalendar) {
  // A Paris chart set by universal time, 1 January 2000 at 12:00.
  TDatosCarta D = Carta("Carla");
  THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, "FR");
  astro::AsignaIDPoblacion(H, kParis);
  astro::AsignaFechaHoraUTC(H, Momento(2000, 1, 1, 12, 0));
  TFormEditarCarta f;
  f.CargaDatosCarta(D, 0);
  f.show();
  // Reads the universal date and time as text, so each step can be compared as one string.
  auto utc = [&f] {
    const THoraYLugar& E = f.Datos().HoraYLugar[astro::CNatal];
    return astro::TextoFechaUTC(E) + " " + astro::TextoHoraUTC(E);
  };

  // A typed official time before the first second of UTC.
  f.TxtFechaOficial->setText("01/01/0001");
  f.TxtHoraOficial->setText("00:05:00");
  // 00:05:00 official minus +0:09:21 would be 23:55:39 on the day before year 1. The moment is
  // stopped at the first universal second, which shows as 00:09:21 official.
  f.TxtHoraOficial->EditingDone();
  EXPECT_EQ(utc(), "01/01/0001 00:00:00");
  EXPECT_EQ(Texto(f.TxtFechaOficial->text()), "01/01/0001");
  EXPECT_EQ(Texto(f.TxtHoraOficial->text()), "00:09:21");
  EXPECT_EQ(Preguntas(), std::vector<std::string>{kMomentoLimitado});
  EXPECT_EQ(prueba::Mensajes().mensajes[0].titulo, "Guardar carta");

  // A manual offset of -10 h there: the official time would fall before year 1.
  prueba::Mensajes().Limpia();
  // Instead of running the dialog modally, the hook presses its manual button and returns 1, as an
  // accepted dialog would.
  f.EjecutaDialogo = [](QDialog& d) {
    if (auto* o = dynamic_cast<TFormGestionOffsetManual*>(&d)) o->BotonOffsetManual->click();
    return 1;
  };
  f.BotonGestionaOffsetClick();
  ASSERT_FALSE(f.TxtOffset->isReadOnly());
  // With -10 h, official is universal minus 10 h. At the first universal second that would be
  // before year 1, so the official time is held at 00:00:00 and the universal time becomes 10:00.
  f.TxtOffset->setText("-10");
  f.TxtOffset->EditingDone();
  EXPECT_EQ(utc(), "01/01/0001 10:00:00");
  EXPECT_EQ(Texto(f.TxtHoraOficial->text()), "00:00:00");
  EXPECT_EQ(astro::OffsetTotal(f.Datos().HoraYLugar[astro::CNatal]), -10.0);
  EXPECT_EQ(Preguntas(), std::vector<std::string>{kMomentoLimitado});

  // An offset of 100,000,000 hours fits no moment: the offset stays.
  prueba::Mensajes().Limpia();
  // 100,000,000 hours is over 11,000 years, more than the whole calendar span, so no stop at an
  // end can fit it and the change is refused.
  f.TxtOffset->setText("100000000");
  f.TxtOffset->EditingDone();
  EXPECT_EQ(astro::OffsetTotal(f.Datos().HoraYLugar[astro::CNatal]), -10.0);
  EXPECT_EQ(utc(), "01/01/0001 10:00:00");
  // The negative section of the format starts with a blank, so the shown text is " -10".
  EXPECT_EQ(Texto(f.TxtOffset->text()), " -10") << "the display format, its blank included";
  EXPECT_EQ(Preguntas(), std::vector<std::string>{kMomentoFuera});

  // The last official second of 9999 with a manual offset of 0, back to the zone's (+1 in
  // winter) through the dialog: the official time would pass 9999.
  prueba::Mensajes().Limpia();
  // With an offset of 0, official and universal times are equal, so 23:30 official is 23:30
  // universal.
  f.TxtOffset->setText("0");
  f.TxtOffset->EditingDone();
  f.TxtFechaOficial->setText("31/12/9999");
  f.TxtHoraOficial->setText("23:30:00");
  f.TxtHoraOficial->EditingDone();
  ASSERT_EQ(utc(), "31/12/9999 23:30:00");
  ASSERT_TRUE(Preguntas().empty());
  f.EjecutaDialogo = [](QDialog& d) {
    // Back to the zone's offset, which is +1 in winter. 23:30 universal would be 00:30 official in
    // the year after 9999, so it is stopped at the last official second, 23:59:59, which is
    // 22:59:59 universal.
    if (auto* o = dynamic_cast<TFormGestionOffsetManual*>(&d)) o->BotonOffsetAutomatico->click();
    return 1;
  };
  f.BotonGestionaOffsetClick();
  EXPECT_FALSE(astro::EsOffsetManual(f.Datos().HoraYLugar[astro::CNatal]));
  EXPECT_EQ(utc(), "31/12/9999 22:59:59");
  EXPECT_EQ(Texto(f.TxtFechaOficial->text()), "31/12/9999");
  EXPECT_EQ(Texto(f.TxtHoraOficial->text()), "23:59:59");
  EXPECT_EQ(Preguntas(), std::vector<std::string>{kMomentoLimitado});

  // What stays in the calendar is saved as shown.
  prueba::Mensajes().Limpia();
  // Clamping left a moment the file can hold, so the save goes through without a message.
  f.BotonOKClick();
  EXPECT_TRUE(f.Guardada());
  TDatosCarta leida;
  astro::LeeCarta(astro::BuscaCarta("Carla"), leida);
  EXPECT_EQ(astro::TextoHoraOficial(leida.HoraYLugar[astro::CNatal]), "23:59:59");
}

// A chart whose moment the file cannot hold, loaded as it is, is not saved: the editor says why
// and stays open, and nothing is written.
TEST_F(EditorCartas, AMomentTheFileCannotHoldIsNotSaved) {
  TDatosCarta D = Carta("Nueva");
  THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  // One day before the first instant of year 1, a moment the file cannot hold.
  astro::AsignaFechaHoraUTC(H, tk::SumaDias(Momento(1, 1, 1, 0, 0), -1));
  // A copy of the file before the attempt, so the test can show that nothing was written.
  const std::string antes = prueba::LeeFichero(fs::path(astro::RutaTablaCartas()));
  TFormEditarCarta f;
  f.CargaDatosCarta(D, 0);
  f.show();
  f.BotonOKClick();
  EXPECT_EQ(Preguntas(), std::vector<std::string>{kNoGuardable});
  EXPECT_FALSE(f.Guardada());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(prueba::LeeFichero(fs::path(astro::RutaTablaCartas())), antes);
  EXPECT_EQ(astro::BuscaCarta("Nueva"), -1);
  prueba::Mensajes().respuestas = {tk::mrYes};
  f.reject();
}

TEST_F(EditorCartas, OffsetDialogSetsItsCaptionAndKeepsTheModeOnEscape) {
  TFormGestionOffsetManual d;
  // A new dialog starts in automatic mode.
  EXPECT_FALSE(d.OffsetManual());
  EXPECT_EQ(Texto(d.windowTitle()), "Esta carta tiene offset automático");
  d.FijaModoOffset(true);
  EXPECT_EQ(Texto(d.windowTitle()), "Esta carta tiene activado offset manual");
  EXPECT_EQ(d.size(), QSize(347, 218));
  EXPECT_EQ(Texto(d.BotonOffsetManual->text()), "Offset manual");
  EXPECT_EQ(Texto(d.BotonOffsetAutomatico->text()), "Offset automático");
  EXPECT_NE(Texto(d.EtqInfo->text()).find("(Inglaterra).\n\nEsta diferencia"), std::string::npos);
  d.show();
  // Escape closes the dialog and keeps the mode set by FijaModoOffset.
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(d.OffsetManual());
  d.show();
  // Each mode button sets its mode and closes the dialog.
  d.BotonOffsetAutomatico->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.OffsetManual());
  d.show();
  d.BotonOffsetManual->click();
  EXPECT_TRUE(d.OffsetManual());
}

TEST_F(EditorCartas, SwitchingTheOffsetModeThroughTheDialog) {
  TFormEditarCarta f;
  // The dialog "answers" by its buttons instead of running modally.
  bool elegirManual = true;
  // The hook gets the dialog the editor built and presses the manual or the automatic button,
  // according to elegirManual.
  f.EjecutaDialogo = [&](QDialog& d) {
    auto* o = dynamic_cast<TFormGestionOffsetManual*>(&d);
    EXPECT_NE(o, nullptr);
    if (o) (elegirManual ? o->BotonOffsetManual : o->BotonOffsetAutomatico)->click();
    return 1;
  };
  f.CargaDatosCarta(Carta("Ana"), 0);
  f.BotonGestionaOffsetClick();
  // The editor keeps the dialog it showed, which is readable through FormOffset().
  ASSERT_NE(f.FormOffset(), nullptr);
  EXPECT_TRUE(astro::EsOffsetManual(f.Datos().HoraYLugar[astro::CNatal]));
  EXPECT_EQ(Texto(f.EtqOffset->text()), "Offset (manual)");
  EXPECT_FALSE(f.TxtOffset->isReadOnly());
  // A manual offset of 5, which the switch back to automatic must discard.
  f.TxtOffset->setText("5");
  f.TxtOffset->EditingDone();

  // Back to automatic: the zone's offset again at the same universal time.
  elegirManual = false;
  f.BotonGestionaOffsetClick();
  const THoraYLugar& H = f.Datos().HoraYLugar[astro::CNatal];
  // Automatic again: the zone's offsets at the unchanged universal 12:30 are 1 and 1. That shows
  // as "+2" and gives 14:30 official again.
  EXPECT_FALSE(astro::EsOffsetManual(H));
  EXPECT_EQ(H.OffsetEstandar, 1.0);
  EXPECT_EQ(H.OffsetVerano, 1.0);
  EXPECT_EQ(Texto(f.TxtOffset->text()), "+2");
  EXPECT_EQ(Texto(f.EtqOffset->text()), "Offset (automático)");
  EXPECT_TRUE(f.TxtOffset->isReadOnly());
  EXPECT_EQ(astro::TextoHoraOficial(H), "14:30:00");

  // Escape (the dialog closed without a button) changes nothing.
  f.EjecutaDialogo = [](QDialog&) { return 0; };
  f.BotonGestionaOffsetClick();
  EXPECT_FALSE(astro::EsOffsetManual(f.Datos().HoraYLugar[astro::CNatal]));
}

TEST_F(EditorCartas, BuildsItsControlsWithTheirNamesAndSize) {
  TFormEditarCarta f;
  EXPECT_EQ(Texto(f.windowTitle()), "Editar carta");
  // The editor's fixed size; the title is the generic one until a chart is loaded.
  EXPECT_EQ(f.size(), QSize(541, 400));
  for (const char* nombre : {"EtqNom",
                             "TxtNomCarta",
                             "TxtPais",
                             "TxtPoblacion",
                             "BotonPoblacion",
                             "etqFechaOficial",
                             "TxtFechaOficial",
                             "etqHoraOficial",
                             "TxtHoraOficial",
                             "EtqOffset",
                             "TxtOffset",
                             "BotonGestionaOffset",
                             "etqComentariosNotas",
                             "TxtNotas",
                             "GroupBoxClaves",
                             "etqAnyadirClave",
                             "ComboClaves",
                             "BotonAnyadeClave",
                             "TxtClave1",
                             "TxtClave5",
                             "BotonBorraClave1",
                             "BotonBorraClave5",
                             "BotonCancelar",
                             "BotonOK"})
    EXPECT_NE(f.findChild<QWidget*>(nombre), nullptr) << nombre;
  EXPECT_EQ(Texto(f.BotonGestionaOffset->toolTip()), "Gestionar el offset");
  // The same three-section format as kFormatoOffsetCarta.
  EXPECT_EQ(f.TxtOffset->FormatStr, "+0.##; -0.##; 0.##");
  EXPECT_TRUE(f.TxtPais->isReadOnly());
  EXPECT_TRUE(f.TxtClave[0]->isReadOnly());
}

}  // namespace

namespace {

TEST_F(EditorCartas, PlacePickerIsPreparedWithTheChartsPlaceAndItsChoiceIsShown) {
  TDatosCarta D;
  astro::LimpiaDatosCarta(D);
  D.Nombre = "Ana";
  THoraYLugar& H = D.HoraYLugar[astro::CNatal];
  astro::AsignaIDPais(H, "FR");
  astro::AsignaIDPoblacion(H, kParis);
  astro::AsignaFechaHoraUTC(H, Momento(1985, 6, 21, 12, 30));
  TFormEditarCarta f;
  std::string preparado;
  bool acepta = true;
  // The picker hook records the country and pending place id the dialog was prepared with. It then
  // either refuses, or picks Madrid in Spain and accepts.
  f.EjecutaDialogo = [&](QDialog& d) {
    auto* p = dynamic_cast<TFormPoblacion*>(&d);
    EXPECT_NE(p, nullptr);
    if (!p) return 0;
    // Read before any change, so it shows what the editor prepared from the loaded chart.
    preparado = p->PaisSeleccionado() + " " + std::to_string(p->IDPendiente());
    if (!acepta) {
      p->reject();
      return 0;
    }
    p->PreparaPoblacion("ES", kMadrid);
    p->CargaPoblaciones();
    p->Acepta();
    return 1;
  };
  f.CargaDatosCarta(D, 0);
  EXPECT_EQ(Texto(f.TxtPoblacion->text()), "Paris");
  acepta = false;
  // A refused pick leaves the chart's country and place as they were.
  f.BotonPoblacionClick();
  EXPECT_EQ(preparado, "FR " + std::to_string(kParis));
  EXPECT_EQ(f.Datos().HoraYLugar[astro::CNatal].IDPais, "FR");
  acepta = true;
  // An accepted pick copies the chosen country and place into the chart and shows their names.
  f.BotonPoblacionClick();
  const THoraYLugar& E = f.Datos().HoraYLugar[astro::CNatal];
  EXPECT_EQ(E.IDPais, "ES");
  EXPECT_EQ(E.IDPoblacion, kMadrid);
  // No interface language is applied here: the table's English name.
  EXPECT_EQ(Texto(f.TxtPais->text()), "Spain");
  EXPECT_EQ(Texto(f.TxtPoblacion->text()), "Madrid");
  // Same zone: the universal moment and the official time stay.
  EXPECT_EQ(Texto(f.TxtHoraOficial->text()), "14:30:00");
}

}  // namespace
