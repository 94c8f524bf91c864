#include "toolkit/core/program.h"

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

namespace tk {
namespace {
std::string nombreFijado;
std::string carpetaFijada;
}  // namespace

std::string RutaPrograma() {
  if (QCoreApplication::instance()) {
    const std::string ruta = QCoreApplication::applicationFilePath().toStdString();
    if (!ruta.empty()) return ruta;
  }
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string NombrePrograma() {
  if (!nombreFijado.empty()) return nombreFijado;
  const std::string nombre = std::filesystem::path(RutaPrograma()).stem().string();
  return nombre.empty() ? "programa" : nombre;
}

std::string CarpetaPrograma() {
  if (!carpetaFijada.empty()) return carpetaFijada;
  std::string carpeta = std::filesystem::path(RutaPrograma()).parent_path().string();
  if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
  return carpeta;
}

void FijaIdentidadPrograma(const std::string& nombre, const std::string& carpeta) {
  nombreFijado = nombre;
  carpetaFijada = carpeta.empty() || carpeta.back() == '/' ? carpeta : carpeta + '/';
}

}  // namespace tk
