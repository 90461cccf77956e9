// The start-up's first step over a real program folder: an operation killed half-way is rolled back before the
// tables open, with one event-log line.
#include "store/Tabulky.h"
#include "store/dbf/TableTransaction.h"

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace rozpisky;
using rozpisky::test::RecordingLog;
using rozpisky::test::ScriptedDialogs;
using rozpisky::test::TempDir;

namespace {

std::string journalLine(const RecordingLog& log) {
    std::string found;
    for (const std::string& line : log.lines)
        if (line.find("zurnal") != std::string::npos)
            found += line + "\n";
    return found;
}

// The day's tables with document 7 (Celkem 100.00) and no returned packaging.
void prepare(const std::filesystem::path& folder) {
    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky t(folder, konfigurace, log, dialogs);
    t.VytvoritDbfSoubory(false);
    t.DBDoklad.append();
    t.DBDoklad.setInteger("CisloDokl", 7);
    t.DBDoklad.setFloat("Celkem", 100.0);
    t.DBDoklad.post();
}

TEST(ObnovaPoPreruseni, AKilledOperationIsRolledBackBeforeTheTablesOpen) {
    TempDir dir;
    prepare(dir.path());

    // A child changes the document and adds a returned-packaging row inside a transaction, then is killed.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            Konfigurace konfigurace;
            RecordingLog log;
            ScriptedDialogs dialogs;
            Tabulky t(dir.path(), konfigurace, log, dialogs);
            t.VytvoritDbfSoubory(false);
            dbf::TableTransaction tx(t.cestaZurnalu(), {&t.DBDoklad, &t.DBVraceneObaly});
            t.DBVraceneObaly.append();
            t.DBVraceneObaly.setInteger("CisloDokl", 7);
            t.DBVraceneObaly.setString("Kod", "KEG");
            t.DBVraceneObaly.post();
            t.DBDoklad.first();
            t.DBDoklad.edit();
            t.DBDoklad.setFloat("Celkem", 250.0);
            t.DBDoklad.post();
            ::raise(SIGKILL); // inside the transaction's scope: no rollback runs
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            ::_exit(3);
        }
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / Tabulky::kZurnal));

    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky t(dir.path(), konfigurace, log, dialogs);
    t.VytvoritDbfSoubory(false);
    EXPECT_EQ(journalLine(log), "Nedokoncena operace vracena zpet podle zurnalu: obnoveno souboru 2, useku 4.\n");
    // Useku: DBVraceneObaly's end-of-file byte and header bytes 0-11; DBDoklad's record and header bytes 0-11.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / Tabulky::kZurnal));
    EXPECT_EQ(t.DBVraceneObaly.physicalCount(), 0);
    t.DBDoklad.first();
    EXPECT_DOUBLE_EQ(t.DBDoklad.asFloat("Celkem"), 100.0);
    EXPECT_EQ(t.DBDoklad.physicalCount(), 1);

    // The next start finds nothing to do and says nothing about it.
    RecordingLog again;
    Tabulky t2(dir.path(), konfigurace, again, dialogs);
    t.DBDoklad.close();
    t.DBVraceneObaly.close();
    t2.ObnovitPoPreruseni();
    EXPECT_EQ(journalLine(again), "");
}

TEST(ObnovaPoPreruseni, AJournalTornBeforeItsFirstRecordIsRemovedWithoutTouchingTables) {
    TempDir dir;
    prepare(dir.path());
    const std::string doklad = TempDir::read(dir.path() / "DBDoklad.dbf");
    dir.write(Tabulky::kZurnal, "RZJOURNL\x01"); // killed while writing the header
    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky t(dir.path(), konfigurace, log, dialogs);
    t.VytvoritDbfSoubory(false);
    EXPECT_EQ(journalLine(log), "Nalezen zurnal nedokoncene operace bez zmen v tabulkach, smazan.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / Tabulky::kZurnal));
    t.DBDoklad.close();
    EXPECT_EQ(TempDir::read(dir.path() / "DBDoklad.dbf"), doklad);
}

} // namespace
