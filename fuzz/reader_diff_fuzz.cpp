// Differential fuzzing of the field reader: the fast ParseDecimalText against
// the reference steps (tests/reference/) on the same text. Both must give the
// same position and the same 80 bits, or both the overflow fault with the
// unit reset.
//
// Input as for parse_fuzz: each byte is one code unit; 0xFF and the two
// bytes after it form any other code unit.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/core/fp_faults.h"
#include "fuzz/fuzz_environment.h"
#include "numtext/core/decimal_reader.h"
#include "tests/reference/reference.h"

using fuzz::Describe;
using fuzz::Fail;

namespace {

struct Outcome {
    std::int32_t position = -1;  // -1: the overflow fault
    Extended value = -1;
};

template <typename Read>
Outcome Run(Read read, const char16_t* text, std::size_t length) {
    fuzz::CalculatorEnvironment environment;
    Outcome o;
    try {
        o.position = read(text, length, o.value);
    } catch (const EOverflow&) {
        fuzz::CheckUnitResetAfterFault();
        o.position = -1;
        o.value = -1;
    }
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto units = std::make_unique<char16_t[]>(size + 1);
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        char16_t unit = bytes[i];
        if (bytes[i] == 0xFF && i + 2 < size) {
            unit = static_cast<char16_t>(bytes[i + 1] | bytes[i + 2] << 8);
            i += 2;
        }
        units[length++] = unit;
    }
    const char16_t* text = size == 0 ? nullptr : units.get();

    const Outcome fast =
        Run(static_cast<std::int32_t (*)(const char16_t*, std::size_t, Extended&)>(ParseDecimalText), text, length);
    const Outcome steps = Run(reference::ParseDecimalText, text, length);
    if (fast.position != steps.position || !(BitsOf(fast.value) == BitsOf(steps.value)))
        Fail("fast: position %d, %s; steps: position %d, %s", fast.position, Describe(fast.value).text, steps.position,
             Describe(steps.value).text);
    return 0;
}
