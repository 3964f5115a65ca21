// Writes the published test vectors (docs/vectors.md) from the reference
// steps in tests/reference/: reader.tsv and picture.tsv in the folder given.
//
//   build/native/tests/make_vectors tests/vectors
//
// The cases are the ones the tests name, edges of every rule, and a fixed
// pseudo-random sample; the same build always writes the same files.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/core/fp_environment.h"
#include "tests/reference/reference.h"
#include "tests/reference/vector_file.h"

namespace {

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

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
        for (const char16_t separator : {u'.', u','}) {
            std::string sep(1, static_cast<char>(separator));
            picture << vectors::EncodeBits(value) << '\t' << sep << '\t'
                    << vectors::EncodeText(reference::FormatPicture(value, separator)) << '\t'
                    << vectors::EncodeText(reference::FormatGeneral(value, separator)) << '\n';
        }
    }
    return reader && picture ? 0 : 1;
}
