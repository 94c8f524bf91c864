#include "astro/tz_rules.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "astro/historic_rules.h"
#include "astro/tz_seconds.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

// Translatable texts: identifier and Spanish default.
struct TTextoTraducible {
  const char* id;
  const char* defecto;
};
constexpr TTextoTraducible kErrorCarga{"serrorcargazonashorariasp",
                                       "No se han podido cargar los datos de zonas horarias."};
constexpr TTextoTraducible kErrorZona{"serrornozonahorariap", "No se encuentra la zona horaria."};
constexpr TTextoTraducible kReinstalar{"spodrianecesitarreinstalarp",
                                       "Podría ser necesario reinstalar el programa para solucionarlo."};

std::string Texto(const TTextoTraducible& t) { return tk::Traduce(t.id, t.defecto); }

constexpr int64_t kMinSeg = INT64_MIN / 4;
constexpr int64_t kMaxSeg = INT64_MAX / 4;

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

bool EsUniversal(char tipo) { return tipo == 'u' || tipo == 'g' || tipo == 'z'; }

void TzParseAtSeg(std::string_view texto, int32_t& segundos, char& tipo) {
  if (texto.find('s') != std::string_view::npos) {
    tipo = 's';
  } else if (texto.find('u') != std::string_view::npos) {
    tipo = 'u';
  } else if (texto.find('g') != std::string_view::npos) {
    tipo = 'g';
  } else if (texto.find('z') != std::string_view::npos) {
    tipo = 'z';
  } else {
    tipo = 'w';
  }
  segundos = TzParseSeconds(tk::QuitaCaracteres(texto, "wsugz"));
}

// Days since 1970-01-01 of the ON field in that year and month.
int64_t DiaRegla(int64_t anyo, int mes, const TDiaReglaTz& dia) {
  return tk::DiasDesdeCivil(anyo, static_cast<unsigned>(mes), 1) + TzRuleDay(static_cast<int>(anyo), mes, dia) - 1;
}

// Local seconds (on the rule's own clock) of the rule's change in a year.
int64_t LocalRegla(const TReglaTz& r, int64_t anyo) { return DiaRegla(anyo, r.Mes, r.Dia) * kSegundosDia + r.HoraSeg; }

void ParseEntrada(const std::vector<std::string>& c, std::size_t i, TEntradaZonaTz& e) {
  e.OffsetSeg = TzParseSeconds(c[i]);
  e.Offset = e.OffsetSeg / 3600.0;
  e.Reglas = c[i + 1];
  e.Formato = c[i + 2];
  const std::string& reglas = e.Reglas;
  if (reglas == "-") {
    e.TipoReglas = TipoReglasTz::Ninguna;
  } else if (!reglas.empty() &&
             (EsDigito(reglas[0]) || (reglas[0] == '-' && reglas.size() > 1 && EsDigito(reglas[1])))) {
    e.TipoReglas = TipoReglasTz::Cantidad;
    e.AhorroFijoSeg = TzParseSeconds(reglas);
  } else {
    e.TipoReglas = TipoReglasTz::Conjunto;
  }
  // UNTIL: YEAR [MONTH [DAY [TIME]]]; missing parts are month 1, day 1, time 0.
  const std::size_t u = i + 3;
  if (c.size() <= u) return;
  const int anyo = tk::TextoAEnteroDef(c[u], 9999);
  const int mes = c.size() > u + 1 ? TzMonthIndex(c[u + 1]) : 1;
  const TDiaReglaTz dia = c.size() > u + 2 ? TzParseDaySpec(c[u + 2]) : TDiaReglaTz{};
  int32_t hora = 0;
  char tipo = 'w';
  if (c.size() > u + 3) TzParseAtSeg(c[u + 3], hora, tipo);
  if (mes < 1 || anyo < 1 || anyo > 9999) return;  // an unreadable UNTIL never ends
  e.TieneHasta = true;
  e.TipoHasta = tipo;
  e.HastaLocalSeg = DiaRegla(anyo, mes, dia) * kSegundosDia + hora;
  e.Hasta = FechaHoraDeSegundos(e.HastaLocalSeg);
}

void ParseRegla(const std::vector<std::string>& c, TReglaTz& r) {
  r.Nombre = c[1];
  r.Desde = TzParseFrom(c[2]);
  r.Hasta = TzParseTo(c[3], r.Desde);
  r.Mes = TzMonthIndex(c[5]);
  r.Dia = TzParseDaySpec(c[6]);
  TzParseAtSeg(c[7], r.HoraSeg, r.TipoHora);
  r.Hora = r.HoraSeg / 86400.0;
  r.AhorroSeg = TzParseSeconds(c[8]);
  r.Ahorro = r.AhorroSeg / 3600.0;
  r.Letra = c.size() > 9 ? c[9] : std::string();
}

// What TzTrabajoHecho tells; relaxed, as the walks may run on several threads.
std::atomic<uint64_t> trabajoHecho{0};

// One change of a rule set, in UTC, with the saving it brings.
struct TCambio {
  int64_t utc;
  int32_t ahorro;
};

