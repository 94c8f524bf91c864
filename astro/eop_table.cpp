#include "astro/eop_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>

#include "data/core/errors.h"
#include "data/core/ram_table.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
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
    return std::make_unique<bd::tTablaRAM>("eopc04", ruta, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool SoloDigitos(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Numero(std::string_view digitos) {
  int n = 0;
  std::from_chars(digitos.data(), digitos.data() + digitos.size(), n);
  return n;
}

// One row of the shipped form, "yyyy/mm/dd<TAB>[-]digits[,digits]", read as the text-table
// layer reads it: the date as year, month and day, the number with its comma as the decimal
// point. False for a row of any other form or an impossible date.
bool FilaPropia(std::string_view linea, TFilaEOP& fila) {
  if (linea.size() < 12 || linea[4] != '/' || linea[7] != '/' || linea[10] != '\t') return false;
  const std::string_view anyo = linea.substr(0, 4), mes = linea.substr(5, 2), dia = linea.substr(8, 2);
  if (!SoloDigitos(anyo) || !SoloDigitos(mes) || !SoloDigitos(dia)) return false;
  // A first field that could be a day ("0017/01/07") is read day first by the date reader.
  if (Numero(anyo) < 1000) return false;
  fila.Fecha = tk::CreaFecha(Numero(dia), Numero(mes), Numero(anyo), tk::kSinFecha);
  if (fila.Fecha == tk::kSinFecha) return false;
  std::string_view numero = linea.substr(11);
  const bool negativo = numero.front() == '-';
  if (negativo) numero.remove_prefix(1);
  const std::size_t coma = numero.find(',');
  if (numero.size() > 30 || !SoloDigitos(numero.substr(0, coma))) return false;
  if (coma != std::string_view::npos && !SoloDigitos(numero.substr(coma + 1))) return false;
  char texto[32];
  std::size_t n = 0;
  for (const char c : numero) texto[n++] = c == ',' ? '.' : c;
  double v = 0;
  const auto r = std::from_chars(texto, texto + n, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != texto + n || !std::isfinite(v)) return false;
  fila.Valor = negativo ? -v : v;
  return true;
}

// The shipped table read straight, without the text-table layer: the header
// "Fecha(*date)<TAB>Valor(real)" and rows of the form FilaPropia reads, each line ending in
// CR LF or LF. Nothing (not an empty list) for a file of any other form, which is then read as
// any text table; so is a missing one.
std::optional<std::vector<TFilaEOP>> FilasFormaPropia(const std::string& ruta) {
  std::string texto;
  if (!tk::LeeFicheroTexto(ruta, texto)) return std::nullopt;
  std::vector<TFilaEOP> filas;
  filas.reserve(texto.size() / 20);
  std::string_view resto = texto;
  bool cabecera = true;
  while (!resto.empty()) {
    const std::size_t fin = resto.find('\n');
    if (fin == std::string_view::npos) return std::nullopt;
    std::string_view linea = resto.substr(0, fin);
    resto.remove_prefix(fin + 1);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    if (cabecera) {
      if (linea != "Fecha(*date)\tValor(real)") return std::nullopt;
      cabecera = false;
      continue;
    }
    TFilaEOP fila;
    if (!FilaPropia(linea, fila)) return std::nullopt;
    filas.push_back(fila);
  }
  if (cabecera) return std::nullopt;
  return filas;
}

// The day table of a file: straight when it has the shipped form, else through the text-table
// layer (`tabla` gives that table, loading it when needed); null when there is no table.
template <class Tabla>
std::shared_ptr<const TTablaEOPDias> DiasDe(const std::string& ruta, Tabla tabla) {
  if (std::shared_ptr<const TTablaEOPDias> propia = LeeTablaEOPFormaPropia(ruta)) return propia;
  const bd::tTablaRAM* t = tabla();
  return t ? std::make_shared<TTablaEOPDias>(FilasTablaEOP(*t)) : nullptr;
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
  std::unique_ptr<bd::tTablaRAM> leida;
  return DiasDe(ruta, [&] {
    leida = LeeTabla(ruta);
    return leida.get();
  });
}

std::shared_ptr<const TTablaEOPDias> LeeTablaEOPFormaPropia(const std::string& ruta) {
  std::optional<std::vector<TFilaEOP>> filas = FilasFormaPropia(ruta);
  return filas ? std::make_shared<TTablaEOPDias>(*filas) : nullptr;
}

std::shared_ptr<const TTablaEOPDias> TablaEOPDias() {
  std::lock_guard<std::mutex> bloqueo(CerrojoTabla());
  EstadoEOP& e = Estado();
  if (!e.diasListos) {
    e.dias = DiasDe(RutaTablaEOP(), [] { return TablaEOPBloqueada(false); });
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
