// The process-wide format settings: the characters that result texts use.
//
// The program fills the record from the user's locale at start-up and again
// when Windows reports a change of settings (app/locale_formats.h); texts
// already shown keep their old separator until they are written again.
// The number core keeps no settings: it takes the separator as an argument,
// and this floor hands it down. Only the wrappers below, with the
// traditional signatures, read the record for it.
//   FormatSettings.DecimalSeparator = u',';
//   FormatPicture(12.34567L, ResultPicture) -> u"12,3457"
//   FormatGeneral(1.5E20L)                  -> u"1,5E20"
#pragma once

#include <string>
#include <string_view>

#include "app/core/extended.h"

struct FormatSettingsRecord {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';  // never written by the result picture
};

extern FormatSettingsRecord FormatSettings;

// FormatPicture and FormatGeneral of numtext/core/picture_format.h with
// FormatSettings.DecimalSeparator as it stands at the call.
std::u16string FormatPicture(Extended value, std::u16string_view picture);
std::u16string FormatGeneral(Extended value);
