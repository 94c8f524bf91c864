/*
 * Gives a body's longitude at a moment by linear interpolation in tables embedded as resources. A
 * tab-separated manifest lists one row per body and span of years, naming a file of little-endian
 * 32-bit integers, each a longitude in hundred-thousandths of a degree, spaced a fixed number of
 * days apart from 1 January of the first year. The index of rows is built from the manifest on the
 * first SeriesTabuladas call, unless CreaTablasLongitudesDesde set it first. Each bad row shows an
 * error box and is skipped, and the others still load.
 */
#include "astro/tabulated.h"

#include <QByteArray>
#include <QResource>
#include <QString>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "astro/angles.h"
#include "toolkit/core/civil_days.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/messages.h"

// The embedded rows live in an object of the static library; this reference links it in.
static void IniciaRecursosLongitudes() { Q_INIT_RESOURCE(astro_longitudes); }

namespace astro {

namespace {

constexpr const char* kCarpetaRecursos = ":/astro/longitudes/";

std::vector<TSerieTabulada>& Indice() {
  static std::vector<TSerieTabulada> indice;
  return indice;
}

// The flag is kept apart from the vector, so an index that came out empty counts as built and is
// not loaded again on every call.
bool& IndiceCreado() {
  static bool creado = false;
  return creado;
}

// Bytes of an embedded file; `enSitio` when they are the resource's own, valid for the
// program's life (stored uncompressed, as the build asks), else a copy uncompressed here.
QByteArray DatosRecurso(const std::string& ruta, bool& ok, bool* enSitio = nullptr) {
  QResource recurso(QString::fromStdString(ruta));
  ok = recurso.isValid();
  const bool comprimido = ok && recurso.compressionAlgorithm() != QResource::NoCompression;
  if (enSitio) *enSitio = ok && !comprimido;
  if (!ok) return {};
  // The uncompressed copy is owned by the returned array, while fromRawData only points into the
  // resource's bytes.
  if (comprimido) return recurso.uncompressedData();
  return QByteArray::fromRawData(reinterpret_cast<const char*>(recurso.data()), static_cast<qsizetype>(recurso.size()));
}

// Empty fields are kept: "a\t\tb" gives three fields and a trailing tab gives an empty last one.
std::vector<std::string_view> Campos(std::string_view linea) {
  std::vector<std::string_view> campos;
  size_t inicio = 0;
  for (;;) {
    const size_t tab = linea.find('\t', inicio);
    campos.push_back(linea.substr(inicio, tab == std::string_view::npos ? std::string_view::npos : tab - inicio));
    if (tab == std::string_view::npos) return campos;
    inicio = tab + 1;
  }
}

template <typename T>
bool LeeNumero(std::string_view texto, T& valor) {
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The whole text must be the number, so "12x" and "" both fail.
  return error == std::errc() && fin == texto.data() + texto.size();
}

// MANIFEST.tsv row: fila astro anyo_desde anyo_hasta paso_dias valores fichero sha256.
bool LeeFilaManifiesto(std::string_view linea, TSerieTabulada& serie, size_t& cuenta, std::string& fichero) {
  const auto c = Campos(linea);
  // Only the first seven fields are read; the hash field is not checked.
  if (c.size() < 7) return false;
  if (!LeeNumero(c[1], serie.Astro) || !LeeNumero(c[2], serie.AnyoDesde) || !LeeNumero(c[3], serie.AnyoHasta) ||
      !LeeNumero(c[4], serie.PasoDias) || !LeeNumero(c[5], cuenta))
    return false;
  fichero = std::string(c[6]);
  // A zero or negative step would divide by zero in LongitudTabulada and is rejected here.
  return serie.PasoDias > 0 && !fichero.empty();
}

// Calendar year of the whole-day part of a date-time (1899-12-29 06:00 is -1.25).
int AnyoCivil(double fechaHora) {
  // Truncating toward zero takes -1.25 to day -1, because negative values carry the time of day as
  // a positive fraction of that day.
  const auto dias = static_cast<int64_t>(std::trunc(fechaHora));
  return static_cast<int>(tk::CivilDesdeDias(dias + tk::kDia0DesdeUnix).anyo);
}

// Interval k of a row: values k and k + 1, instants t0 = start + k × step and t1 = t0 + step.
struct SituaIntervalo {
  double inicio;
  double paso;
  int64_t k = 0;
  double t0 = 0.0;
  double t1 = 0.0;

