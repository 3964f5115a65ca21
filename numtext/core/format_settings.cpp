/*
 * Defines the one FormatSettings object, which has static storage duration.
 */
#include "numtext/core/format_settings.h"

FormatSettingsRecord FormatSettings;
