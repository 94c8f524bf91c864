/*
 * Holds the program's four version numbers, taken at compile time from the build's version macros,
 * and joins the chosen ones into the text shown to the user. The module pointer given to the
 * constructor is only stored; ReadVersion fills the numbers either way.
 */
#include "toolkit/core/version_info.h"

#include "merivant_version.h"

namespace tk {

TAppVersionInfo::TAppVersionInfo(const void* modulo) : FModulo(modulo) { ReadVersion(); }

TAppVersionInfo::TAppVersionInfo(std::int32_t major, std::int32_t minor, std::int32_t release, std::int32_t build)
    : FMajor(major), FMinor(minor), FRelease(release), FBuild(build) {}

void TAppVersionInfo::ReadVersion() {
  // "+ 0" reads a part the project version leaves out (an empty macro) as 0.
  FMajor = MERIVANT_VERSION_MAJOR + 0;
  FMinor = MERIVANT_VERSION_MINOR + 0;
  FRelease = MERIVANT_VERSION_PATCH + 0;
  FBuild = MERIVANT_VERSION_TWEAK + 0;
}

std::string TAppVersionInfo::Major() const { return std::to_string(FMajor); }
std::string TAppVersionInfo::Minor() const { return std::to_string(FMinor); }
std::string TAppVersionInfo::Release() const { return std::to_string(FRelease); }
std::string TAppVersionInfo::Build() const { return std::to_string(FBuild); }

std::string AppVersionString(const TAppVersionInfo& version, TPartesVersion partes) {
  std::string texto;
  if (partes.conMajor) texto += version.Major();
  auto anyade = [&texto](const std::string& parte) {
    texto += '.';
    texto += parte;
  };
  if (partes.conMinor) anyade(version.Minor());
  if (partes.conRelease) anyade(version.Release());
  if (partes.conBuild) anyade(version.Build());
  if (partes.recorta) {
    while (texto.size() >= 2 && texto.compare(texto.size() - 2, 2, ".0") == 0) texto.resize(texto.size() - 2);
  }
  return texto;
}

// A default-constructed TAppVersionInfo reads the running program's numbers.
std::string AppVersionString(TPartesVersion partes) { return AppVersionString(TAppVersionInfo(), partes); }

}  // namespace tk
