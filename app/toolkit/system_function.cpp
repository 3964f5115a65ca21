#include "app/toolkit/system_function.h"

#include <string>

namespace {

// An export of kernel32, which every process has loaded: looking it up loads
// nothing. The functions below are missing before update KB2533623, so they
// are never imported (the program would not start without them).
FARPROC Kernel32Export(const char* name) {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? GetProcAddress(kernel32, name) : nullptr;
}

}  // namespace

bool RestrictDllSearchToSystemFolder() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void (*)()>(Kernel32Export("SetDefaultDllDirectories")));
    return setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

SystemFolderLoad SupportedSystemFolderLoad() {
    // Microsoft's test for the LOAD_LIBRARY_SEARCH_* flags: the same update
    // brought AddDllDirectory; without it LoadLibraryExW refuses them.
    static const bool flagKnown = Kernel32Export("AddDllDirectory") != nullptr;
    return flagKnown ? SystemFolderLoad::SearchFlag : SystemFolderLoad::WholePath;
}

HMODULE LoadSystemLibrary(const wchar_t* module, SystemFolderLoad how) {
    if (how == SystemFolderLoad::SearchFlag) return LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + module;
    // With a whole path this flag searches the DLL's own dependencies from
    // its folder, not from the program's.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
