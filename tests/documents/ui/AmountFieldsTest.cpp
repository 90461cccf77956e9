// The amount and quantity fields of the entry forms take "," and "." alike as the decimal mark, whatever the
// device's separator, and refuse any other text with the form's message before anything is stored.
#include "EntryFormsFixture.h"
#include "documents/ui/TDBGrid.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// Sets the device's decimal separator of the data module for one case and puts the old one back.
class DeviceSeparator {
public:
    DeviceSeparator(TDataModule1& dm, const char* separator) : fs_(dm.formatSettings()), old_(fs_.decimalSeparator) {
        fs_.decimalSeparator = separator;
    }
    ~DeviceSeparator() { fs_.decimalSeparator = old_; }
    DeviceSeparator(const DeviceSeparator&) = delete;
    DeviceSeparator& operator=(const DeviceSeparator&) = delete;

private:
    FormatSettings& fs_;
    std::string old_;
};

// Typed texts and what must be stored from them; nullopt: refused, nothing stored, the form stays open.
struct Typed {
    const char* text;
    std::optional<double> stored;
};
const Typed kTyped[] = {
    {"50,5", 50.5},
    {"50.5", 50.5},
    {"1200", 1200},
    {" 7,25 ", 7.25},
    {"12a50,5.5", std::nullopt}, // never 12505.5
    {"1,200.5", std::nullopt},
    {"5,,5", std::nullopt},
    {"-", std::nullopt},
};

// Document 1001 of 1250.30 with 50 of packaging and -0.30 rounding (1200 due), nothing paid before the route.
TEST(AmountFields, CashReceiptStoresTheTypedAmountOrRefusesIt) {
    for (const char* separator : {".", ","}) {
        for (const Typed& c : kTyped) {
            SCOPED_TRACE(std::string("device '") + separator + "', typed '" + c.text + "'");
            EntryForms f;
            DeviceSeparator device(f.dm(), separator);
            f.addAddress(5, "U Lípy");
            f.addDocument({.Celkem = 1250.30, .ZaObaly = 50, .ZaokrNew = -0.30});
            TPrijemHotForm* form = f.app().PrijemHotForm;
            form->ZobrazitFormular();
            processEvents();
            auto* edit = child<QLineEdit>(form, "Edit1");
            ASSERT_NE(edit, nullptr);
            edit->clear();
            QTest::keyClicks(edit, QString::fromUtf8(c.text));
            f.gui.dialogs.answer(true); // "Pokračovat?" when the amount is not what is due
            child<QPushButton>(form, "Button1")->click();
            processEvents();

            if (c.stored) {
                EXPECT_NEAR(f.documentField(1001, "Zaplaceno"), *c.stored, 1e-9);
                EXPECT_FALSE(form->isVisible());
                EXPECT_TRUE(f.gui.dialogs.boxes.empty());
            } else {
                EXPECT_EQ(f.documentField(1001, "Zaplaceno"), 0);
                EXPECT_EQ(f.documentField(1001, "DatZaplace"), 0);
                ASSERT_EQ(f.gui.dialogs.boxes.size(), 1u);
                EXPECT_EQ(f.gui.dialogs.boxes[0],
                          (RecordedBox{BoxKind::Warning, "Příjem hotovosti.", "Uvedená částka se nepovedla uložit."}));
                EXPECT_TRUE(form->isVisible()) << "the driver corrects the amount in the open form";
                EXPECT_EQ(edit->text(), QString::fromUtf8(c.text)) << "the typed text is kept";
                EXPECT_TRUE(f.gui.dialogs.questions.empty());
                form->close();
            }
        }
    }
}

// A quantity typed into the returned-packaging grid: PREP at 10 Kč a crate on document 1001 of 1000.
TEST(AmountFields, PackagingGridStoresTheTypedQuantityOrRefusesIt) {
    const PackType prep{"PREP", "Přepravka", 10, "ks", 21, 0, 1};
    for (const char* separator : {".", ","}) {
        for (const Typed& c : kTyped) {
            SCOPED_TRACE(std::string("device '") + separator + "', typed '" + c.text + "'");
            EntryForms f;
            DeviceSeparator device(f.dm(), separator);
            f.addAddress(5, "U Lípy");
            f.addPackType(prep);
            f.addDocument({.Celkem = 100000});
            f.addReturnedRow(prep, 0);
            f.addAccountRow(5, prep, 100000, 0);
            f.gotoDocument(1001);
            TVraceneObalyForm* form = f.app().VraceneObalyForm;
            form->Otevrit();
            showActive(form);
            processEvents();
            auto* grid = child<TDBGrid>(form, "DBGrid1");
            ASSERT_NE(grid, nullptr);
            grid->setFocus();
            grid->setCurrentIndex(grid->dataModel().index(0, 0));
            const QString text = QString::fromUtf8(c.text).trimmed();
            QTest::keyClick(grid, text.at(0).toLatin1());
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, grid) << "no editor opened";
            QTest::keyClicks(editor, text.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            processEvents();

            // Stored quantity q moves the document's packaging credit by q x 10 Kč.
            const double q = c.stored.value_or(0);
            EXPECT_NEAR(f.returned(1001, "PREP").sum, q, 1e-9);
            EXPECT_NEAR(f.documentField(1001, "ZaObaly"), q * 10, 1e-9);
            EXPECT_EQ(f.gui.dialogs.boxes.empty(), c.stored.has_value());
            form->close();
        }
    }
}

} // namespace
} // namespace rozpisky::test