  // t0 is recomputed from the start on each move, so stepping k forward or back adds no rounding
  // drift.
  void operator()(int64_t nuevoK) {
    k = nuevoK;
    t0 = tk::SumaDias(inicio, static_cast<double>(k) * paso);
    t1 = tk::SumaDias(t0, paso);
  }
};

}  // namespace

TValoresTabulados::TValoresTabulados(std::vector<double> valores) : propios_(std::move(valores)) {}

TValoresTabulados TValoresTabulados::EnSitio(const unsigned char* datos, std::size_t cuenta) {
  TValoresTabulados v;
  v.crudos_ = datos;
  v.cuenta_ = cuenta;
  return v;
}

double TValoresTabulados::operator[](std::size_t i) const {
  if (!crudos_) return propios_[i];
  // Four bytes per value: the integer 12345678 reads as 123.45678°.
  return qFromLittleEndian<qint32>(crudos_ + 4 * i) / 100000.0;
}

void CreaTablasLongitudes() {
  IniciaRecursosLongitudes();
  std::vector<TSerieTabulada> series;
  bool ok = false;
  const QByteArray manifiesto = DatosRecurso(std::string(kCarpetaRecursos) + "MANIFEST.tsv", ok);
  // The empty text that follows adds no rows, so the index ends up empty and marked built.
  if (!ok) tk::MsgError("No se ha encontrado la tabla de longitudes MANIFEST.tsv");
  std::string_view texto(manifiesto.constData(), static_cast<size_t>(manifiesto.size()));
  bool cabecera = true;
  while (!texto.empty()) {
    const size_t fin = texto.find('\n');
    std::string_view linea = texto.substr(0, fin);
    texto = fin == std::string_view::npos ? std::string_view() : texto.substr(fin + 1);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    // The first line is the header; blank lines and a trailing newline are skipped.
    if (cabecera || linea.empty()) {
      cabecera = false;
      continue;
    }
    TSerieTabulada serie;
    size_t cuenta = 0;
    std::string fichero;
    if (!LeeFilaManifiesto(linea, serie, cuenta, fichero)) {
      tk::MsgError("Fila no válida en la tabla de longitudes MANIFEST.tsv: " + std::string(linea));
      continue;
    }
    bool enSitio = false;
    const QByteArray datos = DatosRecurso(kCarpetaRecursos + fichero, ok, &enSitio);
    // The file must hold exactly four bytes per value the manifest declares.
    if (!ok || static_cast<size_t>(datos.size()) != cuenta * 4) {
      tk::MsgError("La tabla de longitudes " + fichero + " falta o no tiene " + std::to_string(cuenta) + " valores");
      continue;
    }
    const TValoresTabulados enDatos =
        TValoresTabulados::EnSitio(reinterpret_cast<const unsigned char*>(datos.constData()), cuenta);
    // In-place values point at resource bytes that live for the whole program; otherwise the bytes
    // die with `datos` at the end of this pass, so they are copied into doubles first.
    if (enSitio) {
      serie.Valores = enDatos;
    } else {
      // These bytes go with `datos`: the values are kept.
      std::vector<double> valores(cuenta);
      for (size_t i = 0; i < cuenta; ++i) valores[i] = enDatos[i];
      serie.Valores = std::move(valores);
    }
    series.push_back(std::move(serie));
  }
  CreaTablasLongitudesDesde(std::move(series));
}

void CreaTablasLongitudesDesde(std::vector<TSerieTabulada> series) {
  Indice() = std::move(series);
  IndiceCreado() = true;
}

const std::vector<TSerieTabulada>& SeriesTabuladas() {
  // The index is built on first use.
  if (!IndiceCreado()) CreaTablasLongitudes();
  return Indice();
}

bool LongitudTabulada(double fechaHoraUTC, int code, double& lon) {
  // Years 1..9999 only; anything else (NaN, the no-value marker) has no row.
  if (!(std::fabs(fechaHoraUTC) < 3000000.0)) return false;
  const int anyo = AnyoCivil(fechaHoraUTC);
  for (const TSerieTabulada& serie : SeriesTabuladas()) {
    if (serie.Astro != code || anyo < serie.AnyoDesde || anyo > serie.AnyoHasta) continue;
    const double inicio = tk::PrimeroDeAnyo(serie.AnyoDesde);
    // Returns at the first row matching body and year rather than trying later rows.
    if (inicio == tk::kSinFecha || !(serie.PasoDias > 0)) return false;
    const double pasos = tk::DiferenciaDias(fechaHoraUTC, inicio) / serie.PasoDias;
    // Keeps the conversion to int64_t within range.
    if (!(std::fabs(pasos) < 1e15)) return false;
    SituaIntervalo intervalo{inicio, serie.PasoDias};
    // Truncation and rounding in the day sums can leave k one step off; the two loops below walk
    // it until t0 <= moment <= t1.
    intervalo(static_cast<int64_t>(std::trunc(pasos)));
    while (tk::EsPosterior(intervalo.t0, fechaHoraUTC)) intervalo(intervalo.k - 1);
    while (tk::EsPosterior(fechaHoraUTC, intervalo.t1)) intervalo(intervalo.k + 1);
    // A row whose values stop before the moment (or start after it) gives no value.
    if (intervalo.k < 0 || intervalo.k + 1 >= static_cast<int64_t>(serie.Valores.size())) return false;
    double a = serie.Valores[static_cast<size_t>(intervalo.k)];
    double b = serie.Valores[static_cast<size_t>(intervalo.k + 1)];
    // Example: a = 359.9 and b = 0.1 give b = 360.1, so the line runs through 0° instead of back
    // across the circle.
    if (a - b > 180) b += 360;  // forward through 0°
    if (b - a > 180) a += 360;  // backward through 0° (retrograde, the true node)
    // The weights are the times to the opposite end, so the moment t0 gives a, t1 gives b and the
    // midpoint their mean; ReduceGrados brings 360.0 back to 0.
    lon = ReduceGrados(
        (b * tk::DiferenciaDias(fechaHoraUTC, intervalo.t0) + a * tk::DiferenciaDias(intervalo.t1, fechaHoraUTC)) /
        tk::DiferenciaDias(intervalo.t1, intervalo.t0));
    return true;
  }
  // No row holds this body for this year.
  return false;
}

bool LongitudTabulada(const TFechaJuliana& F, int code, double& lon) {
  return LongitudTabulada(F.FechaHora, code, lon);
}

}  // namespace astro
