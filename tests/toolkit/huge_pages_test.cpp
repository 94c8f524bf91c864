#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/core/huge_pages.h"

namespace {

struct CasoTunables {
  const char* actual;
  std::optional<std::string> esperado;
};

// The user's own tunables are kept, and a heap setting of theirs wins over ours.
TEST(TunablesConPaginasGrandes, AddsTheHeapTunableOnlyWhenUndecided) {
  const CasoTunables casos[] = {
      {nullptr, "glibc.malloc.hugetlb=1"},
      {"", "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.hugetlb=0", std::nullopt},
      {"glibc.malloc.check=3:glibc.malloc.hugetlb=2", std::nullopt},
  };
  for (const auto& c : casos)
    EXPECT_EQ(tk::TunablesConPaginasGrandes(c.actual), c.esperado) << (c.actual ? c.actual : "(unset)");
}

}  // namespace
