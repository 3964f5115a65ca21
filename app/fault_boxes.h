// The boxes for faults: one that escaped the handling of a message (the
// program goes on), and one that escaped start-up (the program ends).
#pragma once

#include "app/core/exception.h"

// The fault's message with a closing point, the error icon, the system's OK
// button, captioned with the application's title; the owner as for every box
// (BoxOwner). The program's start-up installs it as the fault reporter.
void ReportFault(const void* sender, const Exception& error);

// "Application Error", task-modal, with the error's class, the module and
// the relative address of `address` (where the fault arose). Returns the
// exit code, 1, once the user has closed the box; the caller ends the
// program with it, so that the services already started shut down in order.
int ReportFatalFault(const Exception& error, const void* address);
