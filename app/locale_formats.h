// The format settings (numtext/format_settings.h) as the user's locale
// gives them.
#pragma once

// Start-up: the thread's locale (1033 when it has none, the thread's own when
// the first choice is not installed); the first character of LOCALE_SDECIMAL
// and LOCALE_STHOUSAND, or "." and "," when a value does not fit in one
// character.
void ReadFormatSettings();

// On WM_SETTINGCHANGE or "TaskbarCreated": the thread locale becomes the
// user's default, then ReadFormatSettings runs again.
void RereadFormatSettingsAfterChange();
