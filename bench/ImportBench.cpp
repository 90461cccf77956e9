// Cost of importing a generated route sheet (trial run, table re-creation, all records, returned-packaging
// rows, file check): time per import and the process's peak resident memory, at two sizes.
#include "RouteSheetGenerator.h"
#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "transfer/TabulkyStore.h"
#include "transfer/RouteSheetImport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace rozpisky;

// Route sheet of `documents` documents with 20 lines each, 500 customers with 10 account rows each.
const std::string& routeSheet(int documents) {
    static std::map<int, std::string> cache;
    auto it = cache.find(documents);
    if (it == cache.end()) {
        cache.clear(); // keep only one route sheet in memory, so the peak belongs to this size
        sample::RouteSheetSpec spec;
        spec.documents = documents;
        spec.linesPerDocument = 20;
        spec.customers = 500;
        spec.accountRowsPerCustomer = 10;
        it = cache.emplace(documents, sample::generateRouteSheet(spec)).first;
    }
    return it->second;
}

double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes on Linux
}

void BM_ImportRouteSheet(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    const std::string& xml = routeSheet(documents);
    RouteSheetImportOptions options;
    options.format.decimalSeparator = ".";
    options.format.shortDateFormat = "dd/mm/yy";
    options.format.dateSeparator = "/";
    options.archive = false;
    SilentDialogs dialogs;
    NullLog log;
    NullRouteSheetView view;
    for (auto _ : state) {
        state.PauseTiming();
        char pattern[] = "/tmp/rozpisky-import-bench-XXXXXX";
        const std::filesystem::path dir = ::mkdtemp(pattern);
        {
            TabulkyStore store(dir, dialogs, log);
            store.VytvoritDbfSoubory(false);
            store.setVkladaniObalu(true);
            state.ResumeTiming();
            RouteSheetImport(store, view, dialogs, log, options).ZpracujRozpisku(xml);
            state.PauseTiming();
        }
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["documents"] = documents;
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakMegabytes();
    state.counters["docs_per_s"] =
        benchmark::Counter(static_cast<double>(documents) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ImportRouteSheet)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
