// Writes the published test vectors (docs/vectors.md): reader.tsv from the
// reader's steps (tests/reference/reference.h), picture.tsv from the picture
// in exact arithmetic (tests/reference/exact_picture.h); in the folder given.
//
//   build/native/tests/make_vectors tests/vectors
//
// The cases are the ones the tests name, edges of every rule, and a fixed
// pseudo-random sample; the same build always writes the same files.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/core/fp_environment.h"
#include "tests/reference/exact_picture.h"
#include "tests/reference/reference.h"
#include "tests/reference/vector_file.h"

namespace {

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

__extension__ using Wide = unsigned __int128;

// `count` digits from the raw output of the generator, the first not 0.
std::string RandomDigits(std::mt19937_64& random, std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    if (!digits.empty() && digits[0] == '0') digits[0] = static_cast<char>('1' + random() % 9);
    return digits;
}

// A prefix P below 2^64 (so V = P exactly) whose product P * 10 lies in
// [2^(63+k), 2^(64+k)), where an Extended's unit is 2^k, with P = residue
// modulo `modulus`.
std::uint64_t PrefixBelowUnit(std::mt19937_64& random, int k, std::uint64_t modulus, std::uint64_t residue) {
    const Wide low = ((Wide{1} << (63 + k)) + 9) / 10;
    const Wide high = std::min<Wide>(((Wide{1} << (64 + k)) - 1) / 10, ~std::uint64_t{0});
    const Wide p = low + random() % static_cast<std::uint64_t>(high - low - modulus);
    return static_cast<std::uint64_t>(p + (residue + modulus - p % modulus) % modulus);
}

bool Overflows(const std::string& text) {
    return vectors::ReadOutcome(reference::ParseDecimalText, Widen(text)) == "overflow";
}

// The largest integer of `length` digits whose digits do not overflow, digit
// by digit from the first: the reader's V grows with the text.
std::string LargestWithoutOverflow(std::size_t length) {
    std::string text(length, '0');
    for (char& digit : text) {
        for (digit = '9'; digit > '0' && Overflows(text); --digit) {}
    }
    return text;
}

std::string Increment(std::string digits) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) return '1' + digits;
    ++digits[i - 1];
    return digits;
}

