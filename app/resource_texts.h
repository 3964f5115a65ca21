// Texts of the executable's string table.
#pragma once

#include <string>

// The string with that identifier; empty when the table lacks it.
std::wstring LoadText(unsigned id);
std::string LoadTextUtf8(unsigned id);
