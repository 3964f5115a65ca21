// Which address a web link hands to the shell.
#include "weblink/core/web_address.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "extended_testing.h"

namespace {

void AsciiUpper(std::u16string& text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; });
}

// A locale's mapping may turn other letters into the scheme's: the long s
// (U+017F) upper-cases to "S".
void UpperWithLongS(std::u16string& text) {
    AsciiUpper(text);
    std::replace(text.begin(), text.end(), u'\u017F', u'S');
}

TEST(AddressToOpen, KeepsWebAddressesAndPrefixesEverythingElse) {
    const struct {
        const char16_t* address;
        const char16_t* opened;
    } cases[] = {
        {u"https://relerr.example/", u"https://relerr.example/"},
        {u"http://example.org", u"http://example.org"},
        {u"HTTP://Example.org/", u"HTTP://Example.org/"},  // its own case stays
        {u"hTtPs://x", u"hTtPs://x"},
        {u"example.org", u"http://example.org"},
        {u"ftp://example.org/", u"http://ftp://example.org/"},
        {u"https:/x", u"http://https:/x"},
        {u"http:", u"http://http:"},  // shorter than the scheme
        {u"", u"http://"},
        {u" https://x", u"http:// https://x"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.opened, AddressToOpen(c.address, AsciiUpper)) << Shown(c.address);
}

TEST(AddressToOpen, TheSchemeIsComparedAfterTheGivenMapping) {
    EXPECT_EQ(u"http\u017F://x", AddressToOpen(u"http\u017F://x", UpperWithLongS));
    EXPECT_EQ(u"http://http\u017F://x", AddressToOpen(u"http\u017F://x", AsciiUpper));
}

}  // namespace
