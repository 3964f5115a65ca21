/*
 * Redirects a module's calls by walking its PE headers in memory to the import table and
 * overwriting one bound address there. ScopedImport relies on the same function twice, to put a
 * replacement in and to put the old address back. The log is separate: a replacement writes to it
 * by calling NoteInjected itself.
 */
#include "fault_injection.h"

#include <cstring>

namespace fault_injection {

// Changes the first match only, and whenever it returns null the table is unchanged. Calls through
// an address got elsewhere, as from GetProcAddress, are not redirected.
void* ReplaceImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    auto* const base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (const auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), dll) != 0) continue;
        // The names come from the lookup table; the bound addresses sit at
        // the same index of the address table.
        const DWORD lookup = descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk : descriptor->FirstThunk;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookup);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal holds a number where the others hold the offset of a name, so
            // it must not be followed.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD protection = 0;
            if (!VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE, &protection))
                return nullptr;
            void* const previous = reinterpret_cast<void*>(addresses->u1.Function);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            // VirtualProtect fails without a place for the old protection, so the variable is
            // passed again.
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection, &protection);
            FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
            return previous;
        }
    }
    return nullptr;
}

void NoteInjected(const char* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ACCURACY_INJECT_LOG", path, MAX_PATH);
    // The length is 0 for an unset variable, and the size needed, at least MAX_PATH, for a path
    // that does not fit; neither is logged.
    if (length == 0 || length >= MAX_PATH) return;
    // With append access alone each write lands at the file's end, and the sharing flags let other
    // processes read or append meanwhile.
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, name, static_cast<DWORD>(std::strlen(name)), &written, nullptr);
    WriteFile(file, "\n", 1, &written, nullptr);
    CloseHandle(file);
}

}  // namespace fault_injection
