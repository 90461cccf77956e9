// Cost of importing a generated route sheet beside the floor of what any import must do (parse the same XML
// with pugixml and write as many table bytes with one durable write), in this process and each in a process of
// its own, and the peak memory of `rozpisky-tool import`; prints the ratios at the end of the run.
#include "RouteSheetGenerator.h"
#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "transfer/RouteSheetImport.h"
#include "transfer/TabulkyStore.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace rozpisky;
namespace fs = std::filesystem;

// Route sheet of `documents` documents with 20 lines each, 500 customers with 10 account rows each.
const std::string& routeSheet(int documents) {
    static std::map<int, std::string> cache;
    auto it = cache.find(documents);
    if (it == cache.end()) {
        cache.clear(); // keep only one route sheet in memory
        sample::RouteSheetSpec spec;
        spec.documents = documents;
        spec.linesPerDocument = 20;
        spec.customers = 500;
        spec.accountRowsPerCustomer = 10;
        it = cache.emplace(documents, sample::generateRouteSheet(spec)).first;
    }
    return it->second;
}

// A fresh temporary folder, removed with its content when the object goes.
struct ScratchFolder {
    ScratchFolder() {
        char pattern[] = "/tmp/rozpisky-import-bench-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~ScratchFolder() { fs::remove_all(path); }
    fs::path path;
};

RouteSheetImportOptions importOptions() {
    RouteSheetImportOptions options;
    options.format.decimalSeparator = ".";
    options.format.shortDateFormat = "dd/mm/yy";
    options.format.dateSeparator = "/";
    options.archive = false;
    return options;
}

// Starts args[0] with `args` and the file actions given; returns what posix_spawn returns.
int spawn(std::vector<std::string> args, const posix_spawn_file_actions_t& actions, pid_t& pid) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
}

// Imports `content` into the (existing or new) tables of `dir`; returns the wall seconds of the import alone
// (not the opening of the tables before it or their closing after it).
double timedImport(const fs::path& dir, std::string content) {
    SilentDialogs dialogs;
    NullLog log;
    NullRouteSheetView view;
    TabulkyStore store(dir, dialogs, log);
    store.VytvoritDbfSoubory(false);
    store.setVkladaniObalu(true);
    const auto start = std::chrono::steady_clock::now();
    RouteSheetImport(store, view, dialogs, log, importOptions()).ZpracujRozpisku(std::move(content));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Imports into the folder's (existing or new) tables; returns the bytes of the table files written.
std::uint64_t importInto(const fs::path& dir, const std::string& xml) {
    timedImport(dir, xml);
    std::uint64_t bytes = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.is_regular_file())
            bytes += e.file_size();
    return bytes;
}

// The table bytes an import of this size writes (measured once).
std::uint64_t tableBytes(int documents) {
    static std::map<int, std::uint64_t> known;
    auto it = known.find(documents);
    if (it == known.end()) {
        ScratchFolder dir;
        it = known.emplace(documents, importInto(dir.path, routeSheet(documents))).first;
    }
    return it->second;
}

// Mean wall seconds per iteration, by benchmark and size, for the ratios printed at the end.
std::map<std::string, std::map<int, double>>& wallSeconds() {
    static std::map<std::string, std::map<int, double>> seconds;
    return seconds;
}
std::map<int, double>& peakRatio() {
    static std::map<int, double> ratio;
    return ratio;
}

// The floor: pugixml parses a copy of the text, then one write of as many bytes as the import's tables
// hold, made durable with fdatasync.
void BM_Floor(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    const std::string& xml = routeSheet(documents);
    const std::string payload(tableBytes(documents), ' ');
    ScratchFolder dir;
    const fs::path file = dir.path / "floor.dbf";
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size()));
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, payload.data(), payload.size()) != static_cast<ssize_t>(payload.size()) ||
                ::fdatasync(fd) != 0)
                state.SkipWithError("floor write failed");
            ::close(fd);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    wallSeconds()["floor"][documents] = total / static_cast<double>(state.iterations());
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / 1e6;
    state.counters["table_MB"] = static_cast<double>(payload.size()) / 1e6;
}

// Imports `file` into the (new, empty) tables of `dir` as BM_Import does and returns the wall seconds of the
// import alone.
double importOnce(const fs::path& dir, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return timedImport(dir, std::move(content));
}

// The import into a program folder that holds a previous (empty) set of tables: staging, every record,
// the returned-packaging rows, the durable swap, the reopening with indexes and the file check. The time is the
// import's alone; the CPU column counts the whole iteration (the copy of the text and the folder's removal too).
void BM_Import(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    const std::string& xml = routeSheet(documents);
    tableBytes(documents);
    double total = 0;
    for (auto _ : state) {
        ScratchFolder dir;
        std::string content = xml; // the received content the import takes over
        const double seconds = timedImport(dir.path, std::move(content));
        state.SetIterationTime(seconds);
        total += seconds;
    }
    wallSeconds()["import"][documents] = total / static_cast<double>(state.iterations());
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / 1e6;
    state.counters["docs_per_s"] =
        benchmark::Counter(static_cast<double>(documents) * state.iterations(), benchmark::Counter::kIsRate);
}

