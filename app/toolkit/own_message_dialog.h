// The plain message where task dialogs are missing (Windows before Vista,
// or common controls older than version 6): a fixed dialog of our own with
// the text in the system's message font and one "OK" button, centred on the
// screen. Enter and Escape close it as well.
#pragma once

#include <windows.h>

#include <string>

void ShowOwnMessageDialog(HWND owner, const std::u16string& title, const std::u16string& text,
                          const std::u16string& okCaption);

// The size of NONCLIENTMETRICSW that a system takes: Vista appended
// iPaddedBorderWidth, and older systems refuse the larger size.
UINT NonClientMetricsSize(bool vistaOrLater);

// The system's message font, asked for with a NONCLIENTMETRICSW of
// `structureSize` bytes; where the system refuses, its default GUI font.
LOGFONTW MessageFont(UINT structureSize);
