#include "tests/reliability/supervisor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "data/core/errors.h"
#include "tests/reliability/probe.h"
#include "tests/support/test_support.h"
#include "toolkit/core/messages.h"

namespace {

using fiabilidad::Desenlace;

int* volatile fuga = nullptr;
volatile int entero = INT_MAX;
volatile std::size_t indice = 8;

volatile std::uintptr_t direccionSinMapa = 16;

// A hundred blocks lost: the scan may still find a stale copy of the last pointer, not of all.
__attribute__((noinline)) void Fuga() {
  for (int i = 0; i < 100; ++i) fuga = new int[100];
  fuga = nullptr;
}

void Lanza() { throw std::runtime_error("escaped a noexcept function"); }
void (*volatile lanzador)() = Lanza;
void LanzaEnNoexcept() noexcept { lanzador(); }

// What a reader step reports is turned into the exit code the supervisor reads.
int ComoLector(const std::function<void()>& paso) {
  try {
    fiabilidad::Paso("step", {}, paso);
  } catch (const fiabilidad::Fallo& f) {
    std::fprintf(stderr, "%s\n", f.texto.c_str());
    return f.codigo;
  }
  return 0;
}

// Each way a child can end, made on purpose, and the outcome the supervisor must report, for
// a child forked here and for one started by an incubator.
TEST(Supervisor, NamesHowEachChildEnded) {
  struct Caso {
    const char* nombre;
    std::function<int()> cuerpo;
    Desenlace esperado;
    bool soloConSanitizers;
    bool soloEspera = false;  // waits without the CPU: nothing to report, so a short wall-clock limit
  };
  const pid_t supervisor = ::getpid();
  const Caso casos[] = {
      {"returns 0", [] { return 0; }, Desenlace::Bien, false},
      // Waited for by the supervisor, so its parent is the supervisor.
      {"is the supervisor's child", [supervisor] { return ::getppid() == supervisor ? 0 : 5; }, Desenlace::Bien, false},
      {"returns 3", [] { return 3; }, Desenlace::Salida, false},
      {"writes to an unmapped address",
       [] {
         *reinterpret_cast<volatile int*>(direccionSinMapa) = 1;
         return 0;
       },
       Desenlace::Caida, false},
      {"aborts", []() -> int { std::abort(); }, Desenlace::Caida, false},
      {"busy for ever",
       [] {
         volatile unsigned long i = 0;
         for (;;) i = i + 1;
         return 0;
       },
       Desenlace::Colgado, false},
      {"sleeps past the wall-clock limit",
       [] {
         ::sleep(60);
         return 0;
       },
       Desenlace::Colgado, false, true},
      {"throws", []() -> int { throw std::runtime_error("out of the reader"); }, Desenlace::Excepcion, false},
      {"throws out of a noexcept function",
       [] {
         LanzaEnNoexcept();
         return 0;
       },
       Desenlace::Excepcion, false},
      {"a step ends the program",
       [] { return ComoLector([] { tk::ErrorFatal("La tabla [x] no tiene clave primaria"); }); }, Desenlace::Fatal,
       false},
      {"a step breaks a property", [] { return ComoLector([] { fiabilidad::Exige(false, "two reads differ"); }); },
       Desenlace::Propiedad, false},
      {"writes past a heap block",
       [] {
         char* p = new char[8];
         p[indice] = 1;
         delete[] p;
         return 0;
       },
       Desenlace::Sanitizer, true},
      {"overflows a signed integer",
       [] {
         entero = entero + 1;
         return 0;
       },
       Desenlace::Sanitizer, true},
      {"leaks blocks",
       [] {
         Fuga();
         return 0;
       },
       Desenlace::Sanitizer, true},
  };
#ifdef MERIVANT_SANITIZADO
  const bool conSanitizers = true;
#else
  const bool conSanitizers = false;
#endif
  const std::string carpeta = prueba::CarpetaNueva("hijos").string();
  fiabilidad::Limites limites;
  limites.segundosCPU = 1;
  // Wide enough for a sanitizer's report from a child on a loaded machine.
  limites.segundosPared = 10;
  fiabilidad::Limites limitesEspera = limites;
  limitesEspera.segundosPared = 2;
  auto cuerpo = [&](long i) {
    tk::RegistraManejadorMensajes(&fiabilidad::Sonda());
    return casos[i].cuerpo();
  };
  auto salida = [&](long i) { return carpeta + "/" + std::to_string(i) + ".out"; };
  auto salidaIncubada = [&](long i) { return carpeta + "/" + std::to_string(i) + "-incubated.out"; };
  fiabilidad::Incubadora incubadora(cuerpo, salidaIncubada);
  for (long i = 0; i < static_cast<long>(std::size(casos)); ++i) {
    const Caso& c = casos[i];
    if (c.soloConSanitizers && !conSanitizers) continue;
    // Both at once: the wall-clock case waits out its limit only once.
    const fiabilidad::Limites& l = c.soloEspera ? limitesEspera : limites;
    std::unique_ptr<fiabilidad::Hijo> hijos[2] = {
        std::make_unique<fiabilidad::Hijo>([&] { return cuerpo(i); }, salida(i), l), incubadora.Lanza(i, l)};
    for (const bool incubado : {false, true}) {
      const std::string como = std::string(c.nombre) + (incubado ? " (incubated)" : "");
      std::unique_ptr<fiabilidad::Hijo>& hijo = hijos[incubado];
      ASSERT_NE(hijo, nullptr) << como;
      const fiabilidad::ResultadoHijo r = hijo->Espera();
      EXPECT_EQ(fiabilidad::NombreDesenlace(r.desenlace), std::string(fiabilidad::NombreDesenlace(c.esperado)))
          << como << ": " << r.motivo << "\n"
          << r.salida;
      // Cut at the limits (1 s of CPU, 2 or 10 s of wall clock), not when the child would have ended.
      if (r.desenlace == Desenlace::Colgado) {
        EXPECT_LT(r.cpu, 3) << como;
        EXPECT_LT(r.segundos, 30) << como;
      }
    }
  }
}

// Which failures a step's contract lets pass; everything else is a finding.
TEST(Supervisor, StepsAreJudgedByTheirContract) {
  struct Caso {
    const char* nombre;
    fiabilidad::Contrato contrato;
    std::function<void()> cuerpo;
    int codigo;  // 0: the step returned; -1: failed as its contract allows
  };
  const Caso casos[] = {
      {"returns", {}, [] {}, 0},
      {"documented EQuz", {true, {}}, [] { throw bd::EQuz("No se puede abrir la tabla"); }, -1},
      {"EQuz the step may not raise", {}, [] { throw bd::EQuz("x"); }, fiabilidad::kSalidaExcepcion},
      {"another exception", {true, {}}, [] { throw std::out_of_range("index"); }, fiabilidad::kSalidaExcepcion},
      {"documented fatal error", {false, {"La tabla ["}}, [] { tk::ErrorFatal("La tabla [t] no tiene clave"); }, -1},
      {"another fatal error",
       {false, {"La tabla ["}},
       [] { tk::ErrorFatal("No se puede conectar"); },
       fiabilidad::kSalidaFatal},
      {"a fatal error the code swallowed",
       {},
       [] {
         try {
           tk::ErrorFatal("swallowed");
         } catch (...) {
         }
       },
       fiabilidad::kSalidaFatal},
  };
  tk::RegistraManejadorMensajes(&fiabilidad::Sonda());
  for (const Caso& c : casos) {
    int codigo = 0;
    try {
      if (!fiabilidad::Paso(c.nombre, c.contrato, c.cuerpo)) codigo = -1;
    } catch (const fiabilidad::Fallo& f) {
      codigo = f.codigo;
    }
    EXPECT_EQ(codigo, c.codigo) << c.nombre;
  }
  tk::RegistraManejadorMensajes(&prueba::Mensajes());
}

}  // namespace
