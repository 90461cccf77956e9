// The calculator run by the data module on a returned-packaging quantity: the value lands in the real table file,
// and a refused or impossible value leaves the record as it was.
#include "CalculatorGuiScript.h"
#include "GuiApp.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "calculator/ui/QtCalculator.h"
#include "calculator/ui/TNumoCalcButton.h"
#include "calculator/ui/TNumoCalculatorForm.h"
#include "platform/FormatSettings.h"
#include "shell/TDataModule1.h"
#include "store/dbf/DbfError.h"
#include "store/dbf/Table.h"

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace rozpisky {
namespace {

using test::insideCalculator;
using test::tap;

// A started data module with the Qt calculator (device decimal separator ","), two returned-packaging rows, and
// a form with a grid that the calculator focuses after "OK".
class PackagingGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets the device's decimal separator to "," so the calculator's decimal key and its
        // display use ','.
        fs.decimalSeparator = ",";
        dm = std::make_unique<TDataModule1>(dir.path(), dialogs, 240, 320, qtCalculatorWindowFactory(), fs);
        dm->DataModuleCreate();
        // DataModuleCreate must have built the calculator dialog and opened the returned-packaging
        // table, or nothing below is meaningful.
        ASSERT_NE(dm->KalkulackaDialog, nullptr);
        dbf::Table& t = dm->DBVraceneObaly;
        ASSERT_TRUE(t.isOpen());
        // Two rows, each with Vraceno 1, are posted so both are in the file before any test runs.
        for (const char* code : {"KEG50", "PREP20"}) {
            t.append();
            t.setString("Kod", code);
            t.setFloat("Vraceno", 1);
            t.post();
        }
        // Makes PREP20 the current row. KEG50 stays aside to prove that only the current row
        // changes.
        for (t.first(); !t.eof() && t.asString("Kod") != "PREP20";)
            t.next();
        ASSERT_EQ(t.asString("Kod"), "PREP20");

        // The widgets are parented to window and live as long as it does. Focus starts in the
        // search box, so a move of focus to the grid can be seen.
        auto* layout = new QVBoxLayout(&window);
        search = new QLineEdit(&window);
        grid = new QTableView(&window);
        grid->setObjectName("DBGrid1");
        layout->addWidget(search);
        layout->addWidget(grid);
        window.show();
        search->setFocus();
        // Lets the show and focus requests take effect before a test looks at focusWidget.
        test::processEvents();
    }
    void TearDown() override {
        // DataModuleDestroy runs only when SetUp got as far as creating the module.
        if (dm)
            dm->DataModuleDestroy();
    }

    // Vraceno of each row as a fresh opener of the file reads it.
    std::map<std::string, double> storedQuantities() const {
        // A separate Table on the same path reads only what has been written to the file, not the
        // edit buffer of DBVraceneObaly.
        dbf::Table reader(dm->DBVraceneObaly.path());
        reader.open();
        std::map<std::string, double> out;
        for (reader.first(); !reader.eof(); reader.next())
            out[reader.asString("Kod")] = reader.asFloat("Vraceno");
        return out;
    }

    test::TempDir dir;
    test::ScriptedDialogs dialogs;
    FormatSettings fs;
    std::unique_ptr<TDataModule1> dm;
    QWidget window;
    QLineEdit* search = nullptr;
    QTableView* grid = nullptr;
};

TEST_F(PackagingGrid, OkPutsTheResultIntoTheCurrentRowAndFocusesTheGrid) {
    dbf::Table& t = dm->DBVraceneObaly;
    EXPECT_FALSE(dm->KalkulackaDialog->hasWindow()) << "the window is built at the first run";
    insideCalculator([](TNumoCalculatorForm& form) {
        EXPECT_EQ(test::child<TNumoCalcButton>(&form, "KeyDecimal")->text(), ",");
        // 12,5 times 2 is 25. The script is queued before Spustit and runs once the modal loop is
        // waiting.
        tap(form, "12 Decimal 5 Multiply 2 Equals OK");
    });
    CalculatorDbfField vraceno(t, "Vraceno");
    ASSERT_TRUE(dm->KalkulackaDialog->Spustit(vraceno, focusOn(grid)));
    EXPECT_EQ(window.focusWidget(), grid);
    // The value sits in the row's edit buffer only; the file still holds 1 until t.post().
    EXPECT_EQ(t.state(), dbf::Table::State::Edit) << "the row is left for the grid to post";
    EXPECT_DOUBLE_EQ(t.asFloat("Vraceno"), 25.0);
    EXPECT_DOUBLE_EQ(storedQuantities()["PREP20"], 1.0) << "nothing is stored before the post";

    t.post();
    const auto stored = storedQuantities();
    EXPECT_DOUBLE_EQ(stored.at("PREP20"), 25.0);
    EXPECT_DOUBLE_EQ(stored.at("KEG50"), 1.0) << "only the current row changes";
}

TEST_F(PackagingGrid, EscAndAValueTooLargeForTheFieldLeaveTheRowAsItWas) {
    dbf::Table& t = dm->DBVraceneObaly;
    CalculatorDbfField vraceno(t, "Vraceno");

    insideCalculator([](TNumoCalculatorForm& form) { tap(form, "40 Esc"); });
    EXPECT_FALSE(dm->KalkulackaDialog->Spustit(vraceno, focusOn(grid)));
    EXPECT_EQ(t.state(), dbf::Table::State::Browse);
    EXPECT_EQ(window.focusWidget(), search);

    // Vraceno is N(12,2): at most 999999999.99. The grid may already be editing the row (its own editor) or not.
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "row being edited" : "row browsed");
        if (editing)
            t.edit();
        insideCalculator([](TNumoCalculatorForm& form) { tap(form, "99999999999 OK"); });
        try {
            dm->KalkulackaDialog->Spustit(vraceno, focusOn(grid));
            ADD_FAILURE() << "a value the field cannot hold was accepted";
        } catch (const dbf::DbfError& e) {
            EXPECT_NE(std::string(e.what()).find("Vraceno"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("DBVraceneObaly"), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.state(), editing ? dbf::Table::State::Edit : dbf::Table::State::Browse);
        EXPECT_DOUBLE_EQ(t.asFloat("Vraceno"), 1.0);
        EXPECT_EQ(window.focusWidget(), search);
        t.cancel();
    }
    EXPECT_DOUBLE_EQ(storedQuantities().at("PREP20"), 1.0);
}

TEST_F(PackagingGrid, ATableWithoutACurrentRowIsAClearError) {
    dbf::Table& t = dm->DBVraceneObaly;
    // The filter hides both rows, so there is no current row. Spustit must throw rather than write
    // anywhere, leaving the table in Browse.
    t.setFilter("Kod = \"NOTHING\"");
    t.setFiltered(true);
    ASSERT_TRUE(t.isEmpty());
    CalculatorDbfField vraceno(t, "Vraceno");
    insideCalculator([](TNumoCalculatorForm& form) { tap(form, "3 OK"); });
    EXPECT_THROW(dm->KalkulackaDialog->Spustit(vraceno), dbf::DbfError);
    EXPECT_EQ(t.state(), dbf::Table::State::Browse);
}

} // namespace
} // namespace rozpisky
