// Colours of the description as Windows sees them.
#pragma once

#include <windows.h>

#include "app/toolkit/description/form_description.h"

// System colours are read when used, so they follow the user's scheme.
COLORREF ColourRef(const Colour& colour);

// Whether the user's scheme is a high-contrast one (the system's setting).
bool HighContrastOn();

// A brush of a background colour: the system's own brush for a system colour
// (shared, never deleted), a brush of its own for a fixed colour.
class Brush {
public:
    Brush() = default;
    explicit Brush(const Colour& colour);
    ~Brush();
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    Brush(Brush&& other) noexcept;
    Brush& operator=(Brush&& other) noexcept;

    HBRUSH Handle() const { return handle_; }

private:
    HBRUSH handle_ = nullptr;
    bool owned_ = false;
};
