// rozpisky-tool's document posts killed at every file operation, or failing at one: the next start finds the tables
// in agreement and every post that had finished still there.
#include "DocumentTables.h"
#include "documents/KeyFilters.h"

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <sys/wait.h>
#include <tuple>
#include <vector>

namespace rozpisky::test {
namespace {

// Runs rozpisky-tool over `dir` with extra environment variables ("NAME=value ..." for the shell).
ToolRun runWithEnv(const TempDir& dir, const std::string& env, const std::string& args) {
    const auto errFile = dir.path().parent_path() / (dir.path().filename().string() + ".err");
    const std::string command = "env " + env + " '" + ROZPISKY_BIN_DIR + "/rozpisky-tool' --dir '" +
                                dir.path().string() + "' " + args + " >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    std::string err = TempDir::read(errFile);
    std::filesystem::remove(errFile);
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL))
        return {-SIGKILL, "", err};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", err};
}

// The number of file operations a run makes (the table layer's own count).
long long operations(const TempDir& dir, const std::string& args, const std::string& env = "") {
    const auto countFile = dir.path().parent_path() / (dir.path().filename().string() + ".count");
    const ToolRun run = runWithEnv(dir, env + " ROZPISKY_FAULT_COUNT_FILE='" + countFile.string() + "'", args);
    EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
    const std::string text = TempDir::read(countFile);
    std::filesystem::remove(countFile);
    return std::stoll(text);
}

// What the files say after a start-up, and whether the figures that move together agree:
//  - every document's ZaObaly = the sum of Vraceno x CenaKAR over its returned rows;
//  - every account row's Vraceno = its value at the start (`startAccount`) + the returned quantities of that
//    customer and code (the 997 receipts' rows, AdresaID -1, summed over all account rows of the code);
//  - the numbering counter is past every automatic number stored (route sheet 1234567: numbers 4567NNN).
struct Files {
    std::map<long long, double> zaObaly;    // per document number
    std::map<long long, double> rowsSum;    // per document number
    std::map<std::string, double> account;  // "AdresaID/Kod" -> summed Vraceno
    std::map<std::string, double> returned; // "AdresaID/Kod" -> summed returned Vraceno
    std::map<long long, double> zaplaceno;
    std::map<long long, bool> uzavren;    // per document number
    std::map<long long, double> datTisku; // per document number
    long long counter = 0;
    long long highestAutomatic = 0;

    explicit Files(const TempDir& dir) {
        dbf::Table d(dir.file("DBDoklad.dbf").string());
        d.open();
        for (d.first(); !d.eof(); d.next()) {
            const long long cislo = d.asInteger("CisloDokl");
            zaObaly[cislo] = d.asFloat("ZaObaly");
            rowsSum[cislo] += 0;
            zaplaceno[cislo] = d.asFloat("Zaplaceno");
            uzavren[cislo] = d.asBoolean("Uzavren");
            datTisku[cislo] = d.asFloat("DatTisku");
            if (cislo / 1000 == 4567)
                highestAutomatic = std::max(highestAutomatic, cislo % 1000);
        }
        dbf::Table r(dir.file("DBVraceneObaly.dbf").string());
        r.open();
        for (r.first(); !r.eof(); r.next()) {
            rowsSum[r.asInteger("CisloDokl")] += r.asFloat("Vraceno") * r.asFloat("CenaKAR");
            returned[r.asString("AdresaID") + "/" + r.asString("Kod")] += r.asFloat("Vraceno");
        }
        dbf::Table k(dir.file("DBObalKonto.dbf").string());
        k.open();
        for (k.first(); !k.eof(); k.next())
            account[k.asString("AdresaID") + "/" + k.asString("Kod")] += k.asFloat("Vraceno");
        const std::string ini =
            std::filesystem::exists(dir.file("Rozpisky.ini")) ? TempDir::read(dir.file("Rozpisky.ini")) : "";
        const auto at = ini.find("AutomatickeCislovaniNovychDokladu=");
        if (at != std::string::npos)
            counter = std::stoll(ini.substr(at + std::string("AutomatickeCislovaniNovychDokladu=").size()));
    }

    void expectAgreement(const std::string& where) const {
        for (const auto& [cislo, value] : zaObaly)
            EXPECT_NEAR(value, rowsSum.at(cislo), 0.005) << where << ": ZaObaly of " << cislo;
        for (const auto& [key, value] : returned)
            EXPECT_NEAR(account.count(key) ? account.at(key) : 0, value, 1e-9) << where << ": account " << key;
        EXPECT_GE(counter, highestAutomatic) << where << ": the counter is behind a stored number";
    }
};

