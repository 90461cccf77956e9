// Speed of building the results upload file: documents of two companies, three returned-packaging rows each.
#include "platform/DateTimeNumber.h"
#include "platform/FormatSettings.h"
#include "store/TableSchemas.h"
#include "store/dbf/Table.h"
#include "transfer/UploadFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using rozpisky::TableId;
using rozpisky::dbf::Table;

// Creates a unique temp directory or aborts, and removes it recursively on destruction with errors
// ignored.
struct ScratchDir {
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "uploadbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Creates an empty table file from its schema in the scratch directory and opens it with auto
// flush off.
void openTable(Table& table, const ScratchDir& dir, TableId id) {
    const auto& schema = rozpisky::tableSchema(id);
    const std::string path = (dir.path / schema.fileName).string();
    Table::create(path, schema.fields);
    table.setPath(path);
    table.setAutoFlush(false);
    table.open();
}

// A route of `documents` documents alternating between companies 1 and 2, ordered as the application orders
// them (DBDoklad by Poradi, DBVraceneObaly by Str(Poradi)+';'+Kod).
struct Route {
    // The route has one DBRozpiska row, then per document one DBDoklad row and three
    // DBVraceneObaly rows.
    explicit Route(int documents) {
        openTable(rozpiska, dir, TableId::DBRozpiska);
        openTable(doklad, dir, TableId::DBDoklad);
        openTable(vraceneObaly, dir, TableId::DBVraceneObaly);
        rozpiska.append();
        rozpiska.setInteger("Cislo", 123456);
        rozpiska.setString("Ridic", "Jan Novák");
        rozpiska.post();
        // Returned row r uses kody[r], so every document has the same three codes.
        const char* kody[] = {"KEG50", "BEDNA20", "LAHEV05"};
        for (int i = 0; i < documents; ++i) {
            doklad.append();
            doklad.setInteger("Poradi", i + 1);
            // Company ids alternate 1, 2, 1, 2…: i=0 gives 1, i=1 gives 2.
            doklad.setInteger("IDFirmy", 1 + i % 2);
            doklad.setInteger("CisloDokl", 100000 + i);
            doklad.setInteger("Rok", 2026);
            doklad.setInteger("TypDokladu", 1);
            doklad.setInteger("Sklad", 2);
            doklad.setString("VarSymb", std::to_string(100000 + i));
            // Every document has the same date; the minute is i % 60, so document 75 prints at
            // 9:15.
            doklad.setFloat("DatTisku", rozpisky::EncodeDate(2026, 12, 13) + rozpisky::EncodeTime(9, i % 60, 0));
            doklad.setString("ICO", "12345678");
            doklad.setString("DIC", "CZ12345678");
            // Every document's note has &, <, > and a non-ASCII letter.
            doklad.setString("Poznamka2", "Pivo & limo <sud> u zadního vchodu");
            doklad.setFloat("Zaplaceno", 1234.5 + i);
            doklad.setFloat("ZaObaly", 150);
            doklad.post();
            for (int r = 0; r < 3; ++r) {
                vraceneObaly.append();
                vraceneObaly.setInteger("Poradi", r + 1);
                vraceneObaly.setInteger("CisloDokl", 100000 + i);
                vraceneObaly.setInteger("Rok", 2026);
                vraceneObaly.setInteger("TypDokladu", 1);
                vraceneObaly.setInteger("Sklad", 2);
                vraceneObaly.setInteger("IDFirmy", 1 + i % 2);
                vraceneObaly.setString("Kod", kody[r]);
                // Rows r=0,1,2 get CenaKAR 50.5, 101 and 151.5 and Vraceno 0, 1 and 2.
                vraceneObaly.setFloat("CenaKAR", 50.5 * (r + 1));
                vraceneObaly.setFloat("Vraceno", r);
                vraceneObaly.post();
            }
        }
        // Indexes are added after all rows are posted and then made current, so reads follow
        // Poradi order.
        doklad.addIndex("Poradi", "Poradi");
        doklad.setIndex("Poradi");
        vraceneObaly.addIndex("Poradi", "Str(Poradi)+';'+Kod");
        vraceneObaly.setIndex("Poradi");
    }
    ScratchDir dir;
    Table rozpiska, doklad, vraceneObaly;
};

// A company record with only ID set; the other fields keep TAdrInfo's defaults.
rozpisky::TAdrInfo firma(int id) {
    rozpisky::TAdrInfo f;
    f.ID = id;
    return f;
}

// One company's file, as one upload builds it (the writer collects the returned packaging once).
void BM_BuildUploadFile(benchmark::State& state) {
    // The route is built once per argument, outside the timed loop.
    Route route(static_cast<int>(state.range(0)));
    rozpisky::FormatSettings fs;
    fs.shortDateFormat = "dd/mm/yy";
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new writer per iteration, so its one-time collection of the returned packaging is
        // timed each time.
        rozpisky::UploadFileWriter writer(route.rozpiska, route.doklad, route.vraceneObaly, fs);
        std::string out;
        // Only company 1 is built, which holds the even-indexed half of the documents.
        benchmark::DoNotOptimize(writer.build(firma(1), "R07", out));
        bytes = out.size();
    }
    // N is the document count, so the oN fit below relates time to documents.
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Size of the last built file.
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildUploadFile)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
