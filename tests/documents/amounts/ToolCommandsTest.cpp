// rozpisky-tool print and summary, run as a program over tables written beforehand.
#include "AmountTables.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sys/wait.h>

namespace rozpisky::test {
namespace {

// Every run gets "--locale C" first, so the expected texts below use "." as the decimal mark,
// where the in-process summaries use ",".
ToolRun runTool(const TempDir& dir, const std::string& args) { return runToolIn(dir, "--locale C " + args); }

class ToolCommands : public ::testing::Test {
protected:
    // Writes route 4711, a receipt, a cash payment of type 998, and a document with a form name
    // and 2 crates of packaging; the tool then reads only the copied files.
    void SetUp() override {
        auto t = std::make_unique<AmountTables>();
        dbf::Table& r = t->tabulky.DBRozpiska;
        r.append();
        r.setInteger("Cislo", 4711);
        r.setString("Ridic", "Novák");
        r.post();
        TestDocument receipt;
        receipt.CisloDokl = 1001;
        receipt.Poradi = 1;
        receipt.Celkem = 1234.5;
        receipt.Zaplaceno = 1234;
        // 1234.5 with -0.5 of rounding comes to exactly the 1234 paid.
        receipt.ZaokrNew = -0.5;
        t->addDocument(receipt);
        TestDocument cash;
        cash.CisloDokl = 5001;
        cash.Poradi = 2;
        cash.TypDokladu = 998;
        cash.Poznamka2 = "Nafta benzinka Brno";
        // This is the text that the print of 5001 shows after "Text:".
        cash.Zaplaceno = 500;
        cash.DatZaplace = EncodeDate(2026, 3, 2);
        t->addDocument(cash);
        TestDocument templated;
        templated.CisloDokl = 1002;
        templated.Poradi = 3;
        templated.IDFormular = "FAK";
        t->addDocument(templated);
        t->addPackaging(1002, 300, 1, "Bedna", 21, 2, 100);
        // Every post was written through to the files: a copy of the directory is what the tool opens, after
        // the fixture (and its open tables) is gone.
        dir = std::make_unique<TempDir>();
        for (const auto& entry : std::filesystem::directory_iterator(t->dir.path()))
            std::filesystem::copy(entry.path(), dir->path() / entry.path().filename());
        // Dropping the tables here leaves the copied directory as the only data the tool sees.
        t.reset();
    }
    std::unique_ptr<TempDir> dir;
};

TEST_F(ToolCommands, PrintWritesTheReceiptLines) {
    const ToolRun run = runTool(*dir, "print 1001");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each label is 13 characters and each value is right-aligned to 28, e.g. 13 + 7 + "1 234.50".
    // Lines end in "\n", and the receipt ends in blank lines.
    const std::string expected = "Stvrzenka o zapl. faktury\n" + blanks(24) +
                                 "1001\n\n"
                                 "\n"
                                 "Fakturováno :" +
                                 blanks(7) +
                                 "1 234.50\n"
                                 "Za obaly    :" +
                                 blanks(11) +
                                 "0.00\n"
                                 "Zapl. dříve :" +
                                 blanks(11) +
                                 "0.00\n"
                                 "Zaokrouhlení:" +
                                 blanks(10) +
                                 "-0.50\n"
                                 "Zaplaceno   :" +
                                 blanks(7) +
                                 "1 234.00\n"
                                 "\nPřevzal     :\n\nPodpis      :\n\n\n\n\n\n";
    EXPECT_EQ(run.out, expected);
}

TEST_F(ToolCommands, PrintSplitsWrappedTextIntoLines) {
    const ToolRun run = runTool(*dir, "print 5001");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // "Nafta benzinka Brno" is 19 bytes: one line at the width of 28.
    EXPECT_NE(run.out.find("Text:\nNafta benzinka Brno\nZaplaceno  :"), std::string::npos) << run.out;
    // The wrapped text reaches stdout as separate "\n" lines, without the "\r\n" that the
    // in-process PrintLines keep inside an entry.
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST_F(ToolCommands, PrintRefusals) {
    struct Case {
        const char* args;
        int exitCode;
        const char* err;
    };
    // A document that is not there exits with 1 and rejected arguments exit with 2; in every case
    // stdout stays empty.
    const Case cases[] = {
        {"print 9999", 1, "document 9999 not found\n"},
        {"print x", 2, "usage: rozpisky-tool print NUMBER [--printer]\n"},
        {"summary other", 2, "usage: rozpisky-tool summary packaging|payments\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(*dir, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

TEST_F(ToolCommands, Summaries) {
    const ToolRun packaging = runTool(*dir, "summary packaging");
    ASSERT_EQ(packaging.exitCode, 0) << packaging.err;
    // rfind(prefix, 0) == 0 checks that the output starts with the header.
    EXPECT_EQ(packaging.out.rfind("Seznam vrácených obalů\n" + blanks(6) + "k rozpisce 4711\nŘidič: Novák\n", 0), 0u)
        << packaging.out;
    EXPECT_NE(packaging.out.find("Bedna\n" + blanks(18) + "100.00 / 2\n"), std::string::npos) << packaging.out;

    const ToolRun payments = runTool(*dir, "summary payments");
    ASSERT_EQ(payments.exitCode, 0) << payments.err;
    EXPECT_EQ(payments.out.rfind("Výběr hotovosti za rozpisku:\n" + blanks(12) + "4711\n", 0), 0u) << payments.out;
    // The paid total is 1234 from the receipt minus the 500 of type 998, plus 0 from 1002: 734.00
    // after 22 blanks.
    EXPECT_NE(payments.out.find("Celkem zaplaceno:\n" + blanks(22) + "734.00\n"), std::string::npos) << payments.out;
}

} // namespace
} // namespace rozpisky::test
