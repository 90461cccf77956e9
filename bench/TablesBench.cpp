// Speed of the table set-up on 50,000-row tables: the index rebuild of the start-up and a document filter walk.
#include "store/DocumentFilters.h"
#include "store/Tabulky.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace rozpisky;

// Fifty thousand rows in each of the four filled tables, so the index rebuild reads 200,000 rows
// per iteration.
constexpr int kRows = 50000;
constexpr int kRowsPerDocument = 5; // returned-packaging rows of one document

// Owns a fresh directory under the system temp directory for the life of the object and deletes it
// and everything in it on destruction.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rozpisky-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the writable buffer in place; if it fails the benchmark
        // stops rather than building tables somewhere else.
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~ScratchDir() {
        // The error_code overload of remove_all keeps the destructor from throwing when the
        // directory is already gone.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A program directory whose four indexed tables hold kRows rows each, in an order no index follows.
struct FilledTables {
    // Members are built in declaration order, so dir, konfigurace, log and dialogs must stay above
    // tabulky, whose initializer takes references to them.
    ScratchDir dir;
    Konfigurace konfigurace;
    NullLog log;
    SilentDialogs dialogs;
    Tabulky tabulky{dir.path, konfigurace, log, dialogs};

    FilledTables() {
        tabulky.VytvoritDbfSoubory(false);
        // Auto flush is off while 200,000 rows are posted and is turned back on after one explicit
        // flush below.
        for (dbf::Table* t : {&tabulky.DBDoklad, &tabulky.DBVraceneObaly, &tabulky.DBObaly, &tabulky.DBOperace})
            t->setAutoFlush(false);
        for (int i = 0; i < kRows; ++i) {
            // 7919 is prime and shares no factor with 50000 = 2^4·5^5, so i·7919 mod 50000 visits
            // every value 0..49999 once (i=1 gives 7919, i=7 gives 55433 mod 50000 = 5433); the
            // largest product, about 3.96e8, fits in int.
            const int scrambled = (i * 7919) % kRows;
            // Since scrambled = 5·document + k with k in 0..4, every document number 0..9999 gets
            // exactly five rows.
            const int document = scrambled / kRowsPerDocument;
            dbf::Table& d = tabulky.DBDoklad;
            d.append();
            d.setInteger("Poradi", scrambled);
            d.setInteger("IDFirmy", scrambled % 7);
            d.setInteger("CisloDokl", 100000 + scrambled);
            d.setInteger("Rok", 2015);
            d.setInteger("TypDokladu", 1);
            d.post();
            dbf::Table& v = tabulky.DBVraceneObaly;
            v.append();
            // The returned-packaging rows carry CisloDokl 100000+document, Rok 2015, TypDokladu 1,
            // Sklad 2 and Prijem 0, the same numbers the filter benchmark puts in its KlicDokladu.
            v.setInteger("IDFirmy", document % 7);
            v.setInteger("Poradi", document);
            // scrambled % 5 equals k, so a document's five rows hold Kod OBAL0 to OBAL4 once each.
            v.setString("Kod", "OBAL" + std::to_string(scrambled % kRowsPerDocument));
            v.setInteger("CisloDokl", 100000 + document);
            v.setInteger("Rok", 2015);
            v.setInteger("TypDokladu", 1);
            v.setInteger("Sklad", 2);
            v.setInteger("Prijem", 0);
            v.post();
            dbf::Table& o = tabulky.DBObaly;
            o.append();
            o.setString("Kod", "KOD" + std::to_string(scrambled));
            o.post();
            dbf::Table& op = tabulky.DBOperace;
            op.append();
            op.setInteger("GUIDDOKLAD", document);
            op.setInteger("Poradi", scrambled % 50);
            op.post();
        }
        // Flushed once so the files on disk hold every row before any benchmark runs.
        for (dbf::Table* t : {&tabulky.DBDoklad, &tabulky.DBVraceneObaly, &tabulky.DBObaly, &tabulky.DBOperace}) {
            t->flush();
            t->setAutoFlush(true);
        }
    }
};

// Both benchmarks share one filled set, built on the first call outside any timed loop and removed
// with its directory at program exit.
FilledTables& filled() {
    static auto tables = std::make_unique<FilledTables>();
    return *tables;
}

// The start-up's rebuild: every indexed table closed, reopened (all rows read) and indexed.
void BM_VytvoritIndexy(benchmark::State& state) {
    FilledTables& f = filled();
    for (auto _ : state) {
        f.tabulky.VytvoritIndexy();
        benchmark::DoNotOptimize(f.tabulky.DBDoklad.recordCount());
    }
    // 4 tables times 50,000 rows.
    state.counters["rows"] = 4.0 * kRows;
}
BENCHMARK(BM_VytvoritIndexy)->Unit(benchmark::kMillisecond);

// Opening one document's returned packaging: the document key filter set on 50,000 rows, its rows walked.
void BM_DocumentFilterWalk(benchmark::State& state) {
    FilledTables& f = filled();
    dbf::Table& rows = f.tabulky.DBVraceneObaly;
    int document = 0;
    long walked = 0;
    for (auto _ : state) {
        const KlicDokladu key{100000 + document, 2015, 1, 2, 0};
        rows.setFilter(FiltrDokladu(key));
        rows.setFiltered(true);
        for (rows.first(); !rows.eof() && !rows.isEmpty();) {
            benchmark::DoNotOptimize(rows.asFloat("Poradi"));
            ++walked;
            if (!rows.next())
                break;
        }
        // 997 is prime and shares no factor with 10000 documents, so the walk visits every
        // document once before repeating: 0, 997, 1994, …
        document = (document + 997) % (kRows / kRowsPerDocument);
    }
    // The shared table is left unfiltered so later benchmarks on filled() see all rows.
    rows.setFiltered(false);
    // Average rows walked per iteration; each document has five rows carrying its number.
    state.counters["rows/walk"] = static_cast<double>(walked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DocumentFilterWalk)->Unit(benchmark::kMillisecond);

} // namespace