// The changes of a rule set around a year, in time order, as zic walks them: each rule's
// occurrences in min(TO, y+1), min(TO, y) and min(TO, y) - 1 within [FROM, TO]; year by year,
// the earliest pending change (UTC computed with the saving in force) comes next, the first
// in file order among equal instants. Only the wall-clock changes move with the saving, and
// all of them by the same amount, so the changes of each clock keep their order: the walk
// merges three lists sorted once, n log n instead of a scan per change.
void CambiosConjunto(const TDatosTz& datos, int conjunto, int32_t estandar, int64_t anyo,
                     std::vector<TCambio>& cambios) {
  struct TOcurrencia {
    int64_t anyo;
    int64_t local;
    const TReglaTz* regla;
  };
  std::vector<TOcurrencia> ocurrencias;
  for (int indice : datos.Conjuntos[static_cast<std::size_t>(conjunto)]) {
    const TReglaTz& r = datos.Reglas[static_cast<std::size_t>(indice)];
    if (r.Mes < 1 || r.Desde > r.Hasta) continue;
    const int64_t tope = std::min<int64_t>(r.Hasta, anyo);
    int64_t anyos[3] = {std::min<int64_t>(r.Hasta, anyo + 1), tope, tope - 1};
    for (int k = 0; k < 3; ++k) {
      const int64_t y = anyos[k];
      if (y < r.Desde || y > r.Hasta) continue;
      if ((k > 0 && y == anyos[0]) || (k > 1 && y == anyos[1])) continue;
      ocurrencias.push_back({y, LocalRegla(r, y), &r});
    }
  }
  trabajoHecho.fetch_add(ocurrencias.size() + 1, std::memory_order_relaxed);
  // 0 universal time, 1 standard time, 2 wall clock.
  auto reloj = [](const TReglaTz& r) { return EsUniversal(r.TipoHora) ? 0 : r.TipoHora == 'w' ? 2 : 1; };
  // By year, then clock, then local time; file order among equals.
  std::vector<std::size_t> orden(ocurrencias.size());
  for (std::size_t j = 0; j < orden.size(); ++j) orden[j] = j;
  std::sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
    const TOcurrencia& x = ocurrencias[a];
    const TOcurrencia& y = ocurrencias[b];
    if (x.anyo != y.anyo) return x.anyo < y.anyo;
    const int rx = reloj(*x.regla);
    const int ry = reloj(*y.regla);
    if (rx != ry) return rx < ry;
    if (x.local != y.local) return x.local < y.local;
    return a < b;
  });
  int32_t ahorro = 0;
  std::size_t inicio = 0;
  while (inicio < orden.size()) {
    const int64_t anyoGrupo = ocurrencias[orden[inicio]].anyo;
    // The year's three clocks: [limite[k], limite[k + 1]) of `orden`, walked from `siguiente`.
    std::size_t limite[4] = {inicio, inicio, inicio, inicio};
    std::size_t fin = inicio;
    while (fin < orden.size() && ocurrencias[orden[fin]].anyo == anyoGrupo) {
      const int k = reloj(*ocurrencias[orden[fin]].regla);
      for (int m = k + 1; m < 4; ++m) limite[m] = fin + 1;
      ++fin;
    }
    std::size_t siguiente[3] = {limite[0], limite[1], limite[2]};
    for (std::size_t n = inicio; n < fin; ++n) {
      int mejor = -1;
      std::size_t mejorJ = 0;
      int64_t mejorUtc = 0;
      for (int k = 0; k < 3; ++k) {
        if (siguiente[k] == limite[k + 1]) continue;
        const std::size_t j = orden[siguiente[k]];
        int64_t utc = ocurrencias[j].local;
        if (k > 0) utc -= estandar;
        if (k == 2) utc -= ahorro;
        if (mejor < 0 || utc < mejorUtc || (utc == mejorUtc && j < mejorJ)) {
          mejor = k;
          mejorJ = j;
          mejorUtc = utc;
        }
      }
      ++siguiente[mejor];
      ahorro = ocurrencias[mejorJ].regla->AhorroSeg;
      cambios.push_back({mejorUtc, ahorro});
    }
    inicio = fin;
  }
}

// The changes of the rule sets a question asks for, kept while it lasts: each of its
// candidate instants asks again for the same few sets and years. Each list is sorted by
// instant, equal instants in walk order.
class TMemoriaCambios {
 public:
  // Valid until the next call.
  const std::vector<TCambio>& Cambios(const TDatosTz& datos, int conjunto, int32_t estandar, int64_t anyo) {
    for (const TEntrada& e : entradas_)
      if (e.conjunto == conjunto && e.estandar == estandar && e.anyo == anyo) return e.cambios;
    TEntrada& e = entradas_.emplace_back(TEntrada{conjunto, estandar, anyo, {}});
    CambiosConjunto(datos, conjunto, estandar, anyo, e.cambios);
    std::stable_sort(e.cambios.begin(), e.cambios.end(),
                     [](const TCambio& a, const TCambio& b) { return a.utc < b.utc; });
    return e.cambios;
  }

 private:
  struct TEntrada {
    int conjunto;
    int32_t estandar;
    int64_t anyo;
    std::vector<TCambio> cambios;
  };
  std::vector<TEntrada> entradas_;
};

// Saving of a rule set at a UTC instant: that of the latest change at or before it, the
// last walked among equal instants.
int32_t AhorroConjuntoEn(const TDatosTz& datos, int conjunto, int32_t estandar, int64_t utc, TMemoriaCambios& memoria) {
  const std::vector<TCambio>& cambios = memoria.Cambios(datos, conjunto, estandar, AnyoDeSegundos(utc + estandar));
  const auto tras =
      std::upper_bound(cambios.begin(), cambios.end(), utc, [](int64_t t, const TCambio& c) { return t < c.utc; });
  return tras == cambios.begin() ? 0 : std::prev(tras)->ahorro;
}

