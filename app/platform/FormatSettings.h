// Regional settings used to turn numbers, dates and times into text and back (the "device's" format).
#pragma once

#include <string>

namespace rozpisky {

// The regional settings the application formats with. Patterns use the classic picture letters:
// dates d dd m mm yy yyyy with "/" standing for dateSeparator; times h hh n nn (m mm right after an hour)
// s ss with ":" standing for timeSeparator. Separators are UTF-8 texts (a locale may use a no-break space).
struct FormatSettings {
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
    std::string shortDateFormat = "mm/dd/yy";
    std::string dateSeparator = "/";
    std::string longTimeFormat = "hh:nn:ss";
    std::string timeSeparator = ":";

    bool operator==(const FormatSettings&) const = default;

    // The settings of a named locale ("" = the process environment, as LANG/LC_* say). A locale that
    // cannot be loaded gives the settings of the "C" locale.
    static FormatSettings fromLocale(const std::string& localeName = "");

    // True when the long time format asks for a leading zero in the hour ("hh").
    bool hourLeadingZero() const;
};

// The program-wide settings: read from the process locale on first use; the data module changes the short
// date pattern at start-up and the event log and some printouts switch fields for a moment. Single thread.
FormatSettings& programFormatSettings();

} // namespace rozpisky
