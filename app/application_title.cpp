#include "app/application_title.h"

#include <windows.h>

#include "app/core/box_texts.h"
#include "app/toolkit/wide_text.h"

namespace {

std::u16string TitleFromModuleName() {
    // At most 256 characters: a longer path gives whatever its first 256 give.
    char16_t path[256];
    const DWORD length = GetModuleFileNameW(nullptr, AsWide(path), 256);
    return ApplicationTitleFromPath(std::u16string_view(path, length),
                                    [](std::u16string& text) { CharLowerW(AsWide(text.data())); });
}

}  // namespace

const std::u16string& ApplicationTitle() {
    static const std::u16string title = TitleFromModuleName();
    return title;
}
