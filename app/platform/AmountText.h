// Amounts and quantities as the driver types them into a field: "," and "." both mark the decimals.
#pragma once

#include "platform/FormatSettings.h"

#include <optional>
#include <string>

namespace rozpisky {

// The text of an amount or quantity field read as a number. Accepted: blanks around, an optional sign, digits
// with at most one decimal mark, which may be "," or "." whatever the device's own separator is (neither is
// ever read as thousands grouping), and an optional exponent (E, sign, digits) as the calculator writes very
// large or small results. Anything else (letters, a second mark, blanks or grouping inside the number, no
// digit) gives nullopt: the field's text is refused, never read as some other number.
std::optional<double> parseAmountText(const std::string& text, const FormatSettings& fs);

// The same field text rewritten for readers that take numbers by the device's settings (parseDecimal): trimmed,
// its decimal mark replaced by fs.decimalSeparator. nullopt when parseAmountText refuses the text; an empty or
// blank text gives "".
std::optional<std::string> amountTextForDevice(const std::string& text, const FormatSettings& fs);

} // namespace rozpisky
