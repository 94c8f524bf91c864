// The program's main window for the benchmarks: a first run at Madrid, offscreen, with its
// settings in a folder of its own; no box is waited for and the version check asks nobody.
// Make it after the application and destroy it before.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/chart_paint_box.h"
#include "app/form_menu_fuerzas.h"
#include "app/nueva_version.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"
#include "toolkit/gui/controls.h"

namespace banco {

// Counts the paint events a widget receives; each is painted once the event loop turn that
// delivered it returns.
class TCuentaPintados : public QObject {
 public:
  int Pintados = 0;
  bool eventFilter(QObject*, QEvent* evento) override {
    if (evento->type() == QEvent::Paint) ++Pintados;
    return false;
  }
};

class TVentanaBanco {
 public:
  TVentanaBanco() {
    // The tables and glyphs copied beside the executable.
    tk::FijaIdentidadPrograma("Merivant", tk::CarpetaPrograma());
    if (!tk::RegistraProgramaIni(carpeta_.path().toStdString() + "/Merivant.ini")) std::abort();
    tk::EscribeIni("OpcUsuario", "PaisAlInicio", "ES");
    tk::EscribeIni("OpcUsuario", "PoblacionAlInicio", "Madrid");
    TFormMenuFuerzas::EjecutaDialogo = [](QDialog&) { return 0; };
    FijaConsultaFechaWeb([](const std::string&, double&) { return false; });
    ventana_ = std::make_unique<TFormMenuFuerzas>();
    tk::FindControl(ventana_.get(), "ImagenDoc")->installEventFilter(&pintados_);
    ventana_->show();
    EsperaPintado(0);
  }
  ~TVentanaBanco() { ventana_.reset(); }
  TVentanaBanco(const TVentanaBanco&) = delete;
  TVentanaBanco& operator=(const TVentanaBanco&) = delete;

  TFormMenuFuerzas& Ventana() { return *ventana_; }
  // The window's control of that object name, as the user finds it; null when none.
  template <class T>
  T* Control(const char* nombre) const {
    return tk::FindControl<T>(ventana_.get(), nombre);
  }
  int PintadosRueda() const { return pintados_.Pintados; }

  // Runs the event loop until the wheel's box has been painted more than `antes` times;
  // false when nothing was painted after many turns.
  bool EsperaPintado(int antes) {
    for (int vuelta = 0; vuelta < 100000; ++vuelta) {
      QCoreApplication::processEvents();
      if (pintados_.Pintados > antes) return true;
    }
    return false;
  }

 private:
  QTemporaryDir carpeta_;
  TCuentaPintados pintados_;
  std::unique_ptr<TFormMenuFuerzas> ventana_;
};

}  // namespace banco
