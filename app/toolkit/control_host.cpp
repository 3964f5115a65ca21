/*
 * Remembers the last focused control and reports whether it changed.
 */
#include "app/toolkit/control_host.h"

bool ControlHost::NoteFocus(Control& control) {
    const bool entered = focused_ != &control;
    focused_ = &control;
    return entered;
}
