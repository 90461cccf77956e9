// The print preview's copy count and its "Tisk" over a real DBDoklad file and the real printer libraries.
#include "printing/PrintPreview.h"
#include "PrinterStandIns.h"
#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "store/TableSchemas.h"
#include "store/config/Konfigurace.h"
#include "store/dbf/Table.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rozpisky;
using namespace rozpisky::test;

namespace {

// The preview's clock lambda returns this value, so DatTisku can be compared with it exactly.
constexpr double kPrintMoment = 46004.5; // 13.12.2025 12:00
const std::string kQuestion =
    "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále upravovat.\r\nPokračovat v tisku?";

// A DBDoklad file with documents 1 (open), 2 (closed) and 3 (open); a preview printing to the Bluetooth stand-in.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = (printers.dir.path() / "DBDoklad.dbf").string();
        dbf::Table::create(file, tableSchema(TableId::DBDoklad).fields);
        doklad.setPath(file);
        doklad.open();
        for (int cislo : {1, 2, 3}) {
            doklad.append();
            doklad.setInteger("CisloDokl", cislo);
            doklad.setBoolean("Uzavren", cislo == 2);
            // DatTisku starts at 0 for every document. Any other value found later was written by
            // a print.
            doklad.setFloat("DatTisku", 0);
            doklad.post();
        }
        preview = std::make_unique<PrintPreview>(context());
        // The preview is given a single line. The receipt member below is that line as the printer
        // receives it, ended by CR LF.
        preview->Lines() = {"Doklad č. 1"};
    }

    PrintPreviewContext context() {
        // Only the clock lambda is relied on here: it makes the print moment fixed. The other
        // arguments are passed as they stand.
        return PrintPreviewContext{doklad,
                                   config,
                                   log,
                                   dialogs,
                                   PrinterStandIns::libraryDir(),
                                   [] { return true; },
                                   [] {},
                                   [] { return kPrintMoment; },
                                   std::chrono::milliseconds(1),
                                   (printers.dir.path() / "Rozpisky.jnl").string()};
    }

    // Moves DBDoklad to the document with the number.
    void gotoDocument(int cislo) {
        doklad.first();
        // If the number is not in the table, next() fails, and ASSERT_TRUE ends this void helper
        // and the test.
        while (doklad.asInteger("CisloDokl") != cislo)
            ASSERT_TRUE(doklad.next());
    }
    // The document print's preparation.
    void prepareDocumentPrint(int cislo, int copies) {
        gotoDocument(cislo);
        // A document print records the print moment and asks kQuestion before closing an open
        // document.
        preview->NastavZapisDataTisku(true);
        preview->DotazPredTiskem = kQuestion;
        preview->NastavKopie(copies);
    }
    std::string copiesOf(const std::string& receipt, int copies) {
        std::string all;
        for (int i = 0; i < copies; ++i)
            all += receipt;
        return all;
    }

    PrinterStandIns printers;
    dbf::Table doklad;
    Konfigurace config;
    RecordingLog log;
    ScriptedDialogs dialogs;
    std::unique_ptr<PrintPreview> preview;
    const std::string receipt = "Doklad \x9F. 1\r\n";
};

} // namespace

