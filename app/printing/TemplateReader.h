// Reading the template language line by line: directives, line conditions and end-list lines.
#pragma once

#include <string>
#include <string_view>

namespace rozpisky::sablona {

// What a template line is, decided by its first characters (compared without regard to letter case).
enum class LineKind {
    EndOfTemplate, // starts with "[": the rest of the template is ignored
    Remark,        // starts with ".REM"
    Footer1,       // ".DH"
    Footer2,       // ".D2"
    Header1,       // ".HH" (also printed at once)
    Header2,       // ".H2"
    PrintNow,      // ".ZS"
    EndList,       // ".KS"
    NoPaging,      // ".NP"
    Ignored,       // ".CP"
    Macro,         // ".M" + digit or letter
    Plain,         // anything else, printed as it stands (".IF{", ".SET" and unknown dot-lines included)
};

// One classified template line. `text` is the line without its three-character prefix for the directives
// that store or print text, the whole line for Plain; `macro` (0-35) is set for Macro only.
struct TemplateLine {
    LineKind kind = LineKind::Plain;
    std::string text;
    int macro = -1;
};

TemplateLine ReadTemplateLine(std::string_view line);

// The macro named by a character: '0'-'9' are 0-9, letters of either case 10-35, anything else -1.
int MacroIndex(char c);

// The line-condition step of a printed line.
enum class ConditionKind {
    Unconditional, // print the line as it stands
    If,            // ".IF{condition;text}": print `text` when `expression` holds
    Set,           // ".SET target = expression": never printed
};

struct LineCondition {
    ConditionKind kind = ConditionKind::Unconditional;
    std::string expression; // the condition of If, the right-hand side of Set
    std::string text;       // If: what is printed when the condition lets it through
    std::string target;     // Set: the text between ".SET" and the first "=", trimmed
};

// Only lines longer than 4 characters that start with "." can be conditional. ".IF{" without ";" and
// ".SET" without "=" are Unconditional. The text of If is everything after the first ";", cut before the
// last "}" of the line (not cut when there is none).
LineCondition ReadLineCondition(std::string_view line);

// A .SET target that names a variable of the global table: `"name"` (at least 3 characters, quotes at
// both ends). Returns true and the name between the quotes.
bool QuotedTarget(std::string_view target, std::string& name);

// A .SET target that names a numbered text: spaces removed, one leading "#" dropped, read as an integer
// (0 when it is not one). Only 1-253 are valid indexes; the caller ignores the rest.
int NumberedTarget(std::string_view target);

// The lines of the end list that steer it.
enum class EndLineKind {
    Plain,      // printed as a plain line
    GoTo,       // ".GO n[;text]": fill with empty lines (or `text`) while the line count is below n
    BlockStart, // ".ZB": keep the lines up to the next ".KB" on one page
    BlockEnd,   // ".KB"
};

struct EndListLine {
    EndLineKind kind = EndLineKind::Plain;
    long long target = 0; // GoTo: n as written (a negative n is still to be counted back from the page end)
    bool hasText = false; // GoTo: a ";" follows the number
    std::string text;     // GoTo: what follows the ";"
};

EndListLine ReadEndListLine(std::string_view line);

// An integer as the template language reads one: blanks around it ignored, an optional sign, decimal
// digits, within the 32-bit range. Anything else gives `fallback`.
long long ReadInteger(std::string_view text, long long fallback);

// Case-insensitive test that `line` starts with the ASCII `prefix`.
bool StartsWithNoCase(std::string_view line, std::string_view prefix);

} // namespace rozpisky::sablona
