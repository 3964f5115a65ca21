// Every name by which the calculator window's description (uMain/TFORM1.txt)
// and its class TForm1 meet: the window class and title, each control's
// field name, kind and dialog ID, each handler's name and kind, and each
// text that a control names with "$Name".
//
// The description is the source. tests/form1_names_test.cpp reads it and
// holds this table to it both ways, natively; TForm1 binds its fields and
// handlers through the lookups below (uMain/form1_binding.cpp), which do not
// compile for a name the table lacks or a kind that differs
// (tests/form1_names_rejects.cpp):
//
//   Form1ControlNamed("edR", "result").id                        -> 103
//   Form1HandlerNamed("edGotKeyPress", HandlerKind::KeyPress)    -> the entry
//   Form1ControlNamed("edRR", "result")  -> error: call to non-'constexpr'
//                                           function 'void Form1HasNoControlOfThisName()'
//   Form1HandlerNamed("Button1Click", HandlerKind::KeyPress)
//                                        -> error: ... 'void Form1HandlerIsOfAnotherKind()'
#pragma once

#include <string_view>

// Wide texts, as Windows takes them: the description's "form" and "caption".
#define FORM1_WINDOW_CLASS L"TForm1"
#define FORM1_CAPTION L"Relative Error"

struct Form1Control {
    std::string_view name;  // the field of TForm1 and the description's control
    std::string_view kind;  // the description's kind: "label", "edit", "result", "button"
    int id;                 // the dialog ID (GetDlgCtrlID)
};

enum class HandlerKind {
    Notify,    // "on click", "on change": void (Control& sender)
    KeyPress,  // "on keypress": void (Control& sender, char16_t& key)
};

struct Form1Handler {
    std::string_view name;  // the member function of TForm1
    HandlerKind kind;
};

// In the order in which TForm1 declares its fields; the dialog IDs count up
// in that order. An ID travels in the low word of WM_COMMAND, so it stays
// within 1..0xFFFF.
// clang-format off
inline constexpr Form1Control Form1Controls[] = {
    {"Label1",  "label",  101},
    {"Label2",  "label",  102},
    {"edR",     "result", 103},
    {"Label3",  "label",  104},
    {"Button1", "button", 105},
    {"Label4",  "label",  106},
    {"edReal",  "edit",   107},
    {"edGot",   "edit",   108},
    {"Label5",  "label",  109},
    {"edAbs",   "result", 110},
    {"Label6",  "label",  111},
};

inline constexpr Form1Handler Form1Handlers[] = {
    {"Button1Click",   HandlerKind::Notify},
    {"edRealKeyPress", HandlerKind::KeyPress},
    {"edGotKeyPress",  HandlerKind::KeyPress},
    {"edRealChange",   HandlerKind::Notify},
    {"edGotChange",    HandlerKind::Notify},
    {"Label6Click",    HandlerKind::Notify},
};
// clang-format on

// The texts a control may name with "$Name"; the form class supplies them.
inline constexpr std::string_view Form1Texts[] = {"MakerAddress"};

// Never defined: a lookup below calls one of these when it fails, which
// stops the compilation with an error that names the fault.
[[noreturn]] void Form1HasNoControlOfThisName();
[[noreturn]] void Form1ControlIsOfAnotherKind();
[[noreturn]] void Form1HasNoHandlerOfThisName();
[[noreturn]] void Form1HandlerIsOfAnotherKind();
[[noreturn]] void Form1HasNoTextOfThisName();

consteval const Form1Control& Form1ControlNamed(std::string_view name, std::string_view kind) {
    for (const Form1Control& control : Form1Controls) {
        if (control.name != name) continue;
        if (control.kind != kind) Form1ControlIsOfAnotherKind();
        return control;
    }
    Form1HasNoControlOfThisName();
}

consteval const Form1Handler& Form1HandlerNamed(std::string_view name, HandlerKind kind) {
    for (const Form1Handler& handler : Form1Handlers) {
        if (handler.name != name) continue;
        if (handler.kind != kind) Form1HandlerIsOfAnotherKind();
        return handler;
    }
    Form1HasNoHandlerOfThisName();
}

// The dialog ID of the control `name`, for those who find controls by ID.
consteval int Form1ControlId(std::string_view name) {
    for (const Form1Control& control : Form1Controls)
        if (control.name == name) return control.id;
    Form1HasNoControlOfThisName();
}

consteval std::string_view Form1TextNamed(std::string_view name) {
    for (const std::string_view text : Form1Texts)
        if (text == name) return text;
    Form1HasNoTextOfThisName();
}
