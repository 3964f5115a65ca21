/*
 * Supplies the texts, values and presses that the benchmarks run on, and checks that the readers
 * and formatters being compared agree on them. Corpora are built on first use and kept in function
 * statics, so later calls return references to the same objects. The generated ones come from
 * seeded draws, which makes both the seed and the order of the draws part of their content. The
 * check functions return an empty string on agreement and otherwise describe the first difference
 * found.
 */
#include "bench/corpus.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>

#include "app/core/extended_ops.h"
#include "numtext/core/decimal_reader.h"
#include "numtext/core/picture_format.h"
#include "numtext/core/result_text.h"
#include "uMain/core/error_calculation.h"
#include "uMain/core/press.h"

namespace {

// Both forms of a text stand at the same index, which the checks rely on when they read wide[i]
// and narrow[i] as one text. The character total counts signs, points and exponents too.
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

// Copies byte by byte, which is a correct conversion for ASCII only.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A fixed-seed generator, so that every run builds the same corpora.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Gives 0 to n - 1, so n must not be 0. A draw has 31 bits, so an n above 2^31 would leave its
    // upper values unreachable.
    std::uint64_t Below(std::uint64_t n) {
        // Unsigned overflow makes this a generator modulo 2^64. Its low bits repeat after short
        // periods, hence the shift that keeps the upper ones.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return (state_ >> 33) % n;
    }
    std::string Digits(std::uint64_t count) {
        std::string d;
        for (std::uint64_t i = 0; i < count; ++i) d += static_cast<char>('0' + Below(10));
        return d;
    }

private:
    std::uint64_t state_;
};

// Collects distinct texts from `make` until there are `count`, then shuffles
// them once (Fisher-Yates with the same generator).
template <class Make>
std::vector<std::string> DistinctShuffled(std::size_t count, Random& random, Make make) {
    std::vector<std::string> texts;
    std::set<std::string> seen;
    // An empty or repeated text is dropped and drawn again, so `make` can refuse a text by
    // returning an empty one. It must be able to produce `count` different texts, or the loop does
    // not end.
    while (texts.size() < count) {
        std::string text = make();
        if (!text.empty() && seen.insert(text).second) texts.push_back(text);
    }
    // Needs at least one text, since size() - 1 is unsigned and would wrap.
    for (std::size_t i = texts.size() - 1; i > 0; --i) std::swap(texts[i], texts[random.Below(i + 1)]);
    return texts;
}

TextCorpus MakeCorpus(const std::vector<std::string>& texts) {
    std::vector<std::u16string> wide;
    for (const std::string& text : texts) wide.push_back(Widen(text));
    return MakeCorpus(wide);
}

// 1 to 5 integer digits (no leading zero but in "0"), 0 to 4 decimals.
std::string FieldNumber(Random& random) {
    const std::uint64_t integerDigits = 1 + random.Below(5);
    // A single digit may be 0, but a longer number starts with 1 to 9. With three integer digits
    // drawn as 4 and 07, and two decimals drawn as 50, the text is "407.50".
    std::string text = integerDigits == 1 ? random.Digits(1) : std::to_string(1 + random.Below(9));
    if (integerDigits > 1) text += random.Digits(integerDigits - 1);
    const std::uint64_t decimals = random.Below(5);
    if (decimals > 0) {
        text += '.';
        text += random.Digits(decimals);
    }
    return text;
}

// The parts in order: the elements of a braced list are evaluated left to
// right, the operands of + in no set order.
std::string Join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) text += part;
    return text;
}

// A fifth of the texts negative. (Every draw is its own statement, so that
// the corpus does not depend on the compiler's order of evaluation.)
std::string Signed(Random& random, const std::string& text) {
    std::string written = random.Below(5) == 0 ? "-" : "";
    written += text;
    return written;
}

