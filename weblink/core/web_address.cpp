#include "weblink/core/web_address.h"

#include <string_view>

namespace {

// The first scheme.size() characters of the address, upper-cased, equal the
// scheme in length and in every code unit.
bool BeginsWithScheme(const std::u16string& address, std::u16string_view scheme, CaseMapping upper) {
    std::u16string prefix = address.substr(0, scheme.size());
    upper(prefix);
    return prefix == scheme;
}

}  // namespace

std::u16string AddressToOpen(std::u16string address, CaseMapping upper) {
    if (!BeginsWithScheme(address, u"HTTP://", upper) && !BeginsWithScheme(address, u"HTTPS://", upper))
        address.insert(0, u"http://");
    return address;
}
