#pragma once
// The chart vocabulary and the chart records in one include.

#include "astro/chart_points.h"
#include "astro/chart_records.h"
