#include "weblink/web_link.h"

#include <windows.h>
#include <shellapi.h>

#include <string_view>

#include "app/fp_environment.h"
#include "app/wide_text.h"

namespace {

// The first scheme.size() characters of the address, upper-cased by the
// locale's mapping, equal the scheme in length and in every code unit.
bool BeginsWithScheme(const std::u16string& address, std::u16string_view scheme) {
    std::u16string prefix = address.substr(0, scheme.size());
    CharUpperBuffW(AsWide(prefix.data()), static_cast<DWORD>(prefix.size()));
    return prefix == scheme;
}

}  // namespace

void OpenWebLink(std::u16string address) {
    if (!BeginsWithScheme(address, u"HTTP://") && !BeginsWithScheme(address, u"HTTPS://"))
        address.insert(0, u"http://");
    // The shell loads whatever handles the address into this process.
    GuardedSystemCall guard;
    ShellExecuteW(nullptr, nullptr, AsWide(address.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
}
