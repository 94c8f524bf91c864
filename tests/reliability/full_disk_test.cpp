// Saves on a full disk: each must fail, say so in a box, and leave the old file and no
// temporary file behind; once there is room again the same save works.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "astro/chart_records.h"
#include "astro/moment_place.h"
#include "astro/saved_charts.h"
#include "astro/settings_store.h"
#include "data/core/ram_table.h"
#include "tests/reliability/probe.h"
#include "tests/reliability/save_loops.h"
#include "tests/support/test_support.h"
#include "toolkit/core/ini_file.h"
#include "toolkit/core/program.h"

namespace fs = std::filesystem;

namespace {

using fiabilidad::RutaGuardado;

// A small tmpfs mounted in a mount namespace of this process only (it goes with the process
// even if the test crashes) and filled up. Where mounting is not allowed, a file-size limit
// stands in for it: half the size of the smallest file to rewrite, so every rewrite fails half
// way with EFBIG.
class DiscoLleno {
 public:
  explicit DiscoLleno(const fs::path& punto) : punto_(punto) {
    fs::create_directories(punto);
    tmpfs_ = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
             ::mount("tmpfs", punto.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m,mode=0700") == 0;
  }
  ~DiscoLleno() {
    Vacia();
    if (tmpfs_) ::umount2(punto_.c_str(), MNT_DETACH);
  }
  std::string Modo() const { return tmpfs_ ? "a full 2 MB tmpfs" : "a file-size limit"; }

  void Llena(rlim_t limiteSinTmpfs) {
    if (!tmpfs_) {
      ::signal(SIGXFSZ, SIG_IGN);
      ::getrlimit(RLIMIT_FSIZE, &anterior_);
      const rlimit limite{limiteSinTmpfs, anterior_.rlim_max};
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
      limitado_ = true;
      return;
    }
    const int fd = ::open((punto_ / "relleno").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string bloque(4096, 'r');
    for (std::size_t tam = bloque.size(); tam > 0; tam /= 2)
      while (::write(fd, bloque.data(), tam) == static_cast<ssize_t>(tam)) {
      }
    const int error = errno;
    ::close(fd);
    ASSERT_EQ(error, ENOSPC);
  }

  void Vacia() {
    if (limitado_) {
      ::setrlimit(RLIMIT_FSIZE, &anterior_);
      limitado_ = false;
    }
    std::error_code ec;
    fs::remove(punto_ / "relleno", ec);
  }

 private:
  fs::path punto_;
  bool tmpfs_ = false;
  bool limitado_ = false;
  rlimit anterior_{};
};

// One save on the full disk: true when it reported success. `caja`: the save itself tells the
// user (helpers that only return false leave that to their callers).
struct Guardado {
  const char* nombre;
  std::function<bool()> guarda;
  bool caja = true;
};

class DiscoLlenoPrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
      entorno_.emplace_back(v, std::getenv(v) ? std::getenv(v) : "");
    punto_ = (prueba::CarpetaNueva("disco") / "lleno").string();
    disco_ = std::make_unique<DiscoLleno>(punto_);
    std::cout << "full disk: " << disco_->Modo() << "\n";
    // The whole private home lives on the small disk.
    fiabilidad::PreparaEntornoSonda(punto_);
    tk::RegistraManejadorMensajes(&prueba::Mensajes());
    tk::RegistraManejadorProgreso(&prueba::Progreso());
    for (const RutaGuardado r : {RutaGuardado::Ini, RutaGuardado::Cartas, RutaGuardado::Tabla})
      fiabilidad::PreparaGuardado(r, punto_);
    astro::ReiniciaConfig();
    astro::ReiniciaTablaCartas();
  }
  void TearDown() override {
    disco_.reset();
    astro::ReiniciaTablaCartas();
    astro::ReiniciaConfig();
    tk::ReiniciaRutaIni();
    tk::FijaIdentidadPrograma("", "");
    for (const auto& [nombre, valor] : entorno_) setenv(nombre.c_str(), valor.c_str(), 1);
  }

