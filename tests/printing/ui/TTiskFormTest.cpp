// The print preview form over a started data module: what Memo1 and Edit1 show, the copy count of the up/down
// arrows, "Tisk" closing and printing documents into the Bluetooth stand-in's file, and the ways to leave.
#include "printing/ui/TTiskForm.h"
#include "../printout/PrinterStandIns.h"
#include "GuiApp.h"
#include "platform/DateTimeNumber.h"
#include "store/dbf/Table.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace rozpisky {
namespace {

using test::child;
using test::processEvents;

// The exact question text a document print sets as DotazPredTiskem; tests compare the recorded
// question's text with it, so its CR LF breaks must match byte for byte.
const std::string kQuestion =
    "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále upravovat.\r\nPokračovat v tisku?";
// The one information box expected when a summary print closes at least one open document; when
// every document is already closed, no box is expected.
const test::RecordedBox kClosingAllBox{BoxKind::Information, "Tisk souhrnu dokladů.",
                                       "Všechny doklady budou uzavřeny."};

// A started application printing on the Bluetooth stand-in, whose output file is printers.receipt().
class TiskForm : public ::testing::Test {
protected:
    // The lambda captures the configuration by value and writes it in binary mode, so no line ends
    // are translated, as Rozpisky.cfg into the directory GuiApp passes it. Derived fixtures pass
    // other configurations to switch to the RAW printer path or to the menu bar.
    explicit TiskForm(std::string configuration = "<K><BTPrinter>TRUE</BTPrinter></K>")
        : gui([configuration](const std::filesystem::path& dir) {
              std::ofstream(dir / "Rozpisky.cfg", std::ios::binary) << configuration;
          }) {}

    // Dereferences the application's TiskForm pointer without a check, so every test relies on the
    // started application having created the form.
    TTiskForm& form() { return *gui.app->TiskForm; }
    PrintPreview& preview() { return form().preview(); }
    // Looks a child widget up by object name and may return null; tests that depend on a widget
    // existing check it with ASSERT_NE first.
    template <class W> W* control(const char* name) { return child<W>(&form(), name); }

    // Appends documents 1..n to DBDoklad, closed as given, none printed yet.
    void documents(const std::vector<bool>& closed) {
        // Each document gets i + 1 as both CisloDokl and Poradi, so numbers start at 1. DatTisku 0
        // marks a document with no recorded print moment, which is the value documentsOnDisk
        // reports for unprinted ones.
        dbf::Table& doklad = gui.dm->DBDoklad;
        for (std::size_t i = 0; i < closed.size(); ++i) {
            doklad.append();
            doklad.setInteger("CisloDokl", static_cast<long long>(i + 1));
            doklad.setInteger("Poradi", static_cast<long long>(i + 1));
            doklad.setBoolean("Uzavren", closed[i]);
            doklad.setFloat("DatTisku", 0);
            doklad.post();
        }
    }
    void gotoDocument(int cislo) {
        // Walks from the first record until CisloDokl matches. A failing ASSERT_TRUE returns only
        // from this helper, so the calling test goes on with a fatal failure recorded.
        dbf::Table& doklad = gui.dm->DBDoklad;
        doklad.first();
        while (doklad.asInteger("CisloDokl") != cislo)
            ASSERT_TRUE(doklad.next());
    }
    // Uzavren and DatTisku of every document as the DBDoklad file holds them.
    std::vector<std::pair<bool, double>> documentsOnDisk() {
        // Opens a second table on the file instead of reading gui.dm->DBDoklad, so the result
        // shows what reached DBDoklad.dbf.
        dbf::Table reread((gui.dir() / "DBDoklad.dbf").string());
        reread.open();
        std::vector<std::pair<bool, double>> state;
        // The isEmpty check keeps fields from being read on a table with no records; the loop also
        // ends when next() reports no further record.
        for (reread.first(); !reread.eof() && !reread.isEmpty();) {
            state.emplace_back(reread.asBoolean("Uzavren"), reread.asFloat("DatTisku"));
            if (!reread.next())
                break;
        }
        return state;
    }
    // The document print as the document menu prepares it.
    void prepareDocumentPrint(int cislo, bool recordMoment) {
        // Leaves DBDoklad on this document, which is the one a confirmed question closes, as the
        // later on-disk checks show.
        gotoDocument(cislo);
        preview().Lines() = {"Doklad č. " + std::to_string(cislo)};
        preview().NastavZapisDataTisku(recordMoment);
        preview().DotazPredTiskem = kQuestion;
        preview().NastavKopie(1);
    }
    void show() {
        form().ZobrazitFormular();
        processEvents();
    }
    // Printing completes inside the click: tests read printers.receipt() straight after this call.
    void pressTisk() { QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton); }
    std::string logText() const { return test::PrinterStandIns::readIfAny(gui.dir() / "Rozpisky.Log"); }

