/*
 * Sets, resets and restores the x87 control word. Each guard's constructor saves the word in force
 * and its destructor loads it back, so nested guards must end in reverse order. A reset loads
 * DefaultControlWord instead, whatever was in force.
 */
#include "app/core/fp_environment.h"

std::uint16_t DefaultControlWord = CalculatorControlWord;

std::uint16_t ReadStatusWord() {
    std::uint16_t word;
    __asm__ __volatile__("fnstsw %0" : "=m"(word));
    return word;
}

void LoadControlWord(std::uint16_t word) {
    __asm__ __volatile__("fldcw %0" : : "m"(word));
}

void ClearExceptionFlags() { __asm__ __volatile__("fnclex"); }

void ResetFloatingPointUnit() {
    // fninit empties the register stack: no value of the compiler's may live there.
    __asm__ __volatile__("fninit\n\tfldcw %0"
                         :
                         : "m"(DefaultControlWord)
                         : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

void StartFloatingPointEnvironment() { ResetFloatingPointUnit(); }

GuardedSystemCall::~GuardedSystemCall() {
    // Cleared first: a flag still set that the saved word unmasks would trap at the next waiting
    // instruction.
    ClearExceptionFlags();
    LoadControlWord(savedWord_);
}

TemporaryControlWord::TemporaryControlWord(std::uint16_t word) : savedWord_(ReadControlWord()) {
    ClearExceptionFlags();
    LoadControlWord(word);
}

TemporaryControlWord::~TemporaryControlWord() {
    ClearExceptionFlags();
    LoadControlWord(savedWord_);
}
