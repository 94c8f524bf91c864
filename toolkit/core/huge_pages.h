// Transparent huge pages for the heap.
//
// On some machines (virtual ones above all) every first touch of a fresh 4 KB page costs
// tens of microseconds, so loading a large table or drawing a report's wheel pays more for its
// memory than for the work. Called first thing in main, this grows the heap once and advises
// that stretch for 2 MB pages (madvise MADV_HUGEPAGE), and keeps every block, the large ones
// (tables, pictures) too, in the heap instead of mappings of their own; the process is not
// started again.
#pragma once

#include <cstddef>

namespace tk {

// Bytes of heap advised for huge pages; 0 when the C library is not glibc, the kernel offers
// no transparent huge pages or the heap could not grow (the process goes on with small pages).
std::size_t PaginasGrandesMonticulo();

}  // namespace tk
