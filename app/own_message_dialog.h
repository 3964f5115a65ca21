// The plain message where task dialogs are missing (Windows before Vista,
// or common controls older than version 6): a fixed dialog of our own with
// the text in the system's message font and one "OK" button, centred on the
// screen. Enter and Escape close it as well.
#pragma once

#include <windows.h>

#include <string_view>

void ShowOwnMessageDialog(HWND owner, std::wstring_view title, std::wstring_view text, std::wstring_view okCaption);
