/*
 * Picks a control's text colour by early returns: the first rule that fits wins, and plain window
 * text is what remains.
 */
#include "app/toolkit/description/scheme_colours.h"

#include <algorithm>

namespace {

// A label the user clicks: the hand over it, or a click handler.
bool IsLink(const ControlDescription& control) {
    // A single "click" event is enough, whatever its handler is; other kinds fail at the first
    // test.
    return control.kind == "label" &&
           (control.cursor == "hand" || std::any_of(control.events.begin(), control.events.end(),
                                                    [](const EventBinding& e) { return e.event == "click"; }));
}

}  // namespace

Colour TextColourInScheme(const ControlDescription& control, const Colour& fontColour, bool highContrast) {
    if (!highContrast || fontColour.isSystem) return fontColour;
    if (control.kind == "button") return {true, SystemColour::ButtonText};
    if (IsLink(control)) return {true, SystemColour::HotLight};
    return {true, SystemColour::WindowText};
}
