// What every box does around its modal loop.
#pragma once

#include <windows.h>

#include <vector>

// While alive: every other visible, enabled top-level window of the thread is
// disabled, so no handler of ours starts while a box is open. The owner is
// left to the box itself, which disables it and enables it again before it
// closes; so Windows hands the activation back to the owner and not to
// another program. On leaving, the windows are enabled again, the owner is
// activated and the focus goes back where it was.
class ModalScope {
public:
    explicit ModalScope(HWND owner);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    HWND owner_;
    HWND focus_;
    std::vector<HWND> disabled_;
};

// The top-left corner that centres a width x height rectangle in `area`,
// each half truncated toward zero.
POINT CentreIn(const RECT& area, int width, int height);

// The work area of the monitor nearest to `window`.
RECT WorkAreaNear(HWND window);
