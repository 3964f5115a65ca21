// TForm1's side of the window's names (uMain/core/form1_names.h): each field
// and handler of the class beside the name by which TFORM1 knows it.
#pragma once

#include "app/toolkit/form_binding.h"

class TForm1;

// What Form::Build needs to make the controls of `form` and bind its
// handlers; the handlers act on `form`, which must outlive its controls.
FormBinding Form1Binding(TForm1& form);
