#include "data/core/db_formats.h"

namespace bd {

// Every text fits the short-string buffer, so both are built at compile time and no
// start-up order can see them empty.
constinit const tFormatosFormBD FormatosBD{};
constinit const tFormatosFormBD FormatosControlesBD{};

}  // namespace bd
