// The application's title: the executable's file name without its directory,
// cut at the first point, lower case after the first character.
//   C:\Tools\MYTOOL.EXE -> "Mytool"    my.calc.old.exe -> "my"
// Fixed at the first call (the application object makes it at start-up).
#pragma once

#include <string>

const std::u16string& ApplicationTitle();
