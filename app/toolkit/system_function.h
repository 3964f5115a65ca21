// Functions of system DLLs that not every Windows has: loaded by name, once,
// from the system folder only, under the floating-point guard, because
// loading a DLL runs its start-up code, which may change the control word or
// leave flags behind.
//
//   using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
//   const auto getDpi = LoadSystemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
//   if (getDpi) ...   // null before Windows 8.1
//
// A DLL that Windows looks for by its bare name is searched in the program's
// own folder first unless it is a KnownDLL; a file of that name dropped
// beside a downloaded program would run with the user's rights. So nothing
// here loads by bare name: a DLL missing from the system folder is missing.
#pragma once

#include <windows.h>

#include "app/core/fp_environment.h"

// The first thing the program does: every later load of a DLL by bare name,
// the system's own included, searches only the system folder. Does nothing
// where the system lacks SetDefaultDllDirectories (Vista, Windows 7 without
// update KB2533623); returns whether it took effect.
bool RestrictDllSearchToSystemFolder();

// How a DLL is taken from the system folder: with the search flag
// LOAD_LIBRARY_SEARCH_SYSTEM32 (needs the same update), or by its whole
// path in the system folder, its own dependencies searched from there.
enum class SystemFolderLoad { SearchFlag, WholePath };

// The way this system supports: SearchFlag where the flag is known.
SystemFolderLoad SupportedSystemFolderLoad();

// The DLL `module` (a bare file name) from the system folder, or null when
// it is not there. The caller holds the floating-point guard.
HMODULE LoadSystemLibrary(const wchar_t* module, SystemFolderLoad how = SupportedSystemFolderLoad());

// The export `name` of the DLL `module`, or null when either is missing.
// The DLL stays loaded for the rest of the process.
template <class Function>
Function LoadSystemFunction(const wchar_t* module, const char* name) {
    GuardedSystemCall guard;
    const HMODULE library = LoadSystemLibrary(module);
    if (!library) return nullptr;
    // Through a plain function pointer: GetProcAddress's FARPROC does not
    // convert to another function type without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}