// NastavKopie sets both the count and the Edit1 text. Typing changes only the text. An UpDown1
// click reads the text, steps it and keeps it within 1 to 100, then sets both. Typed 3 then Up
// gives 4. "abc" keeps the previous count of 4, so Down gives 3. A shown 0 followed by Down gives
// 1.
TEST_F(Preview, CopyCountFollowsEdit1OnlyThroughUpDown1) {
    using B = PrintPreview::UpDownButton;
    EXPECT_EQ(preview->Edit1Text(), "1");
    EXPECT_EQ(preview->PocetKopii(), 1);

    struct Case {
        std::string name;
        int set;           // NastavKopie
        std::string typed; // Edit1 text typed afterwards; "-" for none
        int countBeforeClick;
        std::vector<B> clicks;
        std::string shown;
        int count;
    };
    const std::vector<Case> cases = {
        {"set", 2, "-", 2, {}, "2", 2},
        {"typed without a click", 2, "3", 2, {}, "3", 2},
        {"typed then up", 2, "3", 2, {B::Up}, "4", 4},
        {"typed then down", 5, "3", 5, {B::Down}, "2", 2},
        {"minimum holds", 1, "-", 1, {B::Down, B::Down}, "1", 1},
        {"zero shown then down", 0, "-", 0, {B::Down}, "1", 1},
        {"no number keeps the position", 4, "abc", 4, {B::Down}, "3", 3},
        {"maximum holds", 100, "-", 100, {B::Up}, "100", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh preview, so no count or text carries over from the previous
        // case.
        PrintPreview fresh(context());
        fresh.NastavKopie(c.set);
        if (c.typed != "-")
            fresh.SetEdit1Text(c.typed);
        EXPECT_EQ(fresh.PocetKopii(), c.countBeforeClick);
        for (B click : c.clicks)
            fresh.UpDown1Click(click);
        EXPECT_EQ(fresh.Edit1Text(), c.shown);
        EXPECT_EQ(fresh.PocetKopii(), c.count);
    }
}

TEST_F(Preview, ConfirmedDocumentPrintClosesPrintsAndRecordsTheMoment) {
    prepareDocumentPrint(3, 2);
    dialogs.answer(true);
    EXPECT_TRUE(preview->Button1Click());

    // The question is asked exactly once, as an Information box titled "Tisk dokladu.".
    EXPECT_EQ(dialogs.questions, (std::vector<RecordedBox>{{BoxKind::Information, "Tisk dokladu.", kQuestion}}));
    EXPECT_EQ(printers.receipt(), copiesOf(receipt, 2));
    EXPECT_EQ(doklad.asInteger("CisloDokl"), 3);
    EXPECT_TRUE(doklad.asBoolean("Uzavren"));
    EXPECT_DOUBLE_EQ(doklad.asFloat("DatTisku"), kPrintMoment);
    // After a successful print, the moment switch and the question are both cleared, so a later
    // press neither records the moment again nor asks again.
    EXPECT_FALSE(preview->ZapsatDatumTisku());
    EXPECT_EQ(preview->DotazPredTiskem, "");

    // The other documents are untouched, also on disk.
    dbf::Table reread((printers.dir.path() / "DBDoklad.dbf").string());
    // The fixture's table is closed before reread opens the file, so the checks read what was
    // written to disk.
    doklad.close();
    reread.open();
    for (int cislo : {1, 2, 3}) {
        SCOPED_TRACE(cislo);
        EXPECT_EQ(reread.asInteger("CisloDokl"), cislo);
        // Document 2 was closed from the start, document 3 was closed by the print and document 1
        // stays open.
        EXPECT_EQ(reread.asBoolean("Uzavren"), cislo != 1);
        EXPECT_DOUBLE_EQ(reread.asFloat("DatTisku"), cislo == 3 ? kPrintMoment : 0.0);
        reread.next();
    }
}

TEST_F(Preview, DeclinedQuestionPrintsNothingAndChangesNothing) {
    prepareDocumentPrint(1, 1);
    dialogs.answer(false);
    EXPECT_FALSE(preview->Button1Click());

    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(printers.receipt(), "");
    // Declining happens before anything is written: the document stays open and unstamped.
    EXPECT_FALSE(doklad.asBoolean("Uzavren"));
    EXPECT_DOUBLE_EQ(doklad.asFloat("DatTisku"), 0.0);
    // The switch and the question stay for the next press of "Tisk".
    EXPECT_TRUE(preview->ZapsatDatumTisku());
    EXPECT_EQ(preview->DotazPredTiskem, kQuestion);

    dialogs.answer(true);
    EXPECT_TRUE(preview->Button1Click());
    // The document is still open, so the second press asks again. It then prints the single
    // requested copy and records the moment.
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(printers.receipt(), receipt);
    EXPECT_DOUBLE_EQ(doklad.asFloat("DatTisku"), kPrintMoment);
}

TEST_F(Preview, ClosedDocumentPrintsWithoutTheQuestion) {
    struct Case {
        bool recordMoment;
        double datTisku;
    };
    for (const Case& c : {Case{true, kPrintMoment}, Case{false, 0.0}}) {
        SCOPED_TRACE(c.recordMoment);
        // Document 2 is already closed, so no question is asked in either case. The moment is
        // recorded only when the switch is on.
        prepareDocumentPrint(2, 1);
        preview->NastavZapisDataTisku(c.recordMoment);
        doklad.edit();
        // DatTisku is reset before each press, so the 0.0 expected in the second case is not left
        // over from the first case.
        doklad.setFloat("DatTisku", 0);
        doklad.post();
        EXPECT_TRUE(preview->Button1Click());
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_TRUE(doklad.asBoolean("Uzavren"));
        EXPECT_DOUBLE_EQ(doklad.asFloat("DatTisku"), c.datTisku);
        EXPECT_EQ(preview->DotazPredTiskem, "");
    }
    // The receipt file collects both cases, one copy each.
    EXPECT_EQ(printers.receipt(), copiesOf(receipt, 2));
}

TEST_F(Preview, FailedPrintRecordsNoMomentUntilAPrintSucceeds) {
    prepareDocumentPrint(1, 2);
    printers.bluetooth("[Fail]\nPrintText=5\n");
    dialogs.answer(true);
    EXPECT_FALSE(preview->Button1Click());

    EXPECT_EQ(printers.receipt(), "");
    // Closing is confirmed before printing, so the failure leaves the document closed. No moment
    // is recorded and the switch stays on for a retry.
    EXPECT_TRUE(doklad.asBoolean("Uzavren")); // closing was confirmed before the print
    EXPECT_DOUBLE_EQ(doklad.asFloat("DatTisku"), 0.0);
    EXPECT_TRUE(preview->ZapsatDatumTisku());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Tisk");

    // The form stays open; "Tisk" again prints the closed document without asking and records the moment.
    printers.bluetooth();
    EXPECT_TRUE(preview->Button1Click());
    // The count stays at one question because the now closed document prints without asking. The
    // retry also produces both copies.
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(printers.receipt(), copiesOf(receipt, 2));
    EXPECT_DOUBLE_EQ(doklad.asFloat("DatTisku"), kPrintMoment);
    EXPECT_FALSE(preview->ZapsatDatumTisku());
}

TEST_F(Preview, CopyCountBelowOnePrintsOneCopy) {
    // A count below 1 still prints a single copy.
    preview->NastavKopie(0); // the configuration's default copy count
    EXPECT_TRUE(preview->Button1Click());
    EXPECT_EQ(printers.receipt(), receipt);
}

TEST_F(Preview, ClosingTheFormIsLogged) {
    preview->FormClose();
    // Closing the form writes the one line "Tisk ukoncen." to the log.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Tisk ukoncen."}));
    EXPECT_TRUE(PrintPreview::FormKeyUp(45));
    EXPECT_FALSE(PrintPreview::FormKeyUp(13));
}