    test::PrinterStandIns printers;
    test::GuiApp gui;
};

TEST_F(TiskForm, Memo1ShowsTheLinesReadOnlyInAFixedPitchFontWithTheFocus) {
    // Six entries: escape bytes, an embedded NUL kept by giving the string length 3, a CR LF
    // inside a line, a lone CR and an empty last line. The CR LF splits one entry, so the memo
    // shows 7 blocks, and the empty entry leaves a trailing newline.
    preview().Lines() = {"Faktura č. 2024/17",
                         std::string("\x1B") + "E tučně\x1B" + "F",
                         std::string("A\0B", 3),
                         "Hana Němcová Sport bar U \r\nKostela",
                         "X\rY",
                         ""};
    preview().NastavKopie(2);
    show();

    EXPECT_EQ(form().windowTitle(), QString::fromUtf8("Náhled sestavy"));
    auto* memo = control<QPlainTextEdit>("Memo1");
    ASSERT_NE(memo, nullptr);
    // Control bytes appear as their control pictures and nothing vanishes; a CR LF inside a line (a wrapped name)
    // breaks it as the printer does.
    EXPECT_EQ(memo->toPlainText(),
              QString::fromUtf8("Faktura č. 2024/17\n␛E tučně␛F\nA␀B\nHana Němcová Sport bar U \nKostela\nX␍Y\n"));
    EXPECT_EQ(memo->document()->blockCount(), 7);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Fixed pitch as drawn, not as the font calls itself.
    const QFontMetrics metrics(memo->font());
    // Eight narrow and eight wide letters measuring the same proves the drawn font is fixed pitch.
    EXPECT_EQ(metrics.horizontalAdvance("iiiiiiii"), metrics.horizontalAdvance("MMMMMMMM"));
    EXPECT_TRUE(memo->hasFocus());

    EXPECT_EQ(control<QLabel>("Label1")->text(), QString::fromUtf8("Počet kopií:"));
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "2");
    EXPECT_EQ(control<QPushButton>("Button1")->text(), "Tisk");
    EXPECT_TRUE(control<QPushButton>("Button1")->isDefault());
    EXPECT_EQ(control<QPushButton>("Button2")->text(), QString::fromUtf8("Zpět"));

    // The next print's lines replace these at the next show.
    form().close();
    // The memo pointer taken before the close is reused, so the same widget must show the new
    // lines after the next show.
    preview().Lines() = {"Souhrn"};
    show();
    EXPECT_EQ(memo->toPlainText(), "Souhrn");
}

TEST_F(TiskForm, PreviewLeftOpenShowsTheNextPrintWhenBroughtBack) {
    preview().Lines() = {"Doklad 1"};
    show();
    // A second form shown over the preview while the preview stays visible; calling
    // ZobrazitFormular again must refresh both the lines and the copy count.
    TForm caller(*gui.app, "Volajici", "Doklad", QSize(240, 320));
    caller.ZobrazitFormular();
    processEvents();
    ASSERT_TRUE(form().isVisible());

    preview().Lines() = {"Doklad 2", "Celkem"};
    preview().NastavKopie(3);
    form().ZobrazitFormular();
    processEvents();
    EXPECT_EQ(control<QPlainTextEdit>("Memo1")->toPlainText(), "Doklad 2\nCelkem");
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), "3");
    pressTisk();
    // Three copies print all lines of one copy before the next: two lines times three copies gives
    // six lines.
    EXPECT_EQ(printers.receipt(), "Doklad 2\r\nCelkem\r\nDoklad 2\r\nCelkem\r\nDoklad 2\r\nCelkem\r\n");
}

