#include "numtext/format_settings.h"

#include <gtest/gtest.h>

#include "extended_testing.h"
#include "numtext/core/picture_format.h"

// The traditional signatures take the separator from the process-wide record
// as it stands at the call.
TEST(FormatSettings, TheWrappersTakeTheSeparatorOfTheRecord) {
    const FormatSettingsRecord saved = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    EXPECT_EQ("12,3457", Utf8(FormatPicture(12.34567L, ResultPicture)));
    EXPECT_EQ("1,5E20", Utf8(FormatGeneral(1.5E20L)));
    FormatSettings.DecimalSeparator = u'.';
    EXPECT_EQ("12.3457", Utf8(FormatPicture(12.34567L, ResultPicture)));
    FormatSettings = saved;
}
