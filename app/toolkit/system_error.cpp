/*
 * Turns the thread's last Windows error into a thrown EOSError whose text joins a string-table
 * text, a name and the system's own message.
 */
#include "app/toolkit/system_error.h"

#include <windows.h>

#include <string>

#include "app/core/exception.h"
#include "app/core/utf_text.h"
#include "app/toolkit/resource_texts.h"
#include "app/toolkit/wide_text.h"

namespace {

std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When FormatMessageW fails, length is 0 and the buffer stays null, so the text is empty and
    // the number is reported instead.
    std::u16string text(buffer ? AsUtf16(buffer) : u"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) text.pop_back();
    if (text.empty()) return "System error " + std::to_string(code);
    return Utf8FromUtf16(text);
}

}  // namespace

__attribute__((noinline)) void RaiseLastOSError(unsigned textId, std::string_view name) {
    // Read before anything else, because loading the texts may change the thread's last error.
    const DWORD code = GetLastError();
    const void* where = __builtin_return_address(0);
    EOSError error(Utf8FromUtf16(LoadText(textId)) + " " + std::string(name) + ": " + SystemMessage(code));
    LastRaiseAddress = where;
    throw error;
}
