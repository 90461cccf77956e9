// Speed of the dBase engine on a document-line table: bulk append, a document filter walk, index builds.
#include "store/TableSchemas.h"
#include "store/dbf/Table.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using rozpisky::dbf::FieldDef;
using rozpisky::dbf::Table;

// The document-line table DBOperace: 20 fields, texts and numbers.
const std::vector<FieldDef>& lineFields() { return rozpisky::tableSchema(rozpisky::TableId::DBOperace).fields; }

struct ScratchDir {
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbfbench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// Appends `rows` lines: 10 lines a document, so GUIDDOKLAD runs 1..rows/10.
void fill(Table& t, int rows) {
    for (int i = 0; i < rows; ++i) {
        t.append();
        t.setInteger("GUID", i + 1);
        t.setInteger("GUIDDOKLAD", i / 10 + 1);
        t.setInteger("Poradi", 10 - i % 10);
        t.setString("Kod", "ZB" + std::to_string(i % 977));
        t.setString("Nazev", "Pivo světlé výčepní 10% sud 50 l, položka " + std::to_string(i));
        t.setFloat("PocetMJ", 1 + i % 24);
        t.setString("MJ", "ks");
        t.setFloat("VBaleni", 20);
        t.setFloat("CenaMJ", 18.5 + i % 7);
        t.setFloat("DPH", 3.91);
        t.setInteger("SazbaDPH", 2);
        t.setFloat("ProcDPH", 21);
        t.setString("KodLahev", "LAH05");
        t.setString("KodPreprav", "PREP20");
        t.post();
    }
}

// Records appended one post at a time (two writes each: the record, then the header's count), one durable flush
// at the end; with the argument bulk = 1 the table is appended in bulk (Table::setBulkAppend): blocks of about
// 1 MiB, the header once. The staged tables of the route-sheet import are written the bulk way.
void BM_Append(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool bulk = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScratchDir dir;
        const std::string path = dir.path + "/DBOperace.dbf";
        Table::create(path, lineFields());
        Table t(path);
        t.setAutoFlush(false); // one durable flush at the end
        t.open();
        state.ResumeTiming();
        t.setBulkAppend(bulk);
        fill(t, rows);
        t.flush();
        state.PauseTiming();
        t.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_Append)->ArgNames({"rows", "bulk"})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// Posts as the forms make them: each one made durable at once (fdatasync per post).
void BM_PostWithFlush(benchmark::State& state) {
    ScratchDir dir;
    const std::string path = dir.path + "/DBOperace.dbf";
    Table::create(path, lineFields());
    Table t(path);
    t.open();
    fill(t, 100);
    for (auto _ : state) {
        t.first();
        t.edit();
        t.setFloat("Vraceno", static_cast<double>(state.iterations() % 50));
        t.post();
    }
}
BENCHMARK(BM_PostWithFlush)->Unit(benchmark::kMicrosecond);

// A prepared 50,000-line table shared by the read benchmarks.
class LineTable {
public:
    LineTable() {
        const std::string path = dir_.path + "/DBOperace.dbf";
        Table::create(path, lineFields());
        Table t(path);
        t.setAutoFlush(false);
        t.open();
        fill(t, 50000);
        t.flush();
        t.close();
        table.setPath(path);
        table.open();
    }
    ScratchDir dir_;
    Table table;
};

LineTable& lines() {
    static LineTable shared;
    return shared;
}

void BM_DocumentFilterWalk(benchmark::State& state) {
    Table& t = lines().table;
    int document = 1;
    std::int64_t seen = 0;
    for (auto _ : state) {
        t.setFilter("GUIDDOKLAD =" + std::to_string(document));
        t.setFiltered(true);
        double sum = 0;
        for (t.first(); !t.eof(); t.next())
            sum += t.asFloat("PocetMJ") * t.asFloat("CenaMJ");
        benchmark::DoNotOptimize(sum);
        seen += t.recordCount();
        document = document % 5000 + 1;
    }
    t.setFiltered(false);
    state.counters["rows/walk"] = static_cast<double>(seen) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DocumentFilterWalk)->Unit(benchmark::kMillisecond);

void BM_DocumentKeyFilterWalk(benchmark::State& state) {
    Table& t = lines().table;
    for (auto _ : state) {
        t.setFilter("(GUIDDOKLAD = 2500) and (Poradi = 3) and (Kod = \"ZB601\") and (SazbaDPH = 2) and (PasmoDPH = 0)");
        t.setFiltered(true);
        std::int64_t n = 0;
        for (t.first(); !t.eof(); t.next())
            ++n;
        benchmark::DoNotOptimize(n);
        t.setFilter("");
    }
    t.setFiltered(false);
}
BENCHMARK(BM_DocumentKeyFilterWalk)->Unit(benchmark::kMillisecond);

void BM_BuildTwoIndexes(benchmark::State& state) {
    Table& t = lines().table;
    for (auto _ : state) {
        t.addIndex("Doklad", "Str(GUIDDOKLAD)+';'+Str(Poradi)");
        t.addIndex("Kod", "Kod");
        t.setIndex("Doklad");
        t.first();
        benchmark::DoNotOptimize(t.asInteger("GUID"));
    }
}
BENCHMARK(BM_BuildTwoIndexes)->Unit(benchmark::kMillisecond);

} // namespace
