#include "app/application_title.h"

#include <windows.h>

namespace {

std::wstring TitleFromModuleName() {
    // At most 256 characters: a longer path gives whatever its first 256 give.
    wchar_t path[256];
    const DWORD length = GetModuleFileNameW(nullptr, path, 256);
    std::wstring name(path, length);
    if (const auto slash = name.rfind(L'\\'); slash != std::wstring::npos) name.erase(0, slash + 1);
    if (const auto point = name.find(L'.'); point != std::wstring::npos) name.erase(point);
    if (name.size() > 1) CharLowerW(name.data() + 1);
    return name;
}

}  // namespace

const std::wstring& ApplicationTitle() {
    static const std::wstring title = TitleFromModuleName();
    return title;
}
