#pragma once
// Seed files of each reader, from resources/ and tests/fixtures of the source tree (`raiz`).
// Readers without shipped files get seeds made from them: settings from the default option
// blocks, databases from the fixture tables (written in `temporal`), number and date texts
// from the fixture tables' cells.

#include <string>
#include <vector>

namespace fiabilidad {

std::vector<std::string> SemillasIni(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasPo(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasTablas(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasCartas(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasCartasAntiguas(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasZonas(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasEOP(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasNumeros(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasFechas(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasSQLite(const std::string& raiz, const std::string& temporal);
std::vector<std::string> SemillasTextos(const std::string& raiz, const std::string& temporal);

// The zone file cut down to the named zones, the rule sets they use and the links to them.
std::string ExtractoZonas(const std::string& tzdata, const std::vector<std::string>& zonas);

}  // namespace fiabilidad