// UNTIL of an entry in UTC: u as is, s minus the standard offset, w minus the standard
// offset and the saving in force just before (zic: changes are applied while they come
// before the UNTIL read with the saving reached so far).
// A walk of a rule set for HastaEnUTC: the changes in walk order, and for each the largest
// of (instant + saving before it) up to it, so the first change an UNTIL stops at is found by
// bisection.
struct TRecorridoHasta {
  std::vector<TCambio> cambios;
  std::vector<int64_t> umbralMaximo;
};
// The walks asked for while a file is indexed, by set, standard offset and year: a zone of
// thousands of entries on one rule set asks the same few again and again.
using TMemoriaHasta = std::map<std::tuple<int, int32_t, int64_t>, TRecorridoHasta>;

int64_t HastaEnUTC(const TDatosTz& datos, const TEntradaZonaTz& e, TMemoriaHasta& memoria) {
  if (!e.TieneHasta) return INT64_MAX;
  const int64_t local = e.HastaLocalSeg;
  if (EsUniversal(e.TipoHasta)) return local;
  if (e.TipoHasta == 's') return local - e.OffsetSeg;
  int32_t ahorro = 0;
  if (e.TipoReglas == TipoReglasTz::Cantidad) {
    ahorro = e.AhorroFijoSeg;
  } else if (e.TipoReglas == TipoReglasTz::Conjunto && e.Conjunto >= 0) {
    const auto clave = std::make_tuple(e.Conjunto, e.OffsetSeg, AnyoDeSegundos(local));
    auto it = memoria.find(clave);
    if (it == memoria.end()) {
      it = memoria.emplace(clave, TRecorridoHasta()).first;
      TRecorridoHasta& r = it->second;
      CambiosConjunto(datos, e.Conjunto, e.OffsetSeg, std::get<2>(clave), r.cambios);
      r.umbralMaximo.reserve(r.cambios.size());
      int32_t antes = 0;
      for (const TCambio& c : r.cambios) {
        const int64_t umbral = c.utc + antes;
        r.umbralMaximo.push_back(r.umbralMaximo.empty() ? umbral : std::max(r.umbralMaximo.back(), umbral));
        antes = c.ahorro;
      }
    }
    // Changes apply while they come before the UNTIL read with the saving reached so far:
    // the walk stops at the first change whose instant plus the saving before it reaches
    // the local UNTIL minus the standard offset.
    const TRecorridoHasta& r = it->second;
    const auto parada = std::lower_bound(r.umbralMaximo.begin(), r.umbralMaximo.end(), local - e.OffsetSeg);
    const auto k = static_cast<std::size_t>(parada - r.umbralMaximo.begin());
    if (k > 0) ahorro = r.cambios[k - 1].ahorro;
    trabajoHecho.fetch_add(1, std::memory_order_relaxed);
  }
  return local - e.OffsetSeg - ahorro;
}

void Indexa(TDatosTz& d) {
  d.Conjuntos.clear();
  d.IndiceConjunto.clear();
  // A line repeated in a set changes nothing (its changes come again at the same instants with
  // the same saving) but every walk of every year would go through each copy: each set keeps
  // the first of identical lines.
  using TClaveRegla = std::tuple<int32_t, int32_t, int32_t, TTipoDiaReglaTz, int32_t, int32_t, double, char, double,
                                 std::string, int32_t, int32_t>;
  std::vector<std::set<TClaveRegla>> vistas;
  for (std::size_t i = 0; i < d.Reglas.size(); ++i) {
    const TReglaTz& r = d.Reglas[i];
    auto [it, nuevo] = d.IndiceConjunto.try_emplace(r.Nombre, static_cast<int>(d.Conjuntos.size()));
    if (nuevo) {
      d.Conjuntos.emplace_back();
      vistas.emplace_back();
    }
    const auto conjunto = static_cast<std::size_t>(it->second);
    if (!vistas[conjunto]
             .emplace(r.Desde, r.Hasta, r.Mes, r.Dia.Tipo, r.Dia.Dia, r.Dia.DiaSemana, r.Hora, r.TipoHora, r.Ahorro,
                      r.Letra, r.HoraSeg, r.AhorroSeg)
             .second)
      continue;
    d.Conjuntos[conjunto].push_back(static_cast<int>(i));
  }
  d.IndiceZona.clear();
  for (std::size_t i = 0; i < d.Zonas.size(); ++i) {
    d.IndiceZona.try_emplace(tk::MayusculasSinAcentos(d.Zonas[i].Nombre), static_cast<int>(i));
  }
  d.AliasNombrePlegado.clear();
  d.AliasDestinoPlegado.clear();
  for (const TAliasTz& a : d.Alias) {
    d.AliasNombrePlegado.push_back(tk::MayusculasSinAcentos(a.Nombre));
    d.AliasDestinoPlegado.push_back(tk::MayusculasSinAcentos(a.Destino));
  }
  TMemoriaHasta memoria;
  for (TZonaTz& z : d.Zonas) {
    for (TEntradaZonaTz& e : z.Entradas) {
      e.Conjunto = -1;
      if (e.TipoReglas == TipoReglasTz::Conjunto) {
        auto it = d.IndiceConjunto.find(e.Reglas);
        if (it != d.IndiceConjunto.end()) e.Conjunto = it->second;
      }
    }
    z.HastaMaximoUTCSeg.clear();
    z.HastaMaximoUTCSeg.reserve(z.Entradas.size());
    for (TEntradaZonaTz& e : z.Entradas) {
      e.HastaUTCSeg = HastaEnUTC(d, e, memoria);
      z.HastaMaximoUTCSeg.push_back(z.HastaMaximoUTCSeg.empty() ? e.HastaUTCSeg
                                                                : std::max(z.HastaMaximoUTCSeg.back(), e.HastaUTCSeg));
    }
  }
}

