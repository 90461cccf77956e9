// The option table and the conversion of option values.
#include "store/config/ConfigOptions.h"

#include "platform/NumberText.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <string_view>

namespace rozpisky {

namespace {

// Each macro fills the row by position: the stringized name becomes the key, and only the accessor
// slot for its kind is set, with the earlier slots nullptr. ROZPISKY_TEXT takes the member
// separately, so a key such as Jmeno can write the nested AktualniFirma.Jmeno.
#define ROZPISKY_LOGICAL(name)                                                                                         \
    {                                                                                                                  \
#name, OptionKind::Logical, 0, [](Konfigurace & k) -> bool& { return k.name; }                                 \
    }
#define ROZPISKY_INTEGER(name, fb)                                                                                     \
    {                                                                                                                  \
#name, OptionKind::Integer, fb, nullptr, [](Konfigurace & k) -> int& { return k.name; }                        \
    }
#define ROZPISKY_TEXT(name, kind, member)                                                                              \
    {                                                                                                                  \
#name, OptionKind::kind, 0, nullptr, nullptr, nullptr,                                                         \
            [](Konfigurace & k) -> std::string& { return k.member; }                                                   \
    }

// The third field is the fallback used when an Integer or Byte value is not a number, for example
// 28 for DelkaRadku. VymazatRegistry and ZaokrouhleniJednotek have no accessor because applyOption
// ignores Action and List rows.
const std::vector<OptionDef> kOptions = {
    ROZPISKY_TEXT(Jmeno, UpperText, AktualniFirma.Jmeno),
    ROZPISKY_TEXT(Jmeno2, Text, AktualniFirma.Jmeno2),
    ROZPISKY_TEXT(Ulice, Text, AktualniFirma.Ulice),
    ROZPISKY_TEXT(Obec, Text, AktualniFirma.Obec),
    ROZPISKY_TEXT(PSC, Text, AktualniFirma.PSC),
    ROZPISKY_TEXT(ICO, Text, AktualniFirma.ICO),
    ROZPISKY_TEXT(DIC, Text, AktualniFirma.DIC),
    ROZPISKY_TEXT(Telefon, Text, AktualniFirma.Telefon),
    ROZPISKY_TEXT(Provozovna, Text, AktualniFirma.Provozovna),
    ROZPISKY_TEXT(Ucet, Text, AktualniFirma.Ucet),
    ROZPISKY_LOGICAL(NahlasitPrekroceniObalovehoKonta),
    ROZPISKY_LOGICAL(BTPrinter),
    ROZPISKY_LOGICAL(PoNacteniSmazatRozpisku),
    ROZPISKY_INTEGER(PocetKopiiDokladu, 1),
    ROZPISKY_INTEGER(PocetKopiiRozpisky, 1),
    ROZPISKY_INTEGER(DelkaRadku, 28),
    ROZPISKY_INTEGER(ZebraHorizontalOffset, 0),
    ROZPISKY_TEXT(ZebraTextPrefix, Text, ZebraTextPrefix),
    ROZPISKY_TEXT(JmenoFontuTiskarny, UpperText, JmenoFontuTiskarny),
    ROZPISKY_INTEGER(PocetKopiiVracenychObalu, 1),
    ROZPISKY_LOGICAL(PoOdeslaniUzavrit),
    ROZPISKY_LOGICAL(KontrolovatCastkuObaluNaDokladu),
    ROZPISKY_LOGICAL(ZakazatPrekroceniCastkyObaluNaDokladu),
    ROZPISKY_LOGICAL(AutomatickeCislovaniNovychDokladu),
    ROZPISKY_TEXT(ZpusobTisku, UpperText, ZpusobTisku),
    ROZPISKY_TEXT(KodovaniTisku, Text, KodovaniTisku),
    ROZPISKY_TEXT(TypTiskarny, Text, TypTiskarny),
    ROZPISKY_TEXT(JmenoTiskarny, Text, JmenoTiskarny),
    ROZPISKY_INTEGER(OdsazeniTiskuZlevaZnaku, 0),
    ROZPISKY_TEXT(PoznamkaDoklad, Text, PoznamkaDoklad),
    ROZPISKY_TEXT(PoznamkaJinyDoklad, Text, PoznamkaJinyDoklad),
    ROZPISKY_TEXT(PoznamkaUniverzalniPrijem, Text, PoznamkaUniverzalniPrijem),
    ROZPISKY_TEXT(PoznamkaVydajovePlatby, Text, PoznamkaVydajovePlatby),
    ROZPISKY_TEXT(BTComPortTiskarny, Text, BTComPortTiskarny),
    ROZPISKY_TEXT(PriponaOdeslaneRozpisky, Text, AktualniFirma.PriponaOdeslaneRozpisky),
    ROZPISKY_LOGICAL(PlatbyRozpiskyPodleIDFirmy),
    ROZPISKY_LOGICAL(SouhrnVracenychObaluPodleIDFirmy),
    ROZPISKY_LOGICAL(VytvoritZastupceProgramu),
    ROZPISKY_LOGICAL(ZobrazitSWKBD),
    ROZPISKY_LOGICAL(KodovanyLogin),
    ROZPISKY_LOGICAL(ZobrazitMenu),
    ROZPISKY_LOGICAL(AutomatickyDoplnitObalyVDokladu),
    {"VymazatRegistry", OptionKind::Action, 0},
    {"FontCharSet", OptionKind::Byte, 1, nullptr, nullptr,
     [](Konfigurace& k) -> std::uint8_t& { return k.FontCharSet; }},
    {"ZaokrouhleniJednotek", OptionKind::List, 0},
    ROZPISKY_LOGICAL(UzavritPredTiskemVsechnyDoklady),
    ROZPISKY_TEXT(VychoziFormular, TrimmedText, VychoziFormular),
    ROZPISKY_LOGICAL(TiskDokladuSOperacemi),
    ROZPISKY_INTEGER(LimitStahovaniMB, 256),
};

#undef ROZPISKY_LOGICAL
#undef ROZPISKY_INTEGER
#undef ROZPISKY_TEXT

// The ranges of the size-like options. Copies: more than 20 copies of one print is no real request. Line width:
// 10 to 200 characters covers receipt rolls to wide text printers (the template engine still takes 28 below 20).
// Left indent: at most 40 blanks. Zebra offset: dots, at most 2000 either way (a 4-inch head at 300 dpi is 1200
// dots wide). Download limit: 1 to 4096 MB.
struct RangeDef {
    // Matched to an option by comparing this text with OptionDef::key, so it must spell the key
    // exactly as in kOptions.
    const char* key;
    OptionRange range;
};
// Every fallback in kOptions for these keys (1, 28, 0, 256) lies inside its range, so a value that
// is not a number never produces a clamp note.
constexpr RangeDef kRanges[] = {
    {"PocetKopiiDokladu", {0, 20}},  {"PocetKopiiRozpisky", {0, 20}},      {"PocetKopiiVracenychObalu", {0, 20}},
    {"DelkaRadku", {10, 200}},       {"OdsazeniTiskuZlevaZnaku", {0, 40}}, {"ZebraHorizontalOffset", {-2000, 2000}},
    {"LimitStahovaniMB", {1, 4096}},
};

} // namespace

const std::vector<OptionDef>& optionTable() {
    return kOptions;
}

// Linear scan comparing key contents rather than pointers. An Integer option missing from kRanges
// is stored as read.
std::optional<OptionRange> optionRange(const OptionDef& def) {
    for (const RangeDef& r : kRanges)
        if (std::string_view(r.key) == def.key)
            return r.range;
    return std::nullopt;
}

// Logical accepts "true" in any letter case and turns every other text, such as "yes" or "1", into
// false.
void applyOption(const OptionDef& def, Konfigurace& k, const std::string& value, std::string* clampedNote) {
    switch (def.kind) {
    case OptionKind::Logical:
        def.logical(k) = upperCase(value) == "TRUE";
        break;
    case OptionKind::Integer: {
        // A text that is not a number becomes the fallback, which is then clamped like any other
        // value.
        const int read = parseIntegerOr(value, def.fallback);
        int stored = read;
        if (const auto range = optionRange(def))
            stored = std::clamp(read, range->minimum, range->maximum);
        // For example, DelkaRadku=5 is stored as 10 and the note reads "DelkaRadku=5, pouzito 10
        // (rozsah 10..200)". No note is written when the value was already inside the range.
        if (stored != read && clampedNote) {
            // The range is looked up again here; it exists because stored can only differ from
            // read after a clamp.
            const auto range = optionRange(def);
            *clampedNote = std::string(def.key) + "=" + std::to_string(read) + ", pouzito " + std::to_string(stored) +
                           " (rozsah " + std::to_string(range->minimum) + ".." + std::to_string(range->maximum) + ")";
        }
        def.integer(k) = stored;
        break;
    }
    case OptionKind::Byte:
        // Only the low 8 bits are kept, so 300 is stored as 44 and -1 as 255.
        def.byte(k) = static_cast<std::uint8_t>(parseIntegerOr(value, def.fallback) & 0xFF);
        break;
    case OptionKind::Text:
        def.text(k) = value;
        break;
    case OptionKind::UpperText:
        def.text(k) = upperCase(value);
        break;
    case OptionKind::TrimmedText:
        def.text(k) = trimmed(value);
        break;
    // These kinds set nothing here; NacistVolbu handles them in ConfigReader.cpp.
    case OptionKind::Action:
    case OptionKind::List:
        break;
    }
}

// Gives the same text forms that applyOption reads, so writing a value out and reading it back
// keeps it.
std::string optionValueText(const OptionDef& def, const Konfigurace& k) {
    auto& m = const_cast<Konfigurace&>(k); // the accessors only read here
    switch (def.kind) {
    case OptionKind::Logical:
        return def.logical(m) ? "TRUE" : "FALSE";
    case OptionKind::Integer:
        return std::to_string(def.integer(m));
    case OptionKind::Byte:
        // The byte is promoted to int, so it prints as a number such as "44" rather than as a
        // character.
        return std::to_string(def.byte(m));
    case OptionKind::Text:
    case OptionKind::UpperText:
    case OptionKind::TrimmedText:
        return def.text(m);
    case OptionKind::Action:
    case OptionKind::List:
        break;
    }
    return {};
}

} // namespace rozpisky
