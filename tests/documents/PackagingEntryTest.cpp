// Tests of opening and closing the returned-packaging entry: filter, order, editability, diagnostic lines, sum.
#include "documents/PackagingEntry.h"
#include "DocumentTables.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

using documents::PackagingEntry;

// The two documents differ only in CisloDokl, so the filter must pick document 2 alone. Automatic
// filling is on, so the single packaging type yields one row.
TEST(PackagingEntry, OpeningLogsEveryStepAndFiltersTheDocument) {
    DocumentTables t;
    t.konfigurace.AutomatickyDoplnitObalyVDokladu = true;
    t.addRouteSheet(1, false);
    t.addPackType({"PREP", "Přepravka", 10, "ks", 21, 0, 1});
    t.addDocument({.CisloDokl = 1, .Celkem = 100});
    t.addDocument({.CisloDokl = 2, .Celkem = 100});
    t.gotoDocument(2);
    PackagingEntry entry(t.context, *t.rules);
    std::vector<std::string> order;
    // Each callback records its turn; "show busy" would mean the hourglass was still on when the
    // form was shown.
    const auto& state = entry.open([&] { order.push_back("restore"); },
                                   [&] { order.push_back(t.dialogs.hourglassOn ? "show busy" : "show"); });
    EXPECT_EQ(order, (std::vector<std::string>{"restore", "show"}));
    EXPECT_EQ(state.title, "Doklad: 2");
    EXPECT_TRUE(state.ostatniObalyVisible);
    EXPECT_TRUE(state.calculatorVisible);
    EXPECT_FALSE(state.readOnly);
    EXPECT_EQ(t.DBVraceneObaly.filter(),
              "(CisloDokl = 2) and (Rok = 2026) and (TypDokladu = 1) and (Sklad = 1) and (Prijem = 0)");
    EXPECT_EQ(t.DBVraceneObaly.recordCount(), 1); // filled automatically
    // Nine lines: the announcement of the document, then eight numbered steps, each logging the
    // active index name.
    ASSERT_EQ(t.log.lines.size(), 9u);
    EXPECT_EQ(t.log.lines[0], "Zadava se vraceni obalu k dokladu 2");
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(t.log.lines[static_cast<size_t>(i)], "TMenuDokladForm - zadavani obalu " + std::to_string(i) +
                                                           " : DataModule1.DBVraceneObaly.IndexName >Poradi<");
    entry.formShow();
    EXPECT_EQ(t.log.lines.back(), "TVraceneObalyForm.FormShow : DataModule1.DBVraceneObaly.IndexName >Poradi<");
}

// Three cases: a closed document, a sent route sheet, and an open one with the menu bar shown.
// Only the first two lock, and a locked document gets no automatic rows.
TEST(PackagingEntry, LockedDocumentOpensReadOnlyWithoutFilling) {
    struct Case {
        bool uzavren, odeslano, menuBar;
    } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        DocumentTables t;
        t.konfigurace.AutomatickyDoplnitObalyVDokladu = true;
        t.konfigurace.ZobrazitMenu = c.menuBar;
        t.konfigurace.SouhrnVracenychObaluPodleIDFirmy = true;
        t.addRouteSheet(1, c.odeslano);
        t.addPackType({});
        t.addDocument({.Uzavren = c.uzavren});
        PackagingEntry entry(t.context, *t.rules);
        const auto& s = entry.open();
        const bool locked = c.uzavren || c.odeslano;
        EXPECT_EQ(s.readOnly, locked);
        EXPECT_EQ(s.calculatorVisible, !locked);
        EXPECT_FALSE(s.ostatniObalyVisible);
        EXPECT_EQ(t.DBVraceneObaly.recordCount(), locked ? 0 : 1);
        // Summing by company makes the entry switch DBVraceneObaly to the IDFirmyPoradi index in
        // every case.
        EXPECT_EQ(t.DBVraceneObaly.indexName(), "IDFirmyPoradi");
        EXPECT_FALSE(t.dialogs.hourglassOn);
    }
}

// The edit is still pending when close is called. Closing posts it, so ZaObaly becomes 3 x 10 =
// 30; since 1000 - 30 = 970 is already whole, ZaokrNew stays 0.
TEST(PackagingEntry, ClosingStoresAPendingEditAndLeavesARightCreditAlone) {
    DocumentTables t;
    PackType prep{"PREP", "Přepravka", 10, "ks", 21, 0, 1};
    t.addPackType(prep);
    t.addAccountRow(5, prep, 10, 0);
    t.addDocument({.Celkem = 1000});
    t.addReturnedRow(prep, 0);
    t.gotoDocument(1001);
    PackagingEntry entry(t.context, *t.rules);
    entry.open();
    entry.formShow();
    t.DBVraceneObaly.edit();
    t.DBVraceneObaly.setFloat("Vraceno", 3);
    const auto postsBefore = t.log.lines.size();
    entry.close();
    t.gotoDocument(1001);
    EXPECT_NEAR(t.DBDoklad.asFloat("ZaObaly"), 30, 1e-9);
    EXPECT_NEAR(t.DBDoklad.asFloat("ZaokrNew"), 0, 1e-9);
    EXPECT_NEAR(t.accountVraceno(5, "PREP"), 3, 1e-9);
    EXPECT_GT(t.log.lines.size(), postsBefore);
    EXPECT_EQ(t.log.lines.back(), "Zadavani ukonceno.");
    // Closing also drops the document filter from DBVraceneObaly.
    EXPECT_FALSE(t.DBVraceneObaly.filtered());
}

// The closing sum corrects a credit that disagrees with the rows, and the rounding with it: rows 3 x 3.50 =
// 10.50 on a document of 1000.40 (ZaokrNew -0.40) stored while the credit read 0; 1000.40 - 10.50 = 989.90
// rounds to 990, so ZaokrNew becomes +0.10 and 990 is due (the old reset left -0.40 and 989.50 due).
TEST(PackagingEntry, ClosingSumKeepsTheAmountDueWhole) {
    DocumentTables t;
    PackType lahev{"LAH", "Láhev", 3.5, "ks", 21, 0, 1};
    t.addPackType(lahev);
    t.addAccountRow(5, lahev, 10, 3);
    t.addDocument({.Celkem = 1000.40, .ZaokrNew = -0.40});
    t.addReturnedRow(lahev, 3);
    t.gotoDocument(1001);
    PackagingEntry entry(t.context, *t.rules);
    entry.open();
    entry.formShow();
    // Nothing is edited between open and close, so any change to ZaObaly comes from the closing
    // sum alone.
    entry.close();
    t.gotoDocument(1001);
    EXPECT_NEAR(t.DBDoklad.asFloat("ZaObaly"), 10.50, 1e-9);
    EXPECT_NEAR(t.DBDoklad.asFloat("ZaokrNew"), 0.10, 1e-9);
}

} // namespace
} // namespace rozpisky::test
