// A route-sheet import killed at any moment: after the next start-up the program folder holds either the whole
// previous route sheet, with every entry the driver made, or the whole new one, and no table needs a repair.
#include "ImportFixture.h"
#include "RouteSheetGenerator.h"
#include "store/TableSetSwap.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rozpisky {
namespace {

namespace fs = std::filesystem;
using test::applicationFormat;

// The bytes of every file directly in a folder (the table files, the log, the settings), by name.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& dir) {
    Snapshot files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.is_regular_file())
            files[e.path().filename().string()] = test::TempDir::read(e.path());
    return files;
}

// The table files of a snapshot (.dbf and .dbt).
Snapshot tableFiles(const Snapshot& all) {
    Snapshot tables;
    for (const auto& [name, bytes] : all)
        if (name.ends_with(".dbf") || name.ends_with(".dbt"))
            tables.emplace(name, bytes);
    return tables;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void restore(const fs::path& dir, const Snapshot& files) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        fs::remove_all(e.path());
    for (const auto& [name, bytes] : files)
        writeFile(dir / name, bytes);
}

std::string routeSheet(long long number, int documents, std::uint64_t seed) {
    sample::RouteSheetSpec spec;
    spec.number = number;
    spec.documents = documents;
    spec.linesPerDocument = 6;
    spec.customers = 8;
    spec.accountRowsPerCustomer = 3;
    spec.creditNoteShare = 0.2;
    spec.seed = seed;
    return sample::generateRouteSheet(spec);
}

// What a start of the program does with the tables: open them (which finishes or undoes an interrupted swap)
// and check every table file.
struct StartUp {
    explicit StartUp(const fs::path& dir) : store(dir, dialogs, log) {
        store.VytvoritDbfSoubory(false);
        for (const TableSchema& s : tableSchemas())
            store.KontrolaSouboru(s.id);
    }
    test::ScriptedDialogs dialogs;
    test::RecordingLog log;
    TabulkyStore store;
};

// The import as the tool runs it, in this process: open the tables, import with VkladaniObalu on.
void importInto(const fs::path& dir, const std::string& xml) {
    SilentDialogs dialogs;
    NullLog log;
    NullRouteSheetView view;
    TabulkyStore store(dir, dialogs, log);
    store.VytvoritDbfSoubory(false);
    store.setVkladaniObalu(true);
    RouteSheetImportOptions options;
    options.format = applicationFormat();
    RouteSheetImport(store, view, dialogs, log, options).ZpracujRozpisku(xml);
}

class ImportKill : public ::testing::Test {
protected:
    void SetUp() override {
        programFormatSettings() = applicationFormat();
        previousXml = routeSheet(501, 12, 7);
        newXml = routeSheet(502, 40, 8);
        importInto(dir.path(), previousXml);
        enterResults();
        previous = snapshot(dir.path());
        ASSERT_FALSE(fs::exists(dir.path() / "Archiv"));

        // The new route sheet imported without interruption, for comparison.
        test::TempDir other;
        restore(other.path(), previous);
        importInto(other.path(), newXml);
        replaced = tableFiles(snapshot(other.path()));
        ASSERT_NE(replaced.at("DBDoklad.dbf"), tableFiles(previous).at("DBDoklad.dbf"));
    }

    // The driver's day so far: 7 crates taken back on the first document's first returned-packaging row,
    // its packaging credit, and 150 paid in cash on the second document.
    void enterResults() {
        SilentDialogs dialogs;
        NullLog log;
        TabulkyStore store(dir.path(), dialogs, log);
        store.VytvoritDbfSoubory(false);
        dbf::Table& rows = store.table(TableId::DBVraceneObaly);
        rows.setIndex("");
        rows.first();
        ASSERT_FALSE(rows.isEmpty());
        rows.edit();
        rows.setFloat("Vraceno", 7);
        rows.post();
        dbf::Table& doklad = store.table(TableId::DBDoklad);
        doklad.first();
        doklad.edit();
        doklad.setFloat("ZaObaly", 7 * rows.asFloat("CenaKAR"));
        doklad.post();
        doklad.next();
        doklad.edit();
        doklad.setFloat("Zaplaceno", doklad.asFloat("Zaplaceno") + 150);
        doklad.post();
    }

