// Loading a table reads every row and sorts the key order; the largest shipped table is
// the population file of the United States (about 21,000 rows, not in key order).
// Targets: a 100,000-row table (integer or text key, rows in no key order) loads in 200 ms
// at most, and the time grows about as n log n; so does reading a header with its cells
// (a damaged one-line chartlist.txt of some 200 KB must not hold up the start).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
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
    bd::tTablaRAM tabla("US", FicheroEEUU(), "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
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

// Fresh memory is dear on some virtual machines (a page fault can cost tens of
// microseconds), and glibc hands a freed table's memory back at once, so every load pays
// for its 50 MB again. Like the program, the benchmarks start with the heap in huge pages
// (bench_main.cpp), which takes most of that price away. The warm runs keep the heap (no
// trimming) to show the loader's own cost; BM_MemoriaNueva gives the machine's price of
// touching that much fresh memory.
void BM_CargaTablaSintetica(benchmark::State& state, bool claveTexto, bool memoriaCaliente) {
  const FicheroTemporal fichero(TablaSintetica(state.range(0), claveTexto));
  if (memoriaCaliente) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    bd::tTablaRAM primera("t", fichero.Ruta(), "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  }
  for (auto _ : state) {
    bd::tTablaRAM tabla("t", fichero.Ruta(), "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
    benchmark::DoNotOptimize(tabla.NumRegistros());
  }
  if (memoriaCaliente) mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_CargaTablaSintetica, clave_entera, /*claveTexto=*/false, /*memoriaCaliente=*/false)
    ->Arg(6250)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_CargaTablaSintetica, clave_texto, /*claveTexto=*/true, /*memoriaCaliente=*/false)
    ->Arg(6250)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_CargaTablaSintetica, clave_entera_caliente, /*claveTexto=*/false, /*memoriaCaliente=*/true)
    ->Arg(6250)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_CargaTablaSintetica, clave_texto_caliente, /*claveTexto=*/true, /*memoriaCaliente=*/true)
    ->Arg(6250)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Touching 48 MB of fresh memory, about what a 100,000-row table of six cells occupies.
void BM_MemoriaNueva(benchmark::State& state) {
  constexpr std::size_t kBytes = 48u << 20;
  for (auto _ : state) {
    auto* p = static_cast<volatile char*>(std::malloc(kBytes));
    for (std::size_t i = 0; i < kBytes; i += 4096) p[i] = 1;
    std::free(const_cast<char*>(p));
  }
}
BENCHMARK(BM_MemoriaNueva)->Unit(benchmark::kMillisecond);

// The distinct texts of a column over 100,000 rows, as a list of choices asks for them: a
// column of mostly different names, and one of ten texts repeated (a damaged file can hold
// one line thousands of times).
void BM_ListaValoresCampo(benchmark::State& state) {
  const bool repetidos = state.range(0) != 0;
  std::string t = "ID(*int)\tNom\r\n";
  for (std::int64_t i = 0; i < 100000; ++i) {
    const std::int64_t k = (i * 7919) % 100000;
    t += std::to_string(k) + "\tNombre " + std::to_string(repetidos ? k % 10 : k) + "\r\n";
  }
  const FicheroTemporal fichero(t);
  const bd::tTablaRAM tabla("t", fichero.Ruta(), "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  for (auto _ : state) benchmark::DoNotOptimize(tabla.ListaValoresCampo("Nom"));
}
BENCHMARK(BM_ListaValoresCampo)->ArgName("repetidos")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A one-line table of n header cells (a key column first) and no rows: the structure step.
void BM_CabeceraLarga(benchmark::State& state) {
  std::string cabecera = "ID(*int)";
  for (std::int64_t i = 1; i < state.range(0); ++i) cabecera += "\tCampo" + std::to_string((i * 7919) % 100000);
  const FicheroTemporal fichero(cabecera + "\r\n");
  for (auto _ : state) {
    bd::tTablaRAM tabla("t", fichero.Ruta(), "", bd::bdTexto, /*cargarYa=*/false, /*leerBlobs=*/false);
    benchmark::DoNotOptimize(tabla.Campos.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CabeceraLarga)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
