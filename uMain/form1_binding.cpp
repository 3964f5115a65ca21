// The binding of TForm1 (declared in uMain/uMain.h), driven by the lists of
// uMain/core/form1_names.h, which the build writes from uMain/TFORM1.txt:
// nothing here names a control, a handler or a text.
#include <string_view>
#include <type_traits>

#include "uMain/core/form1_names.h"
#include "uMain/maker_address.h"
#include "uMain/uMain.h"

namespace {

// Each handler's signature by its kind; a handler that TFORM1 names must be
// declared in TForm1 with exactly this one. A missing one fails as "'name'
// is not a member of 'TForm1'", a wrong one with the assertion below, each
// naming the handler.
using NotifyMember = void (TForm1::*)(Control&);
using KeyPressMember = void (TForm1::*)(Control&, char16_t&);
#define FORM1_SIGNATURE_Notify(name) "void " #name "(Control& sender)"
#define FORM1_SIGNATURE_KeyPress(name) "void " #name "(Control& sender, char16_t& key)"
#define FORM1_HANDLER_CHECK(name, kind)                                  \
    static_assert(std::is_same_v<decltype(&TForm1::name), kind##Member>, \
                  "TFORM1 binds TForm1::" #name " to an event that wants " FORM1_SIGNATURE_##kind(name));
FORM1_HANDLERS(FORM1_HANDLER_CHECK)
#undef FORM1_HANDLER_CHECK

// Each field's class is of its control's kind.
#define FORM1_KIND_CHECK(name, kind, id)                                      \
    static_assert(Form1ControlClasses::kind::Kind == std::string_view(#kind), \
                  "TForm1::" #name ": the class of kind " #kind " names another kind");
FORM1_CONTROLS(FORM1_KIND_CHECK)
#undef FORM1_KIND_CHECK

}  // namespace

FormBinding Form1Binding(TForm1& form) {
    FormBinding binding;
#define FORM1_BIND_FIELD(name, kind, id) binding.Field(#name, id, form.name);
    FORM1_CONTROLS(FORM1_BIND_FIELD)
#undef FORM1_BIND_FIELD
#define FORM1_BIND_Notify(name) binding.NotifyHandler(#name, [&form](Control& sender) { form.name(sender); });
#define FORM1_BIND_KeyPress(name) \
    binding.KeyPressHandler(#name, [&form](Control& sender, char16_t& key) { form.name(sender, key); });
#define FORM1_BIND_HANDLER(name, kind) FORM1_BIND_##kind(name)
    FORM1_HANDLERS(FORM1_BIND_HANDLER)
#undef FORM1_BIND_HANDLER
#undef FORM1_BIND_KeyPress
#undef FORM1_BIND_Notify
    // A text that a control names with "$Name" is the constant of that name.
#define FORM1_BIND_TEXT(name) binding.Text(#name, name);
    FORM1_TEXTS(FORM1_BIND_TEXT)
#undef FORM1_BIND_TEXT
    return binding;
}
