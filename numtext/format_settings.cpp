/*
 * Defines the process-wide settings record, which starts with its in-class defaults.
 */
#include "numtext/format_settings.h"

FormatSettingsRecord FormatSettings;