// Long texts, up to thousands of digits. Beyond about 21 digits the unit of
// V is 2^5 or more, so "+ d" rounds back to V * 10 and only the chain of
// rounded products is left: these cases pin where the reader may stop
// adding digits and how it rounds every product.
void AddLongTexts(std::vector<std::u16string>& texts) {
    std::mt19937_64 random(20270103);
    const auto add = [&texts](const std::string& text) { texts.push_back(Widen(text)); };
    const auto digits = [&random](std::size_t count) { return RandomDigits(random, count); };
    const auto exponent = [](int scale, std::size_t fractionDigits) {
        return "e" + std::to_string(scale + static_cast<int>(fractionDigits));
    };

    // Significant digits of every length: an integer, a signed text with a
    // point anywhere, and one with a small exponent.
    for (const std::size_t count : {20, 21, 22, 25, 40, 64, 100, 250, 1000, 2000, 4000}) {
        const std::string d = digits(count);
        const std::size_t pointAt = random() % (count + 1);
        add(d);
        add((random() % 2 != 0 ? "-" : "+") + d.substr(0, pointAt) + "." + d.substr(pointAt));
        add(d.substr(0, pointAt) + "." + d.substr(pointAt) + "E" +
            std::to_string(static_cast<int>(random() % 41) - 20));
    }

    // Exact ties in "+ d": P * 10 is exact in a binade whose unit is 2^k and
    // d is an odd multiple of half that unit; ties go to the even significand,
    // up or down as P falls. Then the same ties inside long texts.
    std::vector<std::string> sumTies;
    for (int k = 1; k <= 4; ++k) {
        const std::uint64_t half = std::uint64_t{1} << (k - 1);
        for (int n = 0; n < 4; ++n) {
            const std::uint64_t p = PrefixBelowUnit(random, k, half, 0);
            const std::uint64_t d = half * (1 + 2 * (random() % ((9 / half + 1) / 2)));
            sumTies.push_back(std::to_string(p) + std::to_string(d));
        }
    }
    for (const std::string& text : sumTies) add(text);
    add(sumTies[1] + digits(80));
    add("-" + sumTies[6] + "." + digits(1000));
    add(sumTies[12] + digits(979) + "e-1000");

    // Exact ties in the first rounded product: P * 10 needs k bits more than
    // the significand holds and they are exactly half a unit, P = 2^(k-2)
    // modulo 2^(k-1).
    for (int k = 2; k <= 4; ++k) {
        for (int n = 0; n < 4; ++n) {
            const std::uint64_t p =
                PrefixBelowUnit(random, k, std::uint64_t{1} << (k - 1), std::uint64_t{1} << (k - 2));
            add(std::to_string(p) + (n < 2 ? "0" : digits(1 + n * 30)));
        }
    }

    // Carries through the whole significand into the next binade: 2^65 - 1,
    // 2^66 - 2 and 2^67 - 4 tie and round to the even 2^n, 2^66 - 1,
    // 2^67 - 1 and 2^68 - 7 round up; then a run of nines from such a carry.
    for (const char* text :
         {"36893488147419103231", "73786976294838206462", "73786976294838206463", "147573952589676412924",
          "147573952589676412927", "295147905179352825849", "-3689348814741910323.1e1"})
        add(text);
    add("29514790517935282584" + std::string(1000, '9'));

    // Runs of nines: up to 27 of them round up to 10^n, which is exact there;
    // 4,932 nines are the most that do not overflow, the 4,933rd raises the
    // fault while digits accumulate, whatever the point or the tail.
    for (const std::size_t count : {19, 20, 21, 22, 27, 28, 64, 100, 1000, 4000, 4932, 4933, 5000})
        add(std::string(count, '9'));
    add("-." + std::string(4000, '9'));
    add(std::string(2500, '9') + "." + std::string(2500, '9'));
    add("0." + std::string(4933, '1'));
    add("0." + std::string(4934, '1'));
    add(std::string(1000, '0') + std::string(4933, '9'));
    // The largest digits that do not overflow, and one more.
    const std::string largest = LargestWithoutOverflow(4933);
    add(largest);
    add(Increment(largest));

    // Leading zeros, long fractions, a point in the middle.
    add(std::string(3000, '0') + digits(1000));
    add("-" + std::string(2000, '0') + "." + std::string(2000, '0') + digits(20));
    add(std::string(4000, '0'));
    add("+" + std::string(5000, '0') + "1");
    add("0." + digits(4000));
    add("." + std::string(3000, '0') + digits(1000));
    add("0." + std::string(4940, '0') + "5");
    add("0." + std::string(4950, '0') + "1");
    add("0." + std::string(5200, '0') + "1");
    {
        const std::string d = digits(4000);
        add(d.substr(0, 2000) + "." + d.substr(2000));
    }

    // Exponents near the scale limits +-5120 (scale = exponent - fraction
    // digits), with V itself large or small.
    {
        const std::string d = digits(1000);
        const std::string mantissa = d.substr(0, 400) + "." + d.substr(400);
        for (const int scale : {5121, 5120, 5119, 3900, 3935, -4000, -5119, -5120, -5121})
            add(mantissa + exponent(scale, 600));
        const std::string big = digits(4000);
        for (const int scale : {5120, 900, 932, 933, -5119, -5120})
            add((scale < 0 ? "-" : "") + big + exponent(scale, 0));
        add(digits(100) + exponent(-5040, 0));
        add(digits(100) + "e-" + std::string(50, '0') + "5000");
        add("0." + digits(4000) + "e9000");
        add("1" + std::string(4000, '0') + "e-9000");
        add("0." + std::string(5200, '0') + "1e5200");
        add("-0." + std::string(6000, '0') + "1e+6001");
        add(digits(1000) + "e99999999999999999999999");
        add("-" + digits(1000) + "E-99999999999999999999999");
        add("1e" + std::string(1000, '5'));
        add("1e-" + std::string(1000, '5'));
        add(std::string(1000, '0') + "e" + std::string(1000, '0') + "5");
    }

    // Long texts that stop: the position and the digits read so far.
    {
        const std::string d = digits(4000);
        add(d.substr(0, 2000) + "x" + d.substr(2000));
        add("   -" + d.substr(0, 1500) + "." + d.substr(1500, 1500) + "." + d.substr(3000));
        add(d.substr(0, 1000) + "e");
        add(d.substr(0, 1000) + "e+x");
        add(d.substr(0, 1000) + " ");
        add(std::string(4000, '9') + "x" + std::string(1000, '9'));
        add(std::string(4933, '9') + "x");
        add("0." + std::string(3000, '0') + "1.5");
    }
    std::u16string nonBreaking = Widen(digits(500));
    nonBreaking += u'\u00A0';
    texts.push_back(nonBreaking + Widen(digits(500)));
    std::u16string zeroUnit = Widen(digits(2000));
    zeroUnit += u'\0';
    texts.push_back(zeroUnit + u"x1");
}

