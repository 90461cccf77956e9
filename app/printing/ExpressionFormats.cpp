// The expression language's formats taken from the data module's regional settings.
#include "ExpressionFormats.h"

namespace rozpisky {

ExpressionFormats ExpressionFormats::from(const FormatSettings& fs) {
    ExpressionFormats f;
    f.decimalSeparator = fs.decimalSeparator.size() == 1 ? fs.decimalSeparator[0] : '.';
    f.shortDateFormat = fs.shortDateFormat;
    f.dateSeparator = fs.dateSeparator;
    f.longTimeFormat = fs.longTimeFormat;
    f.timeSeparator = fs.timeSeparator;
    return f;
}

} // namespace rozpisky