  // Each save fails, with an error or warning box where it shows one, the file as it was and no temporary file.
  void FallanBien(RutaGuardado ruta, const std::vector<Guardado>& guardados,
                  const std::vector<std::string>& otrosFicheros = {}) {
    const std::string fichero = fiabilidad::FicheroGuardado(ruta, punto_);
    std::vector<std::string> ficheros = otrosFicheros;
    ficheros.push_back(fichero);
    std::vector<std::string> antes;
    std::size_t menor = SIZE_MAX;
    for (const std::string& f : ficheros) {
      antes.push_back(prueba::LeeFichero(f));
      menor = std::min(menor, antes.back().size());
    }
    disco_->Llena(std::max<rlim_t>(1, menor / 2));
    for (const Guardado& g : guardados) {
      SCOPED_TRACE(std::string(g.nombre) + " on " + disco_->Modo());
      const std::size_t cajas = prueba::Mensajes().mensajes.size();
      EXPECT_FALSE(g.guarda()) << "reported as saved";
      bool caja = false;
      for (std::size_t i = cajas; i < prueba::Mensajes().mensajes.size(); ++i)
        caja = caja || prueba::Mensajes().mensajes[i].tipo == "error" || prueba::Mensajes().mensajes[i].tipo == "aviso";
      if (g.caja) {
        EXPECT_TRUE(caja) << "the failure was not shown";
      }
      for (std::size_t i = 0; i < ficheros.size(); ++i)
        EXPECT_EQ(prueba::LeeFichero(ficheros[i]), antes[i]) << ficheros[i] << " changed";
      EXPECT_EQ(fiabilidad::TemporalesRestantes(ruta, punto_), std::vector<std::string>{});
    }
    disco_->Vacia();
  }