std::vector<std::u16string> ReaderTexts() {
    std::vector<std::u16string> texts = {
        // Accepted, exact and rounded.
        u"0",
        u"12.5",
        u"+7",
        u"   42",
        u".5",
        u"5.",
        u".",
        u"-.",
        u"-0",
        u"e5",
        u"1E+3",
        u"2.5e-1",
        u"-12.50",
        u"0.1",
        u"3.14159265358979323846",
        u"1e5120",
        u"-1e6000",
        u"0e6000",
        u"1e-5120",
        u"-1e-5120",
        u"1e-4940",
        u"1e-4950",
        u"1e4931",
        u"18446744073709551615",
        u"18446744073709551616",
        u"184467440737095516155",
        u"123456789012345678901234567890",
        u"1.18973149535723176502e4932",
        u"1e999999999999",
        u"1e-999999999999",
        u"1e99999999999999999999999999999999",
        u"12.505",
        u"3.1416",
        u"0.002517",
        u"273.15",
        u"1234.5678",
        u"99.99",
        u"-0.75",
        u"-12.345",
        u"1.5e3",
        u"6.02E23",
        u"1.6e-19",
        u"-2.5E-4",
        u"0000000000000000000000012.5",
        u"9999999999999999999",
        u"9999999999999999999e27",
        u"9999999999999999999e-27",
        u"1e27",
        u"1e28",
        u"1e31",
        u"1e32",
        u"1e-27",
        u"1e-28",
        u"1e-31",
        u"1e-32",
        u"1e511",
        u"1e512",
        u"1e-512",
        u"1e4932",
        u"1.2e4932",
        u"1e-4951",
        u"1e-4952",
        u"0.000000000000000000000000001",
        u"5e-324",
        u"4.9406564584124654e-324",
        u"1.7976931348623157e308",
        u"0.30000000000000004",
        u"2.2250738585072014e-308",
        u"123456789.987654321",
        // Rejected, with the position where reading stopped.
        u"",
        u"42 ",
        u"\t42",
        u"-",
        u"+",
        u"   ",
        u"1e",
        u"1e-",
        u"E",
        u"1,5",
        u"1..5",
        u"1.5e2x",
        u"0x10",
        u"$10",
        u"- 5",
        u"1e+",
        u"1ee5",
        u"--1",
        u"1\u00A0",
        u"\u0661",
        u"inf",
        u"1e5.",
        u"12-",
        u"-12.5x",
        u"nan",
        u"1 000",
        u"1.2.3",
        u"+-1",
        u"1e+-5",
        u"#1",
        u"1\\",
        u"12345678901234567890123x",
    };
    // A zero code unit ends the text.
    texts.emplace_back(std::u16string(u"12\0x", 4));
    // A point, 199 zeros, a 1 and e0.
    texts.emplace_back(u"." + std::u16string(199, u'0') + u"1e0");
    // Digits that overflow while they accumulate, and the largest that do not.
    texts.emplace_back(u"1." + std::u16string(4935, u'0'));
    texts.emplace_back(u"1" + std::u16string(4932, u'0'));
    texts.emplace_back(u"2" + std::u16string(4932, u'0'));
    texts.emplace_back(u"1e5119");
    texts.emplace_back(u"-2e4932");

    // A fixed sample: up to 25 digits, a point anywhere, exponents near the
    // exact range and far beyond it.
    std::mt19937_64 random(20270101);
    for (int n = 0; n < 400; ++n) {
        const int digitCount = 1 + static_cast<int>(random() % 25);
        std::string digits;
        for (int i = 0; i < digitCount; ++i) digits += static_cast<char>('0' + random() % 10);
        const int pointAt = static_cast<int>(random() % (digitCount + 1));
        std::string text = random() % 3 == 0 ? "-" : "";
        text.append(digits, 0, pointAt).append(".").append(digits, pointAt);
        switch (random() % 4) {
        case 0: break;
        case 1: text += "e" + std::to_string(static_cast<int>(random() % 61) - 30); break;
        case 2: text += "E" + std::to_string(static_cast<int>(random() % 10001) - 5000); break;
        default: text += "e+" + std::to_string(random() % 40); break;
        }
        texts.emplace_back(Widen(text));
    }
    AddLongTexts(texts);
    return texts;
}