int32_t Total(const TOffsetsSeg& o) { return o.Estandar + o.Ahorro; }

bool Iguales(const TOffsetsSeg& a, const TOffsetsSeg& b) { return a.Estandar == b.Estandar && a.Ahorro == b.Ahorro; }

// Offsets of the entry in force and its rules, before zic's final pass.
TOffsetsSeg OffsetsCrudos(const TDatosTz& datos, const TZonaTz& zona, int64_t utc, TMemoriaCambios& memoria) {
  TOffsetsSeg o;
  // The first entry whose UNTIL is after the instant: the first whose running largest UNTIL is.
  const std::vector<int64_t>& maximos = zona.HastaMaximoUTCSeg;
  const TEntradaZonaTz* e = nullptr;
  if (maximos.size() == zona.Entradas.size()) {
    const auto it = std::upper_bound(maximos.begin(), maximos.end(), utc);
    if (it != maximos.end()) e = &zona.Entradas[static_cast<std::size_t>(it - maximos.begin())];
    trabajoHecho.fetch_add(1, std::memory_order_relaxed);
  } else {
    for (const TEntradaZonaTz& candidata : zona.Entradas) {
      trabajoHecho.fetch_add(1, std::memory_order_relaxed);
      if (candidata.HastaUTCSeg > utc) {
        e = &candidata;
        break;
      }
    }
  }
  if (e == nullptr) return o;
  o.Estandar = e->OffsetSeg;
  if (e->TipoReglas == TipoReglasTz::Cantidad) {
    o.Ahorro = e->AhorroFijoSeg;
  } else if (e->TipoReglas == TipoReglasTz::Conjunto && e->Conjunto >= 0) {
    o.Ahorro = AhorroConjuntoEn(datos, e->Conjunto, e->OffsetSeg, utc, memoria);
  }
  return o;
}

struct TCambioZona {
  int64_t utc;
  TOffsetsSeg despues;
};

// The changes in [desde, hasta] before zic's final pass, and the offsets before them.
void CambiosCrudos(const TDatosTz& datos, const TZonaTz& zona, int64_t desde, int64_t hasta, TOffsetsSeg& inicial,
                   std::vector<TCambioZona>& cambios) {
  TMemoriaCambios memoria;
  inicial = OffsetsCrudos(datos, zona, desde - 1, memoria);
  std::vector<int64_t> instantes;
  CandidatosZonaTz(datos, zona, desde, hasta, instantes);
  std::sort(instantes.begin(), instantes.end());
  instantes.erase(std::unique(instantes.begin(), instantes.end()), instantes.end());
  TOffsetsSeg antes = inicial;
  int64_t anterior = desde - 1;
  for (int64_t t : instantes) {
    if (t - 1 != anterior) antes = OffsetsCrudos(datos, zona, t - 1, memoria);
    const TOffsetsSeg despues = OffsetsCrudos(datos, zona, t, memoria);
    if (!Iguales(antes, despues)) cambios.push_back({t, despues});
    antes = despues;
    anterior = t;
  }
}

// zic's last pass over a zone's changes: a change whose wall-clock time (read with the
// offsets it ends) is not after the previous change's wall-clock time (read with the offsets
// before that one) gives its offsets to the previous change and is dropped, so offsets that
// would last no wall-clock time never show; a change to the offsets already in force is
// dropped.
void FusionaCambios(const TOffsetsSeg& inicial, std::vector<TCambioZona>& cambios) {
  std::vector<TCambioZona> r;
  for (const TCambioZona& c : cambios) {
    if (!r.empty()) {
      const TOffsetsSeg& previos = r.size() >= 2 ? r[r.size() - 2].despues : inicial;
      if (c.utc + Total(r.back().despues) <= r.back().utc + Total(previos)) {
        r.back().despues = c.despues;
        continue;
      }
    }
    if (!Iguales(r.empty() ? inicial : r.back().despues, c.despues)) r.push_back(c);
  }
  cambios = std::move(r);
}

// zic's pass only joins changes a few hours apart; this margin keeps every such pair whole.
constexpr int64_t kMargenFusion = 3 * kSegundosDia;

// Module state: the parsed file and the failure messages already shown.
struct TEstadoTz {
  TDatosTz datos;
  bool cargado = false;
  std::set<std::string> avisados;
};

TEstadoTz& Estado() {
  static TEstadoTz estado;
  return estado;
}

// A zone chosen for a question: the built-in rules or a zone of the file.
struct TZonaElegida {
  TFuenteZona fuente = TFuenteZona::TzData;
  const TZonaTz* zona = nullptr;
  std::string nombre;
  double lat = 0;
  double lon = 0;
};

bool EligeZona(const std::string& nombre, double lat, double lon, bool builtins, TZonaElegida& z,
               std::string& mensaje) {
  mensaje.clear();
  z = TZonaElegida{};
  z.nombre = nombre;
  z.lat = lat;
  z.lon = lon;
  constexpr int kSinCasoNiAcentos = tk::kOpcSinCaso | tk::kOpcSinAcentos;
  if (builtins) {
    if (tk::TextosIguales(nombre, "Europe/Madrid", kSinCasoNiAcentos) ||
        tk::TextosIguales(nombre, "Atlantic/Canary", kSinCasoNiAcentos)) {
      z.fuente = TFuenteZona::Espanya;
      return true;
    }
    if (tk::ContieneTexto("Argentina", nombre, kSinCasoNiAcentos)) {
      z.fuente = TFuenteZona::Argentina;
      return true;
    }
  }
  if (!TzLoaded() && !TzEnsureLoaded()) {
    mensaje = Texto(kErrorCarga);
    return false;
  }
  if (!TzFindZoneOrLink(nombre, z.zona)) {
    mensaje = nombre + ": " + Texto(kErrorZona);
    return false;
  }
  return true;
}

