/*
 * Shows a picture held in a table's blob cell inside a sunken panel, and edits it from the
 * keyboard or a right-click menu. CargaDeTabla decodes the cell's bytes into FPicture, and
 * GuardaEnTabla encodes FPicture back through CreaStream; a loaded JPEG keeps its bytes in
 * FJPEGOriginal so it can be stored again unchanged. Pega, Corta and Borra set ImagenCambiada and
 * tell the linked grid through GridVinculado, which then stores the picture. The inner widget
 * holds a reference to FPicture and paints whatever the panel holds; FImagenVisible, set by
 * FijaImageOK, decides whether it is shown and what ImageOK reports.
 */
#include "data/gui/image_bd.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <memory>
#include <vector>

#include "data/core/ram_table.h"
#include "data/gui/grid_link.h"
#include "data/gui/image_bd_icons.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/language.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/img/hex_images.h"

namespace bd {

namespace {

constexpr int kMargenImagen = 4;
// Used for a new JPEG encoding when the caller gives no quality within 1..100.
constexpr int kCalidadJPEG = 94;

// The inner image: the picture scaled to fit, proportions kept, at the top-left corner.
class TImagenProporcional : public QWidget {
 public:
  // The image is held by reference, so a picture the panel replaces shows at the next repaint; the
  // panel owns this widget and outlives it.
  TImagenProporcional(const QImage& imagen, QWidget* padre) : QWidget(padre), FImagen(imagen) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (FImagen.isNull()) return;
    // Example: a 400x200 picture in a 100x100 widget is drawn at 100x50, leaving the lower part
    // empty.
    const QSize tam = FImagen.size().scaled(size(), Qt::KeepAspectRatio);
    QPainter lienzo(this);
    lienzo.setRenderHint(QPainter::SmoothPixmapTransform);
    lienzo.drawImage(QRect(QPoint(0, 0), tam), FImagen);
  }

 private:
  const QImage& FImagen;
};

QIcon Icono(const char* hex) { return QIcon(QPixmap::fromImage(tk::BitmapDesdeHex(hex))); }

bool Pulsada(const QKeyEvent* evento, int tecla, Qt::KeyboardModifiers modificadores) {
  // The keypad flag is masked out, so keypad Delete counts the same as the main Delete key.
  return evento->key() == tecla && (evento->modifiers() & ~Qt::KeypadModifier) == modificadores;
}

}  // namespace

TImageBD::TImageBD(QWidget* padre) : QFrame(padre), FColorBisel(tk::clDefault) { Inicializa(); }

void TImageBD::Inicializa() {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);

  FImagen = new TImagenProporcional(FPicture, this);
  // Clicks and releases on the image are the panel's.
  FImagen->setAttribute(Qt::WA_TransparentForMouseEvents);
  FImagen->hide();
  // The inner widget's name tracks the panel's, so renaming the panel renames "Img_" + name as
  // well.
  connect(this, &QObject::objectNameChanged, this,
          [this](const QString& nombre) { FImagen->setObjectName(QStringLiteral("Img_") + nombre); });
  FImagen->setObjectName(QStringLiteral("Img_") + objectName());

  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("MenuImagen"));
  auto item = [this](const char* nombre, const char* hex, const QKeySequence& atajo, auto accion) {
    QAction* a = FMenu->addAction(Icono(hex), QString());
    a->setObjectName(QString::fromLatin1(nombre));
    a->setShortcut(atajo);
    // The keys are handled by the panel itself; the menu only shows them.
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, accion);
    return a;
  };
  // The shortcuts only label the items; keyPressEvent performs the same actions.
  FCorta = item("item_corta", kIconoCortarImagenHex, QKeySequence(Qt::CTRL | Qt::Key_X), [this] { Corta(); });
  FCopia = item("item_copia", kIconoCopiarImagenHex, QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Copia(); });
  FPega = item("item_pega", kIconoPegarImagenHex, QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Pega(); });
  FBorra = item("item_borra", kIconoBorrarImagenHex, QKeySequence(Qt::Key_Delete), [this] { Borra(); });
  TraduceTextos();
  // Lays out the inner image for the panel's starting size.
  AjustaImagen();
}