// A route of two customer documents with one packaging type; a return of 2 on 1001 has finished (exit 0)
// before every operation under test. Its figures: 1001 ZaObaly 20, account 5/PREP 2.
class DocumentCrash : public ::testing::Test {
protected:
    DocumentCrash() {
        t.addRouteSheet(1234567, false);
        t.addAddress(5, "U Lípy");
        t.addPackType(prep);
        t.addPackType({"LAH", "Láhev", 3.5, "ks", 21, 0, 2});
        t.addAccountRow(5, prep, 10, 0);
        t.addDocument({.CisloDokl = 1001, .Celkem = 1000.40, .ZaokrNew = -0.40, .Poradi = 1});
        t.addReturnedRow(prep, 0);
        t.addDocument({.CisloDokl = 1002, .Celkem = 500, .Poradi = 2});
        t.addReturnedRow(prep, 0);
        for (dbf::Table* table :
             {&t.DBRozpiska, &t.DBObalKonto, &t.DBAdresy, &t.DBDoklad, &t.DBDoklDPH, &t.DBObaly, &t.DBVraceneObaly})
            table->close();
        const ToolRun first = runToolIn(t.dir, "return 1001 PREP 2");
        EXPECT_EQ(first.exitCode, 0) << first.err;
    }

    // Kills `args` at every file operation it makes (start-up and shutdown included), then starts the program
    // (rozpisky-tool list) and checks the tables; `check` sees each recovered state.
    // `env` goes to every run of `args` ("NAME=value ...").
    void killEverywhere(const std::string& args, const std::function<void(const Files&, bool done)>& check,
                        const std::string& env = "") {
        const long long startup = operations(t.dir, "list");
        TempDir probe;
        TempDir::copyFiles(t.dir.path(), probe.path());
        const long long total = operations(probe, args, env);
        ASSERT_GT(total, startup) << args;
        int kills = 0;
        for (long long n = 1; n <= total; ++n) {
            TempDir run;
            TempDir::copyFiles(t.dir.path(), run.path());
            const ToolRun killed = runWithEnv(run, env + " ROZPISKY_FAULT_KILL_AT=" + std::to_string(n), args);
            const bool done = killed.exitCode == 0;
            kills += killed.exitCode == -SIGKILL;
            const ToolRun start = runToolIn(run, "list");
            ASSERT_EQ(start.exitCode, 0) << args << " killed at " << n << ": " << start.err;
            const Files files(run);
            files.expectAgreement(args + " killed at " + std::to_string(n));
            EXPECT_NEAR(files.zaObaly.at(1001), 20, 1e-9) << "the finished return is still there";
            check(files, done);
        }
        EXPECT_GT(kills, 10) << args << ": operations " << startup << ".." << total;
    }

    DocumentTables t;
    PackType prep{"PREP", "Přepravka", 10, "ks", 21, 0, 1};
};

TEST_F(DocumentCrash, KilledReturnLeavesDocumentAndAccountTogether) {
    killEverywhere("return 1002 PREP 3", [](const Files& f, bool done) {
        // Either before (0) or after (3 x 10 = 30), never the account without the row.
        EXPECT_TRUE(std::fabs(f.zaObaly.at(1002)) < 1e-9 || std::fabs(f.zaObaly.at(1002) - 30) < 1e-9)
            << f.zaObaly.at(1002);
        if (done) {
            EXPECT_NEAR(f.zaObaly.at(1002), 30, 1e-9);
        }
    });
}

TEST_F(DocumentCrash, KilledPaymentIsWhollyThereOrNot) {
    killEverywhere("pay 1002 500", [](const Files& f, bool done) {
        EXPECT_TRUE(f.zaplaceno.at(1002) == 0 || std::fabs(f.zaplaceno.at(1002) - 500) < 1e-9);
        if (done) {
            EXPECT_NEAR(f.zaplaceno.at(1002), 500, 1e-9);
        }
    });
}

TEST_F(DocumentCrash, KilledUniversalReceiptKeepsAllItsRowsOrNone) {
    // Counter 0: the receipt is 4567001 with a zero row and an account row (AdresaID -1) per packaging type.
    killEverywhere("new 997 --note Vratky", [](const Files& f, bool done) {
        const bool stored = f.zaObaly.count(4567001) > 0;
        EXPECT_EQ(stored, f.returned.count("-1/PREP") > 0 && f.returned.count("-1/LAH") > 0);
        EXPECT_EQ(stored, f.account.count("-1/PREP") > 0 && f.account.count("-1/LAH") > 0);
        if (done) {
            EXPECT_TRUE(stored);
        }
    });
}

