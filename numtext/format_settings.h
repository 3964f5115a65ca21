// The process-wide format settings: the characters that result texts use.
//
// The program fills the record from the user's locale at start-up and again
// when Windows reports a change of settings (app/locale_formats.h); texts
// already shown keep their old separator until they are written again.
// The number core keeps no settings: it takes the separator as an argument,
// and this floor hands it down (numtext/result_field.cpp):
//   ResultTextOf(value, FormatSettings.DecimalSeparator)
#pragma once

struct FormatSettingsRecord {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';  // never written by the result picture
};

extern FormatSettingsRecord FormatSettings;