void TImageBD::TraduceTextos() {
  const tk::CaptionsIdioma& c = tk::Captions();
  FCorta->setText(QString::fromStdString(c.cortar));
  FCopia->setText(QString::fromStdString(c.copiar));
  FPega->setText(QString::fromStdString(c.pegar));
  FBorra->setText(QString::fromStdString(c.borrar));
}

bool TImageBD::CargaDeTabla(const tTablaRAM* tabla, std::int32_t fila, std::int32_t campo) {
  // A null table gives an empty blob, which follows the "no picture" path below.
  const tBlobQuz bytes = tabla ? tabla->ValorStream(fila, campo) : tBlobQuz();
  // Set before decoding, so a failed load still counts as a change that the grid will store.
  ImagenCambiada = true;
  // A blob larger than INT32_MAX bytes is treated like an empty one.
  if (bytes && !bytes->empty() && bytes->size() <= static_cast<std::size_t>(INT32_MAX)) {
    // fromRawData does not copy the bytes; `bytes` keeps them alive while the reader decodes.
    QByteArray datos =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&datos);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    // The format must be read before read() consumes the buffer; only JPEG bytes are kept, copied
    // into their own vector.
    const bool jpeg = lector.format() == "jpeg";
    const QImage imagen = lector.read();
    if (!imagen.isNull()) {
      MuestraPicture(imagen, jpeg ? std::make_shared<std::vector<std::uint8_t>>(*bytes) : nullptr);
      return true;
    }
  }
  FijaImageOK(false);
  return false;
}

bool TImageBD::GuardaEnTabla(tTablaRAM* tabla, std::int32_t fila, std::int32_t campo, std::string_view formato,
                             int calidad) {
  if (!tabla) return false;
  const tBlobQuz bytes = CreaStream(formato, calidad);
  // A picture that could not be encoded must not erase the stored one.
  if (!bytes && ImageOK()) return false;
  return tabla->AsignaValorStream(fila, campo, bytes, true);
}

void TImageBD::FormatoYCalidad(std::string& formato, int& calidad) const {
  if (formato.empty()) formato = FormatToSave;
  // Qt cannot tell a loaded JPEG's quality: a new encoding takes the fixed one.
  if (tk::Mayusculas(formato) == "JPG" && (calidad < 1 || calidad > 100)) calidad = kCalidadJPEG;
}

tBlobQuz TImageBD::CreaStream(std::string_view formatoDado, int calidadDada) const {
  if (!ImageOK() || FPicture.isNull()) return nullptr;
  std::string formato(formatoDado);
  int calidad = calidadDada;
  FormatoYCalidad(formato, calidad);
  // Re-saving a JPEG at its own quality is keeping its bytes; a new encoding would lose
  // detail at every store.
  const bool calidadPropia = calidadDada < 1 || calidadDada > 100;
  if (FJPEGOriginal && calidadPropia && tk::Mayusculas(formato) == "JPG")
    return std::make_shared<std::vector<std::uint8_t>>(*FJPEGOriginal);

  QByteArray datos;
  QBuffer buffer(&datos);
  buffer.open(QIODevice::WriteOnly);
  const bool jpeg = tk::Mayusculas(formato) == "JPG";
  // For any format other than JPG, the lower-cased name is handed to Qt as the writer format, so
  // "PNG" writes "png".
  QImageWriter escritor(&buffer, jpeg ? QByteArray("jpg") : QByteArray::fromStdString(tk::Minusculas(formato)));
  QImage imagen = FPicture;
  if (jpeg) {
    escritor.setQuality(calidad);
    // JPEG has no alpha: transparent parts go on white.
    if (imagen.hasAlphaChannel()) {
      QImage plana(imagen.size(), QImage::Format_RGB32);
      plana.fill(Qt::white);
      QPainter lienzo(&plana);
      lienzo.drawImage(0, 0, imagen);
      lienzo.end();
      imagen = plana;
    }
  }
  if (!escritor.write(imagen)) return nullptr;
  return std::make_shared<std::vector<std::uint8_t>>(datos.begin(), datos.end());
}

void TImageBD::CopiaImagenA(TImageBD* otro) const {
  if (!otro || otro == this) return;
  // When this panel shows nothing, the other panel only hides its picture and keeps it.
  if (ImageOK()) {
    otro->FPicture = FPicture;
    otro->FJPEGOriginal = FJPEGOriginal;
  }
  otro->FijaImageOK(ImageOK());
}

bool TImageBD::Copia() {
  if (!ImageOK()) return false;
  QApplication::clipboard()->setImage(FPicture);
  return true;
}

