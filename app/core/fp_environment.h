// The floating-point environment: which x87 control word is in force, and the
// points at which it is set, reset and protected.
//
// The calculator runs under one word, CalculatorControlWord (0x1332), held in
// DefaultControlWord. Every reset loads it. A fault is never left pending:
// the checked operations (extended_ops.h) reset the unit before they raise.
#pragma once

#include <cstdint>

#include "app/core/x87_words.h"

// The word that every reset loads. Only a guarded window creation changes it,
// and then to the word that was in force before, which is this one.
extern std::uint16_t DefaultControlWord;

// The word in force on the calling thread (fnstcw). Nothing mirrors it: a
// word loaded behind the environment's back, or another thread's, would
// leave a copy out of step.
inline std::uint16_t ReadControlWord() {
    std::uint16_t word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}
std::uint16_t ReadStatusWord();
void LoadControlWord(std::uint16_t word);

// Clear all exception flags without a trap (fnclex).
void ClearExceptionFlags();

// Reinitialise the unit (empty register stack, no flags) and load the default word.
void ResetFloatingPointUnit();

// Environment start: the first thing the program does.
void StartFloatingPointEnvironment();

// Wraps a call into system code that may change the control word or leave
// flags behind: on leaving, the flags are cleared and the saved word loaded
// again, so nothing raised in there can turn into a fault of ours later.
class GuardedSystemCall {
public:
    GuardedSystemCall() : savedWord_(ReadControlWord()) {}
    ~GuardedSystemCall();
    GuardedSystemCall(const GuardedSystemCall&) = delete;
    GuardedSystemCall& operator=(const GuardedSystemCall&) = delete;

protected:
    std::uint16_t savedWord_;
};

// The guard around the creation of one of our windows: as above, and the
// saved word also becomes the default word.
class GuardedWindowCreation : public GuardedSystemCall {
public:
    GuardedWindowCreation() { DefaultControlWord = savedWord_ & ~X87ReservedControlBit; }
};

// Runs a stretch of code under another word with all flags cleared, and
// loads the saved word again (with flags cleared) at the end.
class TemporaryControlWord {
public:
    explicit TemporaryControlWord(std::uint16_t word);
    ~TemporaryControlWord();
    TemporaryControlWord(const TemporaryControlWord&) = delete;
    TemporaryControlWord& operator=(const TemporaryControlWord&) = delete;

private:
    std::uint16_t savedWord_;
};
