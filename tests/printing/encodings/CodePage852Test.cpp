// Tests of the code-page table, the UTF-8 to code page 852 conversion and the conversion between columns.
#include "printing/CodePage852.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace rozpisky {
namespace {

// Published codes: code page 852 and Windows-1250 as the standard code pages define them, Kamenický
// (KEYBCS2) from its well-known table (no Ë/ë there: the table holds E/e).
struct Letter {
    // One row per character: its UTF-8 text and its code in four columns, in the order the table's
    // code[0..3] holds them.
    const char* utf8;
    unsigned ascii;
    unsigned cp852;
    unsigned kamenicky;
    unsigned cp1250;
};

// clang-format off
const std::vector<Letter> kLetters = {
    {"Á", 'A', 181, 143, 193}, {"á", 'a', 160, 160, 225}, {"Ä", 'A', 142, 142, 196}, {"ä", 'a', 132, 132, 228},
    {"Č", 'C', 172, 128, 200}, {"č", 'c', 159, 135, 232}, {"Ď", 'D', 210, 133, 207}, {"ď", 'd', 212, 131, 239},
    {"É", 'E', 144, 144, 201}, {"é", 'e', 130, 130, 233}, {"Ě", 'E', 183, 137, 204}, {"ě", 'e', 216, 136, 236},
    {"Ë", 'E', 211, 'E', 203}, {"ë", 'e', 137, 'e', 235}, {"Í", 'I', 214, 139, 205}, {"í", 'i', 161, 161, 237},
    {"Ĺ", 'L', 145, 138, 197}, {"ĺ", 'l', 146, 141, 229}, {"Ľ", 'L', 149, 156, 188}, {"ľ", 'l', 150, 140, 190},
    {"Ň", 'N', 213, 165, 210}, {"ň", 'n', 229, 164, 242}, {"Ó", 'O', 224, 149, 211}, {"ó", 'o', 162, 162, 243},
    {"Ö", 'O', 153, 153, 214}, {"ö", 'o', 148, 148, 246}, {"Ô", 'O', 226, 167, 212}, {"ô", 'o', 147, 147, 244},
    {"Ř", 'R', 252, 158, 216}, {"ř", 'r', 253, 169, 248}, {"Ŕ", 'R', 232, 171, 192}, {"ŕ", 'r', 234, 170, 224},
    {"Š", 'S', 230, 155, 138}, {"š", 's', 231, 168, 154}, {"Ť", 'T', 155, 134, 141}, {"ť", 't', 156, 159, 157},
    {"Ú", 'U', 233, 151, 218}, {"ú", 'u', 163, 163, 250}, {"Ů", 'U', 222, 166, 217}, {"ů", 'u', 133, 150, 249},
    {"Ü", 'U', 154, 154, 220}, {"ü", 'u', 129, 129, 252}, {"Ý", 'Y', 237, 157, 221}, {"ý", 'y', 236, 152, 253},
    {"Ž", 'Z', 166, 146, 142}, {"ž", 'z', 167, 145, 158}, {"\u00A0", ' ', ' ', ' ', 160}, {"§", 223, 245, 173, 167},
};
// clang-format on

std::string Bytes(std::initializer_list<unsigned> codes) {
    // Builds a string from raw byte values; values 128 to 255 become negative chars when char is
    // signed, but the bytes are the same.
    std::string text;
    for (unsigned code : codes)
        text.push_back(static_cast<char>(code));
    return text;
}

std::string Byte(unsigned code) {
    return std::string(1, static_cast<char>(code));
}

// Column 0 is the plain-letter column and column 1 is code page 852; the remaining two follow the
// Letter fields.
TEST(CodePageTable, HoldsThePublishedCodesInTheFixedRowOrder) {
    const auto& table = CodePageTable();
    ASSERT_EQ(table.size(), kLetters.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Letter& expected = kLetters[i];
        SCOPED_TRACE(expected.utf8);
        EXPECT_STREQ(table[i].character, expected.utf8);
        EXPECT_EQ(table[i].code[0], expected.ascii);
        EXPECT_EQ(table[i].code[1], expected.cp852);
        EXPECT_EQ(table[i].code[2], expected.kamenicky);
        EXPECT_EQ(table[i].code[3], expected.cp1250);
    }
}

// Only the letters in the listed string are checked here, 20 capitals and 18 small letters. The
// other rows are checked by ConvertsEveryOtherCharacterOfTheCodePageToItsByte.
TEST(PrevedNaCP852, ConvertsEveryListedLetterToItsCodePage852Byte) {
    const std::string listed = "ÁÄÉËÍÓÖÚÜÝáäéëíóöúüýČčĎďĚěŇňŘřŠšŤťŮůŽž";
    int converted = 0;
    for (const Letter& letter : kLetters) {
        const std::string utf8 = letter.utf8;
        if (listed.find(utf8) == std::string::npos)
            continue;
        SCOPED_TRACE(letter.utf8);
        EXPECT_EQ(PrevedNaCP852(utf8), Byte(letter.cp852));
        ++converted;
    }
    EXPECT_EQ(converted, 38);
}

// Whatever breaks UTF-8 passes through byte for byte: a cut sequence, a stray continuation byte or
// an overlong form. A valid letter right before such a byte is still converted.
TEST(PrevedNaCP852, PassesControlBytesAndBytesThatAreNoUtf8Character) {
    // A template writes printer control codes with CHAR; a byte that starts no well-formed UTF-8 sequence is
    // such a raw byte and reaches the printer unchanged.
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"sample sentence", "Žluťoučký kůň", Bytes({166, 108, 117, 156, 111, 117, 159, 107, 236, 32, 107, 133, 229})},
        {"lead byte at the end", "ab\xC3", "ab\xC3"},
        {"lone lead byte", "\xC5", "\xC5"},
        {"lead byte at the end after a letter", "č\xC4", Byte(159) + "\xC4"},
        {"lead byte before an ASCII byte", "\xC3\x41", "\xC3\x41"},
        {"cut three-byte sequence", "\xE2\x82", "\xE2\x82"},
        {"stray continuation bytes", "\x80\xBF", "\x80\xBF"},
        {"overlong encoding of a slash", "\xC0\xAF", "\xC0\xAF"},
        {"control bytes", std::string("\x1B!\x01\x0C\r\n\t", 7) + std::string(1, '\0') + "x",
         std::string("\x1B!\x01\x0C\r\n\t", 7) + std::string(1, '\0') + "x"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrevedNaCP852(c.text), c.expected);
    }
}

