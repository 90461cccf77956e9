// Amount and quantity fields: "," and "." both mark the decimals on any device; anything else is refused.
#include "platform/AmountText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rozpisky {
namespace {

// Builds device settings for one decimal mark. The thousands mark is the other convention's (a
// blank beside ",", a comma beside "."), so each case also meets a device whose grouping mark is
// the one that was typed.
FormatSettings withSeparator(const char* separator) {
    FormatSettings fs;
    fs.decimalSeparator = separator;
    // The separator is wrapped in std::string so that == compares characters; comparing two const
    // char* with == would compare pointers.
    fs.thousandSeparator = std::string(separator) == "," ? " " : ",";
    return fs;
}

TEST(AmountText, ReadsWhatTheDriverTypedOrRefusesIt) {
    struct Case {
        const char* typed;
        std::optional<double> value; // nullopt: refused
    } cases[] = {
        {"50,5", 50.5},
        {"50.5", 50.5},
        {" 1200 ", 1200},
        {"-12,25", -12.25},
        {"+3", 3},
        {",5", 0.5},
        {"5.", 5},
        {"0", 0},
        {"1e3", 1000},
        {"1,5E-3", 0.0015},          // exponents as the calculator writes large or small results
        {"12a50,5.5", std::nullopt}, // letters and two marks: never 12505.5
        {"1,234.5", std::nullopt},   // grouping and decimals: ambiguous, refused
        {"12,5,0", std::nullopt},
        {"1 234", std::nullopt},
        {"12 5", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1_000", std::nullopt},
        {"1e999", std::nullopt},
        {"\xEF\xBC\x95", std::nullopt},
        {"5;5", std::nullopt},
        {"5'5", std::nullopt},
    };
    // Each case runs under both device separators and must give the same answer, because "," and
    // "." are read alike on any device.
    for (const char* separator : {".", ","}) {
        const FormatSettings fs = withSeparator(separator);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("device separator '") + separator + "', typed '" + c.typed + "'");
            const std::optional<double> read = parseAmountText(c.typed, fs);
            // On a mismatch the message shows the value a refused case was read as, or 0 when an
            // accepted case came back refused.
            ASSERT_EQ(read.has_value(), c.value.has_value()) << (read ? *read : 0);
            if (c.value) {
                EXPECT_DOUBLE_EQ(*read, *c.value);
            }
        }
    }
}

TEST(AmountText, RewritesTheFieldForTheDevicesSeparator) {
    struct Case {
        const char* device;
        const char* typed;
        std::optional<std::string> rewritten;
    } cases[] = {
        {".", "50,5", "50.5"},
        {".", " 7 ", "7"},
        {".", "", ""},
        {".", "  ", ""},
        {",", "50.5", "50,5"},
        {",", "-0,25", "-0,25"},
        {",", "12a5", std::nullopt},
        {".", "1.2.3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " '" + c.typed + "'");
        // A blank field rewrites to the empty string rather than being refused, while unreadable
        // text such as "12a5" or "1.2.3" comes back as nullopt.
        EXPECT_EQ(amountTextForDevice(c.typed, withSeparator(c.device)), c.rewritten);
    }
}

} // namespace
} // namespace rozpisky
