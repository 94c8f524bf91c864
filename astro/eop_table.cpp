#include "astro/eop_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace astro {

namespace {

// Whole-day date-time numbers of 0001-01-01 and 9999-12-31.
constexpr double kPrimerDiaValido = -693593.0;
constexpr double kUltimoDiaValido = 2958465.0;

bool EsDiaDeTabla(double fecha) {
  return std::isfinite(fecha) && fecha == std::trunc(fecha) && fecha >= kPrimerDiaValido &&
         fecha <= kUltimoDiaValido;
}

std::mutex& CerrojoTabla() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const TTablaEOPDias>& TablaActual() {
  static std::shared_ptr<const TTablaEOPDias> tabla;
  return tabla;
}

}  // namespace

TTablaEOPDias::TTablaEOPDias(const std::vector<TFilaEOP>& filas) {
  double primero = std::numeric_limits<double>::infinity();
  double ultimo = -std::numeric_limits<double>::infinity();
  for (const TFilaEOP& f : filas) {
    if (!EsDiaDeTabla(f.Fecha) || std::isnan(f.Valor)) continue;
    primero = std::min(primero, f.Fecha);
    ultimo = std::max(ultimo, f.Fecha);
  }
  if (primero > ultimo) return;
  primerDia_ = static_cast<int64_t>(primero);
  valores_.assign(static_cast<std::size_t>(ultimo - primero) + 1, std::numeric_limits<double>::quiet_NaN());
  for (const TFilaEOP& f : filas) {
    if (!EsDiaDeTabla(f.Fecha) || std::isnan(f.Valor)) continue;
    double& v = valores_[static_cast<std::size_t>(static_cast<int64_t>(f.Fecha) - primerDia_)];
    if (std::isnan(v)) {
      v = f.Valor;
      ++filas_;
    }
  }
}

bool TTablaEOPDias::Valor(int64_t dia, double& segundos) const {
  if (dia < primerDia_ || dia - primerDia_ >= static_cast<int64_t>(valores_.size())) return false;
  const double v = valores_[static_cast<std::size_t>(dia - primerDia_)];
  if (std::isnan(v)) return false;
  segundos = v;
  return true;
}

std::shared_ptr<const TTablaEOPDias> TablaEOPDias() {
  std::lock_guard<std::mutex> bloqueo(CerrojoTabla());
  return TablaActual();
}

void FijaTablaEOPDias(std::shared_ptr<const TTablaEOPDias> tabla) {
  std::lock_guard<std::mutex> bloqueo(CerrojoTabla());
  TablaActual() = std::move(tabla);
}

}  // namespace astro
