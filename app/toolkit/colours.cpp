/*
 * Turns a described colour into the two forms that GDI takes, a COLORREF and a brush, and reads
 * the high-contrast setting. Fixed colours are built from their components, while system ones go
 * through an index lookup. Brush pairs its handle with an ownership flag that moves carry along,
 * so that only brushes created here are deleted.
 */
#include "app/toolkit/colours.h"

#include <utility>

namespace {

int SystemIndex(SystemColour colour) {
    switch (colour) {
    case SystemColour::ButtonFace: return COLOR_BTNFACE;
    case SystemColour::WindowText: return COLOR_WINDOWTEXT;
    case SystemColour::InfoBackground: return COLOR_INFOBK;
    case SystemColour::Window: return COLOR_WINDOW;
    case SystemColour::ButtonText: return COLOR_BTNTEXT;
    case SystemColour::HotLight: return COLOR_HOTLIGHT;
    }
    return COLOR_WINDOW;
}

}  // namespace

COLORREF ColourRef(const Colour& colour) {
    return colour.isSystem ? GetSysColor(SystemIndex(colour.system)) : RGB(colour.red, colour.green, colour.blue);
}

bool HighContrastOn() {
    HIGHCONTRASTW scheme{};
    // The call needs the structure's size filled in beforehand; if it fails, the answer is false.
    scheme.cbSize = sizeof scheme;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof scheme, &scheme, 0) &&
           (scheme.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

Brush::Brush(const Colour& colour) {
    if (colour.isSystem) {
        handle_ = GetSysColorBrush(SystemIndex(colour.system));
    } else {
        handle_ = CreateSolidBrush(ColourRef(colour));
        owned_ = true;
    }
}

Brush::~Brush() {
    if (owned_) DeleteObject(handle_);
}

Brush::Brush(Brush&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), owned_(std::exchange(other.owned_, false)) {}

Brush& Brush::operator=(Brush&& other) noexcept {
    if (this != &other) {
        // The old brush goes first, since its handle is overwritten next; the self-move test keeps
        // the brush from deleting itself.
        if (owned_) DeleteObject(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        owned_ = std::exchange(other.owned_, false);
    }
    return *this;
}
