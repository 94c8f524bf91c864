/*
 * Maps each astro-diag command name to the function that runs it and to its usage text. The table
 * is a function-local static built on the first call to Comandos and returned by reference, so
 * every caller sees the same entries, in the same order, for the whole run.
 */
#include "tools/astro-diag/diag_commands.h"

namespace diag {

const std::vector<TComando>& Comandos() {
  // A function-local static is initialised once, on first use, so the table does not depend on the
  // order in which other globals are set up. Each usage string is a run of lines that each end in
  // "\n", as TComando requires, so the strings can be printed one after another with no separator.
  static const std::vector<TComando> comandos = {
      {"chart", ComandoChart,
       "  astro-diag chart (--utc T | --local T --zone IANA) --lat DEG --lon DEG [--return YEAR]\n"
       "             [--bodies LIST] [--eop on|off] [--tablas DIR] [--set KEY=VALUE]... [--json]\n"
       "      LIST: astro codes, ranges and canonical names, comma-separated (default 1-4,6-15,20-23,25-32).\n"
       "      --return adds the solar return of YEAR at the same place: return.moment.utc, the points as\n"
       "      return.body.<code>.lon (the bodies, then 16 and 17) and the natal-to-return aspects as\n"
       "      return.aspect.N, natal point first.\n"},
      {"forces", ComandoForces,
       "  astro-diag forces (--utc T | --local T --zone IANA) --lat DEG --lon DEG\n"
       "             [--bodies LIST] [--eop on|off] [--tablas DIR] [--set KEY=VALUE]... [--json]\n"
       "      The options start from the first-run defaults; --set changes them. LIST defaults to the\n"
       "      planets, the stars and the nodes \"NodosVerdaderos\" names. With --json each case key\n"
       "      ends in its position (forces.<code>.case.1, ...).\n"},
      {"tz", ComandoTz,
       "  astro-diag tz --zone IANA (--utc T | --local T) [--lat DEG --lon DEG] [--no-builtin] [--json]\n"
       "  astro-diag tz --zone IANA --transitions --from YEAR --to YEAR [--no-builtin]\n"
       "      T is YYYY-MM-DDThh:mm[:ss[.fff]] (--utc also takes jd:<JDUTC>). Without --lat/--lon the\n"
       "      built-in Spanish rules use Madrid, or Santa Cruz de Tenerife for Atlantic/Canary.\n"},
      {"jd", ComandoJd,
       "  astro-diag jd --utc T [--eop on|off] [--tablas DIR] [--json]\n"
       "      Julian days in UTC, UT1 and TT, UT1-UTC, Delta-T, sidereal times in [0, 360),\n"
       "      obliquity and nutation. --tablas defaults to <exe dir>/tablas.\n"},
      {"deltat", ComandoDeltat,
       "  astro-diag deltat --year Y [--month M] [--json]\n"
       "      Delta-T in seconds of month M (default 1) of year Y.\n"},
  };
  return comandos;
}

}  // namespace diag
