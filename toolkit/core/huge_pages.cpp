#include "toolkit/core/huge_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace tk {

namespace {

constexpr const char* kTunable = "glibc.malloc.hugetlb";

// "always [madvise] never" or "[always] madvise never": anything but "[never]" lets a
// madvised area have huge pages.
bool NucleoOfrecePaginasGrandes() {
  std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modo;
  if (!std::getline(f, modo)) return false;
  return modo.find("[never]") == std::string::npos;
}

}  // namespace

std::optional<std::string> TunablesConPaginasGrandes(const char* actual) {
  const std::string tunables = actual ? actual : "";
  if (tunables.find(kTunable) != std::string::npos) return std::nullopt;
  const std::string anyadido = std::string(kTunable) + "=1";
  return tunables.empty() ? anyadido : tunables + ":" + anyadido;
}

void ArrancaConPaginasGrandes(char** argv) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // The sanitizers bring their own allocator, which ignores the tunable.
  const std::optional<std::string> nuevo = TunablesConPaginasGrandes(std::getenv("GLIBC_TUNABLES"));
  if (!nuevo || !NucleoOfrecePaginasGrandes()) return;
  if (::setenv("GLIBC_TUNABLES", nuevo->c_str(), 1) != 0) return;
  ::execv("/proc/self/exe", argv);
  // The new start failed: go on as we are. The variable stays set, so no later start
  // of ours tries again.
#else
  (void)argv;
#endif
}

}  // namespace tk
