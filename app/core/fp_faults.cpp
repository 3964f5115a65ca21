#include "app/core/fp_faults.h"

#include "app/core/x87_words.h"

const char* FaultMessage(FaultKind kind) {
    switch (kind) {  // unreachable branch: the default, for a value of no FaultKind
    case FaultKind::InvalidOp: return "Invalid floating point operation";
    case FaultKind::ZeroDivide: return "Floating point division by zero";
    case FaultKind::Overflow: return "Floating point overflow";
    case FaultKind::Underflow: break;  // returned after the switch, so that no line is dead
    }
    return "Floating point underflow";
}

FaultKind FaultKindOf(ProcessorExceptionRecord record) {
    const unsigned raised = record.statusWord & ~record.controlWord & X87ExceptionFlags;
    if (raised & X87Invalid) return FaultKind::InvalidOp;
    if (raised & X87ZeroDivide) return FaultKind::ZeroDivide;
    if (raised & X87Overflow) return FaultKind::Overflow;
    if (raised & (X87Underflow | X87Denormal)) return FaultKind::Underflow;
    return FaultKind::InvalidOp;  // inexact result
}

void RaiseFault(ProcessorExceptionRecord record) {
    const FaultKind kind = FaultKindOf(record);
    const std::string message = FaultMessage(kind);
    switch (kind) {  // unreachable branch: the default, for a value of no FaultKind
    case FaultKind::InvalidOp: throw EInvalidOp(message, record);
    case FaultKind::ZeroDivide: throw EZeroDivide(message, record);
    case FaultKind::Overflow: throw EOverflow(message, record);
    case FaultKind::Underflow: break;  // thrown after the switch, so that no line is dead
    }
    throw EUnderflow(message, record);
}
