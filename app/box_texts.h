// The texts of the fault boxes, without Windows.
//
//   WithClosingPoint(u"Floating point division by zero") -> u"Floating point division by zero."
//   WithClosingPoint(u"Done!") -> u"Done!"   (the code of "!" is 33, not above 46)
//   FillFormat(u"Exception %s at %p.", {u"EOverflow", u"0000102A"}) -> u"Exception EOverflow at 0000102A."
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Appends "." when the text is not empty and the code of its last character,
// as an unsigned 16-bit value, is above 46 (the code of ".").
inline std::u16string WithClosingPoint(std::u16string text) {
    if (!text.empty() && static_cast<std::uint16_t>(text.back()) > u'.') text += u'.';
    return text;
}

// Eight upper-case hexadecimal digits.
inline std::u16string HexAddress(std::uint32_t address) {
    std::u16string text(8, u'0');
    for (int i = 7; i >= 0; --i, address >>= 4) text[static_cast<std::size_t>(i)] = u"0123456789ABCDEF"[address & 0xF];
    return text;
}

// Replaces each "%s" and "%p" of `format`, in order, with the next argument
// (a "%p" argument is already a HexAddress). Other characters stay.
inline std::u16string FillFormat(std::u16string_view format, std::initializer_list<std::u16string_view> arguments) {
    std::u16string result;
    const auto* next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u's' || format[i + 1] == u'p')) {
            if (next != arguments.end()) result += *next++;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}
