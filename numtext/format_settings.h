// The process-wide format settings: the characters that result texts use.
//
// Read from the user's locale at start-up and again when Windows reports a
// change of settings; texts already shown keep their old separator until
// they are written again. Tests set the fields directly.
#pragma once

struct FormatSettingsRecord {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';  // never written by the result picture
};

extern FormatSettingsRecord FormatSettings;

// Start-up: the thread's locale (1033 when it has none, the thread's own when
// the first choice is not installed); the first character of LOCALE_SDECIMAL
// and LOCALE_STHOUSAND, or "." and "," when a value does not fit in one
// character. Off Windows there is no such locale: "." and ",".
void ReadFormatSettings();

// On WM_SETTINGCHANGE or "TaskbarCreated": the thread locale becomes the
// user's default, then ReadFormatSettings runs again.
void RereadFormatSettingsAfterChange();
