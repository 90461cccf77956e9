// The number and text patterns of the fixed-layout printouts.
#include "documents/PrintNumbers.h"

#include "platform/NumberText.h"
#include "platform/TextCase.h"

namespace rozpisky::documents {

std::string amountTextUntrimmed(double value, const FormatSettings& fs) {
    return FormatFloat("### ##0.00", value, fs);
}

std::string amountText(double value, const FormatSettings& fs) {
    // Trimming removes the blanks the pattern pads with, so the text can be aligned by DoplnZleva.
    return trimmed(amountTextUntrimmed(value, fs));
}

std::string quantityText(double value, const FormatSettings& fs) {
    return trimmed(FormatFloat("### ##0.##", value, fs));
}

std::string rateLabel(double rate, const FormatSettings& fs) {
    return FormatFloat("#0.##", rate, fs) + "%";
}

int characterCount(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace rozpisky::documents
