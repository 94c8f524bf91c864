// TImageBD offscreen: the popup menu, the image's name and place, the clipboard actions
// with ReadOnly and the changed flag, the keys, and pictures to and from a blob cell.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/core/ram_table.h"
#include "data/core/sqlite_storage.h"
#include "data/gui/grid_link.h"
#include "data/gui/image_bd.h"
#include "tests/support/test_support.h"
#include "toolkit/core/colors.h"
#include "toolkit/core/language.h"

namespace {

using namespace bd;

// Records each ControlModificado call from the panel, so a test can count how many changes reached
// the linked grid; MarcaModificado does nothing here.
struct GridFalso : TVinculoGridBD {
  int cambios = 0;
  void MarcaModificado(QWidget*) override {}
  void ControlModificado(QWidget*) override { ++cambios; }
};

// A 40 x 30 picture of pseudo-random colours, so JPEG quality shows in the size.
QImage Dibujo() {
  QImage img(40, 30, QImage::Format_ARGB32);
  // A fixed seed gives the same picture on every call, so pictures from separate Dibujo calls
  // compare equal pixel for pixel.
  std::uint32_t semilla = 12345;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Linear congruential step; unsigned arithmetic wraps modulo 2^32, so the overflow is
      // defined.
      semilla = semilla * 1103515245u + 12345u;
      // The shift leaves at most 24 bits for the colour, so the top byte is always 0xFF and every
      // pixel is opaque.
      img.setPixel(x, y, 0xFF000000u | (semilla >> 8));
    }
  return img;
}

// Pega and the Ctrl+V key read from this clipboard, so each paste needs this call first.
void AlPortapapeles(const QImage& img) { QApplication::clipboard()->setImage(img); }

// Writes a one-row text table whose Foto cell is empty and loads it with blobs not read; each call
// starts from a new folder.
std::unique_ptr<tTablaRAM> TablaFotos() {
  const std::string ruta = (prueba::CarpetaNueva("fotos") / "fotos.txt").string();
  prueba::EscribeFichero(ruta, "ID(*int)\tFoto\r\n1\t\r\n");
  auto t = std::make_unique<tTablaRAM>("fotos", ruta, "", bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  // Text files have no blob columns; the cell kind is set by hand.
  const std::int32_t foto = t->IndiceCampo("Foto");
  // The column and the row's cell are both marked vtqBlob; the cell is reset first so it holds no
  // value.
  t->Campos[foto].TipoCampo = vtqBlob;
  t->Registros[0].Celdas[foto] = tVariantQuz();
  t->Registros[0].Celdas[foto].Tipo = vtqBlob;
  return t;
}

tBlobQuz Bytes(const QByteArray& datos) {
  // Copies the bytes into the shared byte vector that the table's stream calls take.
  return std::make_shared<std::vector<std::uint8_t>>(datos.begin(), datos.end());
}

QByteArray Codifica(const QImage& img, const char* formato) {
  QByteArray datos;
  QBuffer b(&datos);
  b.open(QIODevice::WriteOnly);
  // Only the format is given, so JPEG would use Qt's default quality; JPEG below is for an
  // explicit one.
  img.save(&b, formato);
  return datos;
}

QByteArray JPEG(const QImage& img, int calidad) {
  QByteArray datos;
  QBuffer b(&datos);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "JPEG", calidad);
  return datos;
}

QImage Decodifica(const tBlobQuz& bytes) {
  QImage img;
  // A null blob, or bytes that do not decode, leave a null image whose size is 0 x 0.
  if (bytes) img.loadFromData(bytes->data(), static_cast<int>(bytes->size()));
  return img;
}

