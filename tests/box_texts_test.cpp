// The texts of the boxes: the closing point, the fatal-fault text and the
// application's title.
#include "app/core/box_texts.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "extended_testing.h"

namespace {

TEST(BoxTexts, AClosingPointOnlyAfterCodesAbove46) {
    const struct {
        const char16_t* text;
        const char16_t* shown;
    } cases[] = {
        {u"Floating point division by zero", u"Floating point division by zero."},
        {u"Error 42", u"Error 42."},
        {u"Why?", u"Why?."},    // "?" is 63
        {u"Note:", u"Note:."},  // ":" is 58
        {u"Done.", u"Done."},
        {u"Done!", u"Done!"},  // 33
        {u"a,", u"a,"},
        {u"a-", u"a-"},
        {u"(a)", u"(a)"},  // 41
        {u"a ", u"a "},
        {u"a/", u"a/."},          // 47: the first code that gets one
        {u"Ошибка", u"Ошибка."},  // above 46 as an unsigned 16-bit code
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, WithClosingPoint(c.text)) << Shown(c.text);
}

TEST(BoxTexts, TheFatalFaultTextNamesClassModuleAddressAndMessage) {
    const std::u16string_view format = u"Exception %s in module %s at %p.\r\n%s%s\r\n";
    EXPECT_EQ(
        u"Exception EReadError in module Accuracy.exe at 0000102A.\r\n"
        u"Error reading TFORM1 at line 5: bad.\r\n",
        FatalFaultText(format, u"EReadError", u"Accuracy.exe", 0x102A, u"Error reading TFORM1 at line 5: bad"));
    // A message that ends in a point gets none; an empty one gets none.
    EXPECT_EQ(u"Exception E in module m at FFFFFFFF.\r\nDone.\r\n",
              FatalFaultText(format, u"E", u"m", 0xFFFFFFFF, u"Done."));
    EXPECT_EQ(u"Exception E in module m at 00000000.\r\n\r\n", FatalFaultText(format, u"E", u"m", 0, u""));
    // Unlike the fault box, only a point counts as closing.
    EXPECT_EQ(u"Exception E in module m at 00000000.\r\nDone!.\r\n", FatalFaultText(format, u"E", u"m", 0, u"Done!"));
}

TEST(BoxTexts, FillFormatTakesTheArgumentsInOrder) {
    EXPECT_EQ(u"Resource TFORM1 not found", FillFormat(u"Resource %s not found", {u"TFORM1"}));
    EXPECT_EQ(u"a 1 b 2 c", FillFormat(u"a %s b %p c", {u"1", u"2"}));
    EXPECT_EQ(u"100% %d  end", FillFormat(u"100% %d %s end", {}));  // unknown and missing
    EXPECT_EQ(u"x%", FillFormat(u"x%", {u"unused"}));
    EXPECT_EQ(u"0000102A", HexAddress(0x102A));
    EXPECT_EQ(u"DEADBEEF", HexAddress(0xDEADBEEF));
}

void AsciiLower(std::u16string& text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
}

TEST(BoxTexts, TheTitleIsTheFileNameCutAtItsFirstPoint) {
    const struct {
        const char16_t* path;
        const char16_t* title;
    } cases[] = {
        {u"C:\\Tools\\MYTOOL.EXE", u"Mytool"},
        {u"C:\\Program Files\\Accuracy\\Accuracy.exe", u"Accuracy"},
        {u"D:\\Calc.Tool.exe", u"Calc"},
        {u"my.calc.old.exe", u"my"},
        {u"C:\\dir.with.points\\ABC", u"Abc"},  // points of the folders do not count
        {u"C:\\X.exe", u"X"},
        {u"C:\\.hidden.exe", u""},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.title, ApplicationTitleFromPath(c.path, AsciiLower)) << Shown(c.path);
    EXPECT_EQ(u"Calc.Tool.exe", std::u16string(FileNameOf(u"C:\\Tools\\Calc.Tool.exe")));
}

}  // namespace
