#pragma once
// The hyperlink label: blue text holding a web, mail or file link, opened with the desktop's
// handler when clicked; under the mouse it shows the hand cursor and its hover colours, a
// click flashes it for 100 ms, and its context menu copies or opens the link. Colours are
// 0xBBGGRR values (system colours allowed) shown through toQColor.

#include <QLabel>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/gui/translator.h"

class QAction;
class QContextMenuEvent;
class QEnterEvent;
class QMenu;
class QMouseEvent;
class QTimer;

namespace tk {

// "&" "<" ">" the double quote and "'" as "&amp;" "&lt;" "&gt;" "&quot;" "&#39;", in one pass;
// every other byte stays. HTML text escaping, not URL encoding.
std::string HtmlEscape(std::string_view texto);

// A "mailto:" link to `direccion` (a "mailto:" in front is kept, not doubled) with the subject
// and the body percent-encoded as UTF-8 ("%20", "%26", "%0D%0A" ...); empty parts are left out.
std::string EnlaceCorreo(std::string_view direccion, std::string_view asunto, std::string_view cuerpo);

// The kind of link the "&Abrir" menu item's icon shows.
enum class tIconoLink { Web, Correo, Fichero };

// Flash length after a click.
inline constexpr int kDestelloMs = 100;

class TWebLink : public TFormTraducible<QLabel> {
 public:
  explicit TWebLink(QWidget* parent = nullptr);

  const std::string& Link() const { return FLink; }
  void setLink(const std::string& link) { SetLink(link, false); }
  // Background under the mouse; the label's colour at creation by default.
  int ColorHover() const { return FColorHover; }
  void setColorHover(int color) { FColorHover = color; }
  // Text colour under the mouse; red by default.
  int FontColorHover() const { return FFontColorHover; }
  void setFontColorHover(int color) { FFontColorHover = color; }
  // The label's background and text colours now. Setting the background paints it.
  int Color() const { return FColor; }
  void setColor(int color);
  int FontColor() const { return FFontColor; }
  void setFontColor(int color);

  // Stores the link; with mostrar, the caption becomes the link without the first "https://",
  // "http://", "mailto:" and "file:///" (in this order, case-sensitive). The "&Abrir" icon
  // follows a web, mail or file link and stays as it was for any other.
  void SetLink(const std::string& link, bool mostrar);
  // "https://" in front unless the link holds "https://" or "http://".
  void SetWebLink(const std::string& link, bool mostrar);
  // "mailto:" in front unless the link holds it.
  void SetMailLink(const std::string& link, bool mostrar);

  // Opens the link with the desktop's handler (never a shell), flashing first when asked;
  // true when there was a link to open.
  bool AbreLink(bool destello);
  // Background to the flash colour (ColorContraste) for 100 ms.
  void Destella();
  // End of the flash: back to the background saved on entering, else the one before it.
  void FinDestello();
  // The link to the clipboard as text.
  void CopiaLink();
  void MuestraMenu(const QPoint& global);

  // Called on a click before the link opens.
  void setOnClick(std::function<void()> alPulsar) { FOnClick = std::move(alPulsar); }

  QMenu* Menu() const { return FMenu; }
  QAction* AccionCopiar() const { return FAccionCopiar; }
  QAction* AccionAbrir() const { return FAccionAbrir; }
  tIconoLink IconoAbrir() const { return FIconoAbrir; }
  // Null before the first flash.
  QTimer* TemporizadorDestello() const { return FTemporizador; }

 protected:
  void TraduceTextos() override;
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;

 private:
  void PonIconoAbrir(tIconoLink icono);

  std::string FLink;
  int FColor = 0;
  int FFontColor = 0;
  int FColorHover = 0;
  int FFontColorHover = 0;
  // Colours saved when the mouse entered over a link, until it leaves.
  bool FColoresGuardados = false;
  int FColorGuardado = 0;
  int FFontColorGuardado = 0;
  int FColorAntesDestello = 0;
  bool FPulsado = false;
  QTimer* FTemporizador = nullptr;
  QMenu* FMenu = nullptr;
  QAction* FAccionCopiar = nullptr;
  QAction* FAccionAbrir = nullptr;
  tIconoLink FIconoAbrir = tIconoLink::Web;
  std::function<void()> FOnClick;
};

}  // namespace tk
