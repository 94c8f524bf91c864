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
  }
}

TPrecargaArranque::~TPrecargaArranque() {
  if (FEntregada) informes::CacheSimbolosEnCamino(nullptr);
  Espera();
}

void TPrecargaArranque::Trabaja() {
  // The font configuration (its files and caches) is what Qt's first font lookup waits for
  // longest; made here, that lookup finds it ready.
  FcInit();
  FEOP = astro::LeeTablaEOPFormaPropia(FRutaEOP);
  FSimbolos = informes::LeeSimbolos(FCarpetaSimbolos);
  // Decoded here, on the core the application object leaves idle, until Entrega wants them.
  informes::DecodificaSimbolos(FSimbolos, FBasta);
}

void TPrecargaArranque::Espera() {
  FBasta = true;
  if (FHilo.joinable()) FHilo.join();
}

void TPrecargaArranque::Entrega() {
  if (FEntregada) return;
  FEntregada = true;
  Espera();
  // A table of another form, or none, is read by its module on first use.
  if (FEOP) astro::FijaTablaEOPDias(std::move(FEOP));
  informes::CacheSimbolosEnCamino([this] { return std::move(FSimbolos); });
}