    // A child process imports the new route sheet; `stop` runs in the parent while the child works and
    // returns whether it killed the child. Returns how the child ended.
    int runChild(const std::function<void()>& inChild, const std::function<void(pid_t)>& stop) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                inChild();
                importInto(dir.path(), newXml);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        EXPECT_GT(pid, 0);
        if (stop)
            stop(pid);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    // After a start-up: one whole route sheet, the previous one with its entries (then kept in place) or the
    // new one (then the previous one, entries and all, in the archive). Returns true for the new one.
    bool expectOneWholeRouteSheet() {
        {
            StartUp start(dir.path());
            EXPECT_TRUE(start.dialogs.boxes.empty());
            for (const std::string& line : start.log.lines)
                EXPECT_EQ(line.find("POSKOZEN"), std::string::npos) << line;
        }
        EXPECT_FALSE(fs::exists(TableSetSwap::stagingDir(dir.path())));
        const Snapshot now = tableFiles(snapshot(dir.path()));
        if (now == tableFiles(previous))
            return false;
        EXPECT_EQ(now, replaced) << "neither the previous nor the new route sheet";
        std::vector<fs::path> archives;
        if (fs::exists(dir.path() / "Archiv"))
            for (const fs::directory_entry& e : fs::directory_iterator(dir.path() / "Archiv"))
                archives.push_back(e.path());
        EXPECT_EQ(archives.size(), 1u);
        if (archives.size() == 1) {
            EXPECT_EQ(tableFiles(snapshot(archives[0])), tableFiles(previous));
        }
        return true;
    }

    test::TempDir dir;
    std::string previousXml;
    std::string newXml;
    Snapshot previous;
    Snapshot replaced;
};

// Every file operation of the swap (sync, marker write, rename, removal), each once: the child kills itself
// just before the n-th one.
TEST_F(ImportKill, KilledBeforeEachStepOfTheSwap) {
    int steps = 0;
    TableSetSwap::stepHook() = [&steps](const char*) { ++steps; };
    importInto(dir.path(), newXml);
    TableSetSwap::stepHook() = nullptr;
    ASSERT_GT(steps, 10);

    int newSheets = 0;
    for (int n = 1; n <= steps; ++n) {
        SCOPED_TRACE("killed before step " + std::to_string(n) + " of " + std::to_string(steps));
        restore(dir.path(), previous);
        const int status = runChild(
            [n] {
                TableSetSwap::stepHook() = [n, count = 0](const char*) mutable {
                    if (++count == n)
                        ::raise(SIGKILL);
                };
            },
            {});
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        newSheets += expectOneWholeRouteSheet() ? 1 : 0;
    }
    // Before the marker is durable the previous route sheet stays; from then on the new one is finished.
    EXPECT_GT(newSheets, 0);
    EXPECT_LT(newSheets, steps);
}

// Kills at moments spread over the whole import (parsing, writing the staging tables, the swap), timed from
// one uninterrupted run of the same child.
TEST_F(ImportKill, KilledAtMomentsSpreadOverTheImport) {
    restore(dir.path(), previous);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runChild([] {}, {}), 0);
    const auto whole = std::chrono::steady_clock::now() - start;

    constexpr int kKills = 40;
    int killed = 0;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        restore(dir.path(), previous);
        const auto delay = whole * (i + 1) / (kKills + 2);
        const int status = runChild([] {},
                                    [delay](pid_t pid) {
                                        std::this_thread::sleep_for(delay);
                                        ::kill(pid, SIGKILL);
                                    });
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        killed += WIFSIGNALED(status) ? 1 : 0;
        expectOneWholeRouteSheet();
    }
    EXPECT_GT(killed, kKills / 2);
}

// What the start-up logs when it undoes an import or finishes a swap.
TEST_F(ImportKill, StartUpLogsWhatItFinishedOrUndid) {
    const fs::path staging = TableSetSwap::stagingDir(dir.path());
    fs::create_directory(staging);
    writeFile(staging / "DBDoklad.dbf", "half written");
    {
        StartUp start(dir.path());
        EXPECT_TRUE(
            start.log.contains("Nalezeno nedokoncene nacteni rozpisky, bylo zahozeno. Tabulky zustavaji beze zmeny."));
    }
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(tableFiles(snapshot(dir.path())), tableFiles(previous));

    // Killed after the marker became durable, before the first table file moved: the start-up finishes.
    const int status = runChild(
        [] {
            TableSetSwap::stepHook() = [marker = false, renames = 0](const char* step) mutable {
                marker = marker || std::string(step) == "write-marker";
                if (marker && std::string(step) == "rename" && ++renames == 2)
                    ::raise(SIGKILL);
            };
        },
        {});
    ASSERT_TRUE(WIFSIGNALED(status));
    {
        StartUp start(dir.path());
        EXPECT_TRUE(start.log.contains("Nalezena nedokoncena vymena tabulek rozpisky, vymena byla dokoncena."));
    }
    EXPECT_EQ(tableFiles(snapshot(dir.path())), replaced);
}

} // namespace
} // namespace rozpisky
