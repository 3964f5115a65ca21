// The published test vectors (tests/vectors/, docs/vectors.md) against the
// reader and the result picture. The folder comes from the environment
// variable ACCURACY_VECTORS, which tests/CMakeLists.txt sets for both builds.
#include <cstdlib>
#include <string>
#include <vector>

#include "extended_testing.h"
#include "numtext/core/decimal_reader.h"
#include "numtext/core/picture_format.h"
#include "tests/reference/vector_file.h"

namespace {

// Gives an empty path when the variable is unset or empty, which Lines reports as a failure.
std::string VectorPath(const char* name) {
    const char* folder = std::getenv("ACCURACY_VECTORS");
    if (folder == nullptr || *folder == 0) return {};
    std::string path = folder;
    // One backslash anywhere in the folder selects the backslash as separator: C:\v gives
    // C:\v\reader.tsv, while tests/vectors gives tests/vectors/reader.tsv.
    const char slash = path.find('\\') != std::string::npos ? '\\' : '/';
    return path + slash + name;
}

// The checks are EXPECT because gtest's ASSERT returns without a value, which a function with a
// result cannot do; after a failure the caller still runs.
std::vector<std::vector<std::string>> Lines(const char* name) {
    std::vector<std::vector<std::string>> lines;
    const std::string path = VectorPath(name);
    EXPECT_FALSE(path.empty()) << "ACCURACY_VECTORS names no folder";
    EXPECT_TRUE(vectors::ReadFields(path, lines)) << "cannot read " << path;
    return lines;
}

TEST(Vectors, ReaderGivesEveryOutcome) {
    const auto lines = Lines("reader.tsv");
    // Without this floor an empty table would pass, since the loop would check nothing.
    EXPECT_GT(lines.size(), 400u);
    for (const auto& fields : lines) {
        ASSERT_EQ(2u, fields.size()) << fields[0];
        std::u16string text;
        ASSERT_TRUE(vectors::DecodeText(fields[0], text)) << fields[0];
        const auto read = [](const char16_t* t, std::size_t n, Extended& v) { return ParseDecimalText(t, n, v); };
        EXPECT_EQ(fields[1], vectors::ReadOutcome(read, text)) << fields[0];
    }
}

TEST(Vectors, PictureAndGeneralTexts) {
    const auto lines = Lines("picture.tsv");
    EXPECT_GT(lines.size(), 400u);
    for (const auto& fields : lines) {
        ASSERT_EQ(4u, fields.size()) << fields[0];
        Extended value;
        ASSERT_TRUE(vectors::DecodeBits(fields[0], value)) << fields[0];
        // Exactly one char, a point or a comma as make_vectors writes it, so the cast below gives
        // the whole separator.
        ASSERT_EQ(1u, fields[1].size()) << fields[0];
        const auto separator = static_cast<char16_t>(fields[1][0]);
        EXPECT_EQ(fields[2], vectors::EncodeText(FormatPicture(value, ResultPicture, separator))) << fields[0];
        EXPECT_EQ(fields[3], vectors::EncodeText(FormatGeneral(value, separator))) << fields[0];
    }
}

TEST(Vectors, TextEscapesRoundTrip) {
    const std::u16string text = u"\\ \t#\u00A0\u0661x";
    std::u16string back;
    ASSERT_TRUE(vectors::DecodeText(vectors::EncodeText(text), back));
    EXPECT_EQ(text, back);
    EXPECT_EQ("\\\\ \\t\\u0023\\u00A0\\u0661x", vectors::EncodeText(text));
    EXPECT_FALSE(vectors::DecodeText("\\q", back));
}

}  // namespace
