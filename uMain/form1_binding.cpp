// The binding of TForm1 (declared in uMain/uMain.h) by the names table.
#include <iterator>
#include <string_view>
#include <tuple>

#include "uMain/core/form1_names.h"
#include "uMain/maker_address.h"
#include "uMain/uMain.h"

namespace {

// A field of TForm1 and its entry in the table; a name the table lacks, or a
// control class of another kind than the table's, does not compile.
template <class ControlClass>
struct FieldBinding {
    consteval FieldBinding(std::string_view name, ControlClass* TForm1::*member)
        : control(&Form1ControlNamed(name, ControlClass::Kind)), field(member) {}
    const Form1Control* control;
    ControlClass* TForm1::*field;
};

// A handler of TForm1 and its entry in the table; its signature gives its
// kind, which must be the table's.
struct HandlerBinding {
    consteval HandlerBinding(std::string_view name, void (TForm1::*handler)(Control&))
        : entry(&Form1HandlerNamed(name, HandlerKind::Notify)), notify(handler) {}
    consteval HandlerBinding(std::string_view name, void (TForm1::*handler)(Control&, char16_t&))
        : entry(&Form1HandlerNamed(name, HandlerKind::KeyPress)), keyPress(handler) {}
    const Form1Handler* entry;
    void (TForm1::*notify)(Control&) = nullptr;
    void (TForm1::*keyPress)(Control&, char16_t&) = nullptr;
};

struct TextBinding {
    consteval TextBinding(std::string_view textName, std::u16string_view value)
        : name(Form1TextNamed(textName)), text(value) {}
    std::string_view name;
    std::u16string_view text;
};

// In the table's order, which the check below holds them to.
// clang-format off
constexpr std::tuple Fields{
    FieldBinding{"Label1",  &TForm1::Label1},
    FieldBinding{"Label2",  &TForm1::Label2},
    FieldBinding{"edR",     &TForm1::edR},
    FieldBinding{"Label3",  &TForm1::Label3},
    FieldBinding{"Button1", &TForm1::Button1},
    FieldBinding{"Label4",  &TForm1::Label4},
    FieldBinding{"edReal",  &TForm1::edReal},
    FieldBinding{"edGot",   &TForm1::edGot},
    FieldBinding{"Label5",  &TForm1::Label5},
    FieldBinding{"edAbs",   &TForm1::edAbs},
    FieldBinding{"Label6",  &TForm1::Label6},
};

constexpr HandlerBinding Handlers[] = {
    {"Button1Click",   &TForm1::Button1Click},
    {"edRealKeyPress", &TForm1::edRealKeyPress},
    {"edGotKeyPress",  &TForm1::edGotKeyPress},
    {"edRealChange",   &TForm1::edRealChange},
    {"edGotChange",    &TForm1::edGotChange},
    {"Label6Click",    &TForm1::Label6Click},
};
// clang-format on

constexpr TextBinding Texts[] = {{"MakerAddress", MakerAddress}};

// Binding the table entry by entry, in its order, binds each entry once: a
// control or handler that TFORM1 names cannot be left unbound.
consteval bool BindsTheTableInItsOrder() {
    if (std::tuple_size_v<decltype(Fields)> != std::size(Form1Controls) ||
        std::size(Handlers) != std::size(Form1Handlers) || std::size(Texts) != std::size(Form1Texts))
        return false;
    bool inOrder = true;
    std::size_t next = 0;
    std::apply([&](const auto&... bound) { ((inOrder = inOrder && bound.control == &Form1Controls[next++]), ...); },
               Fields);
    for (std::size_t i = 0; i < std::size(Handlers); ++i) inOrder = inOrder && Handlers[i].entry == &Form1Handlers[i];
    for (std::size_t i = 0; i < std::size(Texts); ++i) inOrder = inOrder && Texts[i].name == Form1Texts[i];
    return inOrder;
}
static_assert(BindsTheTableInItsOrder(), "bind each entry of uMain/core/form1_names.h once, in the table's order");

}  // namespace

FormBinding Form1Binding(TForm1& form) {
    FormBinding binding;
    std::apply(
        [&](const auto&... bound) { (binding.Field(bound.control->name, bound.control->id, form.*bound.field), ...); },
        Fields);
    for (const HandlerBinding& bound : Handlers) {
        if (bound.notify) {
            binding.NotifyHandler(bound.entry->name,
                                  // cppcheck-suppress constParameter ; the notify handler's signature
                                  [&form, handler = bound.notify](Control& sender) { (form.*handler)(sender); });
        } else {
            binding.KeyPressHandler(
                bound.entry->name,
                // cppcheck-suppress constParameter ; the key press handler's signature: it may change the key
                [&form, handler = bound.keyPress](Control& sender, char16_t& key) { (form.*handler)(sender, key); });
        }
    }
    for (const TextBinding& bound : Texts) binding.Text(bound.name, bound.text);
    return binding;
}
