// The pixel density of a monitor, for a process that is aware of each
// monitor's density (the manifest says so).
#pragma once

#include <windows.h>

// The effective density of the monitor that holds the centre of the window's
// rectangle; where Windows cannot tell per monitor (before 8.1), the
// system's density. Never below LowestDensity.
int DensityOfWindow(HWND window);
