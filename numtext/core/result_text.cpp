#include "numtext/core/result_text.h"

#include <cstdlib>
#include <string>

#include "app/core/extended_ops.h"
#include "numtext/core/picture_format.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsExponentLetter(char16_t c) { return c == u'E' || c == u'e'; }

// Reads "[-]digits[sep digits][E[-]digits]" with `separator` as the point:
// the exact decimal number rounded once to the nearest Extended, ties to
// even, which the C run-time's strtold gives in both builds (glibc's,
// mingw-w64's own), and which the picture's texts need to read back as the
// values they were made of. Under the conversion word nothing traps; a text
// beyond the range of Extended, or one that strtold does not take whole,
// gives 0. The kept text holds only digits, the separator, E, e and "-", so
// none of strtold's other forms (hexadecimal, "inf", "nan", spaces, the
// locale's point) can arise.
Extended ReadNumber(const std::u16string& text, char16_t separator) {
    std::string narrow(text.size(), '.');
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != separator) narrow[i] = static_cast<char>(text[i]);
    TemporaryControlWord masked(ConversionControlWord);
    char* end = nullptr;
    const Extended value = std::strtold(narrow.c_str(), &end);
    if (end != narrow.c_str() + narrow.size() || !IsFinite(value)) return 0;
    return value;
}

}  // namespace

Extended ValueFromText(std::u16string_view text, char16_t separator) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
    if (text.empty()) return 0;
    if (text == u"INF") return PositiveInfinity();
    if (text == u"-INF") return NegativeInfinity();

    const bool negative = text.front() == u'-' || (text.front() == u'(' && text.find(u')') == text.size() - 1);

    std::u16string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool minusAfterExponent = c == u'-' && i > 0 && IsExponentLetter(text[i - 1]);
        if (IsDigit(c) || c == separator || IsExponentLetter(c) || minusAfterExponent) kept += c;
    }
    if (kept.empty()) return 0;
    if (negative) kept.insert(kept.begin(), u'-');  // a kept "-" follows a kept E: never first
    return ReadNumber(kept, separator);
}

std::u16string ResultTextOf(Extended value, char16_t separator) {
    return FormatPicture(value, ResultPicture, separator);
}

std::optional<std::u16string> TextForNewValue(std::u16string_view shown, char16_t shownWith, Extended x,
                                              char16_t separator) {
    if (CompareEqual(x, ValueFromText(shown, shownWith))) return std::nullopt;
    return ResultTextOf(x, separator);
}

std::u16string TextAfterFocusChange(std::u16string_view shown, char16_t shownWith, char16_t separator) {
    return ResultTextOf(ValueFromText(shown, shownWith), separator);
}

bool RefusesKey(std::u16string_view text, std::size_t start, std::size_t end, char16_t key) {
    if (key == u'\r') return true;
    if (key < u' ' || key == 0x7F) return false;
    const bool sign = key == u'+' || key == u'-';
    const bool parenthesis = key == u'(' || key == u')';
    if (!IsDigit(key) && !sign && !parenthesis) return true;
    if (sign) {
        const bool hasSign = text.find_first_of(u"+-") != std::u16string_view::npos;
        return !(start == 0 && (!hasSign || end > start));
    }
    const bool leadingSign = !text.empty() && (text[0] == u'-' || text[0] == u'+');
    return leadingSign && start == 0 && end == 0;
}
