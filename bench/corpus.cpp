#include "bench/corpus.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/core/extended_ops.h"
#include "numtext/core/decimal_reader.h"
#include "numtext/core/picture_format.h"
#include "uMain/core/error_calculation.h"

namespace {

TextCorpus MakeCorpus(const std::vector<std::u16string>& texts) {
    TextCorpus corpus;
    corpus.wide = texts;
    for (const std::u16string& text : texts) {
        std::string narrow;
        for (char16_t c : text) narrow += static_cast<char>(c);  // the texts are ASCII
        corpus.narrow.push_back(narrow);
        corpus.characters += text.size();
    }
    return corpus;
}

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string LongDigits(std::size_t count) {
    std::string digits;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        digits += static_cast<char>('0' + (state >> 16) % 10);
    }
    return digits;
}

bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

// snprintf's "%.4Lf" in the picture's shape: at least two integer digits,
// and no sign on a text of zeros.
std::string PrintedAsPicture(Extended value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4Lf", value);
    std::string text = buffer;
    bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    if (text.find('.') == 1) text = "0" + text;
    if (text.find_first_not_of("0.") == std::string::npos) negative = false;
    return negative ? "-" + text : text;
}

}  // namespace

const TextCorpus& TypicalTexts() {
    static const TextCorpus corpus = MakeCorpus({
        u"7", u"42", u"-15", u"2024",                                          // short integers
        u"12.505", u"3.1416", u"0.002517", u"273.15", u"1234.5678", u"99.99",  // with a point
        u"-0.75", u"-12.345",                                                  // negative
        u"1.5e3", u"6.02E23", u"1.6e-19", u"-2.5E-4",                          // exponents
    });
    return corpus;
}

const TextCorpus& VariedTexts() {
    static const TextCorpus corpus = [] {
        std::vector<std::u16string> texts;
        std::uint64_t state = 20270106;
        auto next = [&](std::uint64_t n) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return (state >> 33) % n;
        };
        auto digits = [&](std::uint64_t count) {
            std::string d;
            for (std::uint64_t i = 0; i < count; ++i) d += static_cast<char>('0' + next(10));
            return d;
        };
        while (texts.size() < 2000) {
            std::string text;
            switch (next(8)) {
            case 0: text = std::to_string(next(100000)); break;                      // integers
            case 1: text = digits(1 + next(4)) + "." + digits(1 + next(4)); break;   // short decimals
            case 2: text = digits(1 + next(3)) + "." + digits(8 + next(12)); break;  // many fraction digits
            case 3: text = "0.000" + digits(1 + next(8)); break;                     // leading zeros
            case 4:
                text = digits(1) + "." + digits(next(6)) + (next(2) ? "e" : "E") +  // exponents
                       (next(2) ? "-" : "") + std::to_string(next(30));
                break;
            case 5: text = std::string(next(4), '0') + digits(1 + next(6)) + "." + digits(next(3)); break;
            case 6: {
                char printed[48];  // as a program prints a double, 17 digits
                std::snprintf(printed, sizeof printed, "%.17g",
                              static_cast<double>(next(1000000)) / static_cast<double>(1 + next(999)));
                text = printed;
                break;
            }
            default: text = digits(1 + next(2)) + "." + digits(2 + next(3)) + "E+" + std::to_string(next(10)); break;
            }
            std::string written = next(5) == 0 ? "-" : "";  // a fifth negative
            written += text;
            if (written.size() <= 40) texts.push_back(Widen(written));
        }
        return MakeCorpus(texts);
    }();
    return corpus;
}

const TextCorpus& LongText(std::size_t length) {
    static std::map<std::size_t, TextCorpus> texts;
    auto found = texts.find(length);
    if (found != texts.end()) return found->second;
    const std::size_t zeros = length > 4000 ? length - 4000 : 0;
    const std::string text = std::string(zeros, '0') + "1." + LongDigits(length - zeros - 2);
    return texts.emplace(length, MakeCorpus({Widen(text)})).first->second;
}

const char* GroupName(FormatGroup group) {
    switch (group) {
    case FormatGroup::Typical: return "typical";
    case FormatGroup::Tiny: return "tiny";
    case FormatGroup::Huge: return "huge";
    case FormatGroup::Negative: return "negative";
    }
    return "";
}