TOffsetsSeg OffsetsSeg(const TZonaElegida& z, int64_t utc) {
  TOffsetsSeg o;
  switch (z.fuente) {
    case TFuenteZona::Espanya: OffsetsEspanyaSeg(utc, z.lat, z.lon, o.Estandar, o.Ahorro); break;
    case TFuenteZona::Argentina: OffsetsArgentinaSeg(utc, z.nombre, o.Estandar, o.Ahorro); break;
    case TFuenteZona::TzData: o = OffsetsZonaTzSeg(TzData(), *z.zona, utc); break;
  }
  return o;
}

void Candidatos(const TZonaElegida& z, int64_t desde, int64_t hasta, std::vector<int64_t>& instantes) {
  switch (z.fuente) {
    case TFuenteZona::Espanya: CandidatosEspanya(desde, hasta, z.lat, z.lon, instantes); break;
    case TFuenteZona::Argentina: CandidatosArgentina(desde, hasta, z.nombre, instantes); break;
    case TFuenteZona::TzData: CandidatosZonaTz(TzData(), *z.zona, desde, hasta, instantes); break;
  }
  std::sort(instantes.begin(), instantes.end());
  instantes.erase(std::unique(instantes.begin(), instantes.end()), instantes.end());
}

}  // namespace

double TzParseHours(std::string_view texto) { return TzParseSeconds(texto) / 3600.0; }

int32_t TzParseSeconds(std::string_view texto) {
  const bool negativo = !texto.empty() && texto[0] == '-';
  const std::vector<std::string> partes = tk::DivideTexto(texto, ":", /*recortar=*/false, /*saltaVacios=*/false);
  int64_t total = 0;
  const int64_t factores[3] = {3600, 60, 1};
  for (std::size_t i = 0; i < partes.size() && i < 3; ++i) {
    total += static_cast<int64_t>(tk::DigitosAEntero(partes[i], false)) * factores[i];
  }
  // No offset, saving or rule time of real data comes near a week; the bound keeps their sums
  // in range whatever a damaged file holds.
  constexpr int64_t kSemanaSeg = 7 * 86400;
  total = std::clamp<int64_t>(total, 0, kSemanaSeg);
  return static_cast<int32_t>(negativo ? -total : total);
}

void TzParseAt(std::string_view texto, double& hora, char& tipo) {
  int32_t segundos = 0;
  TzParseAtSeg(texto, segundos, tipo);
  hora = segundos / 86400.0;
}

TDiaReglaTz TzParseDaySpec(std::string_view texto) {
  TDiaReglaTz d;
  if (texto.substr(0, 4) == "last") {
    d.Tipo = TTipoDiaReglaTz::Ultimo;
    d.DiaSemana = TzWeekdayIndex(texto.substr(4));
    return d;
  }
  for (const auto& [op, tipo] : {std::pair{std::string_view(">="), TTipoDiaReglaTz::DesdeDia},
                                 std::pair{std::string_view("<="), TTipoDiaReglaTz::HastaDia}}) {
    const std::size_t p = texto.find(op);
    if (p != std::string_view::npos) {
      d.Tipo = tipo;
      d.DiaSemana = TzWeekdayIndex(texto.substr(0, p));
      d.Dia = tk::TextoAEnteroDef(texto.substr(p + 2), 1);
      return d;
    }
  }
  d.Tipo = TTipoDiaReglaTz::Fijo;
  d.Dia = tk::TextoAEnteroDef(texto, 1);
  return d;
}

int TzMonthIndex(std::string_view texto) {
  static constexpr std::string_view kMeses[] = {"Ja", "F", "Mar", "Ap", "May", "Jun", "Jul", "Au", "S", "O", "N", "D"};
  for (int i = 0; i < 12; ++i) {
    if (texto == kMeses[i]) return i + 1;
  }
  return -1;
}

int TzWeekdayIndex(std::string_view texto) {
  static constexpr std::string_view kDias[] = {"M", "Tu", "W", "Th", "F", "Sa", "Su"};
  for (int i = 0; i < 7; ++i) {
    if (texto == kDias[i]) return i + 1;
  }
  return -1;
}

int32_t TzParseFrom(std::string_view texto) { return tk::TextoAEnteroDef(texto, -99999); }

int32_t TzParseTo(std::string_view texto, int32_t desde) {
  if (texto == "o") return desde;
  if (texto == "ma") return 99999;
  return tk::TextoAEnteroDef(texto, 0);
}

