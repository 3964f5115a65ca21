/*
 * Gives the density of the monitor under a window's centre, or the screen's own density where the
 * per-monitor function is missing or fails.
 */
#include "app/ui/pixel_density.h"

#include <shellscalingapi.h>

#include "app/fp_environment.h"
#include "app/ui/scaling.h"

namespace {

using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);

// shcore.dll exists from Windows 8.1 on; loading it may run its start-up code.
GetDpiForMonitorFunction FindGetDpiForMonitor() {
    // Held until the return, so it covers both the load and the lookup.
    GuardedSystemCall guard;
    const HMODULE shcore = LoadLibraryW(L"shcore.dll");
    if (!shcore) return nullptr;
    return reinterpret_cast<GetDpiForMonitorFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")));
}

int SystemDensity() {
    HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return density;
}

}  // namespace

int DensityOfWindow(HWND window) {
    // Looked up once, at the first call; a null result is kept as well.
    static const GetDpiForMonitorFunction getDpiForMonitor = FindGetDpiForMonitor();
    RECT bounds;
    GetWindowRect(window, &bounds);
    // For left 100 and right 500 the centre is 100 + 400 / 2 = 300.
    const POINT centre{bounds.left + (bounds.right - bounds.left) / 2, bounds.top + (bounds.bottom - bounds.top) / 2};
    const HMONITOR monitor = MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST);
    UINT x = 0, y = 0;
    int density = 0;
    if (getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y))) {
        density = static_cast<int>(y);
    } else {
        density = SystemDensity();
    }
    // A density of 0 is replaced before the lower limit is applied.
    return AtLeastLowestDensity(density > 0 ? density : ReferenceDensity);
}
