// The built-in Spanish rules against zic + zdump of the shipped tzdata.zi.txt, at every change
// zdump lists (one second before it and at it). Built only where both programs are installed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "astro/historic_rules.h"
#include "astro/tz_seconds.h"
#include "tests/support/test_support.h"
#include "toolkit/core/civil_days.h"

namespace {

// One zdump line: its UTC moment in seconds from DiasDesdeCivil's day 0, zdump's gmtoff in
// seconds, and the raw line for failure messages.
struct TInstante {
  int64_t utc;
  int gmtoff;
  std::string linea;
};

std::string Ejecuta(const std::string& orden) {
  // pclose as deleter closes the pipe on every return; a failed popen gives empty output.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(orden.c_str(), "r"), pclose);
  if (!p) return {};
  std::string salida;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p.get())) salida += buf;
  return salida;
}

// The instants of `zdump -v -c desde,hasta` for a zone compiled from the shipped file.
std::vector<TInstante> Zdump(const std::string& zona, int desde, int hasta) {
  const std::string carpeta = prueba::CarpetaNueva("zic").string();
  const char* fuente = std::getenv("MERIVANT_SOURCE_DIR");
  const std::string fichero = std::string(fuente ? fuente : ".") + "/resources/tablas/tzdata.zi.txt";
  // zic's output is captured and dropped; a failed compile shows up as too few instants in
  // Compara.
  Ejecuta(std::string(MERIVANT_ZIC) + " -d '" + carpeta + "' '" + fichero + "' 2>&1");
  const std::string salida = Ejecuta(std::string(MERIVANT_ZDUMP) + " -v -c " + std::to_string(desde) + "," +
                                     std::to_string(hasta) + " '" + carpeta + "/" + zona + "'");
  static const char* kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::vector<TInstante> r;
  std::size_t pos = 0;
  while (pos < salida.size()) {
    std::size_t fin = salida.find('\n', pos);
    if (fin == std::string::npos) fin = salida.size();
    const std::string linea = salida.substr(pos, fin - pos);
    pos = fin + 1;
    const std::size_t ut = linea.find(" UT = ");
    const std::size_t g = linea.find("gmtoff=");
    if (ut == std::string::npos || g == std::string::npos) continue;
    // "... Sun Mar 31 00:59:59 2019 UT = ..."
    char semana[4], mes[4];
    int dia = 0, h = 0, m = 0, s = 0, anyo = 0;
    // The last double space before " UT = " starts the UTC date fields, e.g. " Sun Mar 31 00:59:59
    // 2019".
    const std::size_t inicio = linea.rfind("  ", ut);
    if (std::sscanf(linea.c_str() + inicio, " %3s %3s %d %d:%d:%d %d", semana, mes, &dia, &h, &m, &s, &anyo) != 7) {
      continue;
    }
    // An unmatched month name leaves nm at 0.
    unsigned nm = 0;
    for (unsigned i = 0; i < 12; ++i) {
      if (std::string(mes) == kMeses[i]) nm = i + 1;
    }
    const int64_t t = tk::DiasDesdeCivil(anyo, nm, static_cast<unsigned>(dia)) * 86400 + h * 3600 + m * 60 + s;
    // gmtoff's value starts 7 characters after the match, the length of "gmtoff=".
    r.push_back({t, std::atoi(linea.c_str() + g + 7), linea});
  }
  return r;
}

void Compara(const char* zona, double lat, double lon, int desde, int hasta, std::size_t minimo) {
  const std::vector<TInstante> instantes = Zdump(zona, desde, hasta);
  ASSERT_GE(instantes.size(), minimo) << zona << ": zic or zdump gave too little";
  for (const TInstante& i : instantes) {
    double e = 0;
    double a = 0;
    // Standard plus saving, rounded to whole seconds, must equal zdump's gmtoff at every listed
    // instant.
    astro::OffsetsEspanyaUTC(astro::FechaHoraDeSegundos(i.utc), lat, lon, e, a);
    EXPECT_EQ(static_cast<long>(std::lround((e + a) * 3600)), i.gmtoff) << i.linea;
  }
}

TEST(SpainAgainstZdump, MainlandFrom1979) { Compara("Europe/Madrid", 40.4165, -3.7026, 1979, 2038, 110); }

// The Canaries change at 01:00 UTC like the mainland.
TEST(SpainAgainstZdump, CanariesFrom1981) { Compara("Atlantic/Canary", 28.4636, -16.2518, 1981, 2038, 110); }

}  // namespace
