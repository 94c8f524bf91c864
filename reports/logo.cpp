/*
 * Builds the logo picture anew on each call from the embedded hex data.
 */
#include "reports/logo.h"

#include "toolkit/img/hex_images.h"

namespace informes {

QImage LogoPrograma() { return tk::BGRADesdeHex(kLogoProgramaHex); }

}  // namespace informes
