/*
 * Builds the caption and the fault texts from UTF-16 strings, keeping no state between calls.
 * FatalFaultText puts its values, the address already as digits, through FillFormat.
 * ApplicationTitleFromPath starts from FileNameOf and leaves the case mapping to the function it
 * is given.
 */
#include "app/core/box_texts.h"

std::u16string WithClosingPoint(std::u16string text) {
    if (!text.empty() && static_cast<std::uint16_t>(text.back()) > u'.') text += u'.';
    return text;
}

std::u16string HexAddress(std::uint32_t address) {
    std::u16string text(8, u'0');
    // Works from the right, lowest four bits first: 0x102A puts A in place 7 and 1 in place 4.
    for (int i = 7; i >= 0; --i, address >>= 4) text[static_cast<std::size_t>(i)] = u"0123456789ABCDEF"[address & 0xF];
    return text;
}

std::u16string FillFormat(std::u16string_view format, std::initializer_list<std::u16string_view> arguments) {
    std::u16string result;
    const auto* next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u's' || format[i + 1] == u'p')) {
            // Inserted text is not scanned again, so a "%s" inside a message stays as it is.
            if (next != arguments.end()) result += *next++;
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

std::u16string_view FileNameOf(std::u16string_view path) {
    if (const auto slash = path.rfind(u'\\'); slash != std::u16string_view::npos) path.remove_prefix(slash + 1);
    return path;
}

std::u16string FatalFaultText(std::u16string_view format, std::u16string_view className, std::u16string_view moduleName,
                              std::uint32_t relativeAddress, std::u16string_view message) {
    const std::u16string_view point = !message.empty() && message.back() != u'.' ? u"." : u"";
    // The HexAddress temporary lives until this full expression ends, so the list's view of it
    // stays valid.
    return FillFormat(format, {className, moduleName, HexAddress(relativeAddress), message, point});
}

std::u16string ApplicationTitleFromPath(std::u16string_view path, CaseMapping lower) {
    std::u16string_view name = FileNameOf(path);
    if (const auto point = name.find(u'.'); point != std::u16string_view::npos) name = name.substr(0, point);
    // Nothing to lower here, and an empty name (from ".exe") must not reach front().
    if (name.size() <= 1) return std::u16string(name);
    std::u16string rest(name.substr(1));
    lower(rest);
    return name.front() + rest;
}
