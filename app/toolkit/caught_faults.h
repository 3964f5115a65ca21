// The catching frame of every window procedure and of the message loop.
//
// A C++ exception must never unwind through a frame of Windows' own (the
// window manager calls our procedures from C code), so each procedure runs
// its body through CatchFaults: a fault that escapes the handling of one
// message ends that handling here, the x87 unit is reset, and the reporter
// that the program installed shows it. The message loop then goes on.
#pragma once

#include <exception>
#include <new>

#include "app/core/exception.h"

// sender: the object whose handling caught the fault (a control, a form,
// the application); the reporter does not show it.
using FaultReporter = void (*)(const void* sender, const Exception& error);

// The program installs its fault box here (main does, once the application
// object stands). With none installed a fault is only ended, with the unit
// reset.
void SetFaultReporter(FaultReporter reporter);

// Resets the floating-point unit first, then reports. Never throws.
void HandleCaughtFault(const void* sender, const Exception& error) noexcept;

// The one ladder of catches: runs `body` and returns its result; a fault
// that escapes it goes to `onFault` as an Exception, whose result is
// returned instead. The program's own exceptions pass as they are,
// std::bad_alloc becomes EOutOfMemory, any other std::exception keeps its
// message, and anything else is an "Unknown fault".
//   CatchAnyFault([] { return Compute(); }, [](const Exception& e) { return Report(e); })
template <class Body, class OnFault>
auto CatchAnyFault(Body&& body, OnFault&& onFault) -> decltype(body()) {
    try {
        return body();
    } catch (const Exception& error) {
        return onFault(error);
    } catch (const std::bad_alloc&) {
        return onFault(EOutOfMemory("Out of memory"));
    } catch (const std::exception& error) {
        return onFault(Exception(error.what()));
    } catch (...) {
        return onFault(Exception("Unknown fault"));
    }
}

// The frame of a procedure: a fault is handled (HandleCaughtFault) and
// `resultAfterFault` returned.
template <class Result, class Body>
Result CatchFaults(const void* sender, Result resultAfterFault, Body&& body) noexcept {
    return CatchAnyFault(body, [&](const Exception& error) {
        HandleCaughtFault(sender, error);
        return resultAfterFault;
    });
}
