#pragma once
// The per-chart memo of the ephemeris seam, one of the fast paths (fast_paths.h holds the
// others and the switches). Defined here whole so the chart computation, its one user, calls it
// directly.

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "astro/chart_points.h"
#include "astro/ephemeris.h"
#include "astro/time_scales.h"

namespace astro::fast {

// False on the plain evaluation.
bool MemoCartaActivo();

// One chart asks the same positions many times: the retrograde test, the applying test and the
// Part of Fortune all look one step ahead, and the Sun and Moon serve several results. This
// ephemeris answers each (instant, code) and (instant, place) once from the one it wraps, so
// every result is the one the wrapped ephemeris gives; positions asked for several moments go
// to the wrapped one together.
// On the plain evaluation (FuerzaEvaluacionPlana) it asks the wrapped one every question, one
// moment at a time.
class TEfemerideMemo final : public Efemeride {
 public:
  explicit TEfemerideMemo(const Efemeride& base) : base_(base), activo_(MemoCartaActivo()) {
    if (activo_) instantes_.reserve(16);
  }

  bool Posicion(const TFechaJuliana& F, int code, double& lon) const override {
    if (!activo_ || code < 0 || code > kUltimoAstro) return base_.Posicion(F, code, lon);
    TInstante& i = Busca(F);
    if (!i.hecho[code]) {
      double l = 0;
      const bool ok = base_.Posicion(F, code, l);  // a refused code throws and caches nothing
      i.hecho.set(code);
      i.ok[code] = ok;
      i.lon[code] = l;
    }
    lon = i.lon[code];
    return i.ok[code];
  }

  void Posiciones(const TFechaJuliana* F, int n, int code, double* lon, bool* ok) const override {
    if (!activo_) {
      for (int k = 0; k < n; ++k) ok[k] = base_.Posicion(F[k], code, lon[k]);
      return;
    }
    if (code < 0 || code > kUltimoAstro) return base_.Posiciones(F, n, code, lon, ok);
    // The moments not known yet, asked together.
    constexpr int kLote = 4;
    for (int desde = 0; desde < n; desde += kLote) {
      const int cuantos = std::min(kLote, n - desde);
      TFechaJuliana faltan[kLote];
      int indice[kLote];
      int m = 0;
      for (int k = 0; k < cuantos; ++k) {
        if (!Busca(F[desde + k]).hecho[code]) {
          faltan[m] = F[desde + k];
          indice[m++] = desde + k;
        }
      }
      if (m > 0) {
        double l[kLote] = {};
        bool bien[kLote] = {};
        base_.Posiciones(faltan, m, code, l, bien);  // a refused code throws and caches nothing
        for (int j = 0; j < m; ++j) {
          TInstante& i = Busca(F[indice[j]]);
          i.hecho.set(code);
          i.ok[code] = bien[j];
          i.lon[code] = l[j];
        }
      }
    }
    for (int k = 0; k < n; ++k) {
      const TInstante& i = Busca(F[k]);
      lon[k] = i.lon[code];
      ok[k] = i.ok[code];
    }
  }

  void Prepara(const TFechaJuliana* F, int n) const override {
    if (activo_) base_.Prepara(F, n);
  }

  bool Casas(const TFechaJuliana& F, double lat, double lon, std::array<double, 12>& cuspides) const override {
    if (!activo_) return base_.Casas(F, lat, lon, cuspides);
    TInstante& i = Busca(F);
    if (!i.casasHechas || i.latCasas != lat || i.lonCasas != lon) {
      i.casasOk = base_.Casas(F, lat, lon, i.casas);
      i.casasHechas = true;
      i.latCasas = lat;
      i.lonCasas = lon;
    }
    cuspides = i.casas;
    return i.casasOk;
  }

  bool CasasAsentadas(const TFechaJuliana& F, double lat, double lon,
                      const std::array<double, 12>& cuspides) const override {
    return base_.CasasAsentadas(F, lat, lon, cuspides);
  }

  bool Angulos(const TFechaJuliana& F, double lat, double lon, double& asc, double& mc) const override {
    if (!activo_) return base_.Angulos(F, lat, lon, asc, mc);
    TInstante& i = Busca(F);
    if (i.casasHechas && i.latCasas == lat && i.lonCasas == lon) {
      asc = i.casas[0];
      mc = i.casas[9];
      return i.casasOk;
    }
    if (!i.angulosHechos || i.latAngulos != lat || i.lonAngulos != lon) {
      i.angulosOk = base_.Angulos(F, lat, lon, i.asc, i.mc);
      i.angulosHechos = true;
      i.latAngulos = lat;
      i.lonAngulos = lon;
    }
    asc = i.asc;
    mc = i.mc;
    return i.angulosOk;
  }

 private:
  struct TInstante {
    TFechaJuliana F;
    std::bitset<kUltimoAstro + 1> hecho;
    std::bitset<kUltimoAstro + 1> ok;
    std::array<double, kUltimoAstro + 1> lon{};
    bool casasHechas = false;
    bool casasOk = false;
    double latCasas = 0;
    double lonCasas = 0;
    std::array<double, 12> casas{};
    bool angulosHechos = false;
    bool angulosOk = false;
    double latAngulos = 0;
    double lonAngulos = 0;
    double asc = 0;
    double mc = 0;
  };

  static bool MismoInstante(const TFechaJuliana& a, const TFechaJuliana& b) {
    return a.FechaHora == b.FechaHora && a.JDUT == b.JDUT && a.JDTT == b.JDTT;
  }

  TInstante& Busca(const TFechaJuliana& F) const {
    for (TInstante& i : instantes_)
      if (MismoInstante(i.F, F)) return i;
    instantes_.emplace_back();
    instantes_.back().F = F;
    return instantes_.back();
  }

  const Efemeride& base_;
  const bool activo_;
  mutable std::vector<TInstante> instantes_;
};

}  // namespace astro::fast
