// The preview of a started data module: the returned-packaging summary closes all documents under the option,
// and the preview's log lines reach Rozpisky.Log.
#include "PrinterStandIns.h"
#include "ScriptedDialogs.h"
#include "platform/FormatSettings.h"
#include "printing/PrintPreview.h"
#include "shell/TDataModule1.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rozpisky;
using namespace rozpisky::test;

namespace {

class SummaryPreview : public ::testing::Test {
protected:
    void SetUp() override {
        // dm is built in SetUp, so every member it is given already exists: programDir, dialogs
        // and fs.
        dm = std::make_unique<TDataModule1>(programDir.path(), dialogs, 240, 320, CalculatorWindowFactory{}, fs);
        dm->DataModuleCreate();
        // Starting the data module must not show a box. A box here would stay in dialogs.boxes and
        // spoil the first case's expectations.
        ASSERT_TRUE(dialogs.boxes.empty());
    }
    void TearDown() override { dm->DataModuleDestroy(); }

    // Appends documents 1..n, closed as given.
    void documents(const std::vector<bool>& closed) {
        dbf::Table& doklad = dm->DBDoklad;
        for (std::size_t i = 0; i < closed.size(); ++i) {
            doklad.append();
            doklad.setInteger("CisloDokl", static_cast<long long>(i + 1));
            doklad.setInteger("Poradi", static_cast<long long>(i + 1));
            // CisloDokl and Poradi are both set to i + 1, so closed[0] is document 1 and the order
            // read back by closedState matches the vector.
            doklad.setBoolean("Uzavren", closed[i]);
            doklad.post();
        }
    }
    std::vector<bool> closedState() {
        std::vector<bool> state;
        dbf::Table& doklad = dm->DBDoklad;
        // The isEmpty check keeps an empty table from yielding a record. The loop also ends as
        // soon as next() reports no further record.
        for (doklad.first(); !doklad.eof() && !doklad.isEmpty();) {
            state.push_back(doklad.asBoolean("Uzavren"));
            if (!doklad.next())
                break;
        }
        return state;
    }
    // The summary print as the main menu prepares it.
    void prepareSummary(PrintPreview& preview) {
        // The lines are replaced by one known line, so the receipt file can be compared byte for
        // byte.
        preview.Lines() = {"Souhrn obalů"};
        // With the question cleared, Button1Click asks nothing, which is why dialogs.questions
        // stays empty in every case.
        preview.DotazPredTiskem.clear();
        preview.NastavZapisDataTisku(false);
        preview.NastavKopie(dm->Konfigurace.PocetKopiiVracenychObalu);
        // TiskSouhrnu marks the print as a summary. Button1Click closes documents only while the
        // flag is set and the option is on, and the tests expect the flag to be false after every
        // press.
        preview.TiskSouhrnu = true;
    }

    PrinterStandIns printers;
    TempDir programDir;
    ScriptedDialogs dialogs;
    FormatSettings fs;
    std::unique_ptr<TDataModule1> dm;
};

} // namespace

TEST_F(SummaryPreview, SummaryClosesAllDocumentsUnderTheOption) {
    struct Case {
        std::string name;
        bool option;
        std::vector<bool> before;
        bool message;
        std::vector<bool> after;
    };
    // The closing box appears only when the option is on and at least one document is still open.
    // A table with every document closed, or with no documents, gets no box.
    const std::vector<Case> cases = {
        {"option on, open documents", true, {true, false, false}, true, {true, true, true}},
        {"option on, all closed", true, {true, true}, false, {true, true}},
        {"option off", false, {false, true}, false, {false, true}},
        {"no documents", true, {}, false, {}},
    };
    const test::RecordedBox closingBox{BoxKind::Information, "Tisk souhrnu dokladů.",
                                       "Všechny doklady budou uzavřeny."};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty DBDoklad between cases.
        for (dm->DBDoklad.first(); !dm->DBDoklad.isEmpty();)
            dm->DBDoklad.deleteRecord();
        dialogs.boxes.clear();
        documents(c.before);
        if (!c.before.empty())
            dm->DBDoklad.last();
        const auto position = dm->DBDoklad.bookmark();

        dm->Konfigurace.UzavritPredTiskemVsechnyDoklady = c.option;
        PrintPreview preview(*dm, PrinterStandIns::libraryDir());
        prepareSummary(preview);
        EXPECT_TRUE(preview.Button1Click());

        EXPECT_EQ(dialogs.boxes,
                  c.message ? std::vector<test::RecordedBox>{closingBox} : std::vector<test::RecordedBox>{});
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_EQ(dm->DBDoklad.bookmark(), position);
        EXPECT_FALSE(preview.TiskSouhrnu);
        EXPECT_EQ(closedState(), c.after);
    }
    // Every summary printed one copy (the configuration's default copy count is 0).
    EXPECT_EQ(dm->Konfigurace.PocetKopiiVracenychObalu, 0);
    std::string expected;
    // Every case prints one summary line, the option-off and no-documents cases included. The
    // summary is printed whether or not anything was closed.
    for (std::size_t i = 0; i < cases.size(); ++i)
        expected += "Souhrn obal\x85\r\n";
    EXPECT_EQ(printers.receipt(), expected);
}

TEST_F(SummaryPreview, NextPrintAfterTheSummaryClosesNothing) {
    documents({false});
    PrintPreview preview(*dm, PrinterStandIns::libraryDir());
    prepareSummary(preview);
    // The next press fails, yet the documents are closed and TiskSouhrnu is still cleared. The
    // second press therefore sees a plain print.
    printers.bluetooth("[Fail]\nPrintText=5\n");
    EXPECT_FALSE(preview.Button1Click()); // the documents are closed before the print, which fails
    EXPECT_EQ(closedState(), std::vector<bool>{true});
    EXPECT_FALSE(preview.TiskSouhrnu);

    documents({false});
    printers.bluetooth();
    dialogs.boxes.clear();
    EXPECT_TRUE(preview.Button1Click());
    EXPECT_TRUE(dialogs.boxes.empty());
    // The document appended after the failed summary stays open, because the flag was consumed by
    // the first press.
    EXPECT_EQ(closedState(), (std::vector<bool>{true, false}));
}

TEST_F(SummaryPreview, SummaryLeftWithoutPrintingDoesNotCloseDocumentsAtTheNextPrint) {
    documents({false, false});
    PrintPreview preview(*dm, PrinterStandIns::libraryDir());
    prepareSummary(preview);
    // Closing the form clears TiskSouhrnu, so a later "Tisk" on the same preview is no longer a
    // summary.
    preview.FormClose(); // "Zpět" without "Tisk"
    EXPECT_FALSE(preview.TiskSouhrnu);
    printers.bluetooth();
    dialogs.boxes.clear();
    EXPECT_TRUE(preview.Button1Click());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(closedState(), (std::vector<bool>{false, false}));
}

TEST_F(SummaryPreview, PreviewLinesReachTheEventLog) {
    PrintPreview preview(*dm, PrinterStandIns::libraryDir());
    preview.FormClose();
    const std::string log = PrinterStandIns::readIfAny(programDir.file("Rozpisky.Log"));
    // The preview's log line reaches Rozpisky.Log after a prefix ending in " - " and is ended by
    // CR LF.
    EXPECT_NE(log.find(" - Tisk ukoncen.\r\n"), std::string::npos) << log;
}