// Cash documents: the document is there with its amount or not at all, and the counter has passed its number.
TEST_F(DocumentCrash, KilledCashDocumentIsWhollyThereOrNot) {
    const struct {
        const char* args;
        double amount;
    } cases[] = {{"new 998 --note Nafta --amount 350.50", 350.50}, {"new 999 --note Hotovost --amount 120", 120}};
    for (const auto& c : cases) {
        killEverywhere(c.args, [&](const Files& f, bool done) {
            const bool stored = f.zaplaceno.count(4567001) > 0;
            if (stored) {
                EXPECT_NEAR(f.zaplaceno.at(4567001), c.amount, 1e-9) << c.args;
                EXPECT_GE(f.counter, 1) << c.args;
            }
            if (done) {
                EXPECT_TRUE(stored) << c.args;
            }
        });
    }
}

// Printing a document through the preview with "close" confirmed: the closing and the print moment are stored
// together (closed and printed) or not at all (open, never printed).
TEST_F(DocumentCrash, KilledPrintAndCloseClosesAndDatesTogether) {
    TempDir printer;
    printer.write("BT_PrinterCore.ini", "[Printer]\nDevice=file:" + printer.file("receipt.prn").string() + "\n");
    t.dir.write("Rozpisky.cfg", "<K><BTPrinter>TRUE</BTPrinter><PocetKopiiDokladu>1</PocetKopiiDokladu></K>");
    const std::string env = "BT_PRINTERCORE_CONFIG='" + printer.file("BT_PrinterCore.ini").string() + "'";
    killEverywhere(
        "--yes print 1001 --printer",
        [](const Files& f, bool done) {
            EXPECT_EQ(f.uzavren.at(1001), f.datTisku.at(1001) > 0) << "closed without its print moment or back";
            if (done) {
                EXPECT_TRUE(f.uzavren.at(1001));
            }
            EXPECT_FALSE(f.uzavren.at(1002)) << "only the printed document closes";
        },
        env);
}

// The bytes of every table and memo file of a program directory, by file name.
std::map<std::string, std::string> tableBytes(const TempDir& dir) {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".dbf" || ext == ".dbt" || ext == ".DBF" || ext == ".DBT")
            bytes[entry.path().filename().string()] = TempDir::read(entry.path());
    }
    return bytes;
}

// One operation of the write-error test: its command, the form's messages, and how its result shows in the files.
struct FailingOperation {
    std::string name;
    std::string args;
    std::vector<std::string> messages; // one of them is on stderr after a failure inside the operation
    std::function<bool(const Files&)> stored;
    // A step of its own that the operation runs first and that may stay stored when a later write fails (the print
    // preview's corrections of the document before "Tisk"); empty for none.
    std::string firstStep = "";
};

void PrintTo(const FailingOperation& op, std::ostream* os) {
    *os << op.args;
}

const FailingOperation kFailingOperations[] = {
    {"Return",
     "return 1002 PREP 3",
     {"[Vrácení obalů] ", "[Ukládání dokladu] Při ukládání došlo k chybě."},
     [](const Files& f) { return std::fabs(f.zaObaly.at(1002) - 30) < 1e-9; }},
    {"Pay",
     "pay 1002 500",
     {"[Příjem hotovosti.] Uvedená částka se nepovedla uložit."},
     [](const Files& f) { return std::fabs(f.zaplaceno.at(1002) - 500) < 1e-9; }},
    {"New997",
     "new 997 --note Vratky",
     {"[Vytvoření nového dokladu.] Chyba: "},
     [](const Files& f) { return f.zaObaly.count(4567001) > 0 && f.account.count("-1/PREP") > 0; }},
    {"New998",
     "new 998 --note Nafta --amount 350.50",
     {"[Vytvoření nového dokladu.] Chyba: "},
     [](const Files& f) { return f.zaplaceno.count(4567001) > 0; }},
    {"New999",
     "new 999 --note Hotovost --amount 120",
     {"[Vytvoření nového dokladu.] Chyba: "},
     [](const Files& f) { return f.zaplaceno.count(4567001) > 0; }},
    {"PrintAndClose",
     "--yes print 1001 --printer",
     {"[Tisk] Chyba: ", "[Tisk dokladu] Chyba: "},
     [](const Files& f) { return f.uzavren.at(1001) && f.datTisku.at(1001) > 0; },
     "print 1001"},
};

