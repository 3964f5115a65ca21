// The texts of the boxes, without Windows: their caption (the application's
// title) and the texts of the fault boxes.
//
//   WithClosingPoint(u"Floating point division by zero") -> u"Floating point division by zero."
//   WithClosingPoint(u"Done!") -> u"Done!"   (the code of "!" is 33, not above 46)
//   HexAddress(0x102A) -> u"0000102A"
//   FillFormat(u"Exception %s at %p.", {u"EOverflow", u"0000102A"}) -> u"Exception EOverflow at 0000102A."
//   FileNameOf(u"C:\\Tools\\Calc.Tool.exe") -> u"Calc.Tool.exe"
//   ApplicationTitleFromPath(u"C:\\Tools\\MYTOOL.EXE", lower) -> u"Mytool"
//   ApplicationTitleFromPath(u"my.calc.old.exe", lower)       -> u"my"
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/core/utf_text.h"

// Appends "." when the text is not empty and the code of its last character,
// as an unsigned 16-bit value, is above 46 (the code of ".").
std::u16string WithClosingPoint(std::u16string text);

// Eight upper-case hexadecimal digits.
std::u16string HexAddress(std::uint32_t address);

// Replaces each "%s" and "%p" of `format`, in order, with the next argument
// (a "%p" argument is already a HexAddress). Other characters stay; a
// placeholder beyond the arguments gives nothing.
std::u16string FillFormat(std::u16string_view format, std::initializer_list<std::u16string_view> arguments);

// The last part of a Windows path: what follows its last "\".
std::u16string_view FileNameOf(std::u16string_view path);

// The text of the fatal-fault box: `format` (the string table's
// "Exception %s in module %s at %p.\r\n%s%s\r\n") filled with the error's
// class, the module's file name, the relative address and the message,
// then "." when the message is not empty and does not end in ".".
std::u16string FatalFaultText(std::u16string_view format, std::u16string_view className, std::u16string_view moduleName,
                              std::uint32_t relativeAddress, std::u16string_view message);

// The application's title: the file name of the executable's path, cut at
// its first point, `lower` applied to all but the first character.
std::u16string ApplicationTitleFromPath(std::u16string_view path, CaseMapping lower);
