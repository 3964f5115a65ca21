// Functions of system DLLs that not every Windows has: loaded by name, once,
// under the floating-point guard, because loading a DLL runs its start-up
// code, which may change the control word or leave flags behind.
//
//   using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
//   const auto getDpi = LoadSystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
//   if (getDpi) ...   // null before Windows 8.1
#pragma once

#include <windows.h>

#include "app/core/fp_environment.h"

// The export `name` of the DLL `module`, or null when either is missing.
// The DLL stays loaded for the rest of the process.
template <class Function>
Function LoadSystemFunction(const wchar_t* module, const char* name) {
    GuardedSystemCall guard;
    const HMODULE library = LoadLibraryW(module);
    if (!library) return nullptr;
    // Through a plain function pointer: GetProcAddress's FARPROC does not
    // convert to another function type without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}
