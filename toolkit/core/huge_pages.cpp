#include "toolkit/core/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tk {

namespace {

constexpr std::size_t kMB = 1024 * 1024;
constexpr std::size_t kPaginaGrande = 2 * kMB;
// The stretch advised, address space only until touched: the program's heap with a large
// country's places, the reports' wheel pictures and the preview's pages fit in it.
constexpr std::size_t kReserva = 256 * kMB;

// "always [madvise] never" or "[always] madvise never": anything but "[never]" lets a
// madvised area have huge pages.
bool NucleoOfrecePaginasGrandes() {
  std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modo;
  if (!std::getline(f, modo)) return false;
  return modo.find("[never]") == std::string::npos;
}

std::uintptr_t Redondea(std::uintptr_t v, bool arriba) {
  return (arriba ? v + kPaginaGrande - 1 : v) & ~(kPaginaGrande - 1);
}

}  // namespace

std::size_t PaginasGrandesMonticulo() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // The sanitizers bring their own allocator, which ignores these settings.
  if (!NucleoOfrecePaginasGrandes()) return 0;
  // Every block comes from the heap, however large (a preview page at zoom 3 is over 32 MB),
  // and freed memory stays there: the advised stretch is reused, never given back and faulted
  // in again.
  if (!::mallopt(M_MMAP_MAX, 0)) return 0;
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserva));
  const auto antes = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  // One block larger than the heap's free top grows the heap by itself plus the top pad;
  // freed, it joins the free top.
  ::mallopt(M_TOP_PAD, static_cast<int>(kReserva));
  void* bloque = std::malloc(4 * kMB);
  std::free(bloque);
  ::mallopt(M_TOP_PAD, static_cast<int>(kPaginaGrande));
  const auto despues = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  const std::uintptr_t desde = Redondea(antes, /*arriba=*/true), hasta = Redondea(despues, /*arriba=*/false);
  if (!bloque || hasta <= desde) return 0;
  if (::madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_HUGEPAGE) != 0) return 0;
  return hasta - desde;
#else
  return 0;
#endif
}

}  // namespace tk
