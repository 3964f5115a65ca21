/*
 * Works out window positions in screen coordinates, from a rectangle or a monitor's work area.
 */
#include "app/toolkit/monitor_geometry.h"

// An area from 100 to 1100 and a width of 301 give 100 + 699 / 2 = 449.
POINT CentreIn(const RECT& area, int width, int height) {
    return {area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}

RECT WorkAreaNear(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                    : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}
