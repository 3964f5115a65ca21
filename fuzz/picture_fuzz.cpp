// Fuzzes the result picture "00.0000" over every 80-bit pattern, the ones
// the unit never produces included (unnormals, pseudo-denormals, pseudo-NaNs):
//  - the text never exceeds 24 characters, and nothing faults;
//  - for a finite value, the text reads back (ValueFromText) to a number
//    whose picture text is the same text again;
//  - FormatGeneral, which the picture falls back on, writes a first digit
//    that is not zero and at most 15 significant digits, for every value;
//  - the unit keeps the calculator's word throughout.
//
// Input: 10 bytes, the value as it lies in memory (significand first, little
// endian); an 11th byte, when there is one, picks the decimal separator.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/core/fp_faults.h"
#include "fuzz/fuzz_environment.h"
#include "numtext/core/picture_format.h"
#include "numtext/core/result_text.h"

using fuzz::Describe;
using fuzz::Fail;

namespace {

constexpr std::size_t ValueBytes = 10;
constexpr char16_t Separators[] = {u'.', u','};

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// "0", or [-]d[.ddd]E[-]n with d nonzero and at most 15 digits before the E;
// "INF", "-INF" and "NAN" for the others.
bool IsGeneralForm(const std::u16string& text) {
    if (text == u"0" || text == u"INF" || text == u"-INF" || text == u"NAN") return true;
    std::size_t i = !text.empty() && text[0] == u'-' ? 1 : 0;
    if (i >= text.size() || text[i] < u'1' || text[i] > u'9') return false;
    int digits = 0;
    for (; i < text.size() && text[i] != u'E'; ++i) {
        if (text[i] >= u'0' && text[i] <= u'9') ++digits;
    }
    return digits <= 15 && i < text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < ValueBytes) return 0;
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const Extended value = ExtendedFromBits(signExponent, significand);
    const char16_t separator = size > ValueBytes ? Separators[bytes[ValueBytes] % 2] : u'.';

    fuzz::CalculatorEnvironment environment;
    try {
        const std::u16string text = FormatPicture(value, ResultPicture, separator);
        if (text.size() > 24)
            Fail("%s gave %zu characters: %s", Describe(value).text, text.size(), Narrow(text).c_str());
        const std::u16string general = FormatGeneral(value, separator);
        if (!IsGeneralForm(general)) Fail("%s gave the general form %s", Describe(value).text, Narrow(general).c_str());
        if (IsFinite(value)) {
            const Extended back = ValueFromText(text, separator);
            const std::u16string again = FormatPicture(back, ResultPicture, separator);
            if (again != text)
                Fail(R"(%s gave "%s", which reads as %s and gives "%s")", Describe(value).text, Narrow(text).c_str(),
                     Describe(back).text, Narrow(again).c_str());
        }
    } catch (const EMathError& error) {
        fuzz::CheckUnitResetAfterFault();
        Fail("%s raised %s \"%s\"", Describe(value).text, error.ClassName(), error.what());
    }
    return 0;
}