bool TImageBD::Corta() {
  // When nothing is shown, Copia fails, so nothing is cleared and false is returned.
  if (ReadOnly || !Copia()) return false;
  Borra();
  return true;
}

bool TImageBD::Pega() {
  if (ReadOnly) return false;
  const QImage imagen = QApplication::clipboard()->image();
  if (imagen.isNull()) return false;
  // A pasted picture has no original JPEG bytes, so a later JPG store encodes it again.
  MuestraPicture(imagen, nullptr);
  ImagenCambiada = true;
  NotificaCambio();
  return true;
}

void TImageBD::Borra() {
  if (ReadOnly) return;
  const bool mostrada = ImageOK();
  // A change not yet stored stays pending: clearing an already hidden picture that was
  // pasted or loaded must still reach the table.
  ImagenCambiada = ImagenCambiada || mostrada;
  FijaImageOK(false);
  // Clearing a picture that was already hidden does not notify the grid a second time.
  if (mostrada) NotificaCambio();
}

void TImageBD::FijaImageOK(bool visible) {
  FImagenVisible = visible;
  // update() repaints the inner widget, since the shown picture may have changed while its
  // visibility stayed the same.
  FImagen->setVisible(visible);
  FImagen->update();
}

void TImageBD::MuestraPicture(const QImage& imagen, tBlobQuz jpeg) {
  FPicture = imagen;
  FJPEGOriginal = std::move(jpeg);
  FijaImageOK(true);
}

void TImageBD::AjustaImagen() {
  // The size is recorded so that paintEvent re-lays out only after a change it has not seen.
  // Example: a 100x80 panel places the image at (4,4) with size 92x72; the size never drops below
  // 1x1.
  FAnchoAjustado = width();
  FAltoAjustado = height();
  FImagen->setGeometry(kMargenImagen, kMargenImagen, std::max(1, width() - 2 * kMargenImagen),
                       std::max(1, height() - 2 * kMargenImagen));
}

void TImageBD::NotificaCambio() {
  if (GridVinculado) GridVinculado->ControlModificado(this);
}

void TImageBD::PonColorBisel(int color) {
  FColorBisel = color;
  QPalette p = palette();
  const QPalette normal = QApplication::palette(this);
  // The shading roles are all set to black for any colour other than clDefault, and set back to
  // the application's palette for clDefault.
  for (const QPalette::ColorRole rol : {QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Shadow})
    p.setColor(rol, color == tk::clDefault ? normal.color(rol) : QColor(Qt::black));
  setPalette(p);
}

void TImageBD::changeEvent(QEvent* evento) {
  if (evento->type() == QEvent::LanguageChange) TraduceTextos();
  QFrame::changeEvent(evento);
}

void TImageBD::focusInEvent(QFocusEvent* evento) {
  QFrame::focusInEvent(evento);
  PonColorBisel(tk::clBlack);
}

void TImageBD::focusOutEvent(QFocusEvent* evento) {
  QFrame::focusOutEvent(evento);
  PonColorBisel(tk::clDefault);
}

void TImageBD::keyPressEvent(QKeyEvent* evento) {
  if (Pulsada(evento, Qt::Key_C, Qt::ControlModifier))
    Copia();
  else if (Pulsada(evento, Qt::Key_V, Qt::ControlModifier))
    Pega();
  else if (Pulsada(evento, Qt::Key_X, Qt::ControlModifier))
    Corta();
  else if (Pulsada(evento, Qt::Key_Delete, Qt::NoModifier))
    Borra();
  // The key is passed on to the frame whether or not it was one of the panel's keys.
  QFrame::keyPressEvent(evento);
}

void TImageBD::mouseReleaseEvent(QMouseEvent* evento) {
  if (evento->button() == Qt::RightButton) FMenu->popup(QCursor::pos());
  QFrame::mouseReleaseEvent(evento);
}

void TImageBD::paintEvent(QPaintEvent* evento) {
  // Catches size changes that happened without a resize event reaching the panel.
  if (width() != FAnchoAjustado || height() != FAltoAjustado) AjustaImagen();
  QFrame::paintEvent(evento);
}

void TImageBD::resizeEvent(QResizeEvent* evento) {
  QFrame::resizeEvent(evento);
  AjustaImagen();
}

}  // namespace bd