// Checks the four actions in order against the table, then that a LanguageChange retranslates
// them; ReiniciaIdioma at the end restores the default texts for later tests.
TEST(ImagenBD, MenuNamesCaptionsKeysAndIcons) {
  tk::ReiniciaIdioma();
  TImageBD panel;
  struct Item {
    const char* nombre;
    const char* texto;
    QKeySequence atajo;
  };
  const Item items[] = {
      {"item_corta", "Cortar", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"item_copia", "Copiar", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"item_pega", "Pegar", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"item_borra", "Borrar", QKeySequence(Qt::Key_Delete)},
  };
  const QList<QAction*> acciones = panel.MenuImagen()->actions();
  ASSERT_EQ(acciones.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(acciones[i]->objectName().toStdString(), items[i].nombre);
    EXPECT_EQ(acciones[i]->text().toStdString(), items[i].texto) << items[i].nombre;
    EXPECT_EQ(acciones[i]->shortcut(), items[i].atajo) << items[i].nombre;
    // Each icon must render at 16 x 16 with an alpha channel.
    const QImage icono = acciones[i]->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(icono.size(), QSize(16, 16)) << items[i].nombre;
    EXPECT_TRUE(icono.hasAlphaChannel()) << items[i].nombre;
  }
  tk::PonTextosIdioma("EN");
  // Sent directly, so the panel retranslates at once without running the event loop.
  QEvent cambio(QEvent::LanguageChange);
  QApplication::sendEvent(&panel, &cambio);
  EXPECT_EQ(acciones[3]->text().toStdString(), "Clear");
  tk::ReiniciaIdioma();
}

TEST(ImagenBD, ImageIsNamedAfterThePanelAndPlacedInsideIt) {
  TImageBD panel;
  panel.setObjectName("ImgFoto");
  // The inner image takes the panel's name with an "Img_" prefix; a new panel shows no picture.
  EXPECT_EQ(panel.Imagen()->objectName().toStdString(), "Img_ImgFoto");
  EXPECT_FALSE(panel.ImageOK());
  struct Caso {
    int ancho, alto;
    QRect imagen;
  };
  // The image sits 4 pixels inside each edge: 100 x 60 gives 100 - 8 by 60 - 8 = 92 x 52, while 5
  // x 5 would give -3 x -3 and stays at 1 x 1.
  for (const Caso& c : {Caso{100, 60, QRect(4, 4, 92, 52)}, Caso{5, 5, QRect(4, 4, 1, 1)}}) {
    panel.resize(c.ancho, c.alto);
    panel.AjustaImagen();
    EXPECT_EQ(panel.Imagen()->geometry(), c.imagen) << c.ancho << "x" << c.alto;
  }
}

// One panel is walked through empty, ReadOnly and editable states; each step depends on the state
// left by the one before.
TEST(ImagenBD, ClipboardActionsReadOnlyAndTheChangedFlag) {
  const QImage img = Dibujo();
  // With the clipboard empty, Pega has no picture to take.
  QApplication::clipboard()->clear();
  TImageBD panel;
  GridFalso grid;
  panel.GridVinculado = &grid;

  EXPECT_FALSE(panel.Copia()) << "nothing shown";
  EXPECT_FALSE(panel.Pega()) << "no picture on the clipboard";
  // Borra on an empty image neither sets the flag nor calls the grid.
  panel.Borra();
  EXPECT_FALSE(panel.ImagenCambiada) << "clearing an empty image changes nothing";
  EXPECT_EQ(grid.cambios, 0);

  AlPortapapeles(img);
  // ReadOnly blocks Pega even though a picture is waiting on the clipboard.
  panel.ReadOnly = true;
  EXPECT_FALSE(panel.Pega());
  EXPECT_FALSE(panel.ImageOK());
  panel.ReadOnly = false;
  EXPECT_TRUE(panel.Pega());
  EXPECT_TRUE(panel.ImageOK());
  EXPECT_TRUE(panel.ImagenCambiada);
  EXPECT_EQ(grid.cambios, 1);
  // The pasted picture may come back in another pixel format, so both sides are compared as
  // ARGB32.
  EXPECT_EQ(panel.Picture().convertToFormat(QImage::Format_ARGB32), img);

  panel.ImagenCambiada = false;  // as if the grid stored it
  panel.ReadOnly = true;
  panel.Borra();
  EXPECT_FALSE(panel.Corta());
  EXPECT_TRUE(panel.ImageOK()) << "ReadOnly: clear and cut do nothing";
  EXPECT_FALSE(panel.ImagenCambiada);
  EXPECT_TRUE(panel.Copia()) << "copying is allowed";
  panel.ReadOnly = false;

  QApplication::clipboard()->clear();
  EXPECT_TRUE(panel.Corta());
  EXPECT_FALSE(panel.ImageOK());
  EXPECT_TRUE(panel.ImagenCambiada);
  EXPECT_EQ(grid.cambios, 2);
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32), img);
  // Clearing again keeps the change that is not stored yet.
  panel.Borra();
  EXPECT_TRUE(panel.ImagenCambiada);
  EXPECT_EQ(grid.cambios, 2);
  // Borra only hides the picture: ImageOK turns false, but Picture still returns the old one.
  EXPECT_EQ(panel.Picture().size(), img.size()) << "the cleared picture stays in the image";
}

