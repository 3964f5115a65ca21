// The colours a form paints with under the user's colour scheme: its
// background, as a colour and a brush, and whether the scheme is a
// high-contrast one. Learnt when the form is built and again at each change
// of the scheme; between two lessons nothing changes, so every control
// paints a change in the same colours.
#pragma once

#include <windows.h>

#include "app/toolkit/colours.h"
#include "app/toolkit/description/form_description.h"

class FormColours {
public:
    // Asks the system whether the scheme is a high-contrast one and makes the
    // background's brush anew. Anew at every change: Windows keeps a system
    // colour's brush and changes its colour, Wine makes a new brush and
    // leaves the old one as it was. A fixed colour stays as described.
    void Learn(const Colour& background);

    COLORREF Background() const { return ColourRef(background_); }
    HBRUSH BackgroundBrush() const { return brush_.Handle(); }
    bool HighContrast() const { return highContrast_; }

private:
    Colour background_;
    Brush brush_;  // a system brush (shared) or one of its own (owned)
    bool highContrast_ = false;
};
