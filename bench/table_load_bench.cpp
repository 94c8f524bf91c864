// Loading a table reads every row and sorts the key order; the largest shipped table is
// the population file of the United States (about 21,000 rows, not in key order).
// Targets: a 100,000-row table (integer or text key, rows in no key order) loads in 200 ms
// at most, and the time grows about as n log n; reading a header stays linear in its cells
// (a damaged one-line chartlist.txt of some 200 KB must not hold up the start).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "data/core/ram_table.h"
#include "data/core/text_table.h"
#include "toolkit/core/files.h"

namespace {

const std::string& FicheroEEUU() {
  static const std::string ruta =
      (std::filesystem::path(__FILE__).parent_path().parent_path() / "resources/tablas/pais/US.txt").string();
  return ruta;
}

void BM_CargaTablaPoblaciones(benchmark::State& state) {
  for (auto _ : state) {
    bd::tTablaRAM tabla("US", FicheroEEUU(), "", bd::bdTexto, true, false);
    benchmark::DoNotOptimize(tabla.NumRegistros());
  }
}
BENCHMARK(BM_CargaTablaPoblaciones)->Unit(benchmark::kMillisecond);

void BM_LeeRegistrosTexto(benchmark::State& state) {
  std::string texto;
  tk::LeeFicheroTexto(FicheroEEUU(), texto);
  const bd::tCabeceraTexto cabecera = bd::AnalizaCabeceraTexto(texto.substr(0, texto.find('\r')));
  for (auto _ : state) benchmark::DoNotOptimize(bd::LeeRegistrosTexto(texto, cabecera.Campos));
}
BENCHMARK(BM_LeeRegistrosTexto)->Unit(benchmark::kMillisecond);

// A table file in a fresh folder, removed with it.
class FicheroTemporal {
 public:
  explicit FicheroTemporal(const std::string& contenido) {
    char plantilla[] = "/tmp/tabla-bench-XXXXXX";
    carpeta_ = mkdtemp(plantilla);
    ruta_ = (carpeta_ / "tabla.txt").string();
    tk::EscribeFicheroSeguro(ruta_, contenido);
  }
  ~FicheroTemporal() { std::filesystem::remove_all(carpeta_); }
  const std::string& Ruta() const { return ruta_; }

 private:
  std::filesystem::path carpeta_;
  std::string ruta_;
};

// Rows in a scrambled key order: k -> k * 7919 mod n visits every key once for n not a
// multiple of 7919. Text keys repeat in case and accents ("Ñandú 17", "ñandu 17"...) so the
// case-blind order has ties to place.
std::string TablaSintetica(std::int64_t filas, bool claveTexto) {
  std::string t = claveTexto ? "Nom(*str)\tPais\tLat(real)\tLon(real)\tHab(int)\r\n"
                             : "ID(*int)\tNom\tLat(real)\tLon(real)\tTimeZone\tHab(int)\r\n";
  static const char* const kNombres[] = {"Ñandú", "ñandu", "Árbol", "arbol", "Zorro", "casa"};
  for (std::int64_t i = 0; i < filas; ++i) {
    const std::int64_t k = (i * 7919) % filas;
    const std::string nombre = std::string(kNombres[k % 6]) + " " + std::to_string(k / 2);
    const std::string habitantes = std::to_string(k % 100000);
    if (claveTexto)
      t += nombre + "\tES\t40,4168\t-3,7038\t" + habitantes + "\r\n";
    else
      t += std::to_string(1000000 + k) + "\t" + nombre + "\t40,4168\t-3,7038\tEurope/Madrid\t" + habitantes + "\r\n";
  }
  return t;
}

void BM_CargaTablaSintetica(benchmark::State& state, bool claveTexto) {
  const FicheroTemporal fichero(TablaSintetica(state.range(0), claveTexto));
  for (auto _ : state) {
    bd::tTablaRAM tabla("t", fichero.Ruta(), "", bd::bdTexto, true, false);
    benchmark::DoNotOptimize(tabla.NumRegistros());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_CargaTablaSintetica, clave_entera, false)
    ->Arg(6250)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_CargaTablaSintetica, clave_texto, true)
    ->Arg(6250)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A one-line table of n header cells (a key column first) and no rows: the structure step.
void BM_CabeceraLarga(benchmark::State& state) {
  std::string cabecera = "ID(*int)";
  for (std::int64_t i = 1; i < state.range(0); ++i) cabecera += "\tCampo" + std::to_string((i * 7919) % 100000);
  const FicheroTemporal fichero(cabecera + "\r\n");
  for (auto _ : state) {
    bd::tTablaRAM tabla("t", fichero.Ruta(), "", bd::bdTexto, false, false);
    benchmark::DoNotOptimize(tabla.Campos.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CabeceraLarga)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
