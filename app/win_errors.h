// Error objects that the window side of the program raises, above all at
// start-up, where they end in the fatal-fault box. Portable but for
// RaiseLastOSError, so the reading of window descriptions builds anywhere.
#pragma once

#include <string>

#include "app/fp_faults.h"

// A Windows call failed; the message carries the system's own text.
class EOSError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EOSError"; }
};

// A resource that the program needs is not in the executable.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EResNotFound"; }
};

// A window description could not be read.
class EReadError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EReadError"; }
};

// Where the most recent error of the window side was raised: the fatal-fault
// box names that address. Null until something was raised.
inline const void* LastRaiseAddress = nullptr;

// Throws `error` and records the caller's address first. Not inlined, so
// that the return address is the raising call site.
template <class Error>
[[noreturn]] __attribute__((noinline)) void Raise(Error error) {
    LastRaiseAddress = __builtin_return_address(0);
    throw error;
}

// EOSError for the calling thread's last Windows error, after `what`:
// "Error creating window: Invalid window handle."
[[noreturn]] void RaiseLastOSError(const std::string& what);
