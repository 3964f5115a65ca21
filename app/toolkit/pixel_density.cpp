/*
 * Finds the density for a window by asking its monitor, then the screen as a whole, then falling
 * back on ReferenceDensity.
 */
#include "app/toolkit/pixel_density.h"

#include <shellscalingapi.h>

#include "app/toolkit/description/scaling.h"
#include "app/toolkit/system_function.h"

namespace {

using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);

int SystemDensity() {
    HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return density;
}

}  // namespace

int DensityOfWindow(HWND window) {
    // shcore.dll exists from Windows 8.1 on.
    static const auto getDpiForMonitor =
        LoadSystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    RECT bounds;
    GetWindowRect(window, &bounds);
    // Half the width is added to the left edge, so negative coordinates work: -8 to 1928 gives -8
    // + 968 = 960.
    const POINT centre{bounds.left + (bounds.right - bounds.left) / 2, bounds.top + (bounds.bottom - bounds.top) / 2};
    const HMONITOR monitor = MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST);
    UINT x = 0, y = 0;
    int density = 0;
    if (getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y))) {
        density = static_cast<int>(y);
    } else {
        density = SystemDensity();
    }
    return AtLeastLowestDensity(density > 0 ? density : ReferenceDensity);
}