// Every write, sync, truncate, rename and removal of an operation failing in turn (one run each; with `onward` the
// disk stays broken from there on, so that the rollback fails too and the next start-up finishes it). A run that
// exits 0 has stored the operation wholly. A run that fails exits 1 with the form's message on stderr (its box);
// after it (and, for a broken disk, a start-up) every table file is byte for byte as before, or, when the failure
// came after the operation was stored, the operation is wholly stored. Either way the tables agree, and the
// operation run again afterwards stores it under the same number (a failed new document gives its number back).
class DocumentWriteError : public DocumentCrash,
                           public ::testing::WithParamInterface<std::tuple<FailingOperation, bool>> {};

TEST_P(DocumentWriteError, FailedOperationKeepsWhatWasStored) {
    const auto& [op, onward] = GetParam();
    TempDir printer;
    printer.write("BT_PrinterCore.ini", "[Printer]\nDevice=file:" + printer.file("receipt.prn").string() + "\n");
    t.dir.write("Rozpisky.cfg", "<K><BTPrinter>TRUE</BTPrinter><PocetKopiiDokladu>1</PocetKopiiDokladu></K>");
    const std::string env = "BT_PRINTERCORE_CONFIG='" + printer.file("BT_PrinterCore.ini").string() + "'";
    const std::map<std::string, std::string> before = tableBytes(t.dir);
    // The start-up's own writes come first (a failure there is the start-up's to report, in its box).
    const long long startup = operations(t.dir, "list", env);
    TempDir probe;
    TempDir::copyFiles(t.dir.path(), probe.path());
    const long long total = operations(probe, op.args, env);
    std::map<std::string, std::string> afterFirstStep = before;
    if (!op.firstStep.empty()) {
        TempDir prepared;
        TempDir::copyFiles(t.dir.path(), prepared.path());
        ASSERT_EQ(runWithEnv(prepared, env, op.firstStep).exitCode, 0) << op.firstStep;
        afterFirstStep = tableBytes(prepared);
    }
    const std::string fault =
        onward ? " ROZPISKY_FAULT_FAIL_ONWARD=1 ROZPISKY_FAULT_FAIL_AT=" : " ROZPISKY_FAULT_FAIL_AT=";
    int failedUnchanged = 0;
    int journalsLeft = 0; // runs whose rollback failed too and left the journal to the start-up
    for (long long n = 1; n <= total; ++n) {
        const std::string where = op.args + ", failing operation " + std::to_string(n) + (onward ? " onward" : "");
        TempDir run;
        TempDir::copyFiles(t.dir.path(), run.path());
        const ToolRun failed = runWithEnv(run, env + fault + std::to_string(n), op.args);
        if (onward) {
            journalsLeft += std::filesystem::exists(run.file("Rozpisky.jnl"));
            const ToolRun start = runWithEnv(run, env, "list");
            ASSERT_EQ(start.exitCode, 0) << where << ", the start-up after it: " << start.err;
        }
        EXPECT_FALSE(std::filesystem::exists(run.file("Rozpisky.jnl"))) << where;
        const Files after(run);
        after.expectAgreement(where);
        const bool stored = op.stored(after);
        if (failed.exitCode == 0) {
            EXPECT_TRUE(stored) << where;
            continue;
        }
        EXPECT_EQ(failed.exitCode, 1) << where << ": " << failed.err;
        if (stored)
            continue;
        ++failedUnchanged;
        if (n > startup)
            EXPECT_TRUE(std::any_of(op.messages.begin(), op.messages.end(),
                                    [&](const std::string& m) { return failed.err.find(m) != std::string::npos; }))
                << where << ": " << failed.err;
        const std::map<std::string, std::string> bytes = tableBytes(run);
        EXPECT_TRUE(bytes == before || bytes == afterFirstStep) << where << ": a table file changed";
        const ToolRun again = runWithEnv(run, env, op.args);
        EXPECT_EQ(again.exitCode, 0) << where << ", run again: " << again.err;
        EXPECT_TRUE(op.stored(Files(run))) << where << ", run again";
    }
    EXPECT_GT(failedUnchanged, 2) << op.args << ": " << total << " operations";
    if (onward) {
        EXPECT_GT(journalsLeft, 0) << op.args << ": no run left its rollback to the start-up";
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, DocumentWriteError,
                         ::testing::Combine(::testing::ValuesIn(kFailingOperations), ::testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + (std::get<1>(info.param) ? "DiskStaysBroken" : "");
                         });

} // namespace
} // namespace rozpisky::test