// The same import, each in a process of its own started for it (this program with --import-once), as
// `rozpisky-tool import` and the program's first import of the day run it: in BM_Import, the later imports of a
// size reuse memory the C library kept from the earlier ones, which it does for blocks of up to 32 MB only, so
// that the two sizes are not measured alike there. Only the import itself is timed, not the start of the process
// or the reading of the file.
void BM_ImportFreshProcess(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    const std::string& xml = routeSheet(documents);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    double total = 0;
    for (auto _ : state) {
        ScratchFolder dir;
        const fs::path file = dir.path / "rozpiska.xml";
        const fs::path tables = dir.path / "program";
        fs::create_directory(tables);
        std::ofstream(file, std::ios::binary) << xml;
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            state.SkipWithError("pipe failed");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        pid_t pid = 0;
        const int spawned = spawn({self, "--import-once", tables.string(), file.string()}, actions, pid);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string reply;
        char chunk[256];
        for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;)
            reply.append(chunk, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        if (spawned == 0)
            ::waitpid(pid, &status, 0);
        const double seconds = std::strtod(reply.c_str(), nullptr);
        if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || seconds <= 0) {
            state.SkipWithError("the import in a process of its own failed");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    wallSeconds()["import in a fresh process"][documents] = total / static_cast<double>(state.iterations());
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / 1e6;
}

// Peak resident memory of `rozpisky-tool --dir D --yes import FILE`, against the size of the XML file. The
// tool runs under GNU time (/usr/bin/time -f %M), whose own small process is the one that forks it: a child
// started straight from this process would count this process's resident memory into its peak.
void BM_ToolImportPeakMemory(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    const std::string& xml = routeSheet(documents);
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "rozpisky-tool";
    double peakBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScratchFolder dir;
        const fs::path file = dir.path / "rozpiska.xml";
        const fs::path report = dir.path / "peak.txt";
        std::ofstream(file, std::ios::binary) << xml;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        state.ResumeTiming();
        pid_t pid = 0;
        const int spawned = spawn({"/usr/bin/time", "-f", "%M", "-o", report.string(), tool.string(), "--dir",
                                   dir.path.string(), "--yes", "import", file.string()},
                                  actions, pid);
        int status = 0;
        if (spawned == 0)
            ::waitpid(pid, &status, 0);
        state.PauseTiming();
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("rozpisky-tool import under /usr/bin/time failed (is GNU time installed?)");
            break;
        }
        double kilobytes = 0;
        std::ifstream(report) >> kilobytes;
        peakBytes = std::max(peakBytes, kilobytes * 1024.0);
        state.ResumeTiming();
    }
    peakRatio()[documents] = peakBytes / static_cast<double>(xml.size());
    state.counters["xml_MB"] = static_cast<double>(xml.size()) / 1e6;
    state.counters["peak_rss_MB"] = peakBytes / 1e6;
    state.counters["peak_per_xml"] = peakRatio()[documents];
}

BENCHMARK(BM_Floor)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Import)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ImportFreshProcess)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ToolImportPeakMemory)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void printRatios() {
    auto& s = wallSeconds();
    auto value = [&s](const char* name, int n) {
        const auto a = s.find(name);
        if (a == s.end())
            return 0.0;
        const auto b = a->second.find(n);
        return b == a->second.end() ? 0.0 : b->second;
    };
    std::printf("\nRatios of this run (wall time):\n");
    for (int n : {2000, 4000})
        if (value("floor", n) > 0 && value("import", n) > 0)
            std::printf("  import / floor at %d documents: %.2f (goal at 2000: at most 2)\n", n,
                        value("import", n) / value("floor", n));
    const char* fresh = "import in a fresh process";
    for (int n : {2000, 4000})
        if (value("floor", n) > 0 && value(fresh, n) > 0)
            std::printf("  import in a fresh process / floor at %d documents: %.2f\n", n,
                        value(fresh, n) / value("floor", n));
    if (value(fresh, 2000) > 0 && value(fresh, 4000) > 0)
        std::printf("  import 4000 / import 2000, each in a fresh process: %.2f (goal: at most 2.1)\n",
                    value(fresh, 4000) / value(fresh, 2000));
    if (value("import", 2000) > 0 && value("import", 4000) > 0)
        std::printf("  import 4000 / import 2000, one process, after earlier imports of the size: %.2f\n",
                    value("import", 4000) / value("import", 2000));
    for (const auto& [n, ratio] : peakRatio())
        std::printf("  peak memory / XML size at %d documents: %.2f (goal: at most 3)\n", n, ratio);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--import-once") { // see BM_ImportFreshProcess
        try {
            std::printf("%.9f\n", importOnce(argv[2], argv[3]));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "import failed: %s\n", e.what());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
