#pragma once
// TImageBD: a bevelled panel showing a picture from a blob field, with cut, copy, paste and
// clear from the keyboard and a popup menu. The picture is shown scaled to the panel
// keeping its proportions; a cleared picture is hidden but kept.

#include <QFrame>
#include <QImage>
#include <string>
#include <string_view>

#include "data/core/variant.h"

class QAction;
class QMenu;

namespace bd {

class tTablaRAM;
class TVinculoGridBD;

class TImageBD : public QFrame {
 public:
  explicit TImageBD(QWidget* padre = nullptr);

  // The blob cell's picture is loaded and shown; false, with the image hidden, when the cell
  // holds no bytes or no picture the loader recognises. ImagenCambiada is set either way.
  // Raises the table's EQuz for a bad index or a cell that is not a blob.
  bool CargaDeTabla(const tTablaRAM* tabla, std::int32_t fila, std::int32_t campo);
  // CreaStream(formato, calidad) written into the blob cell and to storage (no picture
  // shown stores null); the store's result, false without storing when the picture could
  // not be encoded.
  bool GuardaEnTabla(tTablaRAM* tabla, std::int32_t fila, std::int32_t campo, std::string_view formato, int calidad);
  // The shown picture encoded: "JPG" as JPEG at the quality, any other format as the file
  // type of that extension. A JPEG loaded from the table and not replaced since gives its
  // own bytes back for "JPG" at its own quality (one outside 1..100), so storing it again
  // loses nothing. Null when no picture is shown or it cannot be encoded.
  tBlobQuz CreaStream(std::string_view formato, int calidad) const;
  // An empty format becomes FormatToSave; for "JPG" a quality outside 1..100 becomes 94 (the
  // quality of a new encoding; see CreaStream for a loaded JPEG).
  void FormatoYCalidad(std::string& formato, int& calidad) const;
  // The other shows a picture when this one does, and then a copy of it.
  void CopiaImagenA(TImageBD* otro) const;

  // The shown picture to the clipboard; false when none is shown.
  bool Copia();
  // Unless ReadOnly: copy, then clear when something was copied.
  bool Corta();
  // Unless ReadOnly: the clipboard's picture is shown, marked changed and handed to the
  // grid; false when the clipboard holds none.
  bool Pega();
  // Unless ReadOnly: the picture is hidden; a change when one was shown.
  void Borra();

  bool ImageOK() const { return FImagenVisible; }
  void FijaImageOK(bool visible);
  const QImage& Picture() const { return FPicture; }

  // The inner image, named "Img_" + the panel's name, and the popup menu with the items
  // "item_corta", "item_copia", "item_pega" and "item_borra".
  QWidget* Imagen() const { return FImagen; }
  QMenu* MenuImagen() const { return FMenu; }
  // Places the image 4 pixels inside the panel.
  void AjustaImagen();
  // Black while the panel has the focus, else clDefault.
  int ColorBisel() const { return FColorBisel; }

  bool ReadOnly = false;
  std::string FormatToSave = "JPG";
  // Loaded, pasted or cleared since the grid last stored it.
  bool ImagenCambiada = false;
  TVinculoGridBD* GridVinculado = nullptr;

 protected:
  void changeEvent(QEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Inicializa();
  void TraduceTextos();
  void PonColorBisel(int color);
  // `jpeg`: the bytes the picture was decoded from when they are a JPEG, else null.
  void MuestraPicture(const QImage& imagen, tBlobQuz jpeg);
  void NotificaCambio();

  QWidget* FImagen = nullptr;
  QMenu* FMenu = nullptr;
  QAction* FCorta = nullptr;
  QAction* FCopia = nullptr;
  QAction* FPega = nullptr;
  QAction* FBorra = nullptr;
  QImage FPicture;
  tBlobQuz FJPEGOriginal;
  bool FImagenVisible = false;
  int FColorBisel;
  int FAnchoAjustado = -1;
  int FAltoAjustado = -1;
};

}  // namespace bd
