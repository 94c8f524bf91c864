#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/core/huge_pages.h"

namespace {

// The smaps block of the mapping holding `direccion`, one field a line ("VmFlags: rd wr ...");
// empty when no mapping holds it.
std::string BloqueSmaps(const void* direccion) {
  const auto a = reinterpret_cast<std::uintptr_t>(direccion);
  std::ifstream smaps("/proc/self/smaps");
  std::string linea, bloque;
  bool dentro = false;
  while (std::getline(smaps, linea)) {
    std::uintptr_t desde = 0, hasta = 0;
    char guion = 0;
    std::istringstream cabecera(linea);
    if (cabecera >> std::hex >> desde >> guion >> hasta && guion == '-' && linea.find(':') > linea.find(' ')) {
      if (dentro) return bloque;
      dentro = desde <= a && a < hasta;
      continue;
    }
    if (dentro) bloque += linea + "\n";
  }
  return dentro ? bloque : std::string();
}

bool NucleoConPaginasGrandes() {
  std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modo;
  return std::getline(f, modo) && modo.find("[never]") == std::string::npos;
}

// The flags of a smaps block ("rd wr mr ..."); "hg" marks memory advised for huge pages.
std::string Banderas(const std::string& bloque) {
  const std::size_t i = bloque.find("VmFlags:");
  if (i == std::string::npos) return {};
  return " " + bloque.substr(i + 8, bloque.find('\n', i) - i - 8) + " ";
}

// A 16 MB block asked for after the call (a large table's rows, a report's wheel picture) lies
// in memory advised for huge pages (madvise MADV_HUGEPAGE: the "hg" flag of its mapping).
TEST(PaginasGrandesMonticulo, LargeBlocksLandInHeapAdvisedForHugePages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' allocator ignores the heap settings";
#endif
  if (!NucleoConPaginasGrandes()) GTEST_SKIP() << "the kernel offers no transparent huge pages";
  const std::size_t advertidos = tk::PaginasGrandesMonticulo();
  EXPECT_GE(advertidos, std::size_t{64} << 20);
  void* bloque = std::malloc(std::size_t{16} << 20);
  ASSERT_NE(bloque, nullptr);
  const std::string smaps = BloqueSmaps(static_cast<char*>(bloque) + (std::size_t{8} << 20));
  std::free(bloque);
  EXPECT_NE(Banderas(smaps).find(" hg "), std::string::npos) << smaps;
}

}  // namespace
