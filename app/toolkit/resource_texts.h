// Texts of the executable's string table. The toolkit's own texts have the
// identifiers of resource_ids.h, which the program's resources supply.
#pragma once

#include <string>

// The string with that identifier; empty when the table lacks it.
std::u16string LoadText(unsigned id);
