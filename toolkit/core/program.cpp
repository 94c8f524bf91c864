/*
 * Finds the running binary's path and derives the program's name and folder from it, unless
 * FijaIdentidadPrograma has fixed them. The fixed values live in two file-level strings that every
 * later call reads first.
 */
#include "toolkit/core/program.h"

#include <QCoreApplication>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "toolkit/core/version_info.h"

namespace tk {
namespace {
// An empty string means not fixed. The folder is stored already ending in '/'.
std::string nombreFijado;
std::string carpetaFijada;
}  // namespace

std::string RutaPrograma() {
  if (QCoreApplication::instance()) {
    const std::string ruta = QCoreApplication::applicationFilePath().toStdString();
    if (!ruta.empty()) return ruta;
  }
  std::error_code ec;
  // The error code keeps a missing or unreadable /proc from throwing, so the argv[0] fallback is
  // reached.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.string();
  // glibc keeps argv[0] here.
  return program_invocation_name ? std::string(program_invocation_name) : std::string();
}

std::string NombrePrograma() {
  if (!nombreFijado.empty()) return nombreFijado;
  // stem drops the folder and the last extension: "/opt/x/Merivant.bin" gives "Merivant".
  const std::string nombre = std::filesystem::path(RutaPrograma()).stem().string();
  return nombre.empty() ? "programa" : nombre;
}

std::string CarpetaPrograma() {
  if (!carpetaFijada.empty()) return carpetaFijada;
  std::string carpeta = std::filesystem::path(RutaPrograma()).parent_path().string();
  // parent_path carries no trailing slash, so one is added: "/opt/x/prog" gives "/opt/x/", and an
  // empty path gives "/".
  if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
  return carpeta;
}

std::string VersionPrograma(bool conMajor, bool conMinor, bool conRelease, bool conBuild) {
  return AppVersionString(
      {.conMajor = conMajor, .conMinor = conMinor, .conRelease = conRelease, .conBuild = conBuild, .recorta = false});
}

void FijaIdentidadPrograma(const std::string& nombre, const std::string& carpeta) {
  nombreFijado = nombre;
  // Adding '/' makes a fixed folder look like a derived one, while an empty folder stays empty so
  // it still means not fixed.
  carpetaFijada = carpeta.empty() || carpeta.back() == '/' ? carpeta : carpeta + '/';
}

}  // namespace tk