TEST_F(TiskForm, Memo1ShowsWhole32CharacterLinesOnTheHandheldAndTheDesktop) {
    // Receipt lines are 32 characters wide; the widest glyphs and a line with diacritics and an amount at its end.
    const QString lastLine = QString::fromUtf8("Celkem k úhradě:").leftJustified(24, QLatin1Char(' ')) + "7 348.50";
    ASSERT_EQ(lastLine.size(), 32);
    preview().Lines() = {std::string(32, 'W'), std::string(32, 'i'), lastLine.toStdString()};
    show();
    auto* memo = control<QPlainTextEdit>("Memo1");
    ASSERT_NE(memo, nullptr);
    int handheldPixels = 0;
    // 240 is first in the list, so handheldPixels is set before the wider sizes are compared with
    // it.
    for (const QSize size : {QSize(240, 320), QSize(512, 256), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        form().resize(size);
        processEvents();
        const QFontMetricsF metrics(memo->font());
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char('W')), metrics.horizontalAdvance(QLatin1Char('i')))
            << "not a fixed-pitch font: " << memo->font().family().toStdString();
        // Nothing to scroll sideways: every line is whole in the window.
        EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(metrics.horizontalAdvance(lastLine), memo->viewport()->width());
        EXPECT_GE(memo->font().pixelSize(), 6) << "readable";
        if (size.width() == 240)
            handheldPixels = memo->font().pixelSize();
        else
            EXPECT_GE(memo->font().pixelSize(), handheldPixels) << "a wider window never gets a smaller font";
    }
}