int TzRuleDay(int anyo, int mes, const TDiaReglaTz& dia) {
  const int n = tk::DiasDelMes(mes, anyo);
  if (n == 0) return 1;
  const bool conDiaSemana = dia.DiaSemana >= 1 && dia.DiaSemana <= 7;
  const int base = std::clamp(dia.Dia, 1, n);
  const int64_t primero = tk::DiasDesdeCivil(anyo, static_cast<unsigned>(mes), 1);
  auto diaSemana = [&](int d) { return DiaSemanaDeDias(primero + d - 1); };
  switch (dia.Tipo) {
    case TTipoDiaReglaTz::Fijo: return base;
    case TTipoDiaReglaTz::Ultimo: {
      if (!conDiaSemana) return n;
      int d = n;
      while (diaSemana(d) != dia.DiaSemana) --d;
      return d;
    }
    case TTipoDiaReglaTz::DesdeDia: {
      if (!conDiaSemana) return base;
      int d = base;
      while (diaSemana(d) != dia.DiaSemana) ++d;
      return d;
    }
    case TTipoDiaReglaTz::HastaDia: {
      if (!conDiaSemana) return base;
      int d = base;
      while (diaSemana(d) != dia.DiaSemana) --d;
      return d;
    }
  }
  return 1;  // a kind outside the four
}

void TzParseText(std::string_view texto, TDatosTz& datos) {
  datos = TDatosTz{};
  int zonaActual = -1;
  bool primera = true;
  std::size_t pos = 0;
  while (pos <= texto.size()) {
    std::size_t fin = texto.find('\n', pos);
    if (fin == std::string_view::npos) fin = texto.size();
    std::string_view linea = texto.substr(pos, fin - pos);
    pos = fin + 1;
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    if (primera) {
      primera = false;
      constexpr std::string_view kVersion = "# version ";
      if (linea.substr(0, kVersion.size()) == kVersion) datos.Version = std::string(linea.substr(kVersion.size()));
    }
    if (linea.empty() || linea[0] == '#') continue;
    const std::vector<std::string> c = tk::DivideTexto(linea, " ", /*recortar=*/false, /*saltaVacios=*/false);
    const std::string& tipo = c[0];
    if (tipo == "Z" && c.size() >= 5) {
      TZonaTz z;
      z.Nombre = c[1];
      z.Entradas.emplace_back();
      ParseEntrada(c, 2, z.Entradas.back());
      datos.Zonas.push_back(std::move(z));
      zonaActual = static_cast<int>(datos.Zonas.size()) - 1;
    } else if (!tipo.empty() && (tipo[0] == '-' || EsDigito(tipo[0]))) {
      if (zonaActual >= 0 && c.size() >= 3) {
        TEntradaZonaTz e;
        ParseEntrada(c, 0, e);
        datos.Zonas[static_cast<std::size_t>(zonaActual)].Entradas.push_back(std::move(e));
      }
    } else if (tipo == "R" && c.size() >= 9) {
      TReglaTz r;
      ParseRegla(c, r);
      datos.Reglas.push_back(std::move(r));
      zonaActual = -1;
    } else if (tipo == "L" && c.size() >= 3) {
      datos.Alias.push_back({c[1], c[2]});
      zonaActual = -1;
    } else {
      zonaActual = -1;
    }
  }
  Indexa(datos);
}

bool TzLoadFile(const std::string& ruta, TDatosTz& datos) {
  datos = TDatosTz{};
  std::string contenido;
  if (!tk::LeeFicheroTexto(ruta, contenido)) return false;
  TzParseText(contenido, datos);
  return true;
}

std::string TzDataFileName() { return tk::CarpetaPrograma() + "tablas/" + "tzdata.zi.txt"; }

bool TzEnsureLoaded() {
  TEstadoTz& e = Estado();
  if (e.cargado) return true;
  TDatosTz nuevos;
  if (!TzLoadFile(TzDataFileName(), nuevos)) return false;
  e.datos = std::move(nuevos);
  e.cargado = true;
  return true;
}

bool TzLoaded() { return Estado().cargado; }

const TDatosTz& TzData() { return Estado().datos; }

void TzReinicia() {
  TEstadoTz& e = Estado();
  e.datos = TDatosTz{};
  e.cargado = false;
  e.avisados.clear();
}

uint64_t TzTrabajoHecho() { return trabajoHecho.load(std::memory_order_relaxed); }

bool TzFindZone(const TDatosTz& datos, std::string_view nombre, const TZonaTz*& zona) {
  auto it = datos.IndiceZona.find(tk::MayusculasSinAcentos(nombre));
  if (it == datos.IndiceZona.end()) return false;
  zona = &datos.Zonas[static_cast<std::size_t>(it->second)];
  return true;
}

bool TzFindZoneOrLink(const TDatosTz& datos, std::string_view nombre, const TZonaTz*& zona) {
  if (TzFindZone(datos, nombre, zona)) return true;
  const std::string clave = tk::MayusculasSinAcentos(nombre);
  for (std::size_t i = 0; i < datos.Alias.size(); ++i) {
    if (datos.AliasNombrePlegado[i] == clave && TzFindZone(datos, datos.Alias[i].Destino, zona)) return true;
    if (datos.AliasDestinoPlegado[i] == clave && TzFindZone(datos, datos.Alias[i].Nombre, zona)) return true;
  }
  return false;
}

bool TzFindZone(std::string_view nombre, const TZonaTz*& zona) { return TzFindZone(TzData(), nombre, zona); }

bool TzFindZoneOrLink(std::string_view nombre, const TZonaTz*& zona) {
  return TzFindZoneOrLink(TzData(), nombre, zona);
}

