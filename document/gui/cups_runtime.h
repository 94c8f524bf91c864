#pragma once
// libcups, opened at run time on the print service's first call instead of linked: a start
// that prints nothing does not load it, nor the TLS, Kerberos and Avahi libraries it brings.
// cups_runtime.cpp defines the libcups functions the print service calls, each forwarding to
// the library's own. Without the library a destination is never found, an option never set,
// and the last error is IPP_STATUS_ERROR_INTERNAL (0x0500) with a text that names the file
// and the system's reason.

#include <string>

namespace doc {

// Tests: the file the first call opens instead of the build's (its SONAME, "libcups.so.2").
void FijaFicheroLibreriaCups(const std::string& fichero);

}  // namespace doc
