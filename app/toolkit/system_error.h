// Raising EOSError (app/core/exception.h) for a Windows call that failed.
#pragma once

#include <string_view>

// EOSError for the calling thread's last Windows error: the string-table
// text `textId`, the name of what failed, and the system's own text:
//   RaiseLastOSError(IDS_WINDOW_NOT_CREATED, "edReal")
//     -> "Error creating window edReal: Invalid window handle."
// Records the caller as the raise site (LastRaiseAddress).
[[noreturn]] void RaiseLastOSError(unsigned textId, std::string_view name);
