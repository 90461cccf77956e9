// rozpisky-tool import FILE: imports a route-sheet file into the data module's tables, as the download does
// with the content it received.
#include "RouteSheetToolOutput.h"
#include "ToolCommand.h"

#include "shell/TDataModule1.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace rozpisky::tool {

namespace {

int runImport(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        context.err << "usage: rozpisky-tool import FILE\n";
        return kExitUsage;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + args[0]);
    // Read into the one buffer the import parses in place, reserved at the file's size and filled through a buffer
    // small enough to stay in the cache: the text reaches its memory in one pass, with no zero-filling before.
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0, std::ios::beg);
    std::string bytes;
    bytes.reserve(size);
    constexpr std::size_t kChunk = std::size_t{256} << 10;
    const auto chunk = std::make_unique_for_overwrite<char[]>(kChunk);
    while (bytes.size() < size) {
        const std::size_t n = std::min(size - bytes.size(), kChunk);
        if (!in.read(chunk.get(), static_cast<std::streamsize>(n)))
            throw std::runtime_error("cannot read " + args[0]);
        bytes.append(chunk.get(), n);
    }

    TDataModule1& dm = *context.dataModule;
    DataModuleTableStore store(dm);
    ToolLog log(dm, context.err);
    StatusView view(context.err);
    RouteSheetDownloadSettings settings = DataModuleTableStore::nastaveniStazeni(dm);
    settings.ZobrazitSWKBD = false;
    settings.pauseAfterSuccess = std::chrono::milliseconds(0);
    RouteSheetDownload download(store, view, context.dialogs, log, settings);
    return download.importovat(std::move(bytes)) ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "import",
    "import FILE          import a route-sheet XML file into the tables (the previous ones move to Archiv/)",
    &runImport,
    true,
});

} // namespace

} // namespace rozpisky::tool