TEST(PrevedNaCP852, ConvertsEveryOtherCharacterOfTheCodePageToItsByte) {
    // Bytes read off the published code page 852 chart.
    struct Case {
        const char* text;
        unsigned byte;
    };
    const std::vector<Case> cases = {
        {"Ĺ", 145}, {"ĺ", 146}, {"Ľ", 149}, {"ľ", 150},      {"Ô", 226}, {"ô", 147}, {"Ŕ", 232}, {"ŕ", 234},
        {"°", 248}, {"×", 158}, {"§", 245}, {"\u00A0", 255}, {"ß", 225}, {"ő", 139}, {"Ł", 157}, {"«", 174},
        {"»", 175}, {"÷", 246}, {"─", 196}, {"┼", 197},      {"■", 254}, {"¤", 207},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PrevedNaCP852(c.text), Byte(c.byte));
    }
}

TEST(PrevedNaCP852, NamesOfGoodsReachThePrinterAsTheyAreWritten) {
    // Pivo výčepní 10°: P i v o _ v ý(236) č(159) e p n í(161) _ 1 0 °(248).
    // Přepravka 12 × 1 l: ř is 253, × is 158.
    // Sud 50 l – záloha: the en dash has no byte of its own and prints as "-", á is 160.
    // Ľubovňa, Ôsmy rad: Ľ 149, ň 229, Ô 226.
    struct Case {
        const char* text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Pivo výčepní 10°", "Pivo v" + Bytes({236, 159}) + "epn" + Byte(161) + " 10" + Byte(248)},
        {"Přepravka 12 × 1 l", "P" + Byte(253) + "epravka 12 " + Byte(158) + " 1 l"},
        {"Sud 50 l – záloha", "Sud 50 l - z" + Byte(160) + "loha"},
        {"Ľubovňa, Ôsmy rad", Byte(149) + "ubov" + Byte(229) + "a, " + Byte(226) + "smy rad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PrevedNaCP852(c.text), c.expected);
    }
}

// A character the code page lacks becomes ASCII text that reads the same. Anything with no such
// form becomes one "?", even a four-byte sequence.
TEST(PrevedNaCP852, GivesAReadableStandInForWhatTheCodePageLacks) {
    struct Case {
        const char* text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a – b — c ‒ d − e", "a - b - c - d - e"},
        {"5 €", "5 EUR"},
        {"„U Lva“ ‘x’", "\"U Lva\" 'x'"},
        {"…", "..."},
        {"1\u202F234", "1 234"},                          // the narrow no-break space of grouped digits
        {"Crème brûlée", "Creme brul" + Byte(130) + "e"}, // è and û are missing, é is 130
        {"à ñ å ø", "a n a o"},                           // letters the code page lacks lose their marks
        {"ж", "?"},
        {"\xF0\x9F\x98\x80", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PrevedNaCP852(c.text), c.expected);
    }
}

// Each high byte is decoded by the C library's CP852 converter and must convert back to the same
// byte, so the two mappings agree in both directions. Eight output bytes hold any single UTF-8
// character.
TEST(PrevedNaCP852, AgreesWithTheSystemConverterOnEveryByteOfTheCodePage) {
    iconv_t cd = iconv_open("UTF-8", "CP852");
    if (cd == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "the C library has no CP852 converter";
    for (unsigned byte = 128; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1)) << byte;
        const std::string utf8(out, sizeof out - outLeft);
        SCOPED_TRACE(utf8);
        EXPECT_EQ(PrevedNaCP852(utf8), Byte(byte)) << byte;
    }
    iconv_close(cd);
}

