// The code-page table of the Czech and Slovak letters and the conversions that read it.
#include "printing/CodePage852.h"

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

// The letters PrevedNaCP852 converts; every one of them is a two-byte UTF-8 sequence led by 195, 196 or 197.
// clang-format off
constexpr std::string_view kConvertedLetters[] = {
    "Á", "Ä", "É", "Ë", "Í", "Ó", "Ö", "Ú", "Ü", "Ý", "á", "ä", "é", "ë", "í", "ó", "ö", "ú", "ü", "ý",
    "Č", "č", "Ď", "ď", "Ě", "ě", "Ň", "ň", "Ř", "ř", "Š", "š", "Ť", "ť", "Ů", "ů", "Ž", "ž",
};
// clang-format on

// Code page 852 byte of each (lead 195..197, second byte) pair; 0 where the pair is not a converted letter.
struct Cp852Lookup {
    unsigned char code[3][256] = {};
};

Cp852Lookup BuildLookup() {
    Cp852Lookup lookup;
    for (std::string_view letter : kConvertedLetters) {
        for (const CodePageRow& row : kTable) {
            if (letter == row.character) {
                auto lead = static_cast<unsigned char>(letter[0]);
                auto second = static_cast<unsigned char>(letter[1]);
                lookup.code[lead - 195][second] = row.code[static_cast<int>(CodePageColumn::Cp852)];
                break;
            }
        }
    }
    return lookup;
}

} // namespace

const std::array<CodePageRow, kCodePageRows>& CodePageTable() {
    return kTable;
}

std::string PrevedNaCP852(std::string_view text) {
    static const Cp852Lookup lookup = BuildLookup();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 195 || byte > 197) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        if (i + 1 == text.size())
            break; // a lead byte as the very last byte is dropped
        auto second = static_cast<unsigned char>(text[++i]);
        unsigned char code = lookup.code[byte - 195][second];
        out.push_back(static_cast<char>(code != 0 ? code : second));
    }
    return out;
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
