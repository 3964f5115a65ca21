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
    for (const auto& c : cases) EXPECT_EQ(Utf8(c.shown), Utf8(WithClosingPoint(c.text))) << Utf8(c.text);
}

TEST(BoxTexts, TheFatalFaultTextNamesClassModuleAddressAndMessage) {
    const std::u16string_view format = u"Exception %s in module %s at %p.\r\n%s%s\r\n";
    EXPECT_EQ(
        Utf8(u"Exception EReadError in module Accuracy.exe at 0000102A.\r\n"
             u"Error reading TFORM1 at line 5: bad.\r\n"),
        Utf8(FatalFaultText(format, u"EReadError", u"Accuracy.exe", 0x102A, u"Error reading TFORM1 at line 5: bad")));
    // A message that ends in a point gets none; an empty one gets none.
    EXPECT_EQ(Utf8(u"Exception E in module m at FFFFFFFF.\r\nDone.\r\n"),
              Utf8(FatalFaultText(format, u"E", u"m", 0xFFFFFFFF, u"Done.")));
    EXPECT_EQ(Utf8(u"Exception E in module m at 00000000.\r\n\r\n"), Utf8(FatalFaultText(format, u"E", u"m", 0, u"")));
    // Unlike the fault box, only a point counts as closing.
    EXPECT_EQ(Utf8(u"Exception E in module m at 00000000.\r\nDone!.\r\n"),
              Utf8(FatalFaultText(format, u"E", u"m", 0, u"Done!")));
}

TEST(BoxTexts, FillFormatTakesTheArgumentsInOrder) {
    EXPECT_EQ("Resource TFORM1 not found", Utf8(FillFormat(u"Resource %s not found", {u"TFORM1"})));
    EXPECT_EQ("a 1 b 2 c", Utf8(FillFormat(u"a %s b %p c", {u"1", u"2"})));
    EXPECT_EQ("100% %d  end", Utf8(FillFormat(u"100% %d %s end", {})));  // unknown and missing
    EXPECT_EQ("x%", Utf8(FillFormat(u"x%", {u"unused"})));
    EXPECT_EQ("0000102A", Utf8(HexAddress(0x102A)));
    EXPECT_EQ("DEADBEEF", Utf8(HexAddress(0xDEADBEEF)));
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
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(c.title), Utf8(ApplicationTitleFromPath(c.path, AsciiLower))) << Utf8(c.path);
    EXPECT_EQ("Calc.Tool.exe", Utf8(FileNameOf(u"C:\\Tools\\Calc.Tool.exe")));
}

}  // namespace
