// Imports UxTheme.dll by its import table, as Accuracy.exe once did. Started
// beside a planted copy, it shows that the planted DLL is loaded in this
// setup, so that the program's not loading it means something.
#include <windows.h>

#include <uxtheme.h>

int main() { return IsAppThemed() ? 1 : 0; }
