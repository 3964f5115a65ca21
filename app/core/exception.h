// Error objects: the base class with its message, the errors that the
// program raises outside arithmetic, and where the last one was raised.
//
//   Raise(EReadError("Error reading TFORM1 at line 3: ...")) throws it and
//   records the call site, which the fatal-fault box of start-up names.
//
// Messages are UTF-8; the faults of arithmetic (fp_faults.h) are ASCII.
#pragma once

#include <stdexcept>
#include <string>

// The base of all error objects: a message text and a class name, which the
// fatal-fault box shows.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
    virtual const char* ClassName() const { return "Exception"; }
};

// NOLINTBEGIN(bugprone-macro-parentheses): Name is a class name, which cannot stand in parentheses.
#define DECLARE_ERROR_CLASS(Name, Base)                          \
    class Name : public Base {                                   \
    public:                                                      \
        using Base::Base;                                        \
        const char* ClassName() const override { return #Name; } \
    }
// NOLINTEND(bugprone-macro-parentheses)

DECLARE_ERROR_CLASS(EOutOfMemory, Exception);     // an allocation failed
DECLARE_ERROR_CLASS(EOSError, Exception);         // a system call failed; the message carries the system's text
DECLARE_ERROR_CLASS(EResNotFound, Exception);     // a resource that the program needs is missing
DECLARE_ERROR_CLASS(EReadError, Exception);       // a window description could not be read
DECLARE_ERROR_CLASS(EOutOfResources, Exception);  // the system could not make a drawing object (a font)

// Where the most recent error of the program (not of arithmetic) was raised.
// Null until something was raised.
inline const void* LastRaiseAddress = nullptr;

// Throws `error` and records the caller's address first. Not inlined, so
// that the return address is the raising call site.
template <class Error>
[[noreturn]] __attribute__((noinline)) void Raise(Error error) {
    LastRaiseAddress = __builtin_return_address(0);
    throw error;
}