TEST_F(TiskForm, EveryControlFitsTheHandheldScreenAndADesktopWindow) {
    preview().Lines() = {std::string(80, '=')};
    show();
    for (const QSize size : {QSize(240, 320), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        form().resize(size);
        processEvents();
        const QRect inside = form().rect();
        std::vector<QRect> placed;
        // Each widget is compared with every earlier one in placed, so all pairs of the six are
        // checked for overlap.
        for (const char* name : {"Memo1", "Label1", "Edit1", "UpDown1", "Button1", "Button2"}) {
            SCOPED_TRACE(name);
            auto* widget = control<QWidget>(name);
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(widget->isVisible());
            const QRect at(widget->mapTo(&form(), QPoint(0, 0)), widget->size());
            EXPECT_TRUE(inside.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
            EXPECT_GT(at.width(), 0);
            EXPECT_GT(at.height(), 0);
            for (const QRect& other : placed)
                EXPECT_FALSE(at.intersects(other));
            placed.push_back(at);
        }
        // The text takes the room left by the controls.
        EXPECT_GT(control<QWidget>("Memo1")->height(), size.height() / 2);
    }
}

TEST_F(TiskForm, PrintSendsTheLinesInCodePage852ToTheConfiguredPrinter) {
    preview().Lines() = {"Žluťoučký kůň", std::string("\x1B") + "!" + "\x08" + "ÁÉÍ"};
    show();
    pressTisk();

    // The expected bytes are the code page 852 form of the lines; the escape and control bytes
    // pass through unchanged and each line ends in CR LF.
    EXPECT_EQ(printers.receipt(), "\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5\r\n"
                                  "\x1B!\x08\xB5\x90\xD6\r\n");
    EXPECT_TRUE(gui.dialogs.boxes.empty());
    EXPECT_TRUE(gui.dialogs.questions.empty());
    // The hourglass was on while printing and is off again; the form stays open.
    EXPECT_FALSE(gui.dialogs.hourglassCalls.empty());
    EXPECT_TRUE(gui.dialogs.hourglassCalls.front());
    EXPECT_FALSE(gui.dialogs.hourglassOn);
    EXPECT_TRUE(form().isVisible());
}

TEST_F(TiskForm, Memo1ShowsWhatTheReceiptPrinterPutsOnPaper) {
    // The en dash and the euro sign are not in code page 852: the paper shows "-" and "EUR"; á (160) and
    // ° (248) are, and stay.
    preview().Lines() = {"Sud 50 l – záloha", "Cena 5 €, pivo 10°"};
    show();
    EXPECT_EQ(control<QPlainTextEdit>("Memo1")->toPlainText(),
              QString::fromUtf8("Sud 50 l - záloha\nCena 5 EUR, pivo 10°"));
    pressTisk();
    EXPECT_EQ(printers.receipt(), "Sud 50 l - z\xA0loha\r\nCena 5 EUR, pivo 10\xF8\r\n");
}

TEST_F(TiskForm, TypedCopiesCountOnlyAfterAnArrowClick) {
    preview().Lines() = {"Rozpiska"};
    preview().NastavKopie(1);
    show();
    auto* edit = control<QLineEdit>("Edit1");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    // Typing alone changes only the text; the copy count is still 1, so the next Tisk prints one
    // copy.
    QTest::keyClicks(edit, "3");
    EXPECT_EQ(edit->text(), "3");

    pressTisk(); // still one copy
    EXPECT_EQ(printers.receipt(), "Rozpiska\r\n");

    // The up arrow steps from the shown 3 to 4 and makes it the count. The receipt file keeps
    // earlier output, so it then holds 1 + 4 = 5 copies.
    QTest::mouseClick(control<QToolButton>("UpDown1Up"), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "4");
    pressTisk(); // four copies now
    std::string fiveCopies;
    for (int copy = 0; copy < 5; ++copy)
        fiveCopies += "Rozpiska\r\n";
    EXPECT_EQ(printers.receipt(), fiveCopies);

    // The down arrow and the arrow keys in Edit1 step from the number shown; never below one.
    struct Step {
        const char* what;
        std::function<void()> act;
        QString shown;
    };
    // From 4: down arrow gives 3, key down 2, key up 3; typing 1 then key down stays at 1, the
    // lower bound. PocetKopii must follow each shown value.
    const std::vector<Step> steps = {
        {"down arrow", [&] { QTest::mouseClick(control<QToolButton>("UpDown1Down"), Qt::LeftButton); }, "3"},
        {"key down", [&] { QTest::keyClick(edit, Qt::Key_Down); }, "2"},
        {"key up", [&] { QTest::keyClick(edit, Qt::Key_Up); }, "3"},
        {"typed 1, down",
         [&] {
             edit->selectAll();
             QTest::keyClicks(edit, "1");
             QTest::keyClick(edit, Qt::Key_Down);
         },
         "1"},
    };
    QTest::mouseClick(edit, Qt::LeftButton); // the keys go to Edit1
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(edit->text(), step.shown);
        EXPECT_EQ(preview().PocetKopii(), step.shown.toInt());
    }
}

TEST_F(TiskForm, ClosedDocumentPrintsWithoutTheQuestion) {
    // Document 2 is already closed, so the print asks nothing and clears DotazPredTiskem.
    // Recording is off, so both DatTisku values stay 0.
    documents({false, true});
    prepareDocumentPrint(2, false);
    show();
    pressTisk();

    EXPECT_TRUE(gui.dialogs.questions.empty());
    EXPECT_EQ(printers.receipt(), "Doklad \x9F. 2\r\n");
    EXPECT_TRUE(preview().DotazPredTiskem.empty());
    EXPECT_EQ(documentsOnDisk(), (std::vector<std::pair<bool, double>>{{false, 0.0}, {true, 0.0}}));
}

TEST_F(TiskForm, AnsweringNoPrintsNothingAndKeepsTheDocumentOpenForTheNextTisk) {
    documents({false, false});
    prepareDocumentPrint(1, true);
    show();
    // The answer is queued before the click. Answering no prints nothing and leaves both the
    // recording switch and the question set for the next press.
    gui.dialogs.answer(false);
    pressTisk();

    ASSERT_EQ(gui.dialogs.questions.size(), 1u);
    EXPECT_EQ(gui.dialogs.questions[0].title, "Tisk dokladu.");
    EXPECT_EQ(gui.dialogs.questions[0].text, kQuestion);
    EXPECT_EQ(printers.receipt(), "");
    // Nothing was printed, so no print moment is recorded; the switch and the question wait for the next "Tisk".
    EXPECT_EQ(documentsOnDisk(), (std::vector<std::pair<bool, double>>{{false, 0.0}, {false, 0.0}}));
    EXPECT_TRUE(preview().ZapsatDatumTisku());
    EXPECT_EQ(preview().DotazPredTiskem, kQuestion);
    EXPECT_TRUE(form().isVisible());

    gui.dialogs.answer(true);
    // The moment written must lie between the two Now() readings; 1e-6 allows for rounding in the
    // stored float. Document 2 must stay untouched.
    const double before = Now();
    pressTisk();
    const double after = Now();
    EXPECT_EQ(gui.dialogs.questions.size(), 2u);
    EXPECT_EQ(printers.receipt(), "Doklad \x9F. 1\r\n");
    const auto onDisk = documentsOnDisk();
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_TRUE(onDisk[0].first);
    EXPECT_GE(onDisk[0].second, before - 1e-6);
    EXPECT_LE(onDisk[0].second, after + 1e-6);
    EXPECT_EQ(onDisk[1], (std::pair<bool, double>{false, 0.0}));
}

TEST_F(TiskForm, SummaryClosesOpenDocumentsWithOneMessageAndAllClosedWithNone) {
    struct Case {
        const char* name;
        std::vector<bool> closed;
        std::vector<test::RecordedBox> boxes;
    };
    const std::vector<Case> cases = {
        {"all closed", {true, true}, {}},
        {"one open", {true, false}, {kClosingAllBox}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes every record so documents() numbers each case from 1 again and the cases do not
        // mix.
        for (dbf::Table& doklad = gui.dm->DBDoklad; !doklad.isEmpty();) {
            doklad.first();
            doklad.deleteRecord();
        }
        gui.dialogs.boxes.clear();
        documents(c.closed);
        preview().Lines() = {"Souhrn obalů"};
        preview().DotazPredTiskem.clear();
        preview().NastavZapisDataTisku(false);
        // A summary closes every document whatever the answers, shows the box only when one was
        // open, and resets TiskSouhrnu after printing.
        preview().NastavKopie(gui.dm->Konfigurace.PocetKopiiVracenychObalu);
        preview().TiskSouhrnu = true;
        show();
        pressTisk();

        EXPECT_EQ(gui.dialogs.boxes, c.boxes);
        EXPECT_TRUE(gui.dialogs.questions.empty());
        EXPECT_EQ(documentsOnDisk(), (std::vector<std::pair<bool, double>>{{true, 0.0}, {true, 0.0}}));
        EXPECT_FALSE(preview().TiskSouhrnu);
        form().close();
    }
    // The receipt file collects both cases' prints, one summary each.
    EXPECT_EQ(printers.receipt(), "Souhrn obal\x85\r\nSouhrn obal\x85\r\n");
}

TEST_F(TiskForm, FailedPrintKeepsTheFormOpenWithTheNormalCursor) {
    // The Fail section makes the Bluetooth print fail: one warning titled Tisk, hourglass off,
    // form still open. Calling bluetooth() without arguments lets the same lines print afterwards.
    printers.bluetooth("[Fail]\nPrintText=5\n");
    preview().Lines() = {"Rozpiska"};
    show();
    pressTisk();

    ASSERT_EQ(gui.dialogs.boxes.size(), 1u);
    EXPECT_EQ(gui.dialogs.boxes[0].kind, BoxKind::Warning);
    EXPECT_EQ(gui.dialogs.boxes[0].title, "Tisk");
    EXPECT_FALSE(gui.dialogs.hourglassOn);
    EXPECT_TRUE(form().isVisible());

    printers.bluetooth();
    pressTisk();
    EXPECT_EQ(printers.receipt(), "Rozpiska\r\n");
}

TEST_F(TiskForm, TableRefusingTheClosingIsReportedAndPrintsNothing) {
    // No document to close: confirming the question cannot close one.
    preview().Lines() = {"Doklad"};
    // A question is set but no document exists, so confirming cannot close one. The warning starts
    // with "Chyba: ", the log names TTiskForm.Button1Click, and nothing is printed.
    preview().DotazPredTiskem = kQuestion;
    show();
    gui.dialogs.answer(true);
    pressTisk();

    ASSERT_EQ(gui.dialogs.boxes.size(), 1u);
    EXPECT_EQ(gui.dialogs.boxes[0].kind, BoxKind::Warning);
    EXPECT_EQ(gui.dialogs.boxes[0].title, "Tisk");
    EXPECT_EQ(gui.dialogs.boxes[0].text.rfind("Chyba: ", 0), 0u) << gui.dialogs.boxes[0].text;
    EXPECT_NE(logText().find(" - Chyba TTiskForm.Button1Click: "), std::string::npos) << logText();
    EXPECT_EQ(printers.receipt(), "");
    EXPECT_FALSE(gui.dialogs.hourglassOn);
    EXPECT_TRUE(form().isVisible());
}

TEST_F(TiskForm, EnterPrintsAndEveryWayOutClosesAndLogs) {
    preview().Lines() = {"Rozpiska"};
    show();
    QTest::mouseClick(control<QLineEdit>("Edit1"), Qt::LeftButton);
    // Return in Edit1 acts as the default Button1: it prints and leaves the form open.
    QTest::keyClick(control<QLineEdit>("Edit1"), Qt::Key_Return);
    EXPECT_EQ(printers.receipt(), "Rozpiska\r\n");
    EXPECT_TRUE(form().isVisible());

    // Sends both the key press and the release through sendEvent, so a handler on either event
    // sees the key.
    auto release = [](QWidget* w, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &up);
    };
    struct Way {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Way> ways = {
        {"Zpět", [&] { QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton); }},
        {"key 45 on Memo1", [&] { release(control<QWidget>("Memo1"), Qt::Key_Insert); }},
        {"Escape in Edit1",
         [&] {
             QTest::mouseClick(control<QWidget>("Edit1"), Qt::LeftButton);
             release(control<QWidget>("Edit1"), Qt::Key_Escape);
         }},
    };
    int closings = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        show();
        ASSERT_TRUE(form().isVisible());
        way.act();
        processEvents();
        EXPECT_FALSE(form().isVisible());
        ++closings;
        const std::string log = logText();
        int logged = 0;
        for (auto at = log.find(" - Tisk ukoncen.\r\n"); at != std::string::npos;
             at = log.find(" - Tisk ukoncen.\r\n", at + 1))
            ++logged;
        // The log count must equal the closings so far, so each way out writes exactly one "Tisk
        // ukoncen." line.
        EXPECT_EQ(logged, closings) << log;
    }
    // Leaving the form prints nothing: only the copy from Return is on the receipt.
    EXPECT_EQ(printers.receipt(), "Rozpiska\r\n");
}

