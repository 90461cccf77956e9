// Template directives: what each line kind stores, prints at once, or prints at the end of the report.
#include "TemplateTestSupport.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

struct DirectiveCase {
    const char* name;
    std::vector<std::string> lines;
    std::string atOnce;   // output right after ZpracujSablonu
    std::string finished; // output after the end of the report
};

// .DH is the footer printed at the end, but only when the page has content; .D2 and .H2 serve only
// page breaks; .HH prints at once and passes through conditions; .KS lines wait for Dokonci. A
// line of just "[" ends the template, so later lines, even .KS ones, are dropped, while "[" inside
// a line is text. A bad macro name or an unknown or too short dot line prints as plain text.
std::vector<DirectiveCase> DirectiveCases() {
    return {
        {"Footer1PrintedAtTheEnd", {".DHf", "x"}, "x\r\n", "x\r\nf\r\n"},
        {"Footer1NotPrintedOnAnEmptyPage", {".DHf"}, "", ""},
        {"Footer1NameLinesLeftOut", {".DH.NAME x", ".dh.name y", ".DHf", "x"}, "x\r\n", "x\r\nf\r\n"},
        {"Footer2NotPrintedAtTheEnd", {".D2f", "x"}, "x\r\n", "x\r\n"},
        {"Header1PrintedAtOnce", {".HHh"}, "h\r\n", "h\r\n"},
        {"Header1PassesConditions", {".HH.IF{0;h}"}, "", ""},
        {"Header2OnlyAtPageBreaks", {".H2h"}, "", ""},
        {"PrintNow", {".ZSz", ".zsy"}, "z\r\ny\r\n", "z\r\ny\r\n"},
        {"EndList", {".KSk", "x"}, "x\r\n", "x\r\nk\r\n"},
        {"EndListPassesConditions", {".KS.IF{1;k}", ".KS.SET 5=\"v\"", ".KS#5"}, "", "k\r\nv\r\n"},
        {"CopyIgnored", {".CP anything"}, "", ""},
        {"NoPagingPrintsNothing", {".NP"}, "", ""},
        {"RemarkAnyCase", {".REMARK", ".rem x"}, "", ""},
        {"BracketEndsEverything", {"[Sablona]", ".KSk"}, "", ""},
        {"MacroOnlyStored", {".M0m", ".mzm"}, "", ""},
        {"BadMacroNameIsPlain", {".M!"}, ".M!\r\n", ".M!\r\n"},
        {"UnknownDotLineIsPlain", {".XX y"}, ".XX y\r\n", ".XX y\r\n"},
        {"ShortLinesArePlain", {".", ".M", ""}, ".\r\n.M\r\n\r\n", ".\r\n.M\r\n\r\n"},
        {"BracketInsideALineIsText", {"a[b"}, "a[b\r\n", "a[b\r\n"},
    };
}

class Directives : public ::testing::TestWithParam<DirectiveCase> {};

// Vystup is read twice: Dokonci appends the end output after what ZpracujSablonu already printed.
TEST_P(Directives, PrintAtOnceAndAtTheEnd) {
    TSestava report;
    report.ZpracujSablonu(GetParam().lines);
    EXPECT_EQ(report.Vystup(), GetParam().atOnce);
    report.Dokonci();
    EXPECT_EQ(report.Vystup(), GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(Template, Directives, ::testing::ValuesIn(DirectiveCases()),
                         [](const auto& info) { return info.param.name; });

TEST(TemplateMacros, ExistenceAndPlayingByNumberAndCharacter) {
    TSestava report;
    // Macros are numbered 0 to 35, digits first and then letters regardless of case, so .MZ and
    // .Mz add lines to macro 35; .M5 exists with one empty line.
    report.ZpracujSablonu({".M5", ".M9nine", ".MZlast", ".Mzlast2", ".MAa"});
    EXPECT_TRUE(report.MaMakro(5)); // created, though its only line is empty
    EXPECT_FALSE(report.MaMakro(6));
    EXPECT_FALSE(report.MaMakro(-1));
    EXPECT_FALSE(report.MaMakro(36));
    // Numbers outside 0 to 35 and characters that name no macro print nothing and do not throw.
    report.TiskniMakro(36);
    report.TiskniMakro(-1);
    report.TiskniMakroZnak('!');
    EXPECT_EQ(report.Vystup(), "");
    report.TiskniMakro(35);
    report.TiskniMakroZnak('9');
    report.TiskniMakroZnak('z');
    report.TiskniMakro(5);
    // Macro 35 plays twice, once by number and once by 'z', and macro 5 adds its empty line last.
    EXPECT_EQ(report.Vystup(), "last\r\nlast2\r\nnine\r\nlast\r\nlast2\r\n\r\n");
    report.Dokonci();
    EXPECT_FALSE(report.MaMakro(9)); // the end of the report frees the macros
}

// DejVystup replaces the vector's contents and splits at CR, LF or CR LF, while a form feed stays
// inside its line; empty output gives an empty vector.
TEST(TemplateOutputLines, SplitAtEveryKindOfLineBreak) {
    struct Row {
        std::vector<std::string> lines;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {{}, {}},
        {{"a", "b"}, {"a", "b"}},
        {{"a\rb"}, {"a", "b"}},
        {{"a\nb"}, {"a", "b"}},
        {{"", ""}, {"", ""}},
        {{"\fx"}, {"\fx"}},
    };
    for (const Row& row : rows) {
        TSestava report;
        report.ZpracujSablonu(row.lines);
        std::vector<std::string> out = {"old content"};
        report.DejVystup(out);
        EXPECT_EQ(out, row.expected);
    }
}

// A data evaluator set with ownership is deleted when another one replaces it or when the report
// is destroyed; one set without ownership is left alone.
TEST(TemplateOwnership, OwnedDataEvaluatorIsFreedWithTheReport) {
    struct Counted : FakeData {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    {
        TSestava report;
        report.NastavVyhodnocovac(new Counted(&alive), true);
        report.ZpracujSablonu({"#DOK.JMENO"});
        EXPECT_EQ(report.Vystup(), "Novák\r\n");
        report.NastavVyhodnocovac(new Counted(&alive), true); // the first owned one goes at once
        // Only the second owned evaluator is still alive: the first went when it was replaced.
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    Counted borrowed(&alive);
    {
        TSestava report;
        report.NastavVyhodnocovac(&borrowed, false);
    }
    EXPECT_EQ(alive, 1);
}

} // namespace
} // namespace rozpisky::test
