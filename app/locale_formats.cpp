#include "app/locale_formats.h"

#include <windows.h>

#include "numtext/format_settings.h"

namespace {

// The first character of a locale value that fits one character; longer
// values do not fit the two-character buffer, and the call fails.
char16_t ReadOneCharacter(LCID locale, LCTYPE item, char16_t fallback) {
    wchar_t buffer[2] = {};
    if (GetLocaleInfoW(locale, item, buffer, 2) == 0) return fallback;
    return static_cast<char16_t>(buffer[0]);
}

}  // namespace

void ReadFormatSettings() {
    LCID locale = GetThreadLocale();
    if (locale == 0) locale = 1033;
    if (!IsValidLocale(locale, LCID_INSTALLED)) locale = GetThreadLocale();
    FormatSettings.DecimalSeparator = ReadOneCharacter(locale, LOCALE_SDECIMAL, u'.');
    FormatSettings.ThousandSeparator = ReadOneCharacter(locale, LOCALE_STHOUSAND, u',');
}

void RereadFormatSettingsAfterChange() {
    SetThreadLocale(LOCALE_USER_DEFAULT);
    ReadFormatSettings();
}