  std::vector<std::pair<std::string, std::string>> entorno_;
  std::string punto_;
  std::unique_ptr<DiscoLleno> disco_;
};

TEST_F(DiscoLlenoPrueba, SettingsKeepTheirFile) {
  const std::string ajustes = fiabilidad::FicheroGuardado(RutaGuardado::Ini, punto_);
  ASSERT_TRUE(astro::CargaConfig());
  FallanBien(RutaGuardado::Ini,
             {{"EscribeIni", [&] { return tk::EscribeIni("Prueba", "Clave000", "nuevo", ajustes); }, false},
              {"GuardaConfig",
               [&] {
                 astro::GuardaConfig("Idioma", "FR");
                 return tk::LeeIni("OpcUsuario", "Idioma", "", tk::RutaIni()) == "FR";
               }}},
             {tk::RutaIni()});
  EXPECT_TRUE(tk::EscribeIni("Prueba", "Clave000", "nuevo", ajustes)) << "with room again";
  EXPECT_EQ(tk::LeeIni("Prueba", "Clave000", "", ajustes), "nuevo");
}

// The box of a settings change the full disk refused: the file, the reason and the advice
// that fits a full disk, then what to do next.
TEST_F(DiscoLlenoPrueba, TheSettingsBoxNamesTheFileTheReasonAndToFreeSomeSpace) {
  if (disco_->Modo() != "a full 2 MB tmpfs") GTEST_SKIP() << "no disk to fill: " << disco_->Modo();
  ASSERT_TRUE(astro::CargaConfig());
  disco_->Llena(1);
  prueba::Mensajes().Limpia();
  astro::GuardaConfig("Idioma", "FR");
  disco_->Vacia();
  ASSERT_EQ(prueba::Mensajes().mensajes.size(), 1u);
  const prueba::MensajeGrabado& m = prueba::Mensajes().mensajes[0];
  EXPECT_EQ(m.tipo, "error");
  EXPECT_EQ(m.texto, "Error guardando configuraciones\r\n" + tk::RutaIni() +
                         "\r\nNo queda espacio en el dispositivo\r\n\r\nEl cambio se usa mientras el programa siga "
                         "abierto.\r\nLibera espacio en el disco.\r\nDespués, vuelve a hacer el cambio.");
}

TEST_F(DiscoLlenoPrueba, SavedChartsKeepTheirFile) {
  ASSERT_EQ(astro::TablaCartas().NumRegistros(), 40);
  const int fila = astro::BuscaCarta("Carta 07");
  ASSERT_GE(fila, 0);
  astro::TDatosCarta cambiada;
  astro::LeeCarta(fila, cambiada);
  cambiada.Notas = "nota nueva";
  astro::TDatosCarta nueva;
  astro::LimpiaDatosCarta(nueva);
  nueva.Nombre = "Carta nueva";
  astro::AsignaIDPais(nueva.HoraYLugar[astro::CNatal], "ES");
  astro::AsignaIDPoblacion(nueva.HoraYLugar[astro::CNatal], 3117735);
  // The windows show the box (SavedChartsNameTheFileAndTheSystemsReason).
  FallanBien(RutaGuardado::Cartas, {{"insert (GrabaCarta)", [&] { return astro::GrabaCarta(-1, nueva); }, false},
                                    {"change (GrabaCarta)", [&] { return astro::GrabaCarta(fila, cambiada); }, false},
                                    {"delete (BorraCarta)", [&] { return astro::BorraCarta(fila); }, false}});
  EXPECT_EQ(astro::TablaCartas().NumRegistros(), 40);
  astro::TDatosCarta leida;
  astro::LeeCarta(astro::BuscaCarta("Carta 07"), leida);
  EXPECT_EQ(leida.Notas, "nota inicial 07") << "memory follows the file";

  EXPECT_TRUE(astro::GrabaCarta(astro::BuscaCarta("Carta 07"), cambiada)) << "with room again";
  EXPECT_NE(prueba::LeeFichero(fiabilidad::FicheroGuardado(RutaGuardado::Cartas, punto_)).find("nota nueva"),
            std::string::npos);
}

// The saved charts tell the windows why a change failed, for one box of their own: the file and
// the system's reason; the table layer shows none of its own boxes.
TEST_F(DiscoLlenoPrueba, SavedChartsNameTheFileAndTheSystemsReason) {
  const std::string fichero = fiabilidad::FicheroGuardado(RutaGuardado::Cartas, punto_);
  ASSERT_EQ(astro::TablaCartas().NumRegistros(), 40);
  const int fila = astro::BuscaCarta("Carta 07");
  astro::TDatosCarta cambiada;
  ASSERT_TRUE(astro::LeeCarta(fila, cambiada));
  cambiada.Notas = "nota nueva";
  astro::TDatosCarta nueva;
  astro::LimpiaDatosCarta(nueva);
  nueva.Nombre = "Carta nueva";
  astro::AsignaIDPais(nueva.HoraYLugar[astro::CNatal], "ES");
  astro::AsignaIDPoblacion(nueva.HoraYLugar[astro::CNatal], 3117735);
  // A full tmpfs refuses the write with ENOSPC; the file-size limit that stands in for it
  // where mounting is not allowed, with EFBIG.
  const std::string razon = disco_->Modo() == "a full 2 MB tmpfs" ? "No queda espacio en el dispositivo."
                                                                   : "Fichero demasiado grande.";
  const std::string consejo = disco_->Modo() == "a full 2 MB tmpfs"
                                  ? "\r\nLibera espacio en el disco.\r\nDespués, vuelve a intentarlo."
                                  : "";
  const std::string esperado = "No se ha podido escribir el fichero de cartas guardadas:\r\n" + fichero + "\r\n" +
                               razon + "\r\n\r\nEl fichero sigue como estaba." + consejo;
  struct Cambio {
    const char* nombre;
    std::function<bool()> cambia;
  };
  const Cambio cambios[] = {
      {"insert", [&] { return astro::GrabaCarta(-1, nueva); }},
      {"change", [&] { return astro::GrabaCarta(fila, cambiada); }},
      {"delete", [&] { return astro::BorraCarta(fila); }},
  };
  disco_->Llena(std::max<rlim_t>(1, prueba::LeeFichero(fichero).size() / 2));
  for (const Cambio& c : cambios) {
    SCOPED_TRACE(std::string(c.nombre) + " on " + disco_->Modo());
    prueba::Mensajes().Limpia();
    EXPECT_FALSE(c.cambia());
    EXPECT_EQ(astro::MotivoErrorCartas(), esperado);
    EXPECT_TRUE(prueba::Mensajes().mensajes.empty()) << "a box of its own: " << prueba::Mensajes().mensajes[0].texto;
  }
  disco_->Vacia();
  EXPECT_TRUE(astro::GrabaCarta(astro::BuscaCarta("Carta 07"), cambiada)) << "with room again";
  EXPECT_EQ(astro::MotivoErrorCartas(), "");
}

TEST_F(DiscoLlenoPrueba, TextTableEditsKeepTheirFile) {
  const std::string fichero = fiabilidad::FicheroGuardado(RutaGuardado::Tabla, punto_);
  bd::tTablaRAM t("datos", fichero, "", bd::bdTexto, /*cargarYa=*/true, /*leerBlobs=*/false);
  ASSERT_EQ(t.NumRegistros(), 200);
  const int fila = t.BuscaRegistroInt("ID", 8);
  ASSERT_GE(fila, 0);
  bd::tVariantQuzList texto;
  texto.Valores = {bd::tVariantQuz::DesdeTexto("texto nuevo")};
  bd::tVariantQuzList nueva;
  nueva.Valores = {bd::tVariantQuz::DesdeEntero(999), bd::tVariantQuz::DesdeTexto("fila nueva")};
  FallanBien(
      RutaGuardado::Tabla,
      {{"insert (InsertaRegistro)",
        [&] {
          return t.InsertaRegistro({"ID", "Nom"}, nueva, /*aDisco=*/true) >= 0;
        }},
       {"change (ModificaRegistro)", [&] { return t.ModificaRegistro(fila, {"Texto"}, texto, /*aDisco=*/true) >= 0; }},
       {"delete (BorraRegistro)", [&] { return t.BorraRegistro(fila, /*deDisco=*/true); }}});
  EXPECT_EQ(t.NumRegistros(), 200);
  EXPECT_EQ(t.ValorStr(t.BuscaRegistroInt("ID", 8), "Texto"), "inicial 007") << "memory follows the file";

  EXPECT_GE(t.ModificaRegistro(t.BuscaRegistroInt("ID", 8), {"Texto"}, texto, /*aDisco=*/true), 0) << "with room again";
  EXPECT_NE(prueba::LeeFichero(fichero).find("texto nuevo"), std::string::npos);
}

}  // namespace
