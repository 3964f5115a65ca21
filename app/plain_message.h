// The box through which the program tells the user something: a text with
// one "OK" button and no icon, captioned with the application's title,
// centred on the owner's monitor.
#pragma once

#include <string_view>

// Returns when the user has closed the box; meanwhile the program's windows
// take no input, and afterwards the focus is back in the control that had
// it. The owner is the active form, else as for every box (BoxOwner).
void ShowPlainMessage(std::u16string_view text);
