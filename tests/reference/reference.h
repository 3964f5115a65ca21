// The number core's reader and result picture as plain steps, one checked
// x87 operation after another: the definition that the fast code in
// numtext/core/ must match bit for bit. The reader's steps are the core's
// own (ParseDecimalTextBySteps, through the one grammar); the picture's are
// written out here. Built into the tests and the fuzzers only, never into
// the program. The contracts are those of numtext/core/decimal_reader.h and
// numtext/core/picture_format.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/extended.h"
#include "numtext/core/decimal_reader.h"
#include "numtext/core/picture_format.h"

namespace reference {

inline std::int32_t ParseDecimalText(const char16_t* text, std::size_t length, Extended& value) {
    return ParseDecimalTextBySteps(text, length, value);
}

DecimalForm ToDecimalForm(Extended value, int precision, int decimals);
std::u16string FormatPicture(Extended value, char16_t separator);  // the picture "00.0000"
std::u16string FormatGeneral(Extended value, char16_t separator);

}  // namespace reference
