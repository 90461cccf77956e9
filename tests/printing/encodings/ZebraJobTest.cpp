// Tests of the Zebra print's pure parts: line splitting, text preparation, the port table and the model check.
#include "printing/ZebraJob.h"
#include "printing/ZebraTisk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rozpisky {
namespace {

// CR LF, a lone CR and a lone LF each end a line. A break at the very end opens no new line, so
// "\r\n" gives one empty line and "" gives none. LF CR is two breaks because LF is not followed by
// CR.
TEST(SplitPrintLines, SplitsAtEveryLineBreakKind) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"one line without break", "A", {"A"}},
        {"break at the end starts no line", "A\r\nB\r\n", {"A", "B"}},
        {"a lone break is one empty line", "\r\n", {""}},
        {"empty line inside", "A\r\n\r\nB", {"A", "", "B"}},
        {"lone CR and lone LF", "A\rB\nC", {"A", "B", "C"}},
        {"LF CR is two breaks", "A\n\rB", {"A", "", "B"}},
        {"other control bytes stay in the line", "\x1B!\x01X\r\n", {"\x1B!\x01X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitPrintLines(c.text), c.expected);
    }
}

// Each letter becomes its closest ASCII and the text is then split as SplitPrintLines splits it.
// One character can turn into several, as € into "EUR", ß into "ss" and Æ into "AE". No-break
// spaces become a blank and box-drawing signs become + - | =. A character with no match becomes
// "?".
TEST(PrepareZebraLines, GivesTheClosestAsciiAndSplits) {
    EXPECT_EQ(PrepareZebraLines("Účet č. 5\r\nŽluťoučký kůň\r\n"),
              (std::vector<std::string>{"Ucet c. 5", "Zlutoucky kun"}));
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Ĺ ĺ Ľ ľ Ô ô Ŕ ŕ Ë ä Ö ü", "L l L l O o R r E a O u"},
        {"Pivo výčepní 10°", "Pivo vycepni 10o"},
        {"Přepravka 12 × 1 l", "Prepravka 12 x 1 l"},
        {"Sud 50 l – záloha", "Sud 50 l - zaloha"},
        {"§ 7, 5 €, „A“", "S 7, 5 EUR, \"A\""},
        {"Tr\u00A0Nová\u202F5", "Tr Nova 5"},
        {"Łódź, Straße, Æbelø", "Lodz, Strasse, AEbelo"},
        {"┌─┐│║═", "+-+||="},
        {"ж", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PrepareZebraLines(c.text), std::vector<std::string>{c.expected});
    }
    // A raw byte a template wrote with CHAR stays as it was written.
    EXPECT_EQ(PrepareZebraLines("A\xC3"
                                "B\x1B"),
              std::vector<std::string>{"A\xC3"
                                       "B\x1B"});
}

// Port names are matched without regard to case. IR gives 0, COM1 to COM8 give 1 to 8, FILE gives
// 9 and NET gives 10. COM9 to COM12 give 11 to 14. Any other name gives 6, which is also the code
// of COM6. That includes BT, the empty name, names with blanks around them and COM numbers out of
// range.
TEST(ZebraPortCode, FollowsThePortTable) {
    struct Case {
        const char* port;
        int code;
    };
    const std::vector<Case> cases = {
        {"IR", 0},     {"ir", 0},   {"COM1", 1}, {"com2", 2}, {"COM3", 3},  {"Com4", 4},  {"COM5", 5},   {"COM6", 6},
        {"COM7", 7},   {"COM8", 8}, {"FILE", 9}, {"file", 9}, {"NET", 10},  {"COM9", 11}, {"COM10", 12}, {"COM11", 13},
        {"com12", 14}, {"BT", 6},   {"", 6},     {"COM0", 6}, {"COM13", 6}, {" COM1", 6}, {"COM1 ", 6},  {"USB", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(ZebraPortCode(c.port), c.code);
    }
}

// Model names are compared without regard to case but otherwise exactly. A name without its plus,
// a name with a blank inside or in front, and a longer name are all rejected.
TEST(IsSupportedZebraModel, AcceptsTheEightModelsInAnyCase) {
    for (const char* model :
         {"MZ220", "mz220", "QL220", "EM220", "rw220", "MZ320", "QL320+", "ql320+", "RW420", "QL420+"}) {
        SCOPED_TRACE(model);
        EXPECT_TRUE(IsSupportedZebraModel(model));
    }
    // Posiflex is rejected here even though the unsupported-model message lists it.
    for (const char* model : {"", "Posiflex", "POSIFLEX", "QL320", "QL420", "MZ 220", " MZ220", "MZ2200", "ZQ520"}) {
        SCOPED_TRACE(model);
        EXPECT_FALSE(IsSupportedZebraModel(model));
    }
}

} // namespace
} // namespace rozpisky
