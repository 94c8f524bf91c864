#include "app/start_preload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

#include "astro/eop_table.h"

TPrecargaArranque::TPrecargaArranque()
    : FRutaEOP(astro::RutaTablaEOP()), FCarpetaSimbolos(informes::CarpetaSimbolos()) {
  try {
    FHilo = std::thread([this] { Trabaja(); });
  } catch (const std::system_error&) {
    // No thread: every module reads its files when first asked, as without a preload.
    FLeidos = true;
    FOrden = TOrden::Termina;
  }
}

TPrecargaArranque::~TPrecargaArranque() {
  if (FEntregada) informes::CacheSimbolosEnCamino(nullptr);
  Recoge();
}

void TPrecargaArranque::Trabaja() {
  // The font configuration (its files and caches) is what Qt's first font lookup waits for
  // longest; made here, that lookup finds it ready.
  FcInit();
  FEOP = astro::LeeTablaEOPFormaPropia(FRutaEOP);
  FSimbolos = informes::LeeSimbolos(FCarpetaSimbolos);
  std::unique_lock<std::mutex> bloqueo(FCerrojo);
  FLeidos = true;
  FAviso.notify_all();
  // Decoding pictures needs the application object: Qt's image readers are set up with it.
  FAviso.wait(bloqueo, [this] { return FOrden != TOrden::Espera; });
  if (FOrden != TOrden::Decodifica) return;
  bloqueo.unlock();
  FSimbolos.Decodifica(FParar);
}

void TPrecargaArranque::Ordena(TOrden orden) {
  const std::lock_guard<std::mutex> bloqueo(FCerrojo);
  if (FOrden == TOrden::Espera) FOrden = orden;
  FAviso.notify_all();
}

informes::TSimbolosLeidos TPrecargaArranque::Recoge() {
  FParar = true;
  Ordena(TOrden::Termina);
  if (FHilo.joinable()) FHilo.join();
  return std::move(FSimbolos);
}

void TPrecargaArranque::Entrega() {
  if (FEntregada) return;
  FEntregada = true;
  {
    std::unique_lock<std::mutex> bloqueo(FCerrojo);
    FAviso.wait(bloqueo, [this] { return FLeidos; });
  }
  // A table of another form, or none, is read by its module on first use.
  if (FEOP) astro::FijaTablaEOPDias(std::move(FEOP));
  informes::CacheSimbolosEnCamino([this] { return Recoge(); });
  Ordena(TOrden::Decodifica);
}
