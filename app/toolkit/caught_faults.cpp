#include "app/toolkit/caught_faults.h"

#include "app/core/fp_environment.h"

namespace {
FaultReporter currentReporter = nullptr;
}

void SetFaultReporter(FaultReporter reporter) { currentReporter = reporter; }

void HandleCaughtFault(const void* sender, const Exception& error) noexcept {
    // Whatever raised the fault, the next computation starts from a clean unit.
    ResetFloatingPointUnit();
    if (!currentReporter) return;
    try {
        currentReporter(sender, error);
    } catch (...) {
        // Nothing sensible is left to do when the report itself fails
        // (out of memory while building its text); the loop goes on.
    }
}
