// Tests of the packaging-and-VAT section a template print plays: macro order, variables, log lines, stored changes.
#include "AmountTables.h"

#include "documents/PackagingSection.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace rozpisky::test {
namespace {

using namespace rozpisky::documents;

// Records every macro played as one text, with the variables the section set since the previous macro and,
// for macro 5, the returned-packaging row the template would read.
class RecordingSection : public PackagingSectionTarget {
public:
    // The reference to the packaging table must stay valid for the recorder's lifetime. Macro 5
    // reads that table's current row.
    explicit RecordingSection(dbf::Table& obaly) : obaly_(obaly) {}
    // failAt lets a test throw from a chosen macro number. Macro 5 records Nazev, which shows the
    // row the section has positioned the table on when the macro plays.
    void TiskniMakro(int n) override {
        if (n == failAt)
            throw std::runtime_error("macro failed");
        std::string event = std::to_string(n);
        if (n == 5)
            event += ":" + obaly_.asString("Nazev");
        record(event);
    }
    // Character macros such as 'A' and 'B' are recorded as one-letter events.
    void TiskniMakroZnak(char c) override { record(std::string(1, c)); }
    // map operator[] inserts 0 for a name never set, so unknown variables read as 0.
    double promenna(const std::string& name) override { return vars[name]; }
    // The default FormatSettings writes point decimals, e.g. 127.05, unlike the comma in the log.
    // Pending assignments attach to the next macro recorded, not to the previous one.
    void nastavPromennou(const std::string& name, double value) override {
        vars[name] = value;
        pending += " " + name + "=" + FloatToStrGeneral(value, FormatSettings{});
    }
    std::vector<std::string> events;
    std::map<std::string, double> vars;
    int failAt = -1;

private:
    // The variables set since the last macro are appended to this event and then cleared, so each
    // assignment shows up exactly once.
    void record(std::string event) {
        events.push_back(event + pending);
        pending.clear();
    }
    dbf::Table& obaly_;
    std::string pending;
};

// Trace: Prepravka and Sud returned 0 and are skipped. Cizi belongs to document 1002 and is
// filtered out. At 21 % the rows are 121.00 + 6.05 = 127.05 with tax 22.05, and at 10 % Paleta is
// 110 with tax 10. That gives macro 5 three times, macro 8 once per rate, and a corrected credit
// of 237.05. The 10 % rate has no VAT row, so a third one is appended.
TEST(TiskniObalyADph, PlaysRowsRatesAndVatRowsAndCorrectsTheCredit) {
    AmountTables t;
    TestDocument doc;
    doc.CisloDokl = 1001;
    doc.Celkem = 500;
    doc.ZaokrNew = 0.40;
    t.addDocument(doc);
    t.addPackaging(1001, 300, 1, "Prepravka", 21, 0, 50);
    t.addPackaging(1001, 300, 2, "Lahev", 21, 10, 12.10);
    t.addPackaging(1001, 300, 3, "Sud", 15, 0, 1000);
    t.addPackaging(1001, 300, 4, "Bedna", 21, 1, 6.05);
    t.addPackaging(1001, 300, 5, "Paleta", 10, 1, 110);
    t.addPackaging(1002, 300, 6, "Cizi", 21, 5, 10); // another document's row
    t.addVat(1001, 300, 1, 0, 50, 0);
    t.addVat(1001, 300, 2, 21, 300, 63);
    t.selectDocument(1001);
    PrintTables tables = t.tables();
    RecordingSection report(t.tabulky.DBVraceneObaly);
    // With returned quantities present, _TISKOPE stays 1. The next test shows when it changes.
    report.vars["_TISKOPE"] = 1;
    // The log is cleared so that only the section's own lines are compared.
    t.log.lines.clear();

    TiskniObalyADph(report, tables, t.log);

    const std::vector<std::string> expected = {
        "4",
        "5:Lahev",
        "5:Bedna",
        "5:Paleta",
        "6",
        "7",
        "8 DO_PROCENTO=21 DO_SDPH=127.05 DO_DPH=22.05",
        "8 DO_PROCENTO=10 DO_SDPH=110 DO_DPH=10",
        "A",
        // The template takes _ZAOKR off the zero-rate base; the rounding adds to the amount due, so it is
        // handed over negated: the corrected credit 237.05 leaves 500 - 237.05 = 262.95 -> 263, ZaokrNew 0.05.
        "B _ZAOKR=-0.05 DO_PROCENTO=0 DO_SDPH=0 DO_DPH=0",
        "B _ZAOKR=0 DO_PROCENTO=21 DO_SDPH=127.05 DO_DPH=22.05",
        "B _ZAOKR=0 DO_PROCENTO=10 DO_SDPH=110 DO_DPH=10", // the row appended for the 10 % packaging
        "12",
    };
    EXPECT_EQ(report.events, expected);
    EXPECT_EQ(report.vars["_TISKOPE"], 1);

    // The count is the number of distinct rates, 2. Amounts use the fixture's comma separator.
    const std::vector<std::string> logLines = {
        "1001-Pocet obalu: 2",
        "Obal0  -\tProcento:\t21\tDPH:\t22,05\tsDPH:\t127,05", // the device's decimal separator
        "Obal1  -\tProcento:\t10\tDPH:\t10\tsDPH:\t110",
    };
    EXPECT_EQ(t.log.lines, logLines);

    EXPECT_NEAR(t.tabulky.DBDoklad.asFloat("ZaObaly"), 237.05, 1e-9);
    EXPECT_NEAR(t.tabulky.DBDoklad.asFloat("ZaokrNew"), 0.05, 1e-9) << "the rounding follows the corrected credit";
    EXPECT_EQ(t.tabulky.DBDoklDPH.recordCount(), 3);
    EXPECT_FALSE(t.tabulky.DBVraceneObaly.filtered());
    EXPECT_EQ(t.tabulky.DBVraceneObaly.filter(), "");
    EXPECT_TRUE(t.tabulky.DBVraceneObaly.isOpen());
}

// Bedna's 0.0005 is below 0.001, so no row has a quantity and no macro 5 or 8 plays. _TISKOPE 1
// becomes 2, while 0 and -1 are left unchanged. The stored credit 30 is corrected to the sum, 0.
TEST(TiskniObalyADph, NoQuantitiesGiveAnEmptyListAndMarkTheOperationsPrint) {
    struct Case {
        double tiskOpe;
        double tiskOpeAfter;
    };
    const Case cases[] = {{1, 2}, {0, 0}, {-1, -1}};
    for (const Case& c : cases) {
        AmountTables t;
        TestDocument doc;
        doc.CisloDokl = 1002;
        doc.ZaObaly = 30; // differs from the sum 0: corrected
        t.addDocument(doc);
        t.addPackaging(1002, 300, 1, "Lahev", 21, 0, 12.10);
        t.addPackaging(1002, 300, 2, "Bedna", 21, 0.0005, 6.05); // below 0.001: not a quantity
        t.addVat(1002, 300, 1, 21, 100, 21);
        t.addVat(1002, 300, 2, 15, 100, 15);
        t.selectDocument(1002);
        PrintTables tables = t.tables();
        RecordingSection report(t.tabulky.DBVraceneObaly);
        report.vars["_TISKOPE"] = c.tiskOpe;
        t.log.lines.clear();

        TiskniObalyADph(report, tables, t.log);

        const std::vector<std::string> expected = {
            "4",
            "6",
            "7",
            "A",
            "B _ZAOKR=0 DO_PROCENTO=0 DO_SDPH=0 DO_DPH=0",
            "B _ZAOKR=0 DO_PROCENTO=0 DO_SDPH=0 DO_DPH=0",
            "12",
        };
        // The _TISKOPE assignment can only show up on macro 4, the first event, and only in the
        // case where its value changes.
        const std::string tiskOpeSet = c.tiskOpeAfter != c.tiskOpe ? " _TISKOPE=2" : "";
        std::vector<std::string> got = report.events;
        EXPECT_EQ(got.front(), "4" + tiskOpeSet) << c.tiskOpe;
        got.front() = "4";
        EXPECT_EQ(got, expected) << c.tiskOpe;
        EXPECT_EQ(report.vars["_TISKOPE"], c.tiskOpeAfter);
        EXPECT_EQ(t.log.lines, std::vector<std::string>{"1002-Pocet obalu: 0"});
        EXPECT_NEAR(t.tabulky.DBDoklad.asFloat("ZaObaly"), 0, 1e-9);
    }
}

// The throw comes at the first packaging row, in macro 5. The row filter is still removed, and
// ZaObaly keeps its 0 because nothing is stored once a macro fails.
TEST(TiskniObalyADph, AFailingMacroStillRemovesTheRowFilter) {
    AmountTables t;
    TestDocument doc;
    doc.CisloDokl = 1003;
    t.addDocument(doc);
    t.addPackaging(1003, 300, 1, "Lahev", 21, 2, 12.10);
    t.selectDocument(1003);
    PrintTables tables = t.tables();
    RecordingSection report(t.tabulky.DBVraceneObaly);
    report.failAt = 5;

    EXPECT_THROW(TiskniObalyADph(report, tables, t.log), std::runtime_error);
    EXPECT_FALSE(t.tabulky.DBVraceneObaly.filtered());
    EXPECT_EQ(t.tabulky.DBVraceneObaly.filter(), "");
    EXPECT_NEAR(t.tabulky.DBDoklad.asFloat("ZaObaly"), 0, 1e-9) << "nothing stored after the failure";
}

} // namespace
} // namespace rozpisky::test
