#pragma once
// Time scales and the moment-and-place record in one include.

#include "astro/moment_place.h"
#include "astro/time_scales.h"
