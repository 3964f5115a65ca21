// A form's sizes at its pixel density, and a change of that density as a
// whole or not at all: every control's font is made for the new density
// before anything changes, so a font that the system refuses leaves every
// control, and the form's sizes, at the density they were at, and the next
// change still scales each of them from there.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "app/toolkit/control.h"
#include "app/toolkit/description/form_description.h"

// The form's own sizes at `density`.
struct FormScale {
    int density = ReferenceDensity;
    int clientWidth = 0;
    int clientHeight = 0;
    int fontHeight = 0;
};

// A description's sizes (given at 96 dpi) at `density`.
FormScale ScaleOfDescription(const FormDescription& description, int density);

// WM_DPICHANGED: scales `scale` and each of `controls` from scale.density
// to `newDensity` (never below LowestDensity), then gives `form` the
// rectangle that Windows proposes, takes its client size from there and
// repaints everything. A font refused raises EOutOfResources naming it,
// with nothing changed and no font left over.
void ChangeFormDensity(HWND form, FormScale& scale, const std::vector<std::unique_ptr<Control>>& controls,
                       int newDensity, const RECT& proposed);
