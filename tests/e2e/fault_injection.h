// Fault injection by the import address table: a call that a module makes
// to a system DLL goes through its table, so replacing one entry makes that
// call fail without a change to the program's code. The program under test
// stays as it ships; only the test builds link this.
#pragma once

#include <windows.h>

namespace fault_injection {

// Replaces the import `function` of `dll` (case-insensitive, e.g.
// "gdi32.dll") in the table of `module` with `replacement`. Returns the
// entry it held, or null when the module does not import it by name.
void* ReplaceImport(HMODULE module, const char* dll, const char* function, void* replacement);

// ReplaceImport in this process's executable for as long as it lives; the
// entry it held is put back when it goes.
class ScopedImport {
public:
    ScopedImport(const char* dll, const char* function, void* replacement)
        : dll_(dll), function_(function), real_(ReplaceImport(GetModuleHandleW(nullptr), dll, function, replacement)) {}
    ~ScopedImport() {
        if (real_) ReplaceImport(GetModuleHandleW(nullptr), dll_, function_, real_);
    }
    ScopedImport(const ScopedImport&) = delete;
    ScopedImport& operator=(const ScopedImport&) = delete;

    // The entry it replaced: the real function; null when the executable
    // does not import it by name (nothing was replaced).
    void* Real() const { return real_; }

private:
    const char* dll_;
    const char* function_;
    void* real_;
};

// Appends "<name>\n" to the file named by ACCURACY_INJECT_LOG, if set: a
// replacement notes each call it failed, so a test can tell that the seam
// was reached.
void NoteInjected(const char* name);

}  // namespace fault_injection
