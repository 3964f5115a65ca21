// The three kinds of box through which the program speaks to the user.
#pragma once

#include <string_view>

#include "app/fp_faults.h"

// A text with one "OK" button and no icon, as a task dialog centred on the
// owner's monitor (a simple dialog of our own where task dialogs are
// missing). Returns when the user has closed it; the focus goes back to the
// control that had it.
void ShowPlainMessage(std::u16string_view text);

// The box for a fault that escaped the handling of a message: the fault's
// message with a closing point, the error icon, the system's OK button.
void ReportFault(const void* sender, const Exception& error);

// The box for a fault that escaped start-up: "Application Error", task-modal.
// `address` is where the fault arose. Returns the exit code, 1, once the
// user has closed the box; the caller ends the program with it, so that the
// services already started shut down in order on the way out.
int ReportFatalFault(const Exception& error, const void* address);
