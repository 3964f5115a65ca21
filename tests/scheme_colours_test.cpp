// Text colours under the user's scheme: fixed colours give way to the
// scheme's under high contrast, by what the control is.
#include "app/toolkit/description/scheme_colours.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The leading false makes the colour fixed: Describe prints its three channels and ignores the
// WindowText before them, so Green reads "fixed 0,128,0".
constexpr Colour Green{false, SystemColour::WindowText, 0x00, 0x80, 0x00};
constexpr Colour Blue{false, SystemColour::WindowText, 0x00, 0x00, 0xFF};
constexpr Colour WindowText{true, SystemColour::WindowText};
constexpr Colour InfoBackground{true, SystemColour::InfoBackground};

// An empty event name adds no entry to the events, so a label without a click differs from a
// clickable one by that list alone.
ControlDescription Control(std::string kind, std::string cursor = "", const std::string& event = "") {
    ControlDescription control;
    control.kind = std::move(kind);
    control.cursor = std::move(cursor);
    if (!event.empty()) control.events.push_back({event, "Handler", 1});
    return control;
}

// Compares only what counts for each sort of colour: the index for a system colour, the channels
// for a fixed one. The prefix keeps the two sorts from ever matching.
std::string Describe(const Colour& c) {
    if (c.isSystem) return "system " + std::to_string(static_cast<int>(c.system));
    return "fixed " + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// A hand cursor or a click handler is each enough to make a label expect HotLight, while a button
// with a click still expects ButtonText. System colours stay as they are in both modes.
TEST(TextColourInScheme, FixedColoursGiveWayUnderHighContrastByWhatTheControlIs) {
    struct Case {
        const char* what;
        ControlDescription control;
        Colour font;
        // In each row normal equals font, since a colour changes only under high contrast.
        Colour normal, highContrast;
    } const cases[] = {
        {"button caption", Control("button", "", "click"), Green, Green, {true, SystemColour::ButtonText}},
        {"link with a hand and a click", Control("label", "hand", "click"), Blue, Blue, {true, SystemColour::HotLight}},
        {"label with a hand only", Control("label", "hand"), Blue, Blue, {true, SystemColour::HotLight}},
        {"label with a click only", Control("label", "", "click"), Blue, Blue, {true, SystemColour::HotLight}},
        {"plain label", Control("label"), Blue, Blue, {true, SystemColour::WindowText}},
        {"edit field", Control("edit", "", "change"), Green, Green, {true, SystemColour::WindowText}},
        {"result field", Control("result"), Green, Green, {true, SystemColour::WindowText}},
        {"system colour on a button", Control("button"), WindowText, WindowText, WindowText},
        {"system colour on a link", Control("label", "hand", "click"), InfoBackground, InfoBackground, InfoBackground},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(c.normal), Describe(TextColourInScheme(c.control, c.font, false))) << c.what;
        EXPECT_EQ(Describe(c.highContrast), Describe(TextColourInScheme(c.control, c.font, true))) << c.what;
    }
}

}  // namespace
