// Tests of what each printer puts on paper for a text, as the preview shows it, and of the code page's
// characters by byte.
#include "printing/CodePage852.h"
#include "printing/Vytiskni.h"
#include "store/config/Konfigurace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rozpisky {
namespace {

TEST(CodePage852Characters, EveryByteAndItsCharacterFindEachOther) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(BajtCP852(ZnakCP852(static_cast<unsigned char>(byte))), static_cast<int>(byte));
    }
    EXPECT_EQ(ZnakCP852(166), U'Ž');
    EXPECT_EQ(ZnakCP852(248), U'°');
    EXPECT_EQ(ZnakCP852(255), U'\u00A0');
    EXPECT_EQ(BajtCP852(U'€'), -1);
    EXPECT_EQ(BajtCP852(U'–'), -1);
    EXPECT_EQ(BajtCP852(U'à'), -1);
}

TEST(TextNaPapire, ShowsWhatTheReceiptPrinterAndTheZebraPrint) {
    struct Case {
        const char* name;
        std::string text;
        std::string receipt;
        std::string zebra;
    };
    const std::vector<Case> cases = {
        {"stand-ins", "Sud 50 l – záloha 5 €", "Sud 50 l - záloha 5 EUR", "Sud 50 l - zaloha 5 EUR"},
        {"signs code page 852 has", "Pivo 10° × 2, § 7", "Pivo 10° × 2, § 7", "Pivo 10o x 2, S 7"},
        {"Slovak letters", "Ľubovňa Ôsmy", "Ľubovňa Ôsmy", "Lubovna Osmy"},
        {"no such character anywhere", "ж", "?", "?"},
        {"control bytes",
         "\x1B!\x08"
         "A",
         "\x1B!\x08"
         "A",
         "\x1B!\x08"
         "A"},
        // A raw byte from CHAR: the receipt printer shows its code page 852 character, the Zebra gets it as it is.
        {"raw byte", "\xB5", "Á", "\xB5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextNaPapire(c.text, false), c.receipt);
        EXPECT_EQ(TextNaPapire(c.text, true), c.zebra);
    }
}

TEST(NahledRadku, FollowsThePrinterPathOfTheConfiguration) {
    struct Case {
        bool btPrinter;
        const char* zpusobTisku;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {true, "RAW", "Pivo 10° - 5 EUR"},  {false, "", "Pivo 10° - 5 EUR"},       {false, "TEXT", "Pivo 10° - 5 EUR"},
        {false, "RAW", "Pivo 10o - 5 EUR"}, {false, "BITMAP", "Pivo 10o - 5 EUR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.btPrinter ? "BTPrinter " : "") + c.zpusobTisku);
        Konfigurace konfigurace;
        konfigurace.BTPrinter = c.btPrinter;
        konfigurace.ZpusobTisku = c.zpusobTisku;
        EXPECT_EQ(NahledRadku("Pivo 10° – 5 €", konfigurace), c.shown);
    }
}

} // namespace
} // namespace rozpisky
