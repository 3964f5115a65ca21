// The number core's reader as plain steps, one checked x87 operation after
// another: the definition that the fast reader in numtext/core/ must match
// bit for bit. The steps are the core's own (ParseDecimalTextBySteps,
// through the one grammar); tools/reference_reader.py models them in exact
// arithmetic. The picture's oracle is exact_picture.h. Built into the tests
// and the fuzzers only, never into the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/core/extended.h"
#include "numtext/core/decimal_reader.h"

namespace reference {

inline std::int32_t ParseDecimalText(const char16_t* text, std::size_t length, Extended& value) {
    return ParseDecimalTextBySteps(text, length, value);
}

}  // namespace reference
