/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, without failing on bad input.
 * Both readers of UTF-8 go through NextCodePoint, so the check and the conversion agree on what is
 * valid. The way back pairs surrogates itself and shares only the replacement character.
 */
#include "app/core/utf_text.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes the sequence at text[i] into `code` and moves i past it. A bad
// sequence gives false and Replacement, and ends before the first byte that
// cannot belong to it, which starts the next one.
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& code) {
    // Set first, so that each early return leaves it in place; Utf16FromUtf8 ignores the result
    // and relies on this.
    code = Replacement;
    // Requires i < text.size(). At least this byte is consumed, so the callers' loops end.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        code = lead;
        return true;
    }
    int extra = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, lowest = 0x10000;
    } else {
        // A stray continuation byte (0x80..0xBF) or 0xF8..0xFF: one byte consumed, one
        // replacement.
        return false;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed: E2 41 gives U+FFFD, then "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
        // E2 82 AC: 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // C0 80 decodes to 0, below 0x80, and is refused as overlong.
    if (value < lowest || surrogate || value > 0x10FFFF) return false;
    code = value;
    return true;
}

}  // namespace

bool IsUtf8(std::string_view text) {
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size();)
        if (!NextCodePoint(text, i, code)) return false;
    return true;
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string result;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        NextCodePoint(text, i, code);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600: 0x3D and 0x200, hence D83D DE00.
            code -= 0x10000;
            result += static_cast<char16_t>(0xD800 + (code >> 10));
            result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            result += static_cast<char16_t>(code);
        }
    }
    return result;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string result;
    // Only a first guess, since one unit can take three bytes.
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Steps over the low half too, so the loop does not meet it again as a lone surrogate.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = Replacement;
        }
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}
