// The regional settings the expression language formats and reads numbers, dates and times with.
#pragma once

#include <string>

namespace rozpisky {

// Defaults are what the program uses after start-up: short date "dd/mm/yy" with "/" and the 24-hour long
// time format. The decimal separator replaces "." in every number the language turns into text (implicit
// conversion, STR, STRING, STRNUM, STRCURR); reading numbers accepts "." and ",". The lead wires these
// from the process-wide regional settings once they exist; until then every evaluator uses the defaults.
struct ExpressionFormats {
    char decimalSeparator = '.';
    std::string shortDateFormat = "dd/mm/yy"; // STRDATE; "/" in a format stands for dateSeparator
    std::string dateSeparator = "/";
    std::string longTimeFormat = "hh:nn:ss"; // STRTIME; ":" in a format stands for timeSeparator
    std::string timeSeparator = ":";         // also what TIMEVALUE and FORMATTIME read between fields
};

} // namespace rozpisky
