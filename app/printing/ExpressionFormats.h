// The regional settings the expression language formats and reads numbers, dates and times with.
#pragma once

#include "platform/FormatSettings.h"

#include <string>

namespace rozpisky {

// Defaults are what the program uses after start-up: short date "dd/mm/yy" with "/" and the 24-hour long
// time format. The decimal separator replaces "." in every number the language turns into text (implicit
// conversion, STR, STRING, STRNUM, STRCURR); reading numbers accepts "." and ",". Thousands are grouped by
// STRTH with a space whatever the regional settings say, so there is no thousands separator here.
struct ExpressionFormats {
    // The formats of the data module's regional settings: its decimal separator (a separator of more than one
    // byte, which the language cannot write in place of ".", gives "."), short date pattern and separator,
    // long time format and time separator.
    static ExpressionFormats from(const FormatSettings& fs);

    char decimalSeparator = '.';
    std::string shortDateFormat = "dd/mm/yy"; // STRDATE; "/" in a format stands for dateSeparator
    std::string dateSeparator = "/";
    std::string longTimeFormat = "hh:nn:ss"; // STRTIME; ":" in a format stands for timeSeparator
    std::string timeSeparator = ":";         // also what TIMEVALUE and FORMATTIME read between fields
};

} // namespace rozpisky
