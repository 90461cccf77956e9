// The number and text patterns of the fixed-layout printouts: amounts, quantities, VAT rate labels, widths.
#pragma once

#include "platform/FormatSettings.h"

#include <string>

namespace rozpisky::documents {

// "### ##0.00" (digits grouped by a blank, two decimals), surrounding blanks trimmed.
std::string amountText(double value, const FormatSettings& fs);
// "### ##0.00" as the pattern formatter gives it, not trimmed.
std::string amountTextUntrimmed(double value, const FormatSettings& fs);
// "### ##0.##" (up to two decimals, none shown when they are zero), trimmed.
std::string quantityText(double value, const FormatSettings& fs);
// The label of a VAT rate: "#0.##" followed by "%" ("21%", "10.5%", "0%").
std::string rateLabel(double rate, const FormatSettings& fs);
// The number of UTF-8 characters of a text (continuation bytes not counted).
int characterCount(const std::string& text);

} // namespace rozpisky::documents
