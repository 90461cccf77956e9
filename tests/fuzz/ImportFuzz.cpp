// Fuzz target of the route-sheet import: any bytes as received content go through ZpracujRozpisku into the
// nine tables of a scratch directory; an input either imports or is refused with an exception.
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/LogSink.h"
#include "transfer/TabulkyStore.h"
#include "transfer/RouteSheetImport.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace rozpisky;

// One scratch directory and table set per process; the directory is removed at exit.
struct Scratch {
    SilentDialogs dialogs;
    NullLog log;
    NullRouteSheetView view;
    std::string dir;
    std::unique_ptr<TabulkyStore> store;

    Scratch() {
        std::string pattern = "/tmp/fuzz-import-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        store = std::make_unique<TabulkyStore>(dir, dialogs, log);
        store->VytvoritDbfSoubory(false);
        store->setVkladaniObalu(true);
    }
};

Scratch& scratch() {
    static Scratch* s = [] {
        auto* created = new Scratch;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch().dir, ec);
        });
        return created;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& s = scratch();
    RouteSheetImportOptions options;
    options.format.decimalSeparator = ".";
    options.format.shortDateFormat = "dd/mm/yy";
    options.format.dateSeparator = "/";
    options.archive = false; // the tables of the previous input are not worth keeping
    try {
        RouteSheetImport(*s.store, s.view, s.dialogs, s.log, options)
            .ZpracujRozpisku(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        // refused: damaged XML or a value the tables cannot hold
    }
    return 0;
}
