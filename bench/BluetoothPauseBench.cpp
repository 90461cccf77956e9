// Benchmark of a receipt print on the Bluetooth path with the real libraries (bridge and stand-in writing to a
// file): the printer is given 50 ms before every line, so a line costs at least that much wall time.
#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "printing/Vytiskni.h"
#include "store/config/Konfigurace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::filesystem::path executableDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Prints `lines` receipt lines once; reports wall milliseconds per line.
void BM_BluetoothReceiptLines(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("rozpisky-bench-bt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream ini(dir / "BT_PrinterCore.ini");
        ini << "[Printer]\nDevice=file:" << (dir / "receipt.prn").string() << "\n";
    }
    ::setenv("BT_PRINTERCORE_CONFIG", (dir / "BT_PrinterCore.ini").c_str(), 1);
    const std::vector<std::string> lines(static_cast<size_t>(state.range(0)), "Pivo 12° 0,5 l   24 ks   444,00");
    rozpisky::Konfigurace config;
    config.BTPrinter = true;
    rozpisky::NullLog log;
    rozpisky::SilentDialogs dialogs;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!rozpisky::Vytiskni(lines, 1, config, executableDir(), log, dialogs))
            state.SkipWithError("the print failed");
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms/line"] = totalMs / (static_cast<double>(state.iterations()) * static_cast<double>(lines.size()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BluetoothReceiptLines)->Arg(10)->Arg(40)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
