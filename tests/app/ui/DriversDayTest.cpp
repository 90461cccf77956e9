// A driver's whole day through the real forms: the route sheet downloaded from the real rozpisky-server, one
// delivery (returned packaging, cash, the printed and closed document), the two end-of-route summaries printed on
// the Bluetooth stand-in behind the real bridge library, a universal packaging receipt, and the upload that lands
// in the server's inbox.
#include "PrinterStandIns.h"
#include "TransferDevice.h"

#include "documents/ui/TDBGrid.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TMenuDokladForm.h"
#include "documents/ui/TNovyDoklForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "printing/CodePage852.h"
#include "printing/ui/TTiskForm.h"
#include "shell/ui/TFrmMainRozp.h"
#include "store/dbf/Table.h"
#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TPosliDataForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace rozpisky::test {
namespace {

using namespace std::chrono_literals;

constexpr long long kRouteSheet = 4321;

// Lets events run until `done` holds; false when it still does not after a generous deadline (a safeguard against
// hanging, not a timing assumption).
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// One record of a table file as it is on disk, found by a predicate over a fresh reading of the file.
struct OnDisk {
    int records = 0;
    double sum = 0;
};
OnDisk readBack(const dbf::Table& shared, const std::function<bool(const dbf::Table&)>& match,
                const std::string& field) {
    dbf::Table file(shared.path());
    file.open();
    OnDisk result;
    for (file.first(); !file.eof() && !file.isEmpty(); file.next()) {
        if (match(file)) {
            result.sum += file.asFloat(field);
            ++result.records;
        }
    }
    file.close();
    return result;
}
OnDisk documentOnDisk(const GuiApp& gui, long long cislo, const std::string& field) {
    return readBack(
        gui.dm->DBDoklad, [cislo](const dbf::Table& t) { return t.asInteger("CisloDokl") == cislo; }, field);
}
// Uzavren of a document as the file holds it.
bool closedOnDisk(const GuiApp& gui, long long cislo) {
    bool closed = false;
    readBack(
        gui.dm->DBDoklad,
        [&](const dbf::Table& t) {
            if (t.asInteger("CisloDokl") == cislo)
                closed = t.asBoolean("Uzavren");
            return false;
        },
        "CisloDokl");
    return closed;
}
OnDisk accountOnDisk(const GuiApp& gui, long long adresaId, const std::string& kod) {
    return readBack(
        gui.dm->DBObalKonto,
        [&](const dbf::Table& t) { return t.asInteger("AdresaID") == adresaId && t.asString("Kod") == kod; },
        "Vraceno");
}

// The grid column whose title is `title`, or -1.
int columnTitled(TDBGrid* grid, const QString& title) {
    for (int c = 0; c < grid->dataModel().columnCount(); ++c)
        if (grid->dataModel().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title)
            return c;
    return -1;
}

// Types a quantity into a row's "Vráceno" cell and presses Enter, as the driver does.
void typeReturned(TDBGrid* grid, int row, const QString& text) {
    const int column = columnTitled(grid, QString::fromUtf8("Vráceno"));
    ASSERT_GE(column, 0) << "no Vráceno column";
    grid->setFocus();
    grid->setCurrentIndex(grid->dataModel().index(row, column));
    QTest::keyClick(grid, text.at(0).toLatin1());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor)) << "no editor opened";
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    processEvents();
}

// Brings a form to the front as a tap on it does, and waits until it is the active window.
bool activate(QWidget* form) {
    form->raise();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form, 10000);
}

std::string memoText(TTiskForm* form) {
    auto* memo = child<QPlainTextEdit>(form, "Memo1");
    return memo ? memo->toPlainText().toStdString() : std::string();
}

// The device of the transfer tests against a real server offering route sheet 4321, printing on Bluetooth.
class DriversDay : public ::testing::Test {
protected:
    DriversDay()
        : gui([this](const std::filesystem::path& dir) {
              server.offer("Rozpiska" + std::to_string(kRouteSheet), routeSheet(kRouteSheet, 3));
              prepareDevice(dir, DeviceSetup{server.port(), "heslo", "<BTPrinter>TRUE</BTPrinter>\r\n"});
          }) {}

    TAplikace& app() { return *gui.app; }
    template <class W> W* control(QWidget* form, const char* name) { return child<W>(form, name); }
    void click(QWidget* form, const char* name) {
        auto* button = control<QPushButton>(form, name);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible()) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    TestServer server;
    PrinterStandIns printers;
    GuiApp gui;
};

