// The three constant tables of powers of ten used to scale a value.
// Each entry is the Extended nearest to its power (ties to even); entries up to
// 1e27 are exact, the others rounded. Together they reach every scale below
// 5120 = 32 * 16 * 10 with at most three factors.
#pragma once

#include "app/core/extended.h"

extern const Extended PowersOfTenSmall[32];   // 1e0, 1e1, ... 1e31
extern const Extended PowersOfTenMedium[16];  // 1e0, 1e32, ... 1e480 (1e(32*j))
extern const Extended PowersOfTenLarge[10];   // 1e0, 1e512, ... 1e4608 (1e(512*k))
