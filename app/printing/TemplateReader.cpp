// Reading the template language line by line: directives, line conditions and end-list lines.
#include "TemplateReader.h"

#include <climits>
#include <cstddef>

namespace rozpisky::sablona {

namespace {

// Each reader looks only at a line's leading characters, compared without regard to ASCII letter
// case, and returns a plain struct. ReadTemplateLine sorts template lines into directives,
// ReadLineCondition splits .IF{ and .SET lines, and ReadEndListLine recognises .GO, .ZB and .KB.
// ReadInteger is the shared number reader for .GO targets and numbered .SET targets. No call keeps
// state for the next one.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string_view trim(std::string_view s) {
    size_t begin = 0;
    while (begin < s.size() && (s[begin] == ' ' || s[begin] == '\t'))
        ++begin;
    size_t end = s.size();
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t'))
        --end;
    return s.substr(begin, end - begin);
}

} // namespace

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (upper(line[i]) != upper(prefix[i]))
            return false;
    }
    return true;
}

int MacroIndex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    char u = upper(c);
    if (u >= 'A' && u <= 'Z')
        return 10 + (u - 'A');
    return -1;
}

TemplateLine ReadTemplateLine(std::string_view line) {
    // '[' is tested first, so it ends the template even before a line that would otherwise be a
    // directive.
    if (!line.empty() && line[0] == '[')
        return {LineKind::EndOfTemplate, {}, -1};
    if (StartsWithNoCase(line, ".REM"))
        return {LineKind::Remark, {}, -1};
    // Lines shorter than three characters are plain, so line[1] and line[2] below always exist.
    if (line.size() < 3 || line[0] != '.')
        return {LineKind::Plain, std::string(line), -1};

    struct Prefix {
        const char* text;
        LineKind kind;
    };
    static constexpr Prefix kPrefixes[] = {
        {".DH", LineKind::Footer1},  {".D2", LineKind::Footer2},  {".HH", LineKind::Header1},
        {".H2", LineKind::Header2},  {".ZS", LineKind::PrintNow}, {".KS", LineKind::EndList},
        {".NP", LineKind::NoPaging}, {".CP", LineKind::Ignored},
    };
    // Exactly three characters are dropped, so ".HHtext" keeps "text" and ".M5 x" keeps " x".
    std::string rest(line.substr(3));
    for (const Prefix& p : kPrefixes) {
        if (StartsWithNoCase(line, p.text))
            return {p.kind, rest, -1};
    }
    // Table prefixes win over macros. ".MZ" gives macro 35, while ".M!" falls through to Plain.
    if (upper(line[1]) == 'M') {
        int macro = MacroIndex(line[2]);
        if (macro >= 0)
            return {LineKind::Macro, rest, macro};
    }
    return {LineKind::Plain, std::string(line), -1};
}

LineCondition ReadLineCondition(std::string_view line) {
    LineCondition result;
    // A line of exactly four characters, such as ".IF{", is Unconditional.
    if (line.size() <= 4 || line[0] != '.')
        return result;
    if (StartsWithNoCase(line, ".IF{")) {
        size_t semicolon = line.find(';', 4);
        if (semicolon == std::string_view::npos)
            return result;
        // ".IF{A>1;x}y}" gives expression "A>1" and text "x}y", because only the last '}' cuts the
        // text.
        std::string_view text = line.substr(semicolon + 1);
        size_t brace = text.rfind('}');
        if (brace != std::string_view::npos)
            text = text.substr(0, brace);
        result.kind = ConditionKind::If;
        result.expression.assign(line.substr(4, semicolon - 4));
        result.text.assign(text);
        return result;
    }
    if (StartsWithNoCase(line, ".SET")) {
        size_t equals = line.find('=', 4);
        if (equals == std::string_view::npos)
            return result;
        result.kind = ConditionKind::Set;
        // Only the target is trimmed. ".SET X = 1+2" gives target "X" and expression " 1+2",
        // leading blank included.
        result.target.assign(trim(line.substr(4, equals - 4)));
        result.expression.assign(line.substr(equals + 1));
    }
    return result;
}

bool QuotedTarget(std::string_view target, std::string& name) {
    // The three-character minimum refuses a pair of quotes with nothing between; "\"a\"" yields a.
    if (target.size() < 3 || target.front() != '"' || target.back() != '"')
        return false;
    name.assign(target.substr(1, target.size() - 2));
    return true;
}

int NumberedTarget(std::string_view target) {
    std::string compact;
    // Spaces anywhere are dropped, so "# 1 2" reads as 12.
    for (char c : target) {
        if (c != ' ')
            compact += c;
    }
    std::string_view number(compact);
    if (!number.empty() && number[0] == '#')
        number.remove_prefix(1);
    return int(ReadInteger(number, 0));
}

long long ReadInteger(std::string_view text, long long fallback) {
    text = trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return fallback;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return fallback;
        value = value * 10 + (text[i] - '0');
        // The INT_MAX + 1 limit lets "-2147483648" through and stops a long run of digits before
        // value can overflow long long.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return fallback;
    }
    value = negative ? -value : value;
    // "+2147483648" passes the loop limit and is refused here.
    if (value > INT_MAX || value < INT_MIN)
        return fallback;
    return value;
}

EndListLine ReadEndListLine(std::string_view line) {
    EndListLine result;
    if (StartsWithNoCase(line, ".GO")) {
        // Without ';' the whole rest is read as the number. ".GO 60;---" gives target 60 and text
        // "---", and ".GO x" gives target 0.
        std::string_view rest = line.substr(3);
        size_t semicolon = rest.find(';');
        result.kind = EndLineKind::GoTo;
        result.target = ReadInteger(rest.substr(0, semicolon), 0);
        if (semicolon != std::string_view::npos) {
            result.hasText = true;
            result.text.assign(rest.substr(semicolon + 1));
        }
    } else if (StartsWithNoCase(line, ".ZB")) {
        result.kind = EndLineKind::BlockStart;
    } else if (StartsWithNoCase(line, ".KB")) {
        result.kind = EndLineKind::BlockEnd;
    } else {
        result.text.assign(line);
    }
    return result;
}

} // namespace rozpisky::sablona
