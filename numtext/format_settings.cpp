#include "numtext/format_settings.h"

#include "numtext/core/picture_format.h"

FormatSettingsRecord FormatSettings;

std::u16string FormatPicture(Extended value, std::u16string_view picture) {
    return FormatPicture(value, picture, FormatSettings.DecimalSeparator);
}

std::u16string FormatGeneral(Extended value) { return FormatGeneral(value, FormatSettings.DecimalSeparator); }
