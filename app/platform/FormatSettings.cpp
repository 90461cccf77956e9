// Reading regional settings from a POSIX locale.
#include "platform/FormatSettings.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace rozpisky {

namespace {

// Turns a strftime date or time pattern ("%d.%m.%Y", "%H:%M:%S") into a picture pattern and its separator.
// Date fields become d/dd/m/mm/yy/yyyy with "/" for the separator; time fields h/hh/nn/ss with ":".
void convertPattern(const std::string& strftimeFormat, bool time, std::string& pattern, std::string& separator) {
    // Text between fields waits in pendingLiteral until the next field decides whether it is the
    // separator. The first literal between two fields becomes sep, and wherever that same literal
    // appears it is written as "/" or ":". For "%d.%m.%Y" this gives "dd", then "." becomes sep
    // and is written "/", so the result is "dd/mm/yyyy" with separator ".".
    std::string out;
    std::string sep;
    bool sawField = false;
    std::string pendingLiteral;
    for (size_t i = 0; i < strftimeFormat.size(); ++i) {
        char c = strftimeFormat[i];
        // A lone "%" at the very end is kept as literal text.
        if (c != '%' || i + 1 >= strftimeFormat.size()) {
            pendingLiteral += c;
            continue;
        }
        char f = strftimeFormat[++i];
        if (f == 'E' || f == 'O') { // modifiers: take the next letter
            if (i + 1 >= strftimeFormat.size())
                break;
            f = strftimeFormat[++i];
        }
        std::string field;
        switch (f) {
        case 'd':
            field = "dd";
            break;
        case 'e':
            field = "d";
            break;
        case 'm':
            field = "mm";
            break;
        case 'y':
            field = "yy";
            break;
        case 'Y':
            field = "yyyy";
            break;
        case 'H':
            field = "hh";
            break;
        case 'k':
            field = "h";
            break;
        case 'I':
            field = "hh";
            break;
        case 'l':
            field = "h";
            break;
        case 'M':
            field = "nn";
            break;
        case 'S':
            field = "ss";
            break;
        case 'p':
            field = "ampm";
            break;
        case 'T':
            field = "hh:nn:ss";
            if (sep.empty())
                sep = ":";
            break;
        case 'D':
            field = "mm/dd/yy";
            if (sep.empty())
                sep = "/";
            break;
        case 'F':
            field = "yyyy/mm/dd";
            if (sep.empty())
                sep = "-";
            break;
        // Other conversions, such as weekday names, give no field. They are dropped, and the
        // literal before them stays pending for the next field.
        default:
            break;
        }
        if (field.empty())
            continue;
        // A literal before ampm is copied unchanged, so "%I:%M:%S %p" keeps its blank and gives
        // "hh:nn:ss ampm" with separator ":".
        if (sawField && !pendingLiteral.empty() && field != "ampm") {
            if (sep.empty())
                sep = pendingLiteral;
            out += pendingLiteral == sep ? (time ? ":" : "/") : pendingLiteral;
        } else if (!pendingLiteral.empty()) {
            out += pendingLiteral;
        }
        pendingLiteral.clear();
        out += field;
        sawField = true;
    }
    // A trailing literal (e.g. the final "." of "%d.%m.%Y.") is kept as written.
    out += pendingLiteral;
    // An input with no usable field leaves the caller's pattern at its previous value; a missing
    // separator is left unchanged too.
    if (!out.empty())
        pattern = out;
    if (!sep.empty())
        separator = sep;
}

} // namespace

FormatSettings FormatSettings::fromLocale(const std::string& localeName) {
    FormatSettings fs;
    locale_t loc = newlocale(LC_ALL_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    // An unknown name falls back to "C"; if even that fails, the FormatSettings defaults are
    // returned.
    if (!loc)
        loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!loc)
        return fs;
    if (const char* radix = nl_langinfo_l(RADIXCHAR, loc); radix && *radix)
        fs.decimalSeparator = radix;
    // With no grouping character, as in "C", the character not used for decimals is taken, so ","
    // decimals give ".".
    if (const char* thousands = nl_langinfo_l(THOUSEP, loc); thousands && *thousands)
        fs.thousandSeparator = thousands;
    else
        fs.thousandSeparator = fs.decimalSeparator == "," ? "." : ",";
    if (const char* d = nl_langinfo_l(D_FMT, loc); d && *d)
        convertPattern(d, false, fs.shortDateFormat, fs.dateSeparator);
    if (const char* t = nl_langinfo_l(T_FMT, loc); t && *t)
        convertPattern(t, true, fs.longTimeFormat, fs.timeSeparator);
    // The locale is created here and freed only after its nl_langinfo_l strings have been copied
    // into fs.
    freelocale(loc);
    return fs;
}

bool FormatSettings::hourLeadingZero() const {
    // Only the first h decides: "hh:nn" gives true, "h:nn:ss" gives false, and a format with no
    // hour gives false.
    for (size_t i = 0; i < longTimeFormat.size(); ++i) {
        char c = longTimeFormat[i];
        if (c == 'h' || c == 'H')
            return i + 1 < longTimeFormat.size() && (longTimeFormat[i + 1] == 'h' || longTimeFormat[i + 1] == 'H');
    }
    return false;
}

FormatSettings& programFormatSettings() {
    // Built once, on the first call; the returned reference lets a caller change settings that
    // every later caller sees.
    static FormatSettings settings = FormatSettings::fromLocale("");
    return settings;
}

} // namespace rozpisky
