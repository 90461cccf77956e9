// Cost of the rollback journal: a packaging return (row append, account edit, document edit) posted with a durable
// flush after every post, against the same return inside one table transaction.
#include "store/TableSchemas.h"
#include "store/dbf/FaultInjection.h"
#include "store/dbf/Table.h"
#include "store/dbf/TableTransaction.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using rozpisky::TableId;
using rozpisky::dbf::FaultInjection;
using rozpisky::dbf::Table;
using rozpisky::dbf::TableTransaction;

// Holds a new temp directory made by mkdtemp, or the string "/tmp" when mkdtemp fails.
struct ScratchDir {
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "txbench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The day's documents (`documents`), five returned rows a document and an account of 40 packaging codes.
struct Day {
    // Creates the three table files from their schemas, opens them, and fills `documents`
    // documents with five returned rows each plus 40 account rows.
    explicit Day(int documents) {
        for (TableId id : {TableId::DBDoklad, TableId::DBVraceneObaly, TableId::DBObalKonto}) {
            const auto& schema = rozpisky::tableSchema(id);
            Table::create(dir.path + "/" + schema.fileName, schema.fields);
        }
        // These literal file names must be the fileName values the schemas gave to Table::create
        // above.
        doklad.setPath(dir.path + "/DBDoklad.dbf");
        vracene.setPath(dir.path + "/DBVraceneObaly.dbf");
        konto.setPath(dir.path + "/DBObalKonto.dbf");
        // Auto flush stays off after the fill; only the per-post benchmark turns it on.
        for (Table* t : {&doklad, &vracene, &konto}) {
            t->setAutoFlush(false);
            t->open();
        }
        // Document d gets CisloDokl d+1 and Celkem 1000+d, and its five returned rows carry Kod
        // OBAL0 to OBAL4.
        for (int d = 0; d < documents; ++d) {
            doklad.append();
            doklad.setInteger("CisloDokl", d + 1);
            doklad.setFloat("Celkem", 1000 + d);
            doklad.post();
            for (int r = 0; r < 5; ++r) {
                vracene.append();
                vracene.setInteger("CisloDokl", d + 1);
                vracene.setString("Kod", "OBAL" + std::to_string(r));
                vracene.setFloat("Vraceno", 1);
                vracene.post();
            }
        }
        for (int k = 0; k < 40; ++k) {
            konto.append();
            konto.setString("Kod", "OBAL" + std::to_string(k));
            konto.post();
        }
        // One flush writes the whole fill before any timing starts.
        for (Table* t : {&doklad, &vracene, &konto})
            t->flush();
    }

    // One return of one crate on document `d`'s record.
    void vratit(int d) {
        // Each return makes three writes in this order: a new returned row, an edit of one account
        // row, and an edit of document d's row.
        vracene.append();
        vracene.setInteger("CisloDokl", d + 1);
        vracene.setString("Kod", "OBAL7");
        vracene.setFloat("Vraceno", 1);
        vracene.post();
        // Bookmark 7 is the same account record on every call, so Vraceno grows by one there per
        // return.
        konto.gotoBookmark(Table::Bookmark{7});
        konto.edit();
        konto.setFloat("Vraceno", konto.asFloat("Vraceno") + 1);
        konto.post();
        // d comes from d++ % documents, so it runs 0..documents-1 and wraps.
        doklad.gotoBookmark(Table::Bookmark{d});
        doklad.edit();
        doklad.setFloat("ZaObaly", doklad.asFloat("ZaObaly") + 50);
        doklad.post();
    }

    ScratchDir dir;
    Table doklad;
    Table vracene;
    Table konto;
};

// range(0) is the document count, 100 or 2000, which sets how large the tables are.
void BM_ReturnFlushedPerPost(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    Day day(documents);
    // With auto flush on, each of the three posts in vratit is flushed on its own.
    for (Table* t : {&day.doklad, &day.vracene, &day.konto})
        t->setAutoFlush(true);
    // The FaultInjection counter is reset before timing; its count divided by the iteration count
    // becomes file_ops_per_return.
    FaultInjection::reset();
    int d = 0;
    for (auto _ : state)
        day.vratit(d++ % documents);
    state.counters["file_ops_per_return"] =
        static_cast<double>(FaultInjection::count()) / static_cast<double>(state.iterations());
}

void BM_ReturnInTransaction(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    Day day(documents);
    const std::string journal = day.dir.path + "/Rozpisky.jnl";
    FaultInjection::reset();
    int d = 0;
    for (auto _ : state) {
        // A new transaction over all three tables is opened for each return, journaled in the
        // scratch directory, and committed before the next.
        TableTransaction tx(journal, {&day.doklad, &day.vracene, &day.konto});
        day.vratit(d++ % documents);
        tx.commit();
    }
    state.counters["file_ops_per_return"] =
        static_cast<double>(FaultInjection::count()) / static_cast<double>(state.iterations());
}

// The same return rolled back at the end (what a refused step costs).
void BM_ReturnRolledBack(benchmark::State& state) {
    // No file-op counter here; only the time of the rollback path is measured.
    const int documents = static_cast<int>(state.range(0));
    Day day(documents);
    const std::string journal = day.dir.path + "/Rozpisky.jnl";
    int d = 0;
    for (auto _ : state) {
        TableTransaction tx(journal, {&day.doklad, &day.vracene, &day.konto});
        day.vratit(d++ % documents);
        tx.rollback();
    }
}

// Two document counts per variant show whether the cost per return depends on table size.
BENCHMARK(BM_ReturnFlushedPerPost)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReturnInTransaction)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReturnRolledBack)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