const std::vector<FormatCase>& FormatCases(FormatGroup group) {
    static const std::vector<FormatCase> typical = {
        {12.34567L, "12.3457"},     {1.6L, "01.6000"},       {0.5L, "00.5000"},   {42.0L, "42.0000"},
        {1234.56789L, "1234.5679"}, {100.0L / 7, "14.2857"}, {99.99L, "99.9900"},
    };
    static const std::vector<FormatCase> tiny = {
        {1e-10L, "00.0000"},
        {4e-5L, "00.0000"},
        {6e-5L, "00.0001"},
        {1e-300L, "00.0000"},
    };
    static const std::vector<FormatCase> huge = {
        {1e20L, "1E20"},
        {1.5e20L, "1.5E20"},
        {123456789012345678.0L, "123456789012345678.0000"},
        {6.02e23L, "6.02E23"},
    };
    static const std::vector<FormatCase> negative = {
        {-12.34567L, "-12.3457"}, {-0.25L, "-00.2500"}, {-1e-3L, "-00.0010"},
        {-273.15L, "-273.1500"},  {-4e-5L, "00.0000"},
    };
    switch (group) {
    case FormatGroup::Typical: return typical;
    case FormatGroup::Tiny: return tiny;
    case FormatGroup::Huge: return huge;
    case FormatGroup::Negative: break;
    }
    return negative;
}

const std::vector<PressCase>& PressCases() {
    static const std::vector<PressCase> presses = {
        {u"12.5", u"12.7", "01.6000", "00.2000"},        {u"100", u"99.5", "00.5000", "00.5000"},
        {u"3.1416", u"3.14159", "00.0003", "00.0000"},   {u"-273.15", u"-273.1", "-00.0183", "00.0500"},
        {u"6.02e23", u"6.0221e23", "00.0349", "2.1E20"},
    };
    return presses;
}

PressTexts Press(const PressCase& press) {
    Extended real = 0;
    Extended got = 0;
    if (ParseDecimalText(press.real, real) != 0 || ParseDecimalText(press.got, got) != 0) return {};
    const MeasurementErrors errors = ComputeErrors(real, got);
    return {FormatPicture(errors.relative, ResultPicture), FormatPicture(errors.absolute, ResultPicture)};
}

std::string CheckTypicalTexts() {
    const TextCorpus& corpus = TypicalTexts();
    for (std::size_t i = 0; i < corpus.wide.size(); ++i) {
        Extended ours = 0;
        char* end = nullptr;
        const Extended theirs = std::strtold(corpus.narrow[i].c_str(), &end);
        if (ParseDecimalText(corpus.wide[i], ours) != 0 || *end != 0 || !SameBits(ours, theirs))
            return "typical text \"" + corpus.narrow[i] + "\" reads differently";
    }
    return {};
}

std::string CheckVariedTexts() {
    const TextCorpus& corpus = VariedTexts();
    for (std::size_t i = 0; i < corpus.wide.size(); ++i) {
        Extended ours = 0;
        char* end = nullptr;
        const Extended theirs = std::strtold(corpus.narrow[i].c_str(), &end);
        // More than 19 digits round more than once: close, not always the same bits.
        if (ParseDecimalText(corpus.wide[i], ours) != 0 || *end != 0 ||
            std::fabs(ours - theirs) > 1e-17L * std::fabs(theirs))
            return "varied text \"" + corpus.narrow[i] + "\" reads differently";
    }
    return {};
}

std::string CheckLongText(std::size_t length) {
    const TextCorpus& corpus = LongText(length);
    Extended ours = 0;
    char* end = nullptr;
    const Extended theirs = std::strtold(corpus.narrow[0].c_str(), &end);
    // Each digit after the 19th rounds once more, so the two values agree
    // closely but not to the last bit.
    if (corpus.characters != length || ParseDecimalText(corpus.wide[0], ours) != 0 || *end != 0 ||
        std::fabs(ours - theirs) > 1e-15L * theirs)
        return "long text of " + std::to_string(length) + " characters reads differently";
    return {};
}

std::string CheckFormatCases(FormatGroup group) {
    for (const FormatCase& c : FormatCases(group)) {
        const std::string ours = Narrow(FormatPicture(c.value, ResultPicture));
        if (ours != c.picture) return "FormatPicture gave \"" + ours + "\" instead of \"" + c.picture + "\"";
        // Below 10^18 the picture is snprintf's text in another shape; above,
        // the picture switches to "1E20" while snprintf prints every digit.
        const bool samePicture = std::fabs(c.value) < 1e18L;
        if (samePicture && PrintedAsPicture(c.value) != ours)
            return "snprintf gave \"" + PrintedAsPicture(c.value) + "\" for \"" + ours + "\"";
    }
    return {};
}

std::string CheckPressCases() {
    for (const PressCase& press : PressCases()) {
        const PressTexts shown = Press(press);
        if (Narrow(shown.relative) != press.relative || Narrow(shown.absolute) != press.absolute)
            return "press " + Narrow(press.real) + ", " + Narrow(press.got) + " showed \"" + Narrow(shown.relative) +
                   "\", \"" + Narrow(shown.absolute) + "\"";
    }
    return {};
}
