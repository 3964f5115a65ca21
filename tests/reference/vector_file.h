// The text form of the published test vectors (docs/vectors.md): texts with
// escapes, 80-bit patterns as hex, and one line of tab-separated fields per
// case. Shared by the generator (tools/make_vectors.cpp) and the tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/extended.h"
#include "app/core/fp_faults.h"

namespace vectors {

// Printable ASCII stands for itself; a backslash, a tab, '#' and every other
// code unit are escaped: \\, \t, \uXXXX (four hex digits).
inline std::string EncodeText(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F && c != u'#') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out;
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

inline bool DecodeText(std::string_view field, std::u16string& text) {
    text.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += static_cast<char16_t>(static_cast<unsigned char>(field[i]));
            continue;
        }
        if (++i >= field.size()) return false;
        if (field[i] == '\\') {
            text += u'\\';
        } else if (field[i] == 't') {
            text += u'\t';
        } else if (field[i] == 'u' && i + 4 < field.size()) {
            unsigned unit = 0;
            for (int k = 1; k <= 4; ++k) {
                const int d = HexDigit(field[i + k]);
                if (d < 0) return false;
                unit = unit * 16 + static_cast<unsigned>(d);
            }
            text += static_cast<char16_t>(unit);
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// "SSSS:MMMMMMMMMMMMMMMM": sign and biased exponent, then the significand.
inline std::string EncodeBits(Extended x) {
    const ExtendedBits b = BitsOf(x);
    char text[24];
    std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent, static_cast<unsigned long long>(b.significand));
    return text;
}

inline bool DecodeBits(std::string_view field, Extended& x) {
    if (field.size() != 21 || field[4] != ':') return false;
    std::uint64_t words[2] = {0, 0};
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (i == 4) continue;
        const int d = HexDigit(field[i]);
        if (d < 0) return false;
        std::uint64_t& word = words[i < 4 ? 0 : 1];
        word = word * 16 + static_cast<unsigned>(d);
    }
    x = ExtendedFromBits(static_cast<std::uint16_t>(words[0]), words[1]);
    return true;
}

// What reading a text gives: "value BITS", "stop POSITION BITS" (the value
// left behind) or "overflow" (EOverflow, the unit reset).
using Reader = std::function<std::int32_t(const char16_t*, std::size_t, Extended&)>;

inline std::string ReadOutcome(const Reader& read, std::u16string_view text) {
    try {
        Extended value = -1;
        const std::int32_t position = read(text.data(), text.size(), value);
        if (position == 0) return "value " + EncodeBits(value);
        return "stop " + std::to_string(position) + " " + EncodeBits(value);
    } catch (const EOverflow&) {
        return "overflow";
    }
}

// The lines of a vector file as fields; empty lines and "#" lines are skipped.
inline bool ReadFields(const std::string& path, std::vector<std::vector<std::string>>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == '\t') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        lines.push_back(fields);
    }
    return true;
}

}  // namespace vectors