// Rows whose code page 852 value is below 128 are skipped, so only real high bytes are looked up.
// The sample sentence loses its diacritics, and bytes without a letter of their own convert
// through their table row.
TEST(PrevedKodovani, TurnsCodePage852IntoLettersWithoutDiacritics) {
    for (const Letter& letter : kLetters) {
        if (letter.cp852 < 128)
            continue;
        SCOPED_TRACE(letter.utf8);
        EXPECT_EQ(PrevedKodovani(Byte(letter.cp852), CodePageColumn::Cp852, CodePageColumn::Ascii), Byte(letter.ascii));
    }
    const std::string cp852 = PrevedNaCP852("Žluťoučký kůň, Účet č. 5 ") + Byte(245) + " 7";
    EXPECT_EQ(PrevedKodovani(cp852, CodePageColumn::Cp852, CodePageColumn::Ascii),
              "Zlutoucky kun, Ucet c. 5 " + Byte(223) + " 7");
}

// Lookups start only from bytes of 128 and above. A low byte going from the Windows column to the
// Kamenický column must come out as it went in.
TEST(PrevedKodovani, ConvertsBetweenTheOtherColumns) {
    for (const Letter& letter : kLetters) {
        SCOPED_TRACE(letter.utf8);
        if (letter.cp852 >= 128) {
            EXPECT_EQ(PrevedKodovani(Byte(letter.cp852), CodePageColumn::Cp852, CodePageColumn::Windows1250),
                      Byte(letter.cp1250));
        }
        if (letter.kamenicky >= 128) {
            EXPECT_EQ(PrevedKodovani(Byte(letter.kamenicky), CodePageColumn::Kamenicky, CodePageColumn::Cp852),
                      Byte(letter.cp852));
        }
        EXPECT_EQ(PrevedKodovani(Byte(letter.cp1250), CodePageColumn::Windows1250, CodePageColumn::Kamenicky),
                  Byte(letter.cp1250 >= 128 ? letter.kamenicky : letter.cp1250));
    }
}

// Converting from column 0 or into the same column returns the text unchanged. Bytes found in no
// row of the source column stay as they are.
TEST(PrevedKodovani, LeavesTheTextAloneWhereNothingIsToConvert) {
    const std::string cp852 = PrevedNaCP852("Žluťoučký kůň");
    const std::string mixed = "abc \x01\x7F" + Bytes({0xFF, 0xF0, 0x80}) + cp852;
    struct Case {
        const char* name;
        std::string text;
        CodePageColumn from;
        CodePageColumn to;
        std::string expected;
    };
    // The blank case matters because the no-break-space row holds ' ' in three columns. A lookup
    // would turn a blank into the Windows byte 160, but it stays a blank.
    const std::vector<Case> cases = {
        {"from column 0", cp852, CodePageColumn::Ascii, CodePageColumn::Windows1250, cp852},
        {"from column 0 to column 1", cp852, CodePageColumn::Ascii, CodePageColumn::Cp852, cp852},
        {"same column", cp852, CodePageColumn::Cp852, CodePageColumn::Cp852, cp852},
        {"same Windows column", "\x8E", CodePageColumn::Windows1250, CodePageColumn::Windows1250, "\x8E"},
        {"bytes not in the column and below 128 stay", "abc \x01\x7F" + Bytes({0xFF, 0xF0, 0x80}),
         CodePageColumn::Cp852, CodePageColumn::Ascii, "abc \x01\x7F" + Bytes({0xFF, 0xF0, 0x80})},
        {"a blank is never looked up", " ", CodePageColumn::Cp852, CodePageColumn::Windows1250, " "},
        {"mixed", mixed, CodePageColumn::Cp852, CodePageColumn::Ascii,
         "abc \x01\x7F" + Bytes({0xFF, 0xF0, 0x80}) + "Zlutoucky kun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrevedKodovani(c.text, c.from, c.to), c.expected);
    }
}

} // namespace
} // namespace rozpisky
