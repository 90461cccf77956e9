// The code-page table of the Czech and Slovak letters, the whole of code page 852 and the conversions to the
// printers' character sets.
#include "printing/CodePage852.h"

#include "printing/AsciiStandIn.h"
#include "printing/ExpressionUtf8.h"

#include <algorithm>
#include <utility>

namespace rozpisky {

namespace {

// Column order: ASCII, code page 852, Kamenický, Windows-1250.
// clang-format off
constexpr std::array<CodePageRow, kCodePageRows> kTable{{
    {"Á", {'A', 181, 143, 193}},
    {"á", {'a', 160, 160, 225}},
    {"Ä", {'A', 142, 142, 196}},
    {"ä", {'a', 132, 132, 228}},
    {"Č", {'C', 172, 128, 200}},
    {"č", {'c', 159, 135, 232}},
    {"Ď", {'D', 210, 133, 207}},
    {"ď", {'d', 212, 131, 239}},
    {"É", {'E', 144, 144, 201}},
    {"é", {'e', 130, 130, 233}},
    {"Ě", {'E', 183, 137, 204}},
    {"ě", {'e', 216, 136, 236}},
    {"Ë", {'E', 211, 'E', 203}},
    {"ë", {'e', 137, 'e', 235}},
    {"Í", {'I', 214, 139, 205}},
    {"í", {'i', 161, 161, 237}},
    {"Ĺ", {'L', 145, 138, 197}},
    {"ĺ", {'l', 146, 141, 229}},
    {"Ľ", {'L', 149, 156, 188}},
    {"ľ", {'l', 150, 140, 190}},
    {"Ň", {'N', 213, 165, 210}},
    {"ň", {'n', 229, 164, 242}},
    {"Ó", {'O', 224, 149, 211}},
    {"ó", {'o', 162, 162, 243}},
    {"Ö", {'O', 153, 153, 214}},
    {"ö", {'o', 148, 148, 246}},
    {"Ô", {'O', 226, 167, 212}},
    {"ô", {'o', 147, 147, 244}},
    {"Ř", {'R', 252, 158, 216}},
    {"ř", {'r', 253, 169, 248}},
    {"Ŕ", {'R', 232, 171, 192}},
    {"ŕ", {'r', 234, 170, 224}},
    {"Š", {'S', 230, 155, 138}},
    {"š", {'s', 231, 168, 154}},
    {"Ť", {'T', 155, 134, 141}},
    {"ť", {'t', 156, 159, 157}},
    {"Ú", {'U', 233, 151, 218}},
    {"ú", {'u', 163, 163, 250}},
    {"Ů", {'U', 222, 166, 217}},
    {"ů", {'u', 133, 150, 249}},
    {"Ü", {'U', 154, 154, 220}},
    {"ü", {'u', 129, 129, 252}},
    {"Ý", {'Y', 237, 157, 221}},
    {"ý", {'y', 236, 152, 253}},
    {"Ž", {'Z', 166, 146, 142}},
    {"ž", {'z', 167, 145, 158}},
    {"\u00A0", {' ', ' ', ' ', 160}},
    {"§", {223, 245, 173, 167}},
}};
// clang-format on

// The upper half of code page 852 (IBM DOS Latin-2): the character at byte 128 + i.
// clang-format off
constexpr std::array<char32_t, 128> kUpperHalf{{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, // 128 Ç ü é â ä ů ć ç
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106, // 136 ł ë Ő ő î Ź Ä Ć
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, // 144 É Ĺ ĺ ô ö Ľ ľ Ś
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, // 152 ś Ö Ü Ť ť Ł × č
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E, // 160 á í ó ú Ą ą Ž ž
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, // 168 Ę ę ¬ ź Č ş « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, // 176 ░ ▒ ▓ │ ┤ Á Â Ě
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510, // 184 Ş ╣ ║ ╗ ╝ Ż ż ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, // 192 └ ┴ ┬ ├ ─ ┼ Ă ă
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // 200 ╚ ╔ ╩ ╦ ╠ ═ ╬ ¤
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, // 208 đ Đ Ď Ë ď Ň Í Î
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580, // 216 ě ┘ ┌ █ ▄ Ţ Ů ▀
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161, // 224 Ó ß Ô Ń ń ň Š š
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4, // 232 Ŕ Ú ŕ Ű ý Ý ţ ´
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8, // 240 soft hyphen ˝ ˛ ˇ ˘ § ÷ ¸
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0, // 248 ° ¨ ˙ ű Ř ř ■ no-break space
}};
// clang-format on

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Walks UTF-8 text: bytes below 128 and bytes that start no well-formed sequence are copied, every other
// character is replaced by what `convert` appends for its code point.
template <typename Convert> std::string ConvertCharacters(std::string_view text, Convert convert) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : expr::CharLength(text, i);
        if (length == 1)
            out.push_back(static_cast<char>(byte));
        else
            convert(out, static_cast<char32_t>(expr::CodePointAt(text, i)));
        i += length;
    }
    return out;
}

} // namespace

const std::array<CodePageRow, kCodePageRows>& CodePageTable() {
    return kTable;
}

char32_t ZnakCP852(unsigned char byte) {
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

int BajtCP852(char32_t c) {
    if (c < 0x80)
        return static_cast<int>(c);
    // The upper half sorted by character, for lookups by character.
    static const auto byCharacter = [] {
        std::array<std::pair<char32_t, unsigned char>, 128> sorted{};
        for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
            sorted[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    const auto it = std::lower_bound(byCharacter.begin(), byCharacter.end(), std::pair<char32_t, unsigned char>{c, 0});
    return it != byCharacter.end() && it->first == c ? it->second : -1;
}

std::string PrevedNaCP852(std::string_view text) {
    return ConvertCharacters(text, [](std::string& out, char32_t c) {
        const int byte = BajtCP852(c);
        if (byte >= 0)
            out.push_back(static_cast<char>(byte));
        else
            out += NejblizsiAscii(c);
    });
}

std::string PrevedNaAscii(std::string_view text) {
    return ConvertCharacters(text, [](std::string& out, char32_t c) { out += NejblizsiAscii(c); });
}

std::string TextNaPapire(std::string_view text, bool ascii) {
    if (ascii)
        return PrevedNaAscii(text);
    std::string shown;
    for (char byte : PrevedNaCP852(text))
        AppendUtf8(shown, ZnakCP852(static_cast<unsigned char>(byte)));
    return shown;
}

std::string PrevedKodovani(std::string_view text, CodePageColumn from, CodePageColumn to) {
    std::string out(text);
    if (from == CodePageColumn::Ascii || from == to)
        return out;
    const auto fromIndex = static_cast<int>(from);
    const auto toIndex = static_cast<int>(to);
    for (char& c : out) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 127)
            continue;
        for (const CodePageRow& row : kTable) {
            if (row.code[fromIndex] == byte) {
                c = static_cast<char>(row.code[toIndex]);
                break;
            }
        }
    }
    return out;
}

} // namespace rozpisky