class TiskFormForZebra : public TiskForm {
protected:
    // The RAW mode with the RW420 printer name selects the Zebra path, whose preview drops
    // diacritics and shows ° as o.
    TiskFormForZebra() : TiskForm("<K><ZpusobTisku>RAW</ZpusobTisku><JmenoTiskarny>RW420</JmenoTiskarny></K>") {}
};

TEST_F(TiskFormForZebra, Memo1ShowsThePlainAsciiOfTheZebraPath) {
    preview().Lines() = {"Sud 50 l – záloha", "Cena 5 €, pivo 10°"};
    show();
    EXPECT_EQ(control<QPlainTextEdit>("Memo1")->toPlainText(), "Sud 50 l - zaloha\nCena 5 EUR, pivo 10o");
}

class TiskFormWithMenu : public TiskForm {
protected:
    // With ZobrazitMenu the two buttons are hidden and two menu entries do their work: Tisk
    // prints, Zpět closes.
    TiskFormWithMenu() : TiskForm("<K><BTPrinter>TRUE</BTPrinter><ZobrazitMenu>TRUE</ZobrazitMenu></K>") {}
};

TEST_F(TiskFormWithMenu, TiskAndZpetMoveIntoTheMenuBar) {
    preview().Lines() = {"Rozpiska"};
    show();
    auto* bar = form().findChild<QMenuBar*>("MainMenu1TiskForm");
    ASSERT_NE(bar, nullptr);
    const auto entries = bar->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), "Tisk");
    EXPECT_EQ(entries[1]->text(), QString::fromUtf8("Zpět"));
    EXPECT_FALSE(control<QPushButton>("Button1")->isVisible());
    EXPECT_FALSE(control<QPushButton>("Button2")->isVisible());

    entries[0]->trigger();
    EXPECT_EQ(printers.receipt(), "Rozpiska\r\n");
    entries[1]->trigger();
    EXPECT_FALSE(form().isVisible());
}

} // namespace
} // namespace rozpisky
