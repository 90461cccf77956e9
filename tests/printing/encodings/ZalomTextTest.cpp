// Tests of the word wrap to the print line width.
#include "printing/ZalomText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rozpisky {
namespace {

struct WrapCase {
    const char* name;
    int width;
    std::string indent;
    std::string text;
    std::string expected;
};

// Words end after a blank or a punctuation mark, which stays with its word. A line gathers words
// while their bytes fit the width, and a CR LF ends it after the last word's blank. With width 10,
// "Hello " (6) plus "wonderful " (10) makes 16, so the break comes after "Hello ".
TEST(ZalomText, WrapsByBytesWithCrLfBetweenLines) {
    const std::vector<WrapCase> cases = {
        {"words", 10, "", "Hello wonderful world", "Hello \r\nwonderful \r\nworld"},
        {"indent before every line", 10, "  ", "Hello wonderful world", "  Hello \r\n  wonderful \r\n  world"},
        {"two lines", 20, " ", "Platba za vracene obaly", " Platba za vracene \r\n obaly"},
        {"a word with its blank fills the width exactly", 5, "", "abcd efgh", "abcd \r\nefgh"},
        {"one word of exactly the width", 5, "", "abcde", "abcde"},
        {"short text stays on one line", 28, "", "Vraceno 3 ks", "Vraceno 3 ks"},
        {"punctuation ends a word", 6, "", "a,b.c;d", "a,b.c;\r\nd"},
        {"number split at its separators", 4, "", "1.234,50", "1.\r\n234,\r\n50"},
        {"blanks are words of their own", 3, "", "ab  cd", "ab \r\n cd"},
        {"two-byte letters count twice", 5, "", "žž a", "žž \r\na"},
        {"two-byte letters fit by bytes", 6, "", "žž a", "žž a"},
        {"empty text gives the indent", 10, "   ", "", "   "},
    };
    // SCOPED_TRACE puts the case name into any failure message.
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZalomText(c.text, c.width, c.indent), c.expected);
    }
}

// Each CR LF pair in the input is dropped before wrapping, so "abc\r\ndef " is gathered as the
// single 7-byte word "abcdef ". A lone CR, a lone LF and LF CR pass through as ordinary bytes.
TEST(ZalomText, RemovesCrLfPairsButKeepsLoneBreaks) {
    const std::vector<WrapCase> cases = {
        {"pair joins the words", 20, "", "one\r\ntwo", "onetwo"},
        {"two pairs", 20, "", "one\r\n\r\ntwo", "onetwo"},
        {"lone LF is an ordinary separator byte", 20, "", "one\ntwo", "one\ntwo"},
        {"lone CR stays", 20, "", "one\rtwo", "one\rtwo"},
        {"LF CR is not a pair", 20, "", "one\n\rtwo", "one\n\rtwo"},
        {"joined words are wrapped as one", 8, "", "abc\r\ndef gh", "abcdef \r\ngh"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZalomText(c.text, c.width, c.indent), c.expected);
    }
}

// A word longer than the width is cut into pieces of exactly width bytes, each followed by CR LF
// and written without the indent. What is left joins the next gathered line, as "ccc " does. In
// the expected output, a word that is the whole text ends with CR LF. When its length is an exact
// multiple of the width, an empty CR LF follows as well.
TEST(ZalomText, CutsAWordLongerThanTheWidthEveryWidthBytes) {
    const std::vector<WrapCase> cases = {
        {"alone", 5, "", "abcdefghijkl", "abcde\r\nfghij\r\nkl\r\n"},
        {"alone, exact multiple ends with CR LF", 3, "", "abcdef", "abc\r\ndef\r\n\r\n"},
        {"between other lines", 5, "", "aaaa bbbb cccccccc dd", "aaaa \r\nbbbb \r\nccccc\r\nccc \r\ndd"},
        {"pieces carry no indent", 5, "> ", "aaa bbbbbbb c", "> aaa \r\nbbbbb\r\nbb \r\n> c"},
        {"after the first gathered line it starts a line of its own", 5, "", "ab abcdefgh", "ab \r\nabcde\r\nfgh\r\n"},
        {"bytes of a two-byte letter can part", 5, "", "žžž", "\xC5\xBE\xC5\xBE\xC5\r\n\xBE\r\n"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZalomText(c.text, c.width, c.indent), c.expected);
    }
}

// Width 0 or any negative width gives the same output as width 1. For "ab" that is one byte per
// piece.
TEST(ZalomText, TreatsAWidthBelowOneAsOne) {
    EXPECT_EQ(ZalomText("ab", 0, ""), "a\r\nb\r\n\r\n");
    EXPECT_EQ(ZalomText("ab", -4, ""), "a\r\nb\r\n\r\n");
}

} // namespace
} // namespace rozpisky
