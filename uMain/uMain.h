// The calculator window: two input fields, the compute button and two
// result fields. The window itself is data (the resource TFORM1, from
// uMain/TFORM1.txt); this class names its controls and handlers.
#pragma once

#include "app/toolkit/edit_field.h"
#include "app/toolkit/form.h"
#include "app/toolkit/label.h"
#include "app/toolkit/push_button.h"
#include "numtext/result_field.h"

class TForm1 : public Form {
public:
    // Builds the window, hidden, from TFORM1 and scales it to its monitor.
    // A missing or broken description raises EResNotFound or EReadError.
    TForm1();

    // The controls, made from TFORM1's controls of the same names, declared
    // in the order of uMain/core/form1_names.h, whose dialog IDs count up in
    // that order; uMain/form1_binding.cpp binds each to its name.
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    ResultField* edR = nullptr;
    Label* Label3 = nullptr;
    PushButton* Button1 = nullptr;
    Label* Label4 = nullptr;
    EditField* edReal = nullptr;
    EditField* edGot = nullptr;
    Label* Label5 = nullptr;
    ResultField* edAbs = nullptr;
    Label* Label6 = nullptr;

    // The handlers, each named in TFORM1 ("on click Button1Click") and bound
    // to that name in uMain/form1_binding.cpp. They keep no state and ignore
    // their sender.
    void Button1Click(Control& sender);
    void edRealKeyPress(Control& sender, char16_t& key);
    void edGotKeyPress(Control& sender, char16_t& key);
    void edRealChange(Control& sender);
    void edGotChange(Control& sender);
    void Label6Click(Control& sender);
};

// The one instance, set by start-up.
extern TForm1* Form1;

// TForm1's side of the window's names (uMain/core/form1_names.h), in
// uMain/form1_binding.cpp: each field and handler of the class beside the
// name by which TFORM1 knows it; what Form::Build needs to make the controls
// of `form` and bind its handlers. The handlers act on `form`, which must
// outlive its controls.
FormBinding Form1Binding(TForm1& form);
