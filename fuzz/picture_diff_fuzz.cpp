// Differential fuzzing of the result picture and the general form: the fast
// FormatPicture, FormatGeneral and ToDecimalForm against the reference steps
// (tests/reference/) on the same 80-bit pattern. Every text and every decimal
// form must be the same.
//
// Input as for picture_fuzz: 10 bytes, the value as it lies in memory; an
// 11th byte picks the separator and the precision and decimals of a third
// decimal form.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/core/fp_faults.h"
#include "fuzz/fuzz_environment.h"
#include "numtext/core/picture_format.h"
#include "tests/reference/reference.h"

using fuzz::Describe;
using fuzz::Fail;

namespace {

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void CheckSameForm(Extended value, int precision, int decimals) {
    const DecimalForm fast = ToDecimalForm(value, precision, decimals);
    const DecimalForm steps = reference::ToDecimalForm(value, precision, decimals);
    if (std::strcmp(fast.digits, steps.digits) != 0 || fast.digitCount != steps.digitCount ||
        fast.exponent != steps.exponent || fast.negative != steps.negative)
        Fail("%s at precision %d, decimals %d: fast %s e%d%s, steps %s e%d%s", Describe(value).text, precision,
             decimals, fast.digits, fast.exponent, fast.negative ? " -" : "", steps.digits, steps.exponent,
             steps.negative ? " -" : "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 10) return 0;
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const Extended value = ExtendedFromBits(signExponent, significand);
    const unsigned choice = size > 10 ? bytes[10] : 0;
    const char16_t separator = choice % 2 ? u',' : u'.';

    fuzz::CalculatorEnvironment environment;
    try {
        const std::u16string picture = FormatPicture(value, ResultPicture, separator);
        const std::u16string stepsPicture = reference::FormatPicture(value, separator);
        if (picture != stepsPicture)
            Fail(R"(%s: picture fast "%s", steps "%s")", Describe(value).text, Narrow(picture).c_str(),
                 Narrow(stepsPicture).c_str());
        const std::u16string general = FormatGeneral(value, separator);
        const std::u16string stepsGeneral = reference::FormatGeneral(value, separator);
        if (general != stepsGeneral)
            Fail(R"(%s: general fast "%s", steps "%s")", Describe(value).text, Narrow(general).c_str(),
                 Narrow(stepsGeneral).c_str());
        CheckSameForm(value, 18, 4);
        CheckSameForm(value, 15, NoDecimalsLimit);
        CheckSameForm(value, 1 + static_cast<int>(choice / 2 % 18), static_cast<int>(choice / 36) - 2);
    } catch (const EMathError& error) {
        Fail("%s raised %s \"%s\"", Describe(value).text, error.ClassName(), error.what());
    }
    return 0;
}
