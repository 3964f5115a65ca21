// Where a window goes on the screen: centring and the work area.
#pragma once

#include <windows.h>

// The top-left corner that centres a width x height rectangle in `area`,
// each half truncated toward zero.
POINT CentreIn(const RECT& area, int width, int height);

// The work area of the monitor nearest to `window` (the primary monitor's
// for no window).
RECT WorkAreaNear(HWND window);