std::vector<Extended> PictureValues() {
    std::vector<Extended> values = {
        0.0L,
        -0.0L,
        1.0L,
        5.5L,
        12.34567L,
        -12.34567L,
        1234.56785L,
        0.00025L,
        0.00005L,
        0.000049999L,
        -0.00004L,
        99.99995L,
        123456.78L,
        -25.0L,
        1234567890123456.789L,
        999999999999999998.5L,
        999999999999999999.0L,
        999999999999999999.5L,
        1E20L,
        1.5E20L,
        -1E20L,
        12345678901234567890123.0L,
        1E-30L,
        0x1p-16400L,
        -0x1p-16400L,
        0x1.fffffffffffffffep16383L,
        PositiveInfinity(),
        NegativeInfinity(),
        ExtendedFromBits(0x7FFF, 0xC000000000000000ull),
        ExtendedFromBits(0xFFFF, 0xC000000000000001ull),
        ExtendedFromBits(0x7FFF, 0x1234),
        ExtendedFromBits(0x4002, 0x4000000000000000ull),
        ExtendedFromBits(0xC000, 0x6000000000000000ull),
        ExtendedFromBits(0x4041, 0x0000000000000001ull),
        ExtendedFromBits(0xC005, 0x0000000000000001ull),
        ExtendedFromBits(0x0001, 0x4000000000000000ull),
        ExtendedFromBits(0x7FFE, 0x0000000000000000ull),
        ExtendedFromBits(0x0000, 0x8000000000000000ull),
        1E18L,
        -1.5E20L,
        0.0000125L,
        1E-4000L,
        0x1p-16374L,
        -0x1p-16364L,
        0.1L,
        0.5L,
        0.4L,
        1.6L,
        42.0L,
        1234.56789L,
        100.0L / 7,
        99.99L,
        1e-10L,
        4e-5L,
        6e-5L,
        1e-300L,
        123456789012345678.0L,
        6.02e23L,
        -0.25L,
        -1e-3L,
        -273.15L,
        -4e-5L,
        9.99995L,
        0.99995L,
        10.0L,
        15.999L,
        16.0L,
        1e17L,
        1e15L,
        1e16L,
        99999999999999.99995L,
        999999999999999.5L,
        1e45L,
        1e46L,
        1e-5L,
        2e-5L,
        0x1p-19L,
        0x1p-20L,
        0x1p-18L,
    };
    std::mt19937_64 random(20270102);
    for (int n = 0; n < 300; ++n) {
        // Exponents around the picture's range, and any pattern at all.
        const std::uint64_t significand = random() | (n % 5 == 0 ? 0 : 0x8000000000000000ull);
        auto signExponent = static_cast<std::uint16_t>(random());
        if (n % 3 != 2)
            signExponent = static_cast<std::uint16_t>((signExponent & 0x8000) | (16383 - 24 + random() % 110));
        values.push_back(ExtendedFromBits(signExponent, significand));
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    StartFloatingPointEnvironment();
    const std::string folder = argv[1];

    std::ofstream reader(folder + "/reader.tsv", std::ios::binary);
    reader << "# text\toutcome: value BITS | stop POSITION BITS | overflow (docs/vectors.md)\n";
    for (const std::u16string& text : ReaderTexts())
        reader << vectors::EncodeText(text) << '\t' << vectors::ReadOutcome(reference::ParseDecimalText, text) << '\n';

    std::ofstream picture(folder + "/picture.tsv", std::ios::binary);
    picture << "# bits\tseparator\tpicture 00.0000\tgeneral (docs/vectors.md)\n";
    for (const Extended value : PictureValues()) {
        const exact::Picture exact(BitsOf(value).signExponent, BitsOf(value).significand);
        for (const char16_t separator : {u'.', u','}) {
            std::string sep(1, static_cast<char>(separator));
            picture << vectors::EncodeBits(value) << '\t' << sep << '\t' << vectors::EncodeText(exact.Text(separator))
                    << '\t' << vectors::EncodeText(exact.General(separator)) << '\n';
        }
    }
    return reader && picture ? 0 : 1;
}
