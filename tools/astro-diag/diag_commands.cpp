#include "tools/astro-diag/diag_commands.h"

namespace diag {

const std::vector<TComando>& Comandos() {
  static const std::vector<TComando> comandos = {
      {"tz", ComandoTz,
       "  astro-diag tz --zone IANA (--utc T | --local T) [--lat DEG --lon DEG] [--no-builtin] [--json]\n"
       "  astro-diag tz --zone IANA --transitions --from YEAR --to YEAR [--no-builtin]\n"
       "      T is YYYY-MM-DDThh:mm[:ss[.fff]] (--utc also takes jd:<JDUTC>). Without --lat/--lon the\n"
       "      built-in Spanish rules use Madrid, or Santa Cruz de Tenerife for Atlantic/Canary.\n"},
  };
  return comandos;
}

}  // namespace diag