// Needs a real active window, since focus changes and key clicks go through the event loop.
TEST(ImagenBD, KeysAndFocusBevel) {
  QWidget ventana;
  auto* panel = new TImageBD(&ventana);
  auto* otro = new QLineEdit(&ventana);
  otro->move(0, 120);
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  panel->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(panel->ColorBisel(), tk::clBlack);

  AlPortapapeles(Dibujo());
  QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(panel->ImageOK());
  QTest::keyClick(panel, Qt::Key_Delete);
  EXPECT_FALSE(panel->ImageOK());
  // The paste, clipboard clear and Ctrl+X sequence shows that the cut empties the panel and puts
  // the picture back on the clipboard.
  QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
  QApplication::clipboard()->clear();
  QTest::keyClick(panel, Qt::Key_X, Qt::ControlModifier);
  EXPECT_FALSE(panel->ImageOK());
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());

  otro->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(panel->ColorBisel(), tk::clDefault);

  // A right-button release, on the picture too, opens the menu; a click focuses the panel.
  panel->resize(100, 80);
  // A picture is pasted again; at 100 x 80 the image spans (4, 4, 92, 72), so the point (10, 10)
  // falls on it.
  QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
  QTest::mouseClick(panel->Imagen(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(panel->hasFocus());
  QTest::mouseClick(panel->Imagen(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(panel->MenuImagen()->isVisible());
  panel->MenuImagen()->hide();
}

// An empty format takes FormatToSave and keeps its case ("jpg" stays lower case); for JPG,
// qualities 0 and 101 become 94 while 1, 50 and 100 stay; for PNG the quality passes through
// untouched, even -3.
TEST(ImagenBD, FormatAndQuality) {
  TImageBD panel;
  struct Caso {
    const char* aGuardar;
    const char* formato;
    int calidad;
    const char* formatoUsado;
    int calidadUsada;
  };
  const Caso casos[] = {
      {"JPG", "", 0, "JPG", 94},       {"JPG", "jpg", 101, "jpg", 94}, {"JPG", "JPG", 50, "JPG", 50},
      {"JPG", "PNG", 0, "PNG", 0},     {"PNG", "", -3, "PNG", -3},     {"JPG", "JPG", 1, "JPG", 1},
      {"JPG", "JPG", 100, "JPG", 100},
  };
  for (const Caso& c : casos) {
    panel.FormatToSave = c.aGuardar;
    std::string formato = c.formato;
    int calidad = c.calidad;
    panel.FormatoYCalidad(formato, calidad);
    EXPECT_EQ(formato, c.formatoUsado) << c.aGuardar << " '" << c.formato << "' " << c.calidad;
    EXPECT_EQ(calidad, c.calidadUsada) << c.aGuardar << " '" << c.formato << "' " << c.calidad;
  }
}

TEST(ImagenBD, PicturesToAndFromABlobCell) {
  // Every JPEG check below needs Qt's JPEG plugin; without it the test stops here.
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("jpeg"));
  const QImage img = Dibujo();
  auto t = TablaFotos();
  const std::int32_t foto = t->IndiceCampo("Foto");
  TImageBD panel;

  // An empty cell fails to load yet still sets ImagenCambiada; with nothing shown, CreaStream
  // returns null.
  EXPECT_FALSE(panel.CargaDeTabla(t.get(), 0, foto)) << "an empty cell";
  EXPECT_FALSE(panel.ImageOK());
  EXPECT_TRUE(panel.ImagenCambiada);
  EXPECT_EQ(panel.CreaStream("", 0), nullptr) << "nothing shown, nothing to store";

  ASSERT_TRUE(t->AsignaValorStream(0, foto, Bytes(QByteArray("no es una imagen")), false));
  EXPECT_FALSE(panel.CargaDeTabla(t.get(), 0, foto)) << "bytes that are no picture";

  ASSERT_TRUE(t->AsignaValorStream(0, foto, Bytes(Codifica(img, "PNG")), false));
  panel.ImagenCambiada = false;
  EXPECT_TRUE(panel.CargaDeTabla(t.get(), 0, foto));
  EXPECT_TRUE(panel.ImageOK());
  EXPECT_TRUE(panel.ImagenCambiada);
  EXPECT_EQ(panel.Picture().convertToFormat(QImage::Format_ARGB32), img);

  // PNG keeps every pixel; JPEG starts with its marker and shrinks with the quality.
  EXPECT_EQ(Decodifica(panel.CreaStream("PNG", 0)).convertToFormat(QImage::Format_ARGB32), img);
  // An empty format with quality 0 falls back to JPG at 94; quality 10 must give fewer bytes. 0xFF
  // 0xD8 is the JPEG start-of-image marker.
  const tBlobQuz alta = panel.CreaStream("", 0);
  const tBlobQuz baja = panel.CreaStream("JPG", 10);
  ASSERT_NE(alta, nullptr);
  ASSERT_NE(baja, nullptr);
  EXPECT_EQ((*alta)[0], 0xFF);
  EXPECT_EQ((*alta)[1], 0xD8);
  EXPECT_LT(baja->size(), alta->size());
  EXPECT_EQ(Decodifica(alta).size(), img.size());
  // A format Qt cannot write yields null rather than an empty blob.
  EXPECT_EQ(panel.CreaStream("XYZ", 0), nullptr) << "a format Qt cannot write";

  // A text table stores no blobs: the store fails and the cell keeps its picture.
  const tBlobQuz antes = t->ValorStream(0, foto);
  EXPECT_FALSE(panel.GuardaEnTabla(t.get(), 0, foto, "PNG", 0));
  EXPECT_EQ(*t->ValorStream(0, foto), *antes);
  // The XYZ encoding fails before any store is tried, so the cell is untouched again.
  EXPECT_FALSE(panel.GuardaEnTabla(t.get(), 0, foto, "XYZ", 0)) << "not encoded: nothing stored";
  EXPECT_EQ(*t->ValorStream(0, foto), *antes);

  TImageBD otro;
  // CopiaImagenA carries the picture and its shown state; after Borra the copy leaves the other
  // panel with no picture.
  panel.CopiaImagenA(&otro);
  EXPECT_TRUE(otro.ImageOK());
  EXPECT_EQ(otro.Picture(), panel.Picture());
  panel.Borra();
  panel.CopiaImagenA(&otro);
  EXPECT_FALSE(otro.ImageOK());
}

// An SQLite table with one row whose Foto cell holds `bytes`: text tables store no blobs.
std::string BDFoto(const QByteArray& bytes) {
  // Each call creates a new folder, so every case starts from a fresh database file.
  const std::string ruta = (prueba::CarpetaNueva("fotos_sqlite") / "fotos.db").string();
  {
    std::shared_ptr<tConexionSQL> bd;
    std::string mensaje;
    EXPECT_TRUE(ConectaSQLite(bd, ruta, "", /*crear=*/true, mensaje)) << mensaje;
    // The two expected results, 0 for CREATE and 1 for INSERT, are the values EjecutaSQLSQLite
    // returns for each statement.
    EXPECT_EQ(EjecutaSQLSQLite(*bd, "CREATE TABLE fotos (ID INTEGER PRIMARY KEY, Foto BLOB)", mensaje), 0) << mensaje;
    EXPECT_EQ(EjecutaSQLSQLite(*bd, "INSERT INTO fotos (ID) VALUES (1)", mensaje), 1) << mensaje;
  }
  tTablaRAM t("fotos", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/true);
  EXPECT_TRUE(t.AsignaValorStream(0, t.IndiceCampo("Foto"), Bytes(bytes), true));
  return ruta;
}

TEST(ImagenBD, AStoredJPEGKeepsItsBytesUntilThePictureChanges) {
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("jpeg"));
  // Quality 50, so that any new encoding at the default 94 gives other bytes.
  const QByteArray jpeg = JPEG(Dibujo(), 50);
  const QByteArray png = Codifica(Dibujo(), "PNG");
  QImage otra = Dibujo();
  otra.fill(Qt::blue);
  // What the reread cell must hold: the loaded bytes unchanged, a newly encoded JPEG, or a PNG.
  enum Guardado { LosMismos, OtroJPEG, UnPNG };
  struct Caso {
    const char* que;
    QByteArray almacenado;
    std::function<TImageBD*(TImageBD& cargado, TImageBD& otro)> accion;  // the panel that stores
    const char* formato;
    int calidad;
    Guardado esperado;
  };
  // Stores from the loaded panel with nothing done to it.
  const auto nada = [](TImageBD& cargado, TImageBD&) { return &cargado; };
  // Unchanged pictures keep their bytes under the default format and quality (including jpg at
  // 101, which becomes 94), after an extra CreaStream, after Borra then FijaImageOK(true), and
  // when copied to another panel; an explicit quality, PNG, a pasted picture or a stored PNG all
  // re-encode.
  const Caso casos[] = {
      {"unchanged, default format and quality", jpeg, nada, "", 0, LosMismos},
      {"unchanged, JPG at the picture's own quality", jpeg, nada, "jpg", 101, LosMismos},
      {"unchanged, stored twice", jpeg,
       [](TImageBD& c, TImageBD&) {
         c.CreaStream("", 0);
         return &c;
       },
       "", -1, LosMismos},
      {"cleared and shown again: the same picture", jpeg,
       [](TImageBD& c, TImageBD&) {
         c.Borra();
         c.FijaImageOK(true);
         return &c;
       },
       "", 0, LosMismos},
      {"copied to another panel", jpeg,
       [](TImageBD& c, TImageBD& o) {
         c.CopiaImagenA(&o);
         return &o;
       },
       "", 0, LosMismos},
      {"unchanged, a quality asked for", jpeg, nada, "JPG", 30, OtroJPEG},
      {"unchanged, as PNG", jpeg, nada, "PNG", 0, UnPNG},
      {"another picture pasted", jpeg,
       [&otra](TImageBD& c, TImageBD&) {
         AlPortapapeles(otra);
         c.Pega();
         return &c;
       },
       "", 0, OtroJPEG},
      {"a stored PNG saved as JPG", png, nada, "", 0, OtroJPEG},
  };
  for (const Caso& c : casos) {
    const std::string ruta = BDFoto(c.almacenado);
    // Reopened from the file written by BDFoto, so the load reads the blob from the database.
    tTablaRAM t("fotos", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/true);
    const std::int32_t foto = t.IndiceCampo("Foto");
    TImageBD cargado, otro;
    ASSERT_TRUE(cargado.CargaDeTabla(&t, 0, foto)) << c.que;
    TImageBD* guarda = c.accion(cargado, otro);
    ASSERT_TRUE(guarda->GuardaEnTabla(&t, 0, foto, c.formato, c.calidad)) << c.que;

    // A third table reads the file again, so the check sees what GuardaEnTabla actually wrote.
    tTablaRAM leida("fotos", ruta, "", bdSQLite, /*cargarYa=*/true, /*leerBlobs=*/true);
    const tBlobQuz bytes = leida.ValorStream(0, foto);
    ASSERT_NE(bytes, nullptr) << c.que;
    const QByteArray guardados(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    switch (c.esperado) {
      case LosMismos:
        EXPECT_TRUE(guardados == c.almacenado) << c.que << ": the stored bytes stay (" << c.almacenado.size()
                                               << " bytes stored, " << guardados.size() << " now)";
        break;
      case OtroJPEG:
        EXPECT_NE(guardados, c.almacenado) << c.que;
        // A new JPEG must differ from the stored bytes and begin with FF D8 FF.
        EXPECT_TRUE(guardados.startsWith("\xFF\xD8\xFF")) << c.que << ": a new JPEG";
        break;
      case UnPNG: EXPECT_TRUE(guardados.startsWith("\x89PNG")) << c.que; break;
    }
    // Every outcome, the pasted blue picture included, must still decode to 40 x 30.
    EXPECT_EQ(Decodifica(bytes).size(), Dibujo().size()) << c.que;
  }
}

}  // namespace
