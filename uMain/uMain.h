// The calculator window: two input fields, the compute button and two
// result fields. The window itself is data (the resource TFORM1, from
// uMain/TFORM1.txt), which also names its controls: their fields here come
// from the build's list of those names; the handlers are declared by hand.
#pragma once

#include "app/toolkit/edit_field.h"
#include "app/toolkit/form.h"
#include "app/toolkit/label.h"
#include "app/toolkit/push_button.h"
#include "numtext/result_field.h"
#include "uMain/core/form1_names.h"

// The control class of each kind that TFORM1 names ("control edR result").
struct Form1ControlClasses {
    using label = Label;
    using edit = EditField;
    using result = ResultField;
    using button = PushButton;
};

class TForm1 : public Form {
public:
    // Builds the window, hidden, from TFORM1 and scales it to its monitor.
    // A missing or broken description raises EResNotFound or EReadError.
    TForm1();

    // A field for each control of TFORM1, of its name and kind, declared in
    // the order of the dialog IDs (uMain/core/form1_names.h, generated from
    // uMain/TFORM1.txt); uMain/form1_binding.cpp binds each to its control.
#define FORM1_FIELD(name, kind, id) Form1ControlClasses::kind* name = nullptr;
    FORM1_CONTROLS(FORM1_FIELD)
#undef FORM1_FIELD

    // The handlers, each named in TFORM1 ("on click Button1Click"), where
    // "on click" and "on change" take void (Control&) and "on keypress"
    // void (Control&, char16_t&); uMain/form1_binding.cpp binds them, and a
    // handler missing here or of the wrong signature does not compile. They
    // keep no state and ignore their sender.
    void Button1Click(Control& sender);
    void edRealKeyPress(Control& sender, char16_t& key);
    void edGotKeyPress(Control& sender, char16_t& key);
    void edRealChange(Control& sender);
    void edGotChange(Control& sender);
    void Label6Click(Control& sender);
};

// The one instance, set by start-up.
extern TForm1* Form1;

// Each field, handler and text of `form` beside the name by which TFORM1
// knows it (uMain/form1_binding.cpp): what Form::Build needs to make the
// controls of `form` and bind its handlers. The handlers act on `form`,
// which must outlive its controls.
FormBinding Form1Binding(TForm1& form);
