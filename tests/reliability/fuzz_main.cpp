// reliability_fuzz: the mutation fuzzer. Each input is a seed of the reader changed by a few
// mutations, run in a forked child of its own; crashes, sanitizer reports, hangs (one step of
// the reader using 2 s of CPU), uncaught exceptions, fatal errors and broken properties are
// reported and the input saved.
//
//   reliability_fuzz --reader NAME[,NAME...]|all --count N [--first N] [--seed S] [--jobs J]
//                    [--budget SECONDS] [--leaks-every N] [--out DIR] [--work DIR] [--source DIR]
//                    [--no-incubator]
//   reliability_fuzz --reader NAME --repro FILE     run one saved input and show its output
//   reliability_fuzz --list

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/mutator.h"
#include "tests/reliability/probe.h"
#include "tests/reliability/readers.h"
#include "tests/reliability/supervisor.h"

// No single allocation of a reader may reach 1 GB for an input of at most 8 MB.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=1:abort_on_error=0:max_allocation_size_mb=1024:allocator_may_return_null=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace fs = std::filesystem;
using namespace fiabilidad;

namespace {

struct Opciones {
  std::vector<std::string> lectores;
  long cuenta = 100;
  long primera = 0;  // number of the first input: a campaign resumed, or one input again
  std::uint64_t semilla = 1;
  int trabajos = 1;
  double presupuesto = 0;  // seconds per reader; 0 = none
  std::string salida = "reliability-out";
  std::string trabajo;
  std::string repro;
  // The leak check runs on every n-th input only: it costs more than most inputs.
  long fugasCada = 8;
  // Children through an incubator (--no-incubator: forked from this process, to compare).
  bool incubadora = true;
};

struct EnCurso {
  std::unique_ptr<Hijo> hijo;
  long numero = 0;
  EntradaMutada entrada;
  bool hecha = false;  // `entrada` made here (the incubator's children make their own)
  std::string carpeta;
};

struct Cifras {
  long hechas = 0;
  std::map<Desenlace, long> por;
  double cpuMax = 0, cpuTotal = 0;
  long cpuMaxNumero = -1;
  std::map<std::string, long> distintos;  // kind + reason -> first input
  std::map<std::string, long> porClase;   // kind + reason -> inputs
  long guardados = 0;
  long sinConfirmar = 0;  // hangs that did not happen again
};

// A failure's class: its kind and reason with numbers and quoted texts blanked out.
std::string Clase(const ResultadoHijo& r) {
  std::string m;
  bool entreComillas = false;
  for (const char ch : r.motivo.substr(0, 200)) {
    if (ch == '\'') {
      if (!entreComillas) m += "'...'";
      entreComillas = !entreComillas;
    } else if (entreComillas) {
      continue;
    } else if (ch >= '0' && ch <= '9') {
      if (m.empty() || m.back() != 'N') m += 'N';
    } else {
      m += ch;
    }
  }
  return std::string(NombreDesenlace(r.desenlace)) + ": " + m;
}

std::string Historial(const EntradaMutada& e) {
  std::string h = "seed file " + std::to_string(e.semilla);
  for (const std::string& n : e.historial) h += "; " + n;
  return h;
}

// The failing input and what happened, beside each other in the output folder.
void GuardaFallo(const Opciones& o, const Lector& l, const EnCurso& c, const ResultadoHijo& r) {
  const fs::path carpeta = fs::path(o.salida) / l.nombre;
  fs::create_directories(carpeta);
  const std::string base =
      (carpeta / (std::string(NombreDesenlace(r.desenlace)) + "-" + std::to_string(c.numero))).string();
  Escribe(base + ".input", c.entrada.datos);
  std::ostringstream s;
  s << "reader: " << l.nombre << "\nmaster seed: " << o.semilla << "\ninput: " << c.numero
    << "\nmutations: " << Historial(c.entrada) << "\noutcome: " << NombreDesenlace(r.desenlace) << " (" << r.motivo
    << ")\ncpu: " << r.cpu << " s, wall: " << r.segundos << " s\nrepeat: reliability_fuzz --reader " << l.nombre
    << " --repro " << base << ".input\n\n--- output ---\n"
    << r.salida;
  Escribe(base + ".txt", s.str());
}

Limites LimitesFuzz(bool fugas) {
  Limites lim;
  lim.segundosCPU = 2;
  lim.fugas = fugas;
  return lim;
}

int Repro(const Opciones& o, const Lector& l) {
  const std::string datos = Lee(o.repro);
  const std::string carpeta = o.trabajo + "/repro";
  fs::remove_all(carpeta);
  Hijo h([&] { return EjecutaLector(l, datos, carpeta); }, o.trabajo + "/repro.out", LimitesFuzz(true));
  const ResultadoHijo r = h.Espera();
  std::fputs(r.salida.c_str(), stdout);
  std::printf("\noutcome: %s (%s), cpu %.2f s, wall %.2f s\n", NombreDesenlace(r.desenlace), r.motivo.c_str(), r.cpu,
              r.segundos);
  return r.desenlace == Desenlace::Bien ? 0 : 1;
}

Cifras Fuzz(const Opciones& o, const Lector& l) {
  const std::vector<std::string> corpus = l.Semillas(RaizFuentes(), o.trabajo + "/semillas-" + l.nombre);
  auto carpetaDe = [&](long numero) { return o.trabajo + "/" + l.nombre + "-" + std::to_string(numero); };
  auto entradaDe = [&](long numero) {
    return MutaEntrada(corpus, SemillaEntrada(o.semilla, l.nombre, static_cast<std::uint64_t>(numero)),
                       l.tamanyoMaximo);
  };
  // Children come from an incubator holding the corpus; each makes its own input from its
  // number, and this process makes it again only for an input that failed.
  std::unique_ptr<Incubadora> incubadora;
  if (o.incubadora)
    incubadora = std::make_unique<Incubadora>(
        [&](long numero) { return EjecutaLector(l, entradaDe(numero).datos, carpetaDe(numero)); },
        [&](long numero) { return carpetaDe(numero) + ".out"; });
  // A child forked from this process, for the input made here.
  auto lanzaAqui = [&](EnCurso& c, const Limites& limites) {
    c.entrada = entradaDe(c.numero);
    c.hecha = true;
    const std::string& datos = c.entrada.datos;
    const std::string carpeta = c.carpeta;
    c.hijo = std::make_unique<Hijo>([&l, &datos, carpeta] { return EjecutaLector(l, datos, carpeta); },
                                    c.carpeta + ".out", limites);
  };
  auto borra = [](const EnCurso& c) {
    std::error_code ec;
    fs::remove_all(c.carpeta, ec);
    fs::remove(c.carpeta + ".out", ec);
  };
  Cifras cif;
  auto cuenta = [&](EnCurso& c, const ResultadoHijo& r) {
    ++cif.hechas;
    ++cif.por[r.desenlace];
    cif.cpuTotal += r.cpu;
    if (r.cpu > cif.cpuMax) {
      cif.cpuMax = r.cpu;
      cif.cpuMaxNumero = c.numero;
    }
    if (r.desenlace != Desenlace::Bien) {
      if (!c.hecha) {
        c.entrada = entradaDe(c.numero);
        c.hecha = true;
      }
      const std::string clase = Clase(r);
      if (!cif.distintos.count(clase)) cif.distintos[clase] = c.numero;
      const long vistas = ++cif.porClase[clase];
      std::printf("FAIL %s #%ld [%s] %s\n     mutations: %s\n", l.nombre.c_str(), c.numero,
                  NombreDesenlace(r.desenlace), r.motivo.c_str(), Historial(c.entrada).c_str());
      std::fflush(stdout);
      // The first ten inputs of each kind of failure, a hundred at most, are kept.
      if (vistas <= 10 && ++cif.guardados <= 100) GuardaFallo(o, l, c, r);
    }
    borra(c);
  };
  // Inputs that ran out of CPU time while the other jobs ran; they are run again alone once
  // the rest is done, since a busy machine slows every child (shared cores, page faults).
  std::vector<long> dudosas;
  std::vector<EnCurso> enCurso;
  long siguiente = o.primera;
  const long fin = o.primera + o.cuenta;
  const auto inicio = std::chrono::steady_clock::now();
  auto quedaTiempo = [&] {
    return o.presupuesto <= 0 ||
           std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() < o.presupuesto;
  };
  while (!enCurso.empty() || (siguiente < fin && quedaTiempo())) {
    while (static_cast<int>(enCurso.size()) < o.trabajos && siguiente < fin && quedaTiempo()) {
      EnCurso c;
      c.numero = siguiente++;
      c.carpeta = carpetaDe(c.numero);
      const Limites limites = LimitesFuzz(c.numero % o.fugasCada == 0);
      if (incubadora) c.hijo = incubadora->Lanza(c.numero, limites);
      if (!c.hijo) lanzaAqui(c, limites);
      enCurso.push_back(std::move(c));
    }
    bool alguno = false;
    for (std::size_t i = 0; i < enCurso.size();) {
      auto r = enCurso[i].hijo->Comprueba();
      if (!r) {
        ++i;
        continue;
      }
      alguno = true;
      EnCurso& c = enCurso[i];
      if (r->desenlace == Desenlace::Colgado) {
        dudosas.push_back(c.numero);
        borra(c);
      } else {
        cuenta(c, *r);
      }
      enCurso.erase(enCurso.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!alguno) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A hang counts when the input runs out of CPU time again on its own.
  for (const long numero : dudosas) {
    EnCurso c;
    c.numero = numero;
    c.carpeta = carpetaDe(numero);
    lanzaAqui(c, LimitesFuzz(false));
    const ResultadoHijo r = c.hijo->Espera();
    if (r.desenlace != Desenlace::Colgado) {
      ++cif.sinConfirmar;
      std::printf("note %s #%ld ran out of CPU time among the other jobs, not alone (%s, %.2f s of CPU)\n",
                  l.nombre.c_str(), numero, NombreDesenlace(r.desenlace), r.cpu);
    }
    cuenta(c, r);
  }
  return cif;
}

void Uso() {
  std::fprintf(stderr,
               "usage: reliability_fuzz --reader NAME[,NAME...]|all --count N [--first N] [--seed S] [--jobs J]\n"
               "                        [--budget SECONDS] [--leaks-every N] [--out DIR] [--work DIR]\n"
               "                        [--source DIR] [--no-incubator]\n"
               "       reliability_fuzz --reader NAME --repro FILE\n"
               "       reliability_fuzz --list\n");
}

}  // namespace

int main(int argc, char** argv) {
  Opciones o;
  std::string fuente = MERIVANT_SOURCE_DIR_DEFECTO;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&]() -> std::string {
      if (i + 1 >= argc) {
        Uso();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--list") {
      for (const Lector& l : Lectores()) std::printf("%-17s %s\n", l.nombre.c_str(), l.descripcion.c_str());
      return 0;
    }
    if (a == "--reader") {
      std::stringstream s(valor());
      for (std::string n; std::getline(s, n, ',');) o.lectores.push_back(n);
    } else if (a == "--count")
      o.cuenta = std::stol(valor());
    else if (a == "--first")
      o.primera = std::max(0L, std::stol(valor()));
    else if (a == "--seed")
      o.semilla = std::stoull(valor());
    else if (a == "--jobs")
      o.trabajos = std::max(1, std::stoi(valor()));
    else if (a == "--budget")
      o.presupuesto = std::stod(valor());
    else if (a == "--leaks-every")
      o.fugasCada = std::max(1L, std::stol(valor()));
    else if (a == "--out")
      o.salida = valor();
    else if (a == "--work")
      o.trabajo = valor();
    else if (a == "--source")
      fuente = valor();
    else if (a == "--repro")
      o.repro = valor();
    else if (a == "--no-incubator")
      o.incubadora = false;
    else {
      Uso();
      return 2;
    }
  }
  if (o.lectores.size() == 1 && o.lectores[0] == "all") {
    o.lectores.clear();
    for (const Lector& l : Lectores()) o.lectores.push_back(l.nombre);
  }
  if (o.lectores.empty()) {
    Uso();
    return 2;
  }
  setenv("MERIVANT_SOURCE_DIR", fuente.c_str(), 1);
  bool trabajoPropio = false;
  if (o.trabajo.empty()) {
    std::string plantilla = (fs::temp_directory_path() / "reliability-fuzz-XXXXXX").string();
    if (!::mkdtemp(plantilla.data())) return 2;
    o.trabajo = plantilla;
    trabajoPropio = true;
  }
  fs::create_directories(o.trabajo);

  int fallos = 0;
  for (const std::string& nombre : o.lectores) {
    const Lector* l = BuscaLector(nombre);
    if (!l) {
      std::fprintf(stderr, "unknown reader: %s (see --list)\n", nombre.c_str());
      return 2;
    }
    if (!o.repro.empty()) {
      const int rc = Repro(o, *l);
      if (trabajoPropio) fs::remove_all(o.trabajo);
      return rc;
    }
    const auto inicio = std::chrono::steady_clock::now();
    const Cifras c = Fuzz(o, *l);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    const long malas = c.hechas - (c.por.count(Desenlace::Bien) ? c.por.at(Desenlace::Bien) : 0);
    auto n = [&](Desenlace d) { return c.por.count(d) ? c.por.at(d) : 0L; };
    std::printf(
        "reader %-17s %6ld inputs, %4ld failing (crash %ld, sanitizer %ld, hang %ld, exception %ld, fatal %ld, "
        "property %ld, exit %ld), %zu distinct; %ld hangs not repeated alone; CPU per input mean %.3f s, max %.2f s (#%ld); "
        "%.0f s\n",
        l->nombre.c_str(), c.hechas, malas, n(Desenlace::Caida), n(Desenlace::Sanitizer), n(Desenlace::Colgado),
        n(Desenlace::Excepcion), n(Desenlace::Fatal), n(Desenlace::Propiedad), n(Desenlace::Salida), c.distintos.size(),
        c.sinConfirmar, c.hechas ? c.cpuTotal / c.hechas : 0.0, c.cpuMax, c.cpuMaxNumero, s);
    if (o.primera > 0) std::printf("     inputs #%ld to #%ld\n", o.primera, o.primera + c.hechas - 1);
    for (const auto& [clase, primero] : c.distintos)
      std::printf("     distinct: %s (%ld inputs, first #%ld)\n", clase.c_str(), c.porClase.at(clase), primero);
    std::fflush(stdout);
    fallos += malas > 0;
  }
  if (trabajoPropio) fs::remove_all(o.trabajo);
  return fallos == 0 ? 0 : 1;
}