TEST_F(DriversDay, FromDownloadThroughDeliveryAndSummariesToUpload) {
    ModalWatchdog watchdog(240);
    TFrmMainRozp* main = app().FrmMainRozp;
    main->ZobrazitFormular();
    processEvents();
    EXPECT_EQ(control<QLabel>(main, "Label1")->text(), QString::fromUtf8("Číslo rozpisky není uvedeno."));
    EXPECT_FALSE(control<QPushButton>(main, "Button1")->isEnabled()); // no documents to list yet

    // Morning: "Přenosy dat" -> "Načíst rozpisku", the number typed, Start.
    SCOPED_TRACE("download");
    TPrenosForm* transfers = app().PrenosForm;
    TFormNactiRozp* download = app().FormNactiRozp;
    download->setPauseAfterSuccess(0ms);
    click(main, "Button6");
    ASSERT_TRUE(waitFor([&] { return transfers->isVisible(); }));
    std::string downloadStatus;
    whenIdle([&] {
        ASSERT_TRUE(download->isVisible());
        EXPECT_EQ(control<QLabel>(download, "Label1")->text(), QString::fromUtf8("Číslo rozpisky:"));
        QTest::keyClicks(control<QLineEdit>(download, "Edit1"), QString::number(kRouteSheet));
        click(download, "Button1");
        downloadStatus = control<QLabel>(download, "Label3")->text().toStdString();
    });
    click(transfers, "Button1");
    EXPECT_EQ(downloadStatus, "Hotovo rozpiska byla načtena");
    ASSERT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
    EXPECT_FALSE(download->isVisible());
    EXPECT_FALSE(transfers->isVisible());

    // The document list shows the three documents.
    TDokladForm* list = app().DokladForm;
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    ASSERT_TRUE(activate(list));
    TDBGrid* documents = control<TDBGrid>(list, "DBGrid1");
    ASSERT_TRUE(documents);
    ASSERT_EQ(documents->dataModel().rowCount(), 3);

    // The first stop: Enter on its row opens the document menu.
    documents->setFocus();
    documents->setCurrentIndex(documents->dataModel().index(0, 0));
    const long long cislo = gui.dm->DBDoklad.asInteger("CisloDokl");
    const long long adresa = gui.dm->DBDoklad.asInteger("IDADRESY");
    EXPECT_EQ(documents->dataModel().text(0, "CisloDokl"), QString::number(cislo));
    QTest::keyClick(documents, Qt::Key_Return);
    TMenuDokladForm* menu = app().MenuDokladForm;
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(control<QLabel>(menu, "DBText1")->text(), QString::number(cislo));
    EXPECT_FALSE(control<QLabel>(menu, "Label7")->text().isEmpty()); // the delivery point
    for (const char* name : {"Button2", "Button3", "Button5"})
        EXPECT_TRUE(control<QPushButton>(menu, name)->isEnabled()) << name;
    EXPECT_NEAR(documentOnDisk(gui, cislo, "ZaObaly").sum, 0, 0.001);

    // Returned packaging: two pieces typed into the grid's "Vráceno" cell.
    SCOPED_TRACE("returned packaging");
    click(menu, "Button2");
    TVraceneObalyForm* returned = app().VraceneObalyForm;
    ASSERT_TRUE(waitFor([&] { return returned->isVisible(); }));
    ASSERT_TRUE(activate(returned));
    EXPECT_EQ(control<QLabel>(returned, "Label1")->text(), QString::fromUtf8("Doklad: ") + QString::number(cislo));
    TDBGrid* rows = control<TDBGrid>(returned, "DBGrid1");
    ASSERT_TRUE(rows);
    ASSERT_GT(rows->dataModel().rowCount(), 0) << "no returned-packaging rows were prepared";
    // The cheapest packaging, so that the credit stays below the document's value.
    int row = 0;
    for (int r = 1; r < rows->dataModel().rowCount(); ++r)
        if (rows->dataModel().value(r, "CenaKAR").number < rows->dataModel().value(row, "CenaKAR").number)
            row = r;
    const std::string kod = rows->dataModel().text(row, "Kod").toStdString();
    const double cena = rows->dataModel().value(row, "CenaKAR").number;
    ASSERT_GT(cena, 0.01);
    const double accountBefore = accountOnDisk(gui, adresa, kod).sum;
    typeReturned(rows, row, "2");
    EXPECT_EQ(rows->dataModel().text(row, "Vraceno"), "2");
    click(returned, "Button2");
    EXPECT_FALSE(returned->isVisible());
    EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
    EXPECT_NEAR(documentOnDisk(gui, cislo, "ZaObaly").sum, 2 * cena, 0.001);
    EXPECT_EQ(accountOnDisk(gui, adresa, kod).records, 1);
    EXPECT_NEAR(accountOnDisk(gui, adresa, kod).sum, accountBefore + 2, 0.001);
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(activate(menu));
    EXPECT_EQ(control<QLabel>(menu, "DBText3")->text(), QString::number(2 * cena)); // the packaging credit

    // Cash receipt: the driver takes a round sum that differs from the amount due and confirms it.
    SCOPED_TRACE("cash receipt");
    click(menu, "Button3");
    TPrijemHotForm* cash = app().PrijemHotForm;
    ASSERT_TRUE(waitFor([&] { return cash->isVisible(); }));
    EXPECT_EQ(control<QLabel>(cash, "Label3")->text(), QString::number(cislo));
    auto* amount = control<QLineEdit>(cash, "Edit1");
    ASSERT_TRUE(amount);
    EXPECT_FALSE(amount->text().isEmpty()); // the proposed amount
    amount->clear();
    QTest::keyClicks(amount, "777");
    gui.dialogs.answer(true);
    click(cash, "Button1");
    processEvents();
    EXPECT_FALSE(cash->isVisible());
    ASSERT_EQ(gui.dialogs.questions.size(), 1u);
    EXPECT_EQ(gui.dialogs.questions[0].text.rfind("Částka 777 Kč neodpovídá doplatku", 0), 0u)
        << gui.dialogs.questions[0].text;
    EXPECT_NEAR(documentOnDisk(gui, cislo, "Zaplaceno").sum, 777, 0.005);
    EXPECT_FALSE(closedOnDisk(gui, cislo));

    // "Tisk dokladu": the preview shows the document; "Tisk" asks, Yes prints it and closes the document.
    SCOPED_TRACE("document print");
    ASSERT_TRUE(menu->isVisible());
    click(menu, "Button5");
    TTiskForm* preview = app().TiskForm;
    ASSERT_TRUE(waitFor([&] { return preview->isVisible(); }));
    const std::vector<std::string> documentLines = preview->preview().Lines();
    ASSERT_FALSE(documentLines.empty());
    EXPECT_EQ(memoText(preview).substr(0, documentLines[0].size()), documentLines[0]);
    gui.dialogs.answer(true);
    gui.dialogs.questions.clear();
    click(preview, "Button1");
    processEvents();
    ASSERT_EQ(gui.dialogs.questions.size(), 1u);
    EXPECT_EQ(gui.dialogs.questions[0].text.rfind("Vytištěním dojde k uzavření dokladu.", 0), 0u);
    EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
    const std::string afterDocument = printers.receipt();
    ASSERT_FALSE(afterDocument.empty()) << "nothing reached the printer";
    for (const std::string& line : documentLines)
        EXPECT_NE(afterDocument.find(PrevedNaCP852(line) + "\r\n"), std::string::npos) << line;
    // The returned packaging and the payment as the printer received them: "Vrácené obaly:" in code page 852.
    EXPECT_NE(afterDocument.find("Vr\xA0"
                                 "cen\x82 obaly:\r\n"),
              std::string::npos);
    EXPECT_NE(afterDocument.find("777.00\r\n"), std::string::npos);
    EXPECT_TRUE(closedOnDisk(gui, cislo));
    EXPECT_GT(documentOnDisk(gui, cislo, "DatTisku").sum, 0);
    if (preview->isVisible())
        click(preview, "Button2");
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(activate(menu));
    EXPECT_FALSE(control<QPushButton>(menu, "Button3")->isEnabled()); // a closed document takes no more cash

    // Back to the main menu through the list.
    click(menu, "Button6");
    ASSERT_TRUE(waitFor([&] { return !menu->isVisible(); }));
    click(list, "Button2");
    ASSERT_TRUE(waitFor([&] { return !list->isVisible(); }));
    ASSERT_TRUE(activate(main));
    EXPECT_EQ(control<QLabel>(main, "Label1")->text().trimmed(),
              QString::fromUtf8("Rozpiska číslo: ") + QString::number(kRouteSheet));
    EXPECT_TRUE(control<QPushButton>(main, "Button1")->isEnabled());

    // End of the route: both summaries through the preview, each adding its heading to the printer's file. The
    // packaging summary closes every document and says so.
    SCOPED_TRACE("summaries");
    struct Summary {
        const char* entry;
        const char* caption;
        const char* heading;      // the first line
        const char* headingCp852; // the same line as the printer receives it
        bool closesAll;
    } summaries[] = {
        {"Button4", "Tisk souhrnu vrácených obalů", "Seznam vrácených obalů",
         "Seznam vr\xA0"
         "cen\xEC"
         "ch obal\x85",
         true},
        {"Button5", "Tisk rozpisky s platbami", "Výběr hotovosti za rozpisku:",
         "V\xEC"
         "b\xD8"
         "r hotovosti za rozpisku:",
         false},
    };
    std::size_t printedBefore = afterDocument.size();
    for (const Summary& summary : summaries) {
        SCOPED_TRACE(summary.entry);
        EXPECT_EQ(control<QPushButton>(main, summary.entry)->text(), QString::fromUtf8(summary.caption));
        click(main, summary.entry);
        ASSERT_TRUE(waitFor([&] { return preview->isVisible(); }));
        const std::vector<std::string> lines = preview->preview().Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], summary.heading);
        EXPECT_EQ(memoText(preview).rfind(summary.heading, 0), 0u);
        gui.dialogs.boxes.clear();
        click(preview, "Button1");
        processEvents();
        const std::string printed = printers.receipt();
        ASSERT_GT(printed.size(), printedBefore);
        const std::string added = printed.substr(printedBefore);
        EXPECT_EQ(added.rfind(std::string(summary.headingCp852) + "\r\n", 0), 0u);
        for (const std::string& line : lines)
            EXPECT_NE(added.find(PrevedNaCP852(line) + "\r\n"), std::string::npos) << line;
        printedBefore = printed.size();
        if (summary.closesAll) {
            EXPECT_EQ(gui.dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Information, "Tisk souhrnu dokladů.",
                                                                    "Všechny doklady budou uzavřeny."}}));
            for (int r = 0; r < 3; ++r)
                EXPECT_TRUE(closedOnDisk(gui, documents->dataModel().text(r, "CisloDokl").toLongLong())) << r;
        } else {
            EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
        }
        if (preview->isVisible())
            click(preview, "Button2");
        ASSERT_TRUE(waitFor([&] { return !preview->isVisible(); }));
    }
    // The route-sheet summary lists the stop with its packaging credit and payment.
    EXPECT_NE(printers.receipt().find("900.00 / 777.00\r\n"), std::string::npos);

    // "Univerzální příjem obalů": a packaging receipt of its own, one packaging returned on it.
    SCOPED_TRACE("universal packaging receipt");
    ASSERT_TRUE(activate(main));
    click(main, "Button8");
    TNovyDoklForm* newDocument = app().NovyDoklForm;
    ASSERT_TRUE(waitFor([&] { return newDocument->isVisible(); }));
    ASSERT_TRUE(activate(newDocument));
    EXPECT_EQ(newDocument->windowTitle(), QString::fromUtf8("Příjem obalů"));
    EXPECT_EQ(control<QLabel>(newDocument, "Label1")->text(), QString::fromUtf8("Příjem obalů"));
    EXPECT_TRUE(control<QLineEdit>(newDocument, "Edit3")->isHidden()); // no amount on a packaging receipt
    auto* number = control<QLineEdit>(newDocument, "Edit1");
    ASSERT_TRUE(number);
    if (number->isEnabled() && number->text().isEmpty())
        QTest::keyClicks(number, "970001");
    const long long receiptNumber = number->text().toLongLong();
    ASSERT_GT(receiptNumber, 0);
    QTest::keyClicks(control<QLineEdit>(newDocument, "Edit2"), "Vratky");
    click(newDocument, "Button1");
    ASSERT_TRUE(waitFor([&] { return returned->isVisible(); }));
    EXPECT_FALSE(newDocument->isVisible());
    ASSERT_TRUE(activate(returned));
    EXPECT_EQ(control<QLabel>(returned, "Label1")->text(),
              QString::fromUtf8("Doklad: ") + QString::number(receiptNumber));
    ASSERT_GT(rows->dataModel().rowCount(), 0);
    int receiptRow = -1;
    for (int r = 0; r < rows->dataModel().rowCount(); ++r) {
        EXPECT_EQ(rows->dataModel().text(r, "CisloDokl"), QString::number(receiptNumber));
        if (rows->dataModel().text(r, "Kod").toStdString() == kod)
            receiptRow = r;
    }
    ASSERT_GE(receiptRow, 0) << kod << " has no row on the packaging receipt";
    typeReturned(rows, receiptRow, "3");
    EXPECT_EQ(rows->dataModel().text(receiptRow, "Vraceno"), "3");
    click(returned, "Button2");
    EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
    EXPECT_EQ(documentOnDisk(gui, receiptNumber, "TypDokladu").sum, 997);
    EXPECT_NEAR(documentOnDisk(gui, receiptNumber, "ZaObaly").sum, 3 * cena, 0.001);
    for (QWidget* form : std::initializer_list<QWidget*>{menu, list})
        if (form->isVisible())
            form->close();
    ASSERT_TRUE(waitFor([&] { return !menu->isVisible() && !list->isVisible(); }));

    // Evening: "Přenosy dat" -> "Odeslat data", Start.
    SCOPED_TRACE("upload");
    ASSERT_TRUE(activate(main));
    click(main, "Button6");
    ASSERT_TRUE(waitFor([&] { return transfers->isVisible(); }));
    EXPECT_TRUE(control<QPushButton>(transfers, "Button2")->isEnabled());
    TPosliDataForm* upload = app().PosliDataForm;
    std::string uploadCaption, uploadStatus;
    whenIdle([&] {
        ASSERT_TRUE(upload->isVisible());
        click(upload, "Button1");
        uploadCaption = control<QLabel>(upload, "Label2")->text().toStdString();
        uploadStatus = control<QLabel>(upload, "Label3")->text().toStdString();
        EXPECT_FALSE(control<QPushButton>(upload, "Button1")->isEnabled());
        click(upload, "Button2");
    });
    click(transfers, "Button2");
    EXPECT_FALSE(upload->isVisible());
    EXPECT_EQ(uploadCaption, "Odeslání rozpisky: Rozp4321.XPR");
    EXPECT_EQ(uploadStatus, "Všechny rozpisky byly odeslány.");
    EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
    click(transfers, "Button4");
    ASSERT_TRUE(waitFor([&] { return !transfers->isVisible(); }));

    // One file per company with documents, named after the route sheet: company 1 has the route sheet's documents,
    // and the packaging receipt went to it too, as the new-document form proposes the route sheet's company.
    const std::vector<std::string> names = server.inboxNames();
    EXPECT_EQ(names.size(), 1u) << server.log();
    ASSERT_FALSE(names.empty()) << server.log();
    std::string arrived;
    for (const std::string& name : names) {
        EXPECT_TRUE(name.starts_with("Rozp4321") && name.ends_with(".XPR")) << name;
        const std::string file = TempDir::read(server.inbox() / name);
        EXPECT_NE(file.find("          <Cislo>4321</Cislo>\r\n          <IDRidice>R07</IDRidice>\r\n"),
                  std::string::npos)
            << name;
        arrived += file;
    }
    EXPECT_NE(server.log().find("SENDFILE Rozp4321.XPR"), std::string::npos);
    // The stop's document with its payment and returned packaging, and the packaging receipt with its row.
    const auto element = [&](long long cislo) {
        const std::size_t at = arrived.find("<CisloDokl>" + std::to_string(cislo) + "</CisloDokl>");
        if (at == std::string::npos)
            return std::string();
        return arrived.substr(at, arrived.find("</Doklad>", at) - at);
    };
    const std::string stop = element(cislo);
    ASSERT_FALSE(stop.empty()) << arrived;
    EXPECT_NE(stop.find("<Zaplaceno>777</Zaplaceno>"), std::string::npos) << stop;
    EXPECT_NE(stop.find("<Kod>" + kod + "</Kod>"), std::string::npos) << stop;
    EXPECT_NE(stop.find("<Vraceno>2</Vraceno>"), std::string::npos) << stop;
    const std::string receipt = element(receiptNumber);
    ASSERT_FALSE(receipt.empty()) << arrived;
    EXPECT_NE(arrived.find("<TypDokladu>997</TypDokladu>\r\n            <CisloDokl>" + std::to_string(receiptNumber)),
              std::string::npos);
    EXPECT_NE(receipt.find("<Kod>" + kod + "</Kod>"), std::string::npos) << receipt;
    EXPECT_NE(receipt.find("<Vraceno>3</Vraceno>"), std::string::npos) << receipt;

    // The route sheet is sent: the main menu offers no new documents and the transfers menu no second upload.
    ASSERT_TRUE(activate(main));
    click(main, "Button6");
    ASSERT_TRUE(waitFor([&] { return transfers->isVisible(); }));
    EXPECT_FALSE(control<QPushButton>(transfers, "Button2")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(transfers, "Button1")->isEnabled());
    click(transfers, "Button4");
    ASSERT_TRUE(waitFor([&] { return !transfers->isVisible(); }));
    ASSERT_TRUE(activate(main));
    EXPECT_FALSE(control<QPushButton>(main, "Button8")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(main, "Button2")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(main, "Button4")->isEnabled());
}

} // namespace
} // namespace rozpisky::test
