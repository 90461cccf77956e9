// The closest plain-ASCII text of a character: Latin letters without their marks, readable signs otherwise.
#include "printing/AsciiStandIn.h"

#include <array>
#include <string_view>

namespace rozpisky {

namespace {

// The plain forms of U+00C0 to U+017F (Latin-1 letters and Latin Extended-A), one entry per code point,
// separated by single blanks. U+00D7 × and U+00F7 ÷ sit among the letters.
constexpr std::string_view kLatinLetters = "A A A A A A AE C E E E E I I I I "  // U+00C0
                                           "D N O O O O O x O U U U U Y Th ss " // U+00D0
                                           "a a a a a a ae c e e e e i i i i "  // U+00E0
                                           "d n o o o o o / o u u u u y th y "  // U+00F0
                                           "A a A a A a C c C c C c C c D d "   // U+0100
                                           "D d E e E e E e E e E e G g G g "   // U+0110
                                           "G g G g H h H h I i I i I i I i "   // U+0120
                                           "I i IJ ij J j K k k L l L l L l L " // U+0130
                                           "l L l N n N n N n n N n O o O o "   // U+0140
                                           "O o OE oe R r R r R r S s S s S s " // U+0150
                                           "S s T t T t T t U u U u U u U u "   // U+0160
                                           "U u U u W w Y y Y Z z Z z Z z s";   // U+0170
constexpr char32_t kFirstLatinLetter = 0xC0;
constexpr std::size_t kLatinLetterCount = 0x180 - 0xC0;

std::array<std::string_view, kLatinLetterCount> SplitLatinLetters() {
    std::array<std::string_view, kLatinLetterCount> letters{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < kLatinLetterCount; ++i) {
        std::size_t end = kLatinLetters.find(' ', start);
        if (end == std::string_view::npos)
            end = kLatinLetters.size();
        letters[i] = kLatinLetters.substr(start, end - start);
        start = end + 1;
    }
    return letters;
}

struct Sign {
    char32_t c;
    const char* text;
};

// Signs outside the letters, in code point order.
// clang-format off
constexpr Sign kSigns[] = {
    {0x00A0, " "},   {0x00A1, "!"},   {0x00A2, "c"},    {0x00A6, "|"},    {0x00A7, "S"},   {0x00A8, "\""},
    {0x00A9, "(C)"}, {0x00AB, "<<"},  {0x00AC, "-"},    {0x00AD, ""},     {0x00AE, "(R)"}, {0x00AF, "-"},
    {0x00B0, "o"},   {0x00B1, "+-"},  {0x00B2, "2"},    {0x00B3, "3"},    {0x00B4, "'"},   {0x00B5, "u"},
    {0x00B7, "."},   {0x00B8, ","},   {0x00B9, "1"},    {0x00BB, ">>"},   {0x00BC, "1/4"}, {0x00BD, "1/2"},
    {0x00BE, "3/4"}, {0x00BF, "?"},   {0x02C7, "^"},    {0x02D8, "^"},    {0x02D9, "'"},   {0x02DB, ","},
    {0x02DD, "\""},  {0x2007, " "},   {0x2009, " "},    {0x200A, " "},    {0x2010, "-"},   {0x2011, "-"},
    {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},    {0x2015, "-"},    {0x2018, "'"},   {0x2019, "'"},
    {0x201A, "'"},   {0x201B, "'"},   {0x201C, "\""},   {0x201D, "\""},   {0x201E, "\""},  {0x201F, "\""},
    {0x2022, "*"},   {0x2026, "..."}, {0x202F, " "},    {0x2032, "'"},    {0x2033, "\""},  {0x20AC, "EUR"},
    {0x2122, "TM"},  {0x2212, "-"},
};
// clang-format on

// Line-drawing characters (U+2500 to U+257F): horizontal lines, vertical lines, everything else a joint.
const char* LineDrawing(char32_t c) {
    switch (c) {
    case 0x2500:
    case 0x2501:
    case 0x2504:
    case 0x2505:
    case 0x2508:
    case 0x2509:
    case 0x254C:
    case 0x254D:
        return "-";
    case 0x2550:
        return "=";
    case 0x2502:
    case 0x2503:
    case 0x2506:
    case 0x2507:
    case 0x250A:
    case 0x250B:
    case 0x254E:
    case 0x254F:
    case 0x2551:
        return "|";
    default:
        return "+";
    }
}

} // namespace

std::string NejblizsiAscii(char32_t c) {
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    if (c >= kFirstLatinLetter && c < kFirstLatinLetter + kLatinLetterCount) {
        static const auto letters = SplitLatinLetters();
        return std::string(letters[c - kFirstLatinLetter]);
    }
    for (const Sign& sign : kSigns) {
        if (sign.c == c)
            return sign.text;
    }
    if (c >= 0x2500 && c <= 0x257F)
        return LineDrawing(c);
    if ((c >= 0x2580 && c <= 0x259F) || c == 0x25A0)
        return "#"; // blocks, shades and the black square
    return "?";
}

} // namespace rozpisky
