// A count of the GDI and USER objects alive in this process, for tests that
// look for leaks. Wine answers GetGuiResources with 0 and
// ERROR_CALL_NOT_IMPLEMENTED, so the objects are counted here:
// - the GDI objects, device contexts, icons and theme handles that this
//   module's code makes and frees, by replacing its imports of the calls that
//   make and free them (fault_injection.h); those that system DLLs make on
//   its behalf (a box's own fonts) are not seen; the theme functions, which
//   the program looks up at run time, through its import of GetProcAddress;
// - the windows of this thread, by enumerating them, whoever made them.
#pragma once

#include <windows.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace object_ledger {

enum Kind { Font, Brush, DeviceContext, Icon, Theme, KindCount };

struct Counts {
    std::array<long, KindCount> live{};
    long windows = 0;  // of this thread, top-level and children

    bool operator==(const Counts&) const = default;
    std::string ToString() const;  // "fonts 11, brushes 1, ..."
};

// For GoogleTest's messages.
inline void PrintTo(const Counts& counts, std::ostream* out) { *out << counts.ToString(); }

// Replaces the imports of this module's code; from then on the ledger counts.
// Returns the imports that could not be replaced (empty when all were).
// Once is enough; the replacements stay for the rest of the process.
std::vector<std::string> Install();

// What lives now.
Counts Now();

}  // namespace object_ledger
