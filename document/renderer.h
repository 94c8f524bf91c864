#pragma once
// Page renderer helpers: the printer as the renderer sees it, the screen fitting of a page
// and ring-sector polygons. The drawing itself is tDoc's (RenderPage, DrawItem, DrawPage,
// RenderPageToBitmap, CopyPageBitmap, SetCanvas).

#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPointF>
#include <QRect>
#include <string>
#include <vector>

namespace doc {

// The printer of printer mode. tDoc.Canvas paints on it with its origin at the printable
// area's top-left corner, as QPrinter's painter does.
class tImpresoraDoc {
 public:
  virtual ~tImpresoraDoc() = default;
  // The physical paper in device pixels (its right and bottom are the paper size).
  virtual QRect PaperRect() const = 0;
  // The printable area in device pixels; its left and top are the paper offsets.
  virtual QRect PageRect() const = 0;
  // Ends the job without printing what is left of it.
  virtual void Abort() = 0;

  // The print job (PrintPages): the device a painter opens to start it (null: it cannot
  // print), the job's title and copies set portrait before it starts, and the next sheet.
  // Closing the painter ends the job.
  virtual QPaintDevice* Device() { return nullptr; }
  virtual void SetJob(const std::string& /*title*/, int /*copies*/) {}
  virtual bool NewPage() { return false; }
};

// A printer of fixed rectangles over any paint device (a QImage or a QPdfWriter); Abort only
// notes that it was called. With a device it can print a job: SetJob notes title and copies,
// NewPage turns the sheet of a paged device.
class tImpresoraFija final : public tImpresoraDoc {
 public:
  tImpresoraFija(QRect papel, QRect area, QPaintDevice* dispositivo = nullptr)
      : Papel(papel), Area(area), Dispositivo(dispositivo) {}
  QRect PaperRect() const override { return Papel; }
  QRect PageRect() const override { return Area; }
  void Abort() override { Abortada = true; }
  QPaintDevice* Device() override { return Dispositivo; }
  void SetJob(const std::string& title, int copies) override {
    Titulo = title;
    Copias = copies;
  }
  bool NewPage() override {
    auto* paginado = dynamic_cast<QPagedPaintDevice*>(Dispositivo);
    return paginado && paginado->newPage();
  }

  QRect Papel, Area;
  QPaintDevice* Dispositivo = nullptr;  // not owned
  bool Abortada = false;
  std::string Titulo;
  int Copias = 0;
};

// A page of `anchoPagina` x `altoPagina` cm fitted into a canvas of `anchoLienzo` x
// `altoLienzo` pixels: F pixels per cm (the largest that fits), the fitted size in pixels and
// the page origin: centred ((canvas - [fitted]) div 2) plus the user offsets.
struct tAjustePantalla {
  double F = 0;
  double AnchoAjustado = 0, AltoAjustado = 0;
  int X0 = 0, Y0 = 0;
};
tAjustePantalla AjustaPaginaPantalla(int anchoLienzo, int altoLienzo, double anchoPagina, double altoPagina, int desplX,
                                     int desplY);

// Segments of an arc of `grados` degrees at radius `radio` (device units): one per 150
// degree-units, rounded, at least 5.
int SegmentosSector(double grados, double radio);

// The closed outline of a ring sector around (cx, cy), device units with y downwards: along
// the larger radius from `inicio` to `fin` (degrees anticlockwise from the positive x axis;
// `fin` raised by 360 while below `inicio`), then back along the smaller radius.
std::vector<QPointF> PoligonoSector(double cx, double cy, double radio1, double radio2, double inicio, double fin);

}  // namespace doc
