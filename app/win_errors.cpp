/*
 * Turns the thread's last Windows error into a thrown EOSError, with the given words before the
 * system's own text.
 */
#include "app/win_errors.h"

#include <windows.h>

#include "app/wide_text.h"

namespace {

std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // On failure length is 0 and buffer is null; the text is then empty and the code's number
    // stands in.
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    if (text.empty()) return "System error " + std::to_string(code);
    return Utf8FromWide(text);
}

}  // namespace

__attribute__((noinline)) void RaiseLastOSError(const std::string& what) {
    // Saved first, since building the message makes further Windows calls.
    const DWORD code = GetLastError();
    const void* where = __builtin_return_address(0);
    EOSError error(what + ": " + SystemMessage(code));
    LastRaiseAddress = where;
    throw error;
}