// snprintf's "%.4Lf" in the picture's shape: at least two integer digits,
// and no sign on a text of zeros.
std::string PrintedAsPicture(Extended value) {
    // Wide enough for the values compared here, which stay below 10^18: 18 digits, point, four
    // decimals and a sign. For 1.6 the text "1.6000" has its point at index 1 and becomes
    // "01.6000"; for -4e-5 "-0.0000" loses its sign and becomes "00.0000".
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

const TextCorpus& FieldTexts() {
    static const TextCorpus corpus = [] {
        Random random(20261215);
        return MakeCorpus(DistinctShuffled(20000, random, [&] {
            std::string text = FieldNumber(random);
            text = Signed(random, text);
            // One text in eight gets an exponent from 0 to 19, with "-", "+" or no sign equally
            // likely. The sign is drawn in its own statement because the expression below tests it
            // twice.
            if (random.Below(8) == 0) {
                text += random.Below(2) ? "e" : "E";
                const std::uint64_t sign = random.Below(3);
                text += sign == 0 ? "-" : sign == 1 ? "+" : "";
                text += std::to_string(random.Below(20));
            }
            return text;
        }));
    }();
    return corpus;
}

const TextCorpus& VariedTexts() {
    static const TextCorpus corpus = [] {
        Random random(20270106);
        auto next = [&](std::uint64_t n) { return random.Below(n); };
        auto digits = [&](std::uint64_t count) { return random.Digits(count); };
        return MakeCorpus(DistinctShuffled(20000, random, [&] {
            std::string text;
            switch (next(8)) {
            case 0: text = std::to_string(next(100000)); break;                            // integers
            case 1: text = Join({digits(1 + next(4)), ".", digits(1 + next(4))}); break;   // short decimals
            case 2: text = Join({digits(1 + next(3)), ".", digits(8 + next(12))}); break;  // many fraction digits
            case 3: text = "0.000" + digits(1 + next(8)); break;                           // leading zeros
            case 4:
                // The fraction may have no digits, so texts such as "7.e-12" occur and each reader
                // must take them whole.
                text = Join({digits(1), ".", digits(next(6)), next(2) ? "e" : "E",  // exponents
                             next(2) ? "-" : "", std::to_string(next(30))});
                break;
            case 5: text = Join({std::string(next(4), '0'), digits(1 + next(6)), ".", digits(next(3))}); break;
            case 6: {
                char printed[48];  // as a program prints a double, 17 digits
                // Drawn before the divisor, in its own statement, to fix the order. The divisor 1
                // + next(999) cannot be 0.
                const double numerator = static_cast<double>(next(1000000));
                std::snprintf(printed, sizeof printed, "%.17g", numerator / static_cast<double>(1 + next(999)));
                text = printed;
                break;
            }
            default:
                text = Join({digits(1 + next(2)), ".", digits(2 + next(3)), "E+", std::to_string(next(10))});
                break;
            }
            std::string written = next(5) == 0 ? "-" : "";  // a fifth negative
            written += text;
            // The empty result makes DistinctShuffled draw again. The limit is also the upper end
            // of the longest length class in HasForm.
            return written.size() <= 40 ? written : std::string();  // longer ones are left out
        }));
    }();
    return corpus;
}

const TextCorpus& LongTexts(std::size_t length) {
    // A std::map keeps its elements in place when others are added, so references returned for
    // earlier lengths stay valid.
    static std::map<std::size_t, TextCorpus> corpora;
    auto found = corpora.find(length);
    if (found != corpora.end()) return found->second;
    // Fewer texts for greater lengths keep the total in bounds: 10000 texts of 100 digits make a
    // million digits, 2000 of 1000 make two million.
    const std::size_t count = length <= 100 ? 10000 : length <= 1000 ? 2000 : 500;
    // Seeded with the length, so a corpus does not depend on which lengths were asked for before.
    Random random(length);
    std::vector<std::string> texts = DistinctShuffled(count, random, [&] {
        const std::string first = std::to_string(1 + random.Below(9));
        const std::string rest = random.Digits(length - 1);
        // Up to 4 digits of `rest` go before the point, so `length` must be at least 5: substr
        // throws when it starts past the end. For length 6, first "4", rest "07219" and point 2
        // give "407.219".
        const std::size_t point = random.Below(5);  // integer digits after the first
        return Signed(random, Join({first, rest.substr(0, point), ".", rest.substr(point)}));
    });
    return corpora.emplace(length, MakeCorpus(texts)).first->second;
}

const char* FormName(Form form) {
    switch (form) {
    case Form::All: return "all";
    case Form::Length1To3: return "length_1-3";
    case Form::Length4To16: return "length_4-16";
    case Form::Length17To24: return "length_17-24";
    case Form::Length25To40: return "length_25-40";
    case Form::UpTo19Digits: return "digits_1-19";
    case Form::From20Digits: return "digits_20+";
    case Form::WithExponent: return "exponent";
    case Form::WithoutExponent: return "no_exponent";
    }
    return "";
}

namespace {

// The significand's digits from the first nonzero one.
std::size_t SignificantDigits(const std::string& text) {
    std::size_t count = 0;
    bool started = false;
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        // Zeros count once a nonzero digit has been seen: "-0.00250e7" has the three digits 2, 5
        // and 0. A text of zeros alone has none and so falls under UpTo19Digits.
        started = started || c != '0';
        if (started) ++count;
    }
    return count;
}

bool HasExponent(const std::string& text) { return text.find_first_of("eE") != std::string::npos; }

}  // namespace

