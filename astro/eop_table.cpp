#include "astro/eop_table.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>

#include "data/core/errors.h"
#include "data/core/ram_table.h"
#include "toolkit/core/program.h"

namespace astro {

namespace {

// Whole-day date-time numbers of 0001-01-01 and 9999-12-31.
constexpr double kPrimerDiaValido = -693593.0;
constexpr double kUltimoDiaValido = 2958465.0;

bool EsDiaDeTabla(double fecha) {
  return std::isfinite(fecha) && fecha == std::trunc(fecha) && fecha >= kPrimerDiaValido && fecha <= kUltimoDiaValido;
}

std::mutex& CerrojoTabla() {
  static std::mutex m;
  return m;
}

struct EstadoEOP {
  std::unique_ptr<bd::tTablaRAM> tabla;
  bool tablaLeida = false;
  std::shared_ptr<const TTablaEOPDias> dias;
  bool diasListos = false;
};

EstadoEOP& Estado() {
  static EstadoEOP estado;
  return estado;
}

// The table of a file; null when it is not there or the table layer refuses it.
std::unique_ptr<bd::tTablaRAM> LeeTabla(const std::string& ruta) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(ruta, ec)) return nullptr;
  try {
    return std::make_unique<bd::tTablaRAM>("eopc04", ruta, "", bd::bdTexto, true, false);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Under the lock.
bd::tTablaRAM* TablaEOPBloqueada(bool recargar) {
  EstadoEOP& e = Estado();
  if (recargar || !e.tablaLeida) {
    e.tabla = LeeTabla(RutaTablaEOP());
    e.tablaLeida = true;
    e.diasListos = false;
  }
  return e.tabla.get();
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

std::string RutaTablaEOP() { return tk::CarpetaPrograma() + "tablas/eopc04.txt"; }

bd::tTablaRAM* TablaEOP(bool recargar) {
  std::lock_guard<std::mutex> bloqueo(CerrojoTabla());
  return TablaEOPBloqueada(recargar);
}

std::vector<TFilaEOP> FilasTablaEOP(const bd::tTablaRAM& tabla) {
  std::vector<TFilaEOP> filas;
  const int fecha = tabla.IndiceCampo("Fecha", /*muestraError=*/false);
  const int valor = tabla.IndiceCampo("Valor", /*muestraError=*/false);
  if (fecha < 0 || valor < 0) return filas;
  filas.reserve(tabla.Registros.size());
  for (const bd::tRegistroBD& r : tabla.Registros) {
    if (static_cast<std::size_t>(std::max(fecha, valor)) >= r.Celdas.size()) continue;
    // A cell that is no date or no number leaves its row out; the day then borrows its
    // neighbour's value.
    try {
      filas.push_back({r.Celdas[static_cast<std::size_t>(fecha)].ComoFechaHora(),
                       r.Celdas[static_cast<std::size_t>(valor)].ComoRealDef(std::nan(""))});
    } catch (const bd::EQuz&) {
    }
  }
  return filas;
}

std::shared_ptr<const TTablaEOPDias> CargaTablaEOPDias(const std::string& ruta) {
  const std::unique_ptr<bd::tTablaRAM> tabla = LeeTabla(ruta);
  if (!tabla) return nullptr;
  return std::make_shared<TTablaEOPDias>(FilasTablaEOP(*tabla));
}

std::shared_ptr<const TTablaEOPDias> TablaEOPDias() {
  std::lock_guard<std::mutex> bloqueo(CerrojoTabla());
  EstadoEOP& e = Estado();
  if (!e.diasListos) {
    const bd::tTablaRAM* tabla = TablaEOPBloqueada(false);
    e.dias = tabla ? std::make_shared<TTablaEOPDias>(FilasTablaEOP(*tabla)) : nullptr;
    e.diasListos = true;
  }
  return e.dias;
}

void FijaTablaEOPDias(std::shared_ptr<const TTablaEOPDias> tabla) {
  std::lock_guard<std::mutex> bloqueo(CerrojoTabla());
  EstadoEOP& e = Estado();
  if (tabla) {
    e.dias = std::move(tabla);
    e.diasListos = true;
  } else {
    e.dias = nullptr;
    e.diasListos = false;
    e.tablaLeida = false;
    e.tabla.reset();
  }
}

}  // namespace astro