TFechaHora TzRuleTransition(TFechaHora momentoLocal, const TReglaTz& regla, double estandar) {
  if (regla.Mes < 1 || regla.Desde > regla.Hasta) return tk::kSinFecha;
  const int64_t momento = SegundosDeFechaHora(momentoLocal);
  const auto estandarSeg = static_cast<int64_t>(std::nearbyint(estandar * 3600.0));
  auto cambio = [&](int64_t anyo) {
    int64_t t = LocalRegla(regla, anyo);
    if (EsUniversal(regla.TipoHora)) t += estandarSeg;
    return t;
  };
  const int64_t anyo = std::clamp<int64_t>(AnyoDeSegundos(momento), regla.Desde, regla.Hasta);
  int64_t t = cambio(anyo);
  if (momento < t) {
    if (anyo - 1 < regla.Desde) return tk::kSinFecha;
    t = cambio(anyo - 1);
  }
  return FechaHoraDeSegundos(t);
}

double TzRuleSave(const TDatosTz& datos, std::string_view conjunto, TFechaHora momentoLocal, double estandar) {
  const auto it = datos.IndiceConjunto.find(std::string(conjunto));
  if (it == datos.IndiceConjunto.end()) return 0;
  const int64_t momento = SegundosDeFechaHora(momentoLocal);
  const int anyo = AnyoDeSegundos(momento);
  bool hay = false;
  int64_t ultimo = 0;
  double ahorro = 0;
  for (int indice : datos.Conjuntos[static_cast<std::size_t>(it->second)]) {
    const TReglaTz& r = datos.Reglas[static_cast<std::size_t>(indice)];
    if (r.Desde > anyo) continue;
    const TFechaHora t = TzRuleTransition(momentoLocal, r, estandar);
    if (t == tk::kSinFecha) continue;
    const int64_t ts = SegundosDeFechaHora(t);
    if (ts <= momento && (!hay || ts >= ultimo)) {
      hay = true;
      ultimo = ts;
      ahorro = r.Ahorro;
    }
  }
  return ahorro;
}

double TzRuleSave(std::string_view conjunto, TFechaHora momentoLocal, double estandar) {
  return TzRuleSave(TzData(), conjunto, momentoLocal, estandar);
}

const char* NombreFuenteZona(TFuenteZona fuente) {
  switch (fuente) {
    case TFuenteZona::Espanya: return "spain";
    case TFuenteZona::Argentina: return "argentina";
    case TFuenteZona::TzData: break;
  }
  return "tzdata";
}

const char* NombreResolucionLocal(TResolucionLocal r) {
  switch (r) {
    case TResolucionLocal::Hueco: return "gap";
    case TResolucionLocal::Repetida: return "fold";
    case TResolucionLocal::Unica: break;
  }
  return "unique";
}

TOffsetsSeg OffsetsZonaTzSeg(const TDatosTz& datos, const TZonaTz& zona, int64_t utc) {
  TOffsetsSeg inicial;
  std::vector<TCambioZona> cambios;
  CambiosCrudos(datos, zona, utc - kMargenFusion, utc + kMargenFusion, inicial, cambios);
  FusionaCambios(inicial, cambios);
  TOffsetsSeg o = inicial;
  for (const TCambioZona& c : cambios) {
    if (c.utc > utc) break;
    o = c.despues;
  }
  return o;
}

void CandidatosZonaTz(const TDatosTz& datos, const TZonaTz& zona, int64_t desde, int64_t hasta,
                      std::vector<int64_t>& instantes) {
  auto anyade = [&](int64_t t) {
    if (t >= desde && t <= hasta) instantes.push_back(t);
  };
  int64_t inicioEntrada = kMinSeg;
  for (const TEntradaZonaTz& e : zona.Entradas) {
    const int64_t finEntrada = std::min(e.HastaUTCSeg, kMaxSeg);
    if (e.TieneHasta) anyade(e.HastaUTCSeg);
    // This entry can only matter between its start and its end (a day of margin).
    const int64_t a = std::max(desde, inicioEntrada - kSegundosDia);
    const int64_t b = std::min(hasta, finEntrada + kSegundosDia);
    inicioEntrada = std::max(inicioEntrada, finEntrada);
    if (a > b || e.TipoReglas != TipoReglasTz::Conjunto || e.Conjunto < 0) continue;
    const std::vector<int>& reglas = datos.Conjuntos[static_cast<std::size_t>(e.Conjunto)];
    std::set<int32_t> ahorros = {0};
    for (int i : reglas) ahorros.insert(datos.Reglas[static_cast<std::size_t>(i)].AhorroSeg);
    const int64_t anyoA = AnyoDeSegundos(a) - 1;
    const int64_t anyoB = AnyoDeSegundos(b) + 1;
    for (int64_t y = anyoA; y <= anyoB; ++y) anyade(SegundosCivil(y, 1, 1) - e.OffsetSeg);
    for (int i : reglas) {
      const TReglaTz& r = datos.Reglas[static_cast<std::size_t>(i)];
      if (r.Mes < 1) continue;
      for (int64_t y = std::max<int64_t>(r.Desde, anyoA); y <= std::min<int64_t>(r.Hasta, anyoB); ++y) {
        const int64_t local = LocalRegla(r, y);
        if (EsUniversal(r.TipoHora)) {
          anyade(local);
        } else if (r.TipoHora == 's') {
          anyade(local - e.OffsetSeg);
        } else {
          // Only the savings that put the change inside [desde, hasta].
          const int64_t base = local - e.OffsetSeg;
          const auto menor = static_cast<int32_t>(std::clamp<int64_t>(base - hasta, INT32_MIN, INT32_MAX));
          for (auto it = ahorros.lower_bound(menor); it != ahorros.end() && base - *it >= desde; ++it)
            anyade(base - *it);
        }
      }
    }
  }
}

