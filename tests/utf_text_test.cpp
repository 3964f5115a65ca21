// The one conversion between UTF-8 and UTF-16.
#include "app/core/utf_text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(UtfText, RoundTripsEveryPlane) {
    const std::u16string texts[] = {
        u"",
        u"Floating point overflow",
        u"Ошибка ввода ДЕЙСТВИТЕЛЬНОГО значения",
        u"\u00E9\u20AC\uFFFD\uFFFF",
        u"\U0001F600 \U0010FFFF",  // surrogate pairs
    };
    for (const std::u16string& text : texts) {
        const std::string utf8 = Utf8FromUtf16(text);
        EXPECT_TRUE(IsUtf8(utf8));
        EXPECT_EQ(text, Utf16FromUtf8(utf8));
    }
    EXPECT_EQ("\xD0\x9E\xF0\x9F\x98\x80", Utf8FromUtf16(u"О\U0001F600"));
}

TEST(UtfText, BadSequencesAreRefusedOrReplaced) {
    const struct {
        const char* utf8;
        const char16_t* utf16;  // one U+FFFD per bad sequence
    } cases[] = {
        {"a\xFFz", u"a\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD"},          // overlong "/"
        {"\xE0\x80\xAF", u"\uFFFD"},      // overlong in three bytes
        {"\xED\xA0\x80", u"\uFFFD"},      // a surrogate written in UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
        {"\xD0", u"\uFFFD"},              // cut short at the end
        {"\xD0z", u"\uFFFDz"},            // cut short before an ASCII character
        {"\x80", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsUtf8(c.utf8)) << c.utf8;
        EXPECT_EQ(std::u16string(c.utf16), Utf16FromUtf8(c.utf8)) << c.utf8;
    }
    EXPECT_TRUE(IsUtf8("\xEF\xBF\xBD"));  // U+FFFD itself is fine
}

TEST(UtfText, LoneSurrogatesBecomeTheReplacementCharacter) {
    EXPECT_EQ("\xEF\xBF\xBD", Utf8FromUtf16(std::u16string(1, u'\xD800')));
    EXPECT_EQ(
        "a\xEF\xBF\xBD"
        "b",
        Utf8FromUtf16(std::u16string{u'a', u'\xDC00', u'b'}));
    EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", Utf8FromUtf16(std::u16string{u'\xDBFF', u'\xDBFF'}));
    // A high surrogate before a unit above the low ones: U+E000 stays.
    EXPECT_EQ("\xEF\xBF\xBD\xEE\x80\x80", Utf8FromUtf16(std::u16string{u'\xD800', u'\xE000'}));
}

}  // namespace
