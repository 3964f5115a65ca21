#include "weblink/web_link.h"

#include <windows.h>

#include <shellapi.h>

#include "app/core/fp_environment.h"
#include "app/toolkit/wide_text.h"
#include "weblink/core/web_address.h"

void OpenWebLink(std::u16string address) {
    // The locale's own upper-case mapping decides what counts as the scheme.
    const std::u16string target = AddressToOpen(std::move(address), [](std::u16string& text) {
        CharUpperBuffW(AsWide(text.data()), static_cast<DWORD>(text.size()));
    });
    // The shell loads whatever handles the address into this process.
    GuardedSystemCall guard;
    ShellExecuteW(nullptr, nullptr, AsWide(target.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
}