bool BuscaOffsetsZonaUTC(const std::string& zona, TFechaHora utc, double lat, double lon, double& estandar,
                         double& ahorro, std::string& mensaje, bool builtins, TFuenteZona& fuente) {
  estandar = 0;
  ahorro = 0;
  TZonaElegida z;
  if (!EligeZona(zona, lat, lon, builtins, z, mensaje)) return false;
  fuente = z.fuente;
  const TOffsetsSeg o = OffsetsSeg(z, SegundosDeFechaHora(utc));
  estandar = o.Estandar / 3600.0;
  ahorro = o.Ahorro / 3600.0;
  return true;
}

bool BuscaOffsetsZonaUTC(const std::string& zona, TFechaHora utc, double lat, double lon, double& estandar,
                         double& ahorro, std::string& mensaje, bool builtins) {
  TFuenteZona fuente = TFuenteZona::TzData;
  return BuscaOffsetsZonaUTC(zona, utc, lat, lon, estandar, ahorro, mensaje, builtins, fuente);
}

THoraLocalResuelta LocalAUTC(const std::string& zona, TFechaHora local, double lat, double lon, bool builtins) {
  THoraLocalResuelta r;
  r.UTC = local;
  TZonaElegida z;
  if (!EligeZona(zona, lat, lon, builtins, z, r.Mensaje)) return r;
  r.Fuente = z.fuente;
  // Every offset lies within 30 hours of zero, so every solution U of U + offset(U) = W lies
  // in this window; the offsets taken there are the candidates.
  constexpr int64_t kMargen = 30 * kSegundosHora;
  const int64_t w = SegundosDeFechaHora(local);
  std::vector<int64_t> instantes;
  Candidatos(z, w - kMargen, w + kMargen, instantes);
  instantes.push_back(w - kMargen);
  std::set<int32_t> totales;
  for (int64_t t : instantes) {
    totales.insert(Total(OffsetsSeg(z, t)));
    totales.insert(Total(OffsetsSeg(z, t - 1)));
  }
  std::vector<int64_t> soluciones;
  for (int32_t total : totales) {
    const int64_t u = w - total;
    if (Total(OffsetsSeg(z, u)) == total) soluciones.push_back(u);
  }
  std::sort(soluciones.begin(), soluciones.end());
  int64_t u = 0;
  if (!soluciones.empty()) {
    u = soluciones.front();
    r.Tipo = soluciones.size() > 1 ? TResolucionLocal::Repetida : TResolucionLocal::Unica;
  } else {
    // In a gap: the wall time lies between the change read with the offset before it and
    // the change read with the offset after it; read it with the offset before.
    r.Tipo = TResolucionLocal::Hueco;
    u = w - Total(OffsetsSeg(z, w));
    for (int64_t t : instantes) {
      const int32_t antes = Total(OffsetsSeg(z, t - 1));
      const int32_t despues = Total(OffsetsSeg(z, t));
      if (antes < despues && t + antes <= w && w < t + despues) {
        u = w - antes;
        break;
      }
    }
  }
  const TOffsetsSeg o = OffsetsSeg(z, u);
  r.Valida = true;
  r.UTC = tk::SumaDias(local, -static_cast<double>(w - u) / 86400.0);
  r.Estandar = o.Estandar / 3600.0;
  r.Ahorro = o.Ahorro / 3600.0;
  return r;
}

bool BuscaOffsetsZona(const std::string& zona, TFechaHora local, double lat, double lon, double& estandar,
                      double& ahorro, std::string& mensaje, bool builtins) {
  const THoraLocalResuelta r = LocalAUTC(zona, local, lat, lon, builtins);
  mensaje = r.Mensaje;
  estandar = r.Estandar;
  ahorro = r.Ahorro;
  return r.Valida;
}

bool TransicionesZona(const std::string& zona, int anyoDesde, int anyoHasta, double lat, double lon, bool builtins,
                      std::vector<TTransicionZona>& transiciones, std::string& mensaje, TFuenteZona& fuente) {
  transiciones.clear();
  TZonaElegida z;
  if (!EligeZona(zona, lat, lon, builtins, z, mensaje)) return false;
  fuente = z.fuente;
  const int64_t desde = SegundosCivil(anyoDesde, 1, 1);
  const int64_t hasta = SegundosCivil(static_cast<int64_t>(anyoHasta) + 1, 1, 1) - 1;
  TOffsetsSeg antes;
  std::vector<TCambioZona> cambios;
  if (z.fuente == TFuenteZona::TzData) {
    CambiosCrudos(TzData(), *z.zona, desde - kMargenFusion, hasta + kMargenFusion, antes, cambios);
    FusionaCambios(antes, cambios);
  } else {
    std::vector<int64_t> instantes;
    Candidatos(z, desde, hasta, instantes);
    antes = OffsetsSeg(z, desde - 1);
    for (int64_t t : instantes) {
      const TOffsetsSeg despues = OffsetsSeg(z, t);
      if (!Iguales(OffsetsSeg(z, t - 1), despues)) cambios.push_back({t, despues});
    }
  }
  for (const TCambioZona& c : cambios) {
    if (c.utc >= desde && c.utc <= hasta && !Iguales(antes, c.despues)) {
      transiciones.push_back({c.utc, Total(antes), Total(c.despues), c.despues.Estandar, c.despues.Ahorro});
    }
    antes = c.despues;
  }
  return true;
}

void AvisaErrorZonaHoraria(const std::string& mensaje) {
  if (!Estado().avisados.insert(mensaje).second) return;
  tk::MsgError(mensaje + "\n" + Texto(kReinstalar), "Error");
}

}  // namespace astro
