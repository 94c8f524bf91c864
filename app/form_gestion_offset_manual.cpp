/*
 * Builds the modal dialog that explains the offset and offers one button for each mode. Each
 * button stores its mode through FijaModoOffset and then accepts, so OffsetManual() read after an
 * accepted showing names the button pressed. The caption always names the stored mode, and a
 * translation pass sets it again from FOffsetManual. Escape rejects without calling
 * FijaModoOffset.
 */
#include "app/form_gestion_offset_manual.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "toolkit/core/po_catalog.h"
#include "toolkit/core/qt_strings.h"
#include "toolkit/gui/own_button.h"

TFormGestionOffsetManual::TFormGestionOffsetManual(QWidget* padre) : TFormTraducible(padre) {
  setObjectName("FormGestionOffsetManual");
  // Only the system menu: no minimise or maximise box.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);

  EtqInfo = new QLabel(this);
  EtqInfo->setObjectName("EtqInfo");
  EtqInfo->setWordWrap(true);
  EtqInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BotonOffsetManual = new tk::TBotonQuz(this);
  BotonOffsetManual->setObjectName("BotonOffsetManual");
  BotonOffsetAutomatico = new tk::TBotonQuz(this);
  BotonOffsetAutomatico->setObjectName("BotonOffsetAutomatico");

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BotonOffsetManual);
  botones->addWidget(BotonOffsetAutomatico);
  botones->addStretch(1);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(EtqInfo, 1);
  todo->addLayout(botones);

  // The mode is stored before accept(), so the caller reads the new value as soon as the modal run
  // returns.
  connect(BotonOffsetManual, &QPushButton::clicked, this, [this] {
    FijaModoOffset(true);
    accept();
  });
  connect(BotonOffsetAutomatico, &QPushButton::clicked, this, [this] {
    FijaModoOffset(false);
    accept();
  });

  resize(347, 218);
  TraduceTextos();
  // A new dialog starts in automatic mode; the caller overrides it with FijaModoOffset before
  // showing.
  FijaModoOffset(false);
}

void TFormGestionOffsetManual::FijaModoOffset(bool manual) {
  FOffsetManual = manual;
  // The caption is the only place the current mode is shown; the two buttons keep the same texts
  // in both modes.
  setWindowTitle(tk::Q(manual ? tk::Traduce("scartaoffsetmanual", "Esta carta tiene activado offset manual")
                              : tk::Traduce("scartaoffsetautomatico", "Esta carta tiene offset automático")));
}

void TFormGestionOffsetManual::TraduceTextos() {
  // The catalogue keeps the text's CR LF pairs; a label breaks lines at LF alone.
  EtqInfo->setText(
      QCoreApplication::translate(
          "TFormGestionOffsetManual",
          "El offset es la diferencia entre la hora local y la hora universal de Greenwich (Inglaterra).\r\n\r\nEsta "
          "diferencia se calcula automáticamente según el lugar y la fecha, pero en algún caso concreto podría ser "
          "errónea.\r\n\r\nSólo se recomienda activar el offset manual en una carta si es necesario para corregir "
          "un error.")
          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  BotonOffsetManual->setText(QCoreApplication::translate("TFormGestionOffsetManual", "Offset manual"));
  BotonOffsetAutomatico->setText(QCoreApplication::translate("TFormGestionOffsetManual", "Offset automático"));
  // Re-applying the stored mode translates the caption again without changing the mode.
  FijaModoOffset(FOffsetManual);
}

void TFormGestionOffsetManual::keyPressEvent(QKeyEvent* evento) {
  // Escape closes without touching the mode set before showing.
  if (evento->key() == Qt::Key_Escape) {
    // The dialog closes as rejected, and FOffsetManual keeps whatever was set before showing.
    reject();
    return;
  }
  TFormTraducible::keyPressEvent(evento);
}
