// Error objects of the calculator, and the faults of the x87 unit behind them.
//
// Exception <- EExternal <- EMathError <- EInvalidOp, EZeroDivide, EOverflow, EUnderflow
//
// A floating-point fault carries exactly the text of its kind, nothing more:
//   FaultKind::ZeroDivide -> EZeroDivide, "Floating point division by zero"
#pragma once

#include <cstdint>
#include <string>

#include "app/core/exception.h"

// What the processor reported: for the x87 unit, its status and control words
// at the moment of the fault.
struct ProcessorExceptionRecord {
    std::uint16_t statusWord = 0;
    std::uint16_t controlWord = 0;
};

// An error that comes from a processor exception.
class EExternal : public Exception {
public:
    EExternal(const std::string& message, ProcessorExceptionRecord record)
        : Exception(message), exceptionRecord(record) {}
    const char* ClassName() const override { return "EExternal"; }
    ProcessorExceptionRecord exceptionRecord;
};

DECLARE_ERROR_CLASS(EMathError, EExternal);

DECLARE_ERROR_CLASS(EInvalidOp, EMathError);
DECLARE_ERROR_CLASS(EZeroDivide, EMathError);
DECLARE_ERROR_CLASS(EOverflow, EMathError);
DECLARE_ERROR_CLASS(EUnderflow, EMathError);

enum class FaultKind { InvalidOp, ZeroDivide, Overflow, Underflow };

const char* FaultMessage(FaultKind kind);

// The kind of fault that an x87 status word reports for the conditions that
// the control word leaves unmasked. Invalid operation (stack faults included)
// wins over the others; underflow and denormal operand are Underflow; an
// unmasked inexact result is InvalidOp.
FaultKind FaultKindOf(ProcessorExceptionRecord record);

// Fault translation: the error object of the fault that the record reports.
[[noreturn]] void RaiseFault(ProcessorExceptionRecord record);
