// A window described as data: what the TFORM1 resource holds, read into
// plain records. The format is documented at the top of uMain/TFORM1.txt.
//
// Reading checks the syntax and the shape (every control has bounds, names
// are unique); that each named field and handler exists, of its kind, is the
// form class's binding's to guarantee, and whether a control's kind has an
// event, or a named text exists, is the builder's to decide. Any fault
// raises EReadError naming the resource and the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/toolkit/description/scaling.h"

// The system colours that follow the user's scheme, and fixed colours.
// ButtonText and HotLight are no description's: the scheme rule
// (scheme_colours.h) puts them in place of fixed text colours.
enum class SystemColour { ButtonFace, WindowText, InfoBackground, Window, ButtonText, HotLight };

struct Colour {
    bool isSystem = true;
    SystemColour system = SystemColour::WindowText;
    std::uint8_t red = 0, green = 0, blue = 0;  // when not isSystem
};

struct FontDescription {
    std::u16string face;
    int height = 0;  // negative: character height without internal leading, in pixels
    Colour colour;
    bool bold = false;
    bool underline = false;
};

struct EventBinding {
    std::string event;    // "click", "change", "keypress"
    std::string handler;  // a handler name of the form
    int line = 0;
};

struct ControlDescription {
    std::string name;  // the form's field
    std::string kind;  // "label", "edit", "result", "button"
    int id = 0;        // the dialog ID, 1..0xFFFF; 0: none given
    int line = 0;
    Bounds bounds;
    std::u16string text;
    std::string textName;  // set instead of text for "$Name": a text the form supplies
    std::optional<FontDescription> font;
    std::optional<Colour> background;
    std::optional<int> tabOrder;
    bool readOnly = false;
    std::u16string picture;
    std::string cursor;  // "", "hand"
    std::vector<EventBinding> events;
};

struct FormDescription {
    std::string windowClass;
    std::u16string caption;
    int clientWidth = 0;
    int clientHeight = 0;
    Colour colour{true, SystemColour::ButtonFace};
    FontDescription font;
    std::string icon;  // a resource name; empty: none
    bool centreOnScreen = false;
    std::vector<ControlDescription> controls;
};

// `text` is the UTF-8 text of the resource `resourceName`.
FormDescription ReadFormDescription(std::string_view text, std::string_view resourceName);

// Raises EReadError "Error reading TFORM1 at line 12: <what>" ("Error
// reading TFORM1: <what>" for line 0), for the reader and for the builder.
[[noreturn]] void RaiseDescriptionError(std::string_view resourceName, int line, const std::string& what);
