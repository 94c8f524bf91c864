#pragma once
// Dates of HTTP headers as the program's date-time numbers (days since 1899-12-30).

#include <string_view>

namespace tk {

// Reads "ddd, dd mmm yyyy hh:nn:ss GMT" (e.g. "Tue, 15 Nov 1994 08:12:31 GMT") with English day and
// month names, whatever the locale. Gives the UTC date-time and true; false (and 0) when the text
// does not fit the pattern or names an impossible date or time.
bool ParseHttpDate(std::string_view texto, double& fechaHora);

// The UTC date-time in the local time of the system's zone (TZ), with the rules in force at that
// date; returned unchanged when the system cannot convert it.
double UtcToLocalTime(double fechaHora);

}  // namespace tk
