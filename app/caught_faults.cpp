#include "app/caught_faults.h"

#include "app/fp_environment.h"
#include "app/message_boxes.h"

namespace {
FaultReporter currentReporter = &ReportFault;
}

void SetFaultReporter(FaultReporter reporter) { currentReporter = reporter ? reporter : &ReportFault; }

void HandleCaughtFault(const void* sender, const Exception& error) noexcept {
    // Whatever raised the fault, the next computation starts from a clean unit.
    ResetFloatingPointUnit();
    try {
        currentReporter(sender, error);
    } catch (...) {
        // Nothing sensible is left to do when the report itself fails
        // (out of memory while building its text); the loop goes on.
    }
}
