// Transparent huge pages for the heap.
//
// On some machines (virtual ones above all) every first touch of a fresh 4 KB page costs
// tens of microseconds, so loading a large table pays more for its memory than for the
// reading. glibc backs its heap with 2 MB pages when the tunable "glibc.malloc.hugetlb=1"
// is set, but it reads tunables only when a process starts: the program starts itself
// again once, first thing in main, with the tunable added.
#pragma once

#include <optional>
#include <string>

namespace tk {

// The GLIBC_TUNABLES value to start again with, from the current one (nullptr when
// unset); nothing when the variable already says how the heap is to be paged.
std::optional<std::string> TunablesConPaginasGrandes(const char* actual);

// Replaces the process by itself with the tunable added, when glibc is the C library, the
// kernel offers transparent huge pages and the variable does not decide it already.
// Returns only when nothing was done or the new start failed; the process then goes on
// with small pages.
void ArrancaConPaginasGrandes(char** argv);

}  // namespace tk
