// A returned-packaging store survives the death of the process: document, row and account agree on the next start.
#include "DocumentTables.h"
#include "documents/DataModuleDocuments.h"
#include "documents/KeyFilters.h"
#include "documents/PackagingEntry.h"
#include "shell/TDataModule1.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace rozpisky::test {
namespace {

// The three figures as a fresh start reads them from the files.
struct OnDisk {
    double zaObaly = 0;
    double rowsCredit = 0;   // sum of Vraceno x CenaKAR of the document's rows
    double rowsReturned = 0; // sum of Vraceno of the document's rows
    double accountReturned = 0;
};

// Starts the data module over the directory, as the next run of the program does, and reads the figures.
OnDisk readAfterNextStart(const std::filesystem::path& dir) {
    SilentDialogs dialogs;
    TDataModule1 dm(dir, dialogs, 0, 0);
    dm.DataModuleCreate();
    dm.VytvoritIndexy();
    OnDisk r;
    dbf::Table& doklad = dm.DBDoklad;
    EXPECT_EQ(doklad.recordCount(), 1);
    doklad.first();
    r.zaObaly = doklad.asFloat("ZaObaly");
    documents::applyFilter(dm.DBVraceneObaly, documents::documentKeyFilter(doklad));
    for (dm.DBVraceneObaly.first(); !dm.DBVraceneObaly.eof(); dm.DBVraceneObaly.next()) {
        r.rowsCredit += dm.DBVraceneObaly.asFloat("Vraceno") * dm.DBVraceneObaly.asFloat("CenaKAR");
        r.rowsReturned += dm.DBVraceneObaly.asFloat("Vraceno");
    }
    documents::applyFilter(dm.DBObalKonto, "AdresaID = 5");
    for (dm.DBObalKonto.first(); !dm.DBObalKonto.eof(); dm.DBObalKonto.next())
        r.accountReturned += dm.DBObalKonto.asFloat("Vraceno");
    dm.DataModuleDestroy();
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
    for (dbf::Table* table :
         {&t.DBRozpiska, &t.DBObalKonto, &t.DBAdresy, &t.DBDoklad, &t.DBDoklDPH, &t.DBObaly, &t.DBVraceneObaly})
        table->close();

    // The child runs the program's way: start-up, the entry on the document, two stores, then it is killed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SilentDialogs dialogs;
        TDataModule1 dm(t.dir.path(), dialogs, 0, 0);
        dm.DataModuleCreate();
        dm.VytvoritIndexy();
        documents::DataModuleDocuments docs(dm);
        docs.gotoDocument("1001");
        documents::PackagingEntry entry(docs.context, docs.rules);
        entry.open();
        for (auto [kod, quantity] : {std::pair{"PREP", 4.0}, std::pair{"LAH", 6.0}}) {
            for (dm.DBVraceneObaly.first(); !dm.DBVraceneObaly.eof(); dm.DBVraceneObaly.next())
                if (dm.DBVraceneObaly.asString("Kod") == kod)
                    break;
            dm.DBVraceneObaly.edit();
            dm.DBVraceneObaly.setFloat("Vraceno", quantity);
            dm.DBVraceneObaly.post();
        }
        raise(SIGKILL);
        _exit(0); // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    const OnDisk r = readAfterNextStart(t.dir.path());
    EXPECT_NEAR(r.zaObaly, 61, 1e-9);
    EXPECT_NEAR(r.rowsCredit, r.zaObaly, 1e-9);
    EXPECT_NEAR(r.rowsReturned, 10, 1e-9);
    EXPECT_NEAR(r.accountReturned, r.rowsReturned, 1e-9);
}

} // namespace
} // namespace rozpisky::test