// The forms overlap: one text can belong to a length class, a digit class and an exponent class at
// once. Length counts every character, sign and exponent included, and a text of more than 40
// characters has no length class.
bool HasForm(const std::string& text, Form form) {
    const std::size_t n = text.size();
    switch (form) {
    case Form::All: return true;
    case Form::Length1To3: return n <= 3;
    case Form::Length4To16: return n >= 4 && n <= 16;
    case Form::Length17To24: return n >= 17 && n <= 24;
    case Form::Length25To40: return n >= 25 && n <= 40;
    case Form::UpTo19Digits: return SignificantDigits(text) <= 19;
    case Form::From20Digits: return SignificantDigits(text) >= 20;
    case Form::WithExponent: return HasExponent(text);
    case Form::WithoutExponent: return !HasExponent(text);
    }
    return false;
}

namespace {

TextCorpus OfForm(const std::vector<std::string>& texts, Form form) {
    std::vector<std::string> kept;
    for (const std::string& text : texts)
        if (HasForm(text, form)) kept.push_back(text);
    return MakeCorpus(kept);
}

}  // namespace

const TextCorpus& RealTexts(const std::string& file, Form form) {
    // Two caches: the shuffled lines of each file, and the selections made from them by form. A
    // second form of the same file therefore needs no second read.
    static std::map<std::string, std::vector<std::string>> files;
    static std::map<std::pair<std::string, Form>, TextCorpus> corpora;
    const auto found = corpora.find({file, form});
    if (found != corpora.end()) return found->second;
    auto read = files.find(file);
    if (read == files.end()) {
        std::vector<std::string> texts;
        std::ifstream in(std::string(BENCH_DATA_FOLDER) + "/" + file + ".txt");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) texts.push_back(line);
        // Ending the program here also ensures that the shuffle below has at least one text, which
        // its size() - 1 needs.
        if (texts.empty()) {
            std::fprintf(stderr, "no texts in %s/%s.txt\n", BENCH_DATA_FOLDER, file.c_str());
            std::exit(1);
        }
        Random random(20261218);
        // Shuffled before the selection by form, so each form keeps its texts in the same relative
        // order.
        for (std::size_t i = texts.size() - 1; i > 0; --i) std::swap(texts[i], texts[random.Below(i + 1)]);
        read = files.emplace(file, std::move(texts)).first;
    }
    return corpora.emplace(std::make_pair(file, form), OfForm(read->second, form)).first->second;
}

