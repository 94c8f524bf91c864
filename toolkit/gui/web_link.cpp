/*
 * Implements the hyperlink label and two text helpers, one escaping HTML and one building a
 * "mailto:" link. SetLink is where SetWebLink and SetMailLink end up: it stores the link, can
 * rewrite the caption, picks the "&Abrir" icon and enables both menu items once a link is set.
 * Enter and leave events share the saved-colour fields: entering saves the colours and shows the
 * hover ones, and leaving puts them back. A press and release pair makes a click, which runs the
 * callback and opens the link with a flash. FinDestello also reads the saved colours when the
 * timer ends the flash.
 */
#include "toolkit/gui/web_link.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

#include "toolkit/core/colors.h"
#include "toolkit/core/files.h"
#include "toolkit/gui/web_link_icons.h"
#include "toolkit/img/hex_images.h"
#include "toolkit/img/qt_colors.h"

namespace tk {
namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kHttp = "http://";
constexpr std::string_view kMailto = "mailto:";
constexpr std::string_view kFichero = "file:///";

bool Contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

void QuitaPrimera(std::string& texto, std::string_view parte) {
  const std::size_t i = texto.find(parte);
  if (i != std::string::npos) texto.erase(i, parte.size());
}

// Both bitmaps go into one QIcon, so Qt can use the one nearer the size it draws.
QIcon Icono(const char* hex16, const char* hex32) {
  QIcon r;
  r.addPixmap(QPixmap::fromImage(BitmapDesdeHex(hex16)));
  r.addPixmap(QPixmap::fromImage(BitmapDesdeHex(hex32)));
  return r;
}

// Uses the view's explicit size, because a string_view need not end in a null byte.
QByteArray Bytes(std::string_view texto) { return QByteArray(texto.data(), static_cast<qsizetype>(texto.size())); }

}  // namespace

std::string HtmlEscape(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (const char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string EnlaceCorreo(std::string_view direccion, std::string_view asunto, std::string_view cuerpo) {
  // Only a "mailto:" at the very start is removed, and the match is case-sensitive.
  if (direccion.substr(0, kMailto.size()) == kMailto) direccion.remove_prefix(kMailto.size());
  // The address keeps "@" and the address-list separators; "?", "&", "#" and "%" are encoded.
  std::string r = std::string(kMailto) + QUrl::toPercentEncoding(Bytes(direccion), "@!$'*+,;=").toStdString();
  // The first non-empty part gets "?" and later parts get "&": with an empty subject and the body
  // "hi", the result ends "?body=hi".
  char separador = '?';
  auto parte = [&](const char* nombre, std::string_view valor) {
    if (valor.empty()) return;
    r += separador;
    r += nombre;
    r += '=';
    // Values get no exceptions, so "&", "=", space and line breaks are all encoded.
    r += QUrl::toPercentEncoding(Bytes(valor)).toStdString();
    separador = '&';
  };
  parte("subject", asunto);
  parte("body", cuerpo);
  return r;
}

TWebLink::TWebLink(QWidget* parent) : TFormTraducible<QLabel>(parent) {
  setTextFormat(Qt::PlainText);
  // FColor starts as the palette's background, and FColorHover copies it below, so by default
  // hovering changes only the text colour.
  const QColor fondo = palette().color(QPalette::Window);
  FColor = RGBAColor(static_cast<uint8_t>(fondo.red()), static_cast<uint8_t>(fondo.green()),
                     static_cast<uint8_t>(fondo.blue()));
  setFontColor(clBlue);
  FColorHover = FColor;
  FFontColorHover = clRed;

  // The menu is parented to the label and dies with it.
  FMenu = new QMenu(this);
  FAccionCopiar = FMenu->addAction(Icono(kIconoCopiarHex16, kIconoCopiarHex32), QString());
  FAccionCopiar->setObjectName("ItemCopiar");
  FAccionAbrir = FMenu->addAction(QString());
  FAccionAbrir->setObjectName("ItemAbrir");
  PonIconoAbrir(tIconoLink::Web);
  // Both items stay disabled until SetLink stores a non-empty link.
  FAccionCopiar->setEnabled(false);
  FAccionAbrir->setEnabled(false);
  QObject::connect(FAccionCopiar, &QAction::triggered, this, [this] { CopiaLink(); });
  QObject::connect(FAccionAbrir, &QAction::triggered, this, [this] { AbreLink(false); });
  // Runs last because it dereferences both actions created above.
  TraduceTextos();
}

void TWebLink::TraduceTextos() {
  FAccionCopiar->setText(QCoreApplication::translate("TWebLink", "&Copiar"));
  FAccionAbrir->setText(QCoreApplication::translate("TWebLink", "&Abrir"));
}

void TWebLink::setColor(int color) {
  FColor = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, toQColor(color));
  setPalette(p);
  // Without auto-fill a QLabel leaves the Window role unpainted, and the colour would not show.
  setAutoFillBackground(true);
}

void TWebLink::setFontColor(int color) {
  FFontColor = color;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, toQColor(color));
  setPalette(p);
}

