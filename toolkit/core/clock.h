#pragma once
// Clock seam. Date-times are days since 1899-12-30; before that day the number holds
// the date in its whole part and the time as the absolute value of its fraction.

#include <functional>

namespace tk {

double AhoraLocal();
double AhoraUTC();

// Tests fix the clock; an empty function restores the system clock.
void FijaReloj(std::function<double()> local, std::function<double()> utc = {});

}  // namespace tk
