// Amounts and quantities as the driver types them into a field: "," and "." both mark the decimals.
#include "platform/AmountText.h"

#include "platform/NumberText.h"

#include <cmath>

namespace rozpisky {

namespace {

// Removes only spaces and tabs at both ends; any other whitespace stays and is refused later by
// amountTextForDevice.
std::string trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.substr(b, e - b);
}

} // namespace

std::optional<std::string> amountTextForDevice(const std::string& text, const FormatSettings& fs) {
    const std::string t = trimmed(text);
    // An all-blank field is not refused: it gives "", which parseAmountText then turns into
    // nullopt.
    if (t.empty())
        return t;
    const std::string separator = fs.decimalSeparator.empty() ? std::string(".") : fs.decimalSeparator;
    std::string device;
    int marks = 0;
    for (char c : t) {
        if (c == ',' || c == '.') {
            // Both marks share one count, so "1,2.3" is refused just as "1.2.3" is.
            if (++marks > 1)
                return std::nullopt;
            device += separator;
        } else if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E') {
            device += c;
        } else {
            return std::nullopt; // letters, inner blanks, grouping characters, other separators
        }
    }
    // Signs and exponent letters are only gathered above; parseDecimal checks where they stand, so
    // "1-2" or "e5" still fail here.
    const std::optional<double> value = parseDecimal(device, fs);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return device;
}

std::optional<double> parseAmountText(const std::string& text, const FormatSettings& fs) {
    const std::optional<std::string> device = amountTextForDevice(text, fs);
    if (!device || device->empty())
        return std::nullopt;
    return parseDecimal(*device, fs);
}

} // namespace rozpisky