const TextCorpus& VariedTexts(Form form) {
    static std::map<Form, TextCorpus> corpora;
    const auto found = corpora.find(form);
    if (found != corpora.end()) return found->second;
    return corpora.emplace(form, OfForm(VariedTexts().narrow, form)).first->second;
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
    // Around half a unit of the fourth decimal: 4e-5 is below 0.00005 and rounds to zero, 6e-5 is
    // above it and gives 0.0001.
    static const std::vector<FormatCase> tiny = {
        {1e-10L, "00.0000"},
        {4e-5L, "00.0000"},
        {6e-5L, "00.0001"},
        {1e-300L, "00.0000"},
    };
    // Either side of 10^18: the value with 18 integer digits is still written out with its
    // decimals, the larger ones take the exponent shape.
    static const std::vector<FormatCase> huge = {
        {1e20L, "1E20"},
        {1.5e20L, "1.5E20"},
        {123456789012345678.0L, "123456789012345678.0000"},
        {6.02e23L, "6.02E23"},
    };
    // The last value rounds to zero and so loses its sign.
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

const std::vector<Extended>& ResultValues() {
    static const std::vector<Extended> values = [] {
        Random random(20261216);
        std::vector<Extended> found;
        std::set<std::pair<std::uint64_t, std::uint16_t>> seen;  // distinct bit patterns
        auto keep = [&](Extended value) {
            const ExtendedBits bits = BitsOf(value);
            // Values are told apart by their bits, so 0 and -0 would count as two. The limit keeps
            // to values whose picture has the plain shape that CheckResultValues compares with
            // snprintf.
            if (std::fabs(value) < 1e18L && seen.insert({bits.significand, bits.signExponent}).second)
                found.push_back(value);
        };
        while (found.size() < 20000) {
            auto read = [&] {
                Extended value = 0;
                const std::string number = FieldNumber(random);
                const std::string text = Signed(random, number);
                ParseDecimalText(Widen(text), value);
                return value;
            };
            // Separate statements, so that the real value is always drawn before the measured one.
            const Extended real = read();
            const Extended got = read();
            if (real == 0) continue;  // a fault, not a result
            const MeasurementErrors errors = ComputeErrors(real, got);
            keep(errors.relative);
            keep(errors.absolute);
        }
        // A round can add two values, so the loop may end with 20001; the extra one is cut off.
        found.resize(20000);
        for (std::size_t i = found.size() - 1; i > 0; --i) std::swap(found[i], found[random.Below(i + 1)]);
        return found;
    }();
    return values;
}

const std::vector<PressCase>& PressCases() {
    // The relative error is divided by the signed real value, so a negative one gives a negative
    // result: 0.05 / -273.15 * 100 = -0.0183. In the last case the difference, 0.0021e23 = 2.1e20,
    // is beyond 10^18 and is shown with an exponent.
    static const std::vector<PressCase> presses = {
        {u"12.5", u"12.7", "01.6000", "00.2000"},        {u"100", u"99.5", "00.5000", "00.5000"},
        {u"3.1416", u"3.14159", "00.0003", "00.0000"},   {u"-273.15", u"-273.1", "-00.0183", "00.0500"},
        {u"6.02e23", u"6.0221e23", "00.0349", "2.1E20"},
    };
    return presses;
}

void Press(const PressCase& press, PressTexts& fields) {
    const PressResult result = ReadAndComputeErrors(press.real, press.got);
    // Both fields keep their former texts when a value cannot be read.
    if (result.unreadable != UnreadableValue::None) return;
    // The field's present text goes in, so the outcome can depend on the press before. Without a
    // returned text the field stays as it is.
    if (auto text = TextForNewValue(fields.relative, u'.', result.errors.relative, u'.')) fields.relative = *text;
    if (auto text = TextForNewValue(fields.absolute, u'.', result.errors.absolute, u'.')) fields.absolute = *text;
}

// One text read by each reader, and whether each took all of it.
struct Readings {
    Extended ours = 0;
    bool oursWhole = false;
    Extended theirs = 0;
    bool theirsWhole = false;
    double fast = 0;
    bool fastWhole = false;
};

Readings ReadByEach(const std::u16string& wide, const std::string& text) {
    Readings r;
    char* end = nullptr;
    // strtold takes its decimal point from the C locale: under one with a comma it would stop at
    // the point and not count as whole.
    r.theirs = std::strtold(text.c_str(), &end);
    r.theirsWhole = *end == 0;
    // Only the end position is compared, not the error code, so an overflow to infinity still
    // counts as whole. CheckFormTexts deals with that case.
    r.fastWhole =
        fast_float::from_chars(text.data(), text.data() + text.size(), r.fast).ptr == text.data() + text.size();
    r.oursWhole = ParseDecimalText(wide, r.ours) == 0;
    return r;
}

std::string CheckTexts(const TextCorpus& corpus, long double tolerance) {
    for (std::size_t i = 0; i < corpus.wide.size(); ++i) {
        const std::string& text = corpus.narrow[i];
        const Readings r = ReadByEach(corpus.wide[i], text);
        // The tolerance is relative to strtold's value. With 0 the two must be equal, and a text
        // of value zero must read as zero under any tolerance.
        if (!r.oursWhole || !r.theirsWhole || std::fabs(r.ours - r.theirs) > tolerance * std::fabs(r.theirs))
            return "text \"" + text + "\" reads differently from strtold";
        // Rounding to double is off by at most 2^-53 of a normal value; the limit is twice that.
        if (!r.fastWhole || std::fabs(r.fast - r.theirs) > 0x1p-52L * std::fabs(r.theirs))
            return "fast_float reads \"" + text + "\" differently";
    }
    return {};
}

std::string CheckTypicalTexts() { return CheckTexts(TypicalTexts(), 0); }

// The tolerance is about ninety times the 2^-63 relative spacing of a 64-bit significand, so small
// accumulated roundings pass.
std::string CheckFieldTexts() { return CheckTexts(FieldTexts(), 1e-17L); }

std::string CheckVariedTexts() { return CheckTexts(VariedTexts(), 1e-17L); }

std::string CheckFormTexts(const TextCorpus& corpus) {
    for (std::size_t i = 0; i < corpus.wide.size(); ++i) {
        const std::string& text = corpus.narrow[i];
        const auto [ours, oursWhole, theirs, theirsWhole, fast, fastWhole] = ReadByEach(corpus.wide[i], text);
        if (!oursWhole) return "ours stops early in \"" + text + "\"";
        if (!theirsWhole) return "strtold stops early in \"" + text + "\"";
        if (!fastWhole) return "fast_float stops early in \"" + text + "\"";

        // The scale: the exponent less the fraction's digits.
        const std::size_t e = text.find_first_of("eE");
        const std::size_t point = text.find('.');
        const std::size_t fractionEnd = e == std::string::npos ? text.size() : e;
        // "12.50e3" has exponent 3 and two fraction digits, so its scale is 1: the value is 1250 *
        // 10^1.
        long long scale = e == std::string::npos ? 0 : std::atoll(text.c_str() + e + 1);
        if (point != std::string::npos) scale -= static_cast<long long>(fractionEnd - point - 1);
        const std::size_t digits = SignificantDigits(text);
        // Nineteen digits fit into 64 bits, and 10^27 is exact in a 64-bit significand because
        // 5^27 is below 2^64. One multiplication or division of two exact numbers then rounds
        // once, so the result must match strtold to the last bit.
        const bool oneRounding = digits <= 19 && scale >= -27 && scale <= 27;
        if (oneRounding) {
            if (BitsOf(ours).significand != BitsOf(theirs).significand ||
                BitsOf(ours).signExponent != BitsOf(theirs).signExponent)
                return "ours is not strtold's value of \"" + text + "\"";
        } else {
            // Each step rounds by at most 2^-64 of its value: the digits
            // beyond nineteen, and three factors with their roundings.
            const long double tolerance = std::ldexp(static_cast<long double>(digits + 6), -64);
            // For 25 digits the tolerance is 31 * 2^-64, about 1.7e-18 of the value.
            if (std::fabs(ours - theirs) > tolerance * std::fabs(theirs))
                return "ours is not within the steps' roundings of strtold's value of \"" + text + "\"";
        }
        // Compared in Extended: a double conversion of a value beyond the
        // double range would raise the overflow the calculator's word traps.
        const long double wide = fast;
        // An infinite double is accepted only when our value is really beyond the double range.
        // The distance test below would mean nothing for it, so the loop moves on.
        if (std::isinf(fast)) {
            if (std::fabs(ours) <= DBL_MAX) return "fast_float overflows on \"" + text + "\"";
            continue;
        }
        // The spacing of doubles at this size: for 1000, ilogb gives 9 and the unit is 2^-43. It
        // never goes below 2^-1074, the smallest double above zero; zero itself is handled apart
        // because ilogb has no usable exponent for it.
        const long double unit =
            fast == 0 ? 0x1p-1074L : std::fmax(std::ldexp(1.0L, std::ilogb(fast) - 52), 0x1p-1074L);
        if (std::fabs(ours - wide) > unit) return "fast_float's double is not next to ours for \"" + text + "\"";
    }
    return {};
}

std::string CheckLongTexts(std::size_t length) {
    const TextCorpus& corpus = LongTexts(length);
    // Each text holds `length` digits besides its point and sign, so the total cannot fall below
    // this product.
    if (corpus.characters < corpus.wide.size() * length) return "a long text is short of digits";
    // Each digit after the 19th rounds once more: close, not the last bit.
    return CheckTexts(corpus, 1e-15L);
}

std::string CheckFormatCases(FormatGroup group) {
    for (const FormatCase& c : FormatCases(group)) {
        const std::string ours = Narrow(FormatPicture(c.value, ResultPicture, u'.'));
        if (ours != c.picture) return "FormatPicture gave \"" + ours + "\" instead of \"" + c.picture + "\"";
        // Below 10^18 the picture is snprintf's text in another shape; above,
        // the picture switches to "1E20" while snprintf prints every digit.
        const bool samePicture = std::fabs(c.value) < 1e18L;
        if (samePicture && PrintedAsPicture(c.value) != ours)
            return "snprintf gave \"" + PrintedAsPicture(c.value) + "\" for \"" + ours + "\"";
    }
    return {};
}

std::string CheckResultValues() {
    for (Extended value : ResultValues()) {
        const std::string ours = Narrow(FormatPicture(value, ResultPicture, u'.'));
        // A tie at the fifth decimal once the value is rounded to the picture's
        // 18 significant digits: the picture rounds it up, snprintf the exact
        // value to nearest even ("91.4063" against "91.4062" for 91.40625).
        const Extended scaled = std::fabs(value) * 10000;
        // For 91.40625, scaled is 914062.5 and its fraction lies exactly on one half, so the
        // differing last digit is accepted.
        const bool tie = std::fabs(scaled - std::floor(scaled) - 0.5L) <= 1e-17L * scaled;
        if (PrintedAsPicture(value) != ours && !tie)
            return "snprintf gave \"" + PrintedAsPicture(value) + "\" for \"" + ours + "\"";
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.4f", static_cast<double>(value));
        // Both formatters get the same double, so their texts must be equal, ties included.
        const std::string formatted = fmt::format("{:.4f}", static_cast<double>(value));
        if (formatted != printed) return "fmt gave \"" + formatted + "\" for \"" + printed + "\"";
    }
    return {};
}

std::string CheckPressCases() {
    // Carried from one press to the next, as in the benchmark, so the order of the cases is part
    // of what is checked.
    PressTexts shown;
    for (const PressCase& press : PressCases()) {
        Press(press, shown);
        if (Narrow(shown.relative) != press.relative || Narrow(shown.absolute) != press.absolute)
            return "press " + Narrow(press.real) + ", " + Narrow(press.got) + " showed \"" + Narrow(shown.relative) +
                   "\", \"" + Narrow(shown.absolute) + "\"";
    }
    return {};
}
