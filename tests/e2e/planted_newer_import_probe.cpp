// Imports GetDpiForWindow (Windows 10 1607) by its import table: a program
// that does so does not start on Vista, 7, 8 or 8.1, and
// tools/check_imports.py must say so.
#include <windows.h>

int main() { return static_cast<int>(GetDpiForWindow(GetDesktopWindow()) % 2); }