void TWebLink::SetLink(const std::string& link, bool mostrar) {
  FLink = link;
  if (mostrar) {
    std::string titulo = link;
    for (std::string_view prefijo : {kHttps, kHttp, kMailto, kFichero}) QuitaPrimera(titulo, prefijo);
    setText(QString::fromStdString(titulo));
  }
  if (Contiene(link, kHttps) || Contiene(link, kHttp))
    PonIconoAbrir(tIconoLink::Web);
  else if (Contiene(link, kMailto))
    PonIconoAbrir(tIconoLink::Correo);
  else if (Contiene(link, kFichero))
    PonIconoAbrir(tIconoLink::Fichero);
  // An empty link disables both items again.
  FAccionCopiar->setEnabled(!FLink.empty());
  FAccionAbrir->setEnabled(!FLink.empty());
}

void TWebLink::SetWebLink(const std::string& link, bool mostrar) {
  if (!Contiene(link, kHttps) && !Contiene(link, kHttp))
    SetLink(std::string(kHttps) + link, mostrar);
  else
    SetLink(link, mostrar);
}

void TWebLink::SetMailLink(const std::string& link, bool mostrar) {
  if (!Contiene(link, kMailto))
    SetLink(std::string(kMailto) + link, mostrar);
  else
    SetLink(link, mostrar);
}

bool TWebLink::AbreLink(bool destello) {
  if (FLink.empty()) return false;
  // The flash is painted before the link opens.
  if (destello) Destella();
  AbreURL(FLink);
  return true;
}

void TWebLink::Destella() {
  // If a flash is already running, FColor is the flash colour, and that is what gets saved here.
  FColorAntesDestello = FColor;
  setColor(ColorContraste(FColor));
  repaint();  // painted now: the handler opening the link may take a while
  // The timer is made once and reused; start() restarts a running countdown.
  if (!FTemporizador) {
    FTemporizador = new QTimer(this);
    FTemporizador->setSingleShot(true);
    QObject::connect(FTemporizador, &QTimer::timeout, this, [this] { FinDestello(); });
  }
  FTemporizador->start(kDestelloMs);
}

void TWebLink::FinDestello() {
  if (FTemporizador) FTemporizador->stop();
  // While colours saved on entering exist, this returns to FColorGuardado, the background from
  // before the hover, not the one from before the flash.
  setColor(FColoresGuardados ? FColorGuardado : FColorAntesDestello);
}

void TWebLink::CopiaLink() {
  if (QClipboard* portapapeles = QGuiApplication::clipboard()) portapapeles->setText(QString::fromStdString(FLink));
}

void TWebLink::MuestraMenu(const QPoint& global) { FMenu->popup(global); }

void TWebLink::enterEvent(QEnterEvent* evento) {
  QLabel::enterEvent(evento);
  // Without a link the label gets no hand cursor and no hover colours.
  if (FLink.empty()) return;
  setCursor(Qt::PointingHandCursor);
  // Saving only once keeps a second enter without a leave from overwriting the saved colours with
  // the hover ones.
  if (!FColoresGuardados) {
    FColorGuardado = FColor;
    FFontColorGuardado = FFontColor;
    FColoresGuardados = true;
  }
  setColor(FColorHover);
  setFontColor(FFontColorHover);
}

void TWebLink::leaveEvent(QEvent* evento) {
  QLabel::leaveEvent(evento);
  unsetCursor();
  if (!FColoresGuardados) return;
  FColoresGuardados = false;
  setColor(FColorGuardado);
  setFontColor(FFontColorGuardado);
  // A flash still running ends on the colours just restored.
  FColorAntesDestello = FColorGuardado;
}

void TWebLink::mousePressEvent(QMouseEvent* evento) {
  QLabel::mousePressEvent(evento);
  // A press with any other button clears the flag, so it cannot pair with a later left release.
  FPulsado = evento->button() == Qt::LeftButton;
}

void TWebLink::mouseReleaseEvent(QMouseEvent* evento) {
  QLabel::mouseReleaseEvent(evento);
  // For example, pressing, dragging out of the label and releasing there is no click.
  const bool click = FPulsado && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint());
  FPulsado = false;
  if (!click) return;
  // The callback runs even when there is no link and AbreLink returns false.
  if (FOnClick) FOnClick();
  AbreLink(true);
}

void TWebLink::contextMenuEvent(QContextMenuEvent* evento) {
  MuestraMenu(evento->globalPos());
  // Accepted, so the parent does not also get the context menu event.
  evento->accept();
}

void TWebLink::PonIconoAbrir(tIconoLink icono) {
  FIconoAbrir = icono;
  switch (icono) {
    case tIconoLink::Web: FAccionAbrir->setIcon(Icono(kIconoWebHex16, kIconoWebHex32)); break;
    case tIconoLink::Correo: FAccionAbrir->setIcon(Icono(kIconoCorreoHex16, kIconoCorreoHex32)); break;
    case tIconoLink::Fichero: FAccionAbrir->setIcon(Icono(kIconoFicheroHex16, kIconoFicheroHex32)); break;
  }
}

}  // namespace tk
