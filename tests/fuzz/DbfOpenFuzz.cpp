// Fuzz target of the dBase opener: any bytes as a table file are opened and walked, or refused with DbfError.
#include "store/dbf/DbfError.h"
#include "store/dbf/Table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch file per process, removed at exit.
const std::string& scratchPath() {
    static const std::string path = [] {
        std::string pattern = "/tmp/fuzz-dbfopen-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0)
            ::close(fd);
        std::atexit([] { std::remove(scratchPath().c_str()); });
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = scratchPath();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    try {
        rozpisky::dbf::Table table(path);
        table.open();
        std::size_t seen = 0;
        for (table.first(); !table.eof() && seen < 10000; table.next(), ++seen)
            for (const auto& field : table.fields())
                (void)table.asString(field.name);
        table.last();
        table.prior();
        (void)table.recordCount();
    } catch (const rozpisky::dbf::DbfError&) {
        // a refused file is the expected outcome for most inputs
    }
    return 0;
}
