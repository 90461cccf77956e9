// A returned-packaging store survives the death of the process: document, row and account agree on the next start.
#include "DocumentTables.h"
#include "documents/KeyFilters.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace rozpisky::test {
namespace {

// The three figures as a fresh start reads them from the files.
struct OnDisk {
    double zaObaly = 0;
    double rowsCredit = 0;    // sum of Vraceno x CenaKAR of the document's rows
    double rowsReturned = 0;  // sum of Vraceno of the document's rows
    double accountReturned = 0;
};

OnDisk readBack(const std::filesystem::path& dir) {
    OnDisk r;
    dbf::Table doklad((dir / "DBDoklad.dbf").string());
    dbf::Table rows((dir / "DBVraceneObaly.dbf").string());
    dbf::Table konto((dir / "DBObalKonto.dbf").string());
    doklad.open();
    rows.open();
    konto.open();
    EXPECT_EQ(doklad.recordCount(), 1);
    r.zaObaly = doklad.asFloat("ZaObaly");
    documents::applyFilter(rows, documents::documentKeyFilter(doklad));
    for (rows.first(); !rows.eof(); rows.next()) {
        r.rowsCredit += rows.asFloat("Vraceno") * rows.asFloat("CenaKAR");
        r.rowsReturned += rows.asFloat("Vraceno");
    }
    documents::applyFilter(konto, "AdresaID = 5");
    for (konto.first(); !konto.eof(); konto.next())
        r.accountReturned += konto.asFloat("Vraceno");
    return r;
}

TEST(Durability, StoreFollowedByKillLeavesTheThreeFiguresInAgreement) {
    DocumentTables t;
    PackType prep{"PREP", "Přepravka", 10, "ks", 21, 0, 1};
    PackType lahev{"LAH", "Láhev", 3.5, "ks", 21, 0, 2};
    t.addPackType(prep);
    t.addPackType(lahev);
    t.addAccountRow(5, prep, 50, 0);
    t.addAccountRow(5, lahev, 50, 0);
    t.addDocument({.Celkem = 1000});
    t.addReturnedRow(prep, 0);
    t.addReturnedRow(lahev, 0);
    t.gotoDocument(1001);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        t.storeReturned("PREP", 4);
        t.storeReturned("LAH", 6);
        raise(SIGKILL);
        _exit(0); // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    const OnDisk r = readBack(t.dir.path());
    EXPECT_NEAR(r.zaObaly, 61, 1e-9);
    EXPECT_NEAR(r.rowsCredit, r.zaObaly, 1e-9);
    EXPECT_NEAR(r.rowsReturned, 10, 1e-9);
    EXPECT_NEAR(r.accountReturned, r.rowsReturned, 1e-9);
}

} // namespace
} // namespace rozpisky::test
