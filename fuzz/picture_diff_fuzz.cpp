// Differential fuzzing of the result picture and the general form: the fast
// FormatPicture, FormatGeneral and ToDecimalForm against the picture in exact
// arithmetic (tests/reference/exact_picture.h) on the same 80-bit pattern.
// Every text and every decimal form must be the same.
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
#include "tests/reference/exact_picture.h"

using fuzz::Describe;
using fuzz::Fail;

namespace {

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

void CheckSameForm(const exact::Picture& exact, Extended value, int precision, int decimals) {
    const DecimalForm fast = ToDecimalForm(value, precision, decimals);
    const exact::Form form = exact.DecimalForm(precision, decimals);
    if (form.digits != fast.digits || fast.digitCount != static_cast<int>(form.digits.size()) ||
        fast.exponent != form.exponent || fast.negative != form.negative)
        Fail("%s at precision %d, decimals %d: fast %s e%d%s, exact %s e%d%s", Describe(value).text, precision,
             decimals, fast.digits, fast.exponent, fast.negative ? " -" : "", form.digits.c_str(), form.exponent,
             form.negative ? " -" : "");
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

    const exact::Picture exact(signExponent, significand);
    fuzz::CalculatorEnvironment environment;
    try {
        const std::u16string picture = FormatPicture(value, ResultPicture, separator);
        const std::u16string exactPicture = exact.Text(separator);
        if (picture != exactPicture)
            Fail(R"(%s: picture fast "%s", exact "%s")", Describe(value).text, Narrow(picture).c_str(),
                 Narrow(exactPicture).c_str());
        const std::u16string general = FormatGeneral(value, separator);
        const std::u16string exactGeneral = exact.General(separator);
        if (general != exactGeneral)
            Fail(R"(%s: general fast "%s", exact "%s")", Describe(value).text, Narrow(general).c_str(),
                 Narrow(exactGeneral).c_str());
        CheckSameForm(exact, value, 18, 4);
        CheckSameForm(exact, value, 15, NoDecimalsLimit);
        CheckSameForm(exact, value, 1 + static_cast<int>(choice / 2 % 18), static_cast<int>(choice / 36) - 2);
    } catch (const EMathError& error) {
        Fail("%s raised %s \"%s\"", Describe(value).text, error.ClassName(), error.what());
    }
    return 0;
}
