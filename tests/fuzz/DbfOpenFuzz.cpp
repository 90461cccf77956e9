// Fuzz target of the dBase opener: any bytes as a table file are opened and walked, or refused with DbfError.
#include "store/dbf/DbfError.h"
#include "store/dbf/Table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Input layout: the .dbf bytes, optionally followed by kMemoMarker and the .dbt bytes.
constexpr std::string_view kMemoMarker = "\n--dbt--\n";

// One scratch directory per process; its files are removed at exit. Plain arrays, so that the exit handler
// never sees a destroyed object.
char scratch[3][64];

const char* scratchDir() {
    if (scratch[0][0] == '\0') {
        std::snprintf(scratch[0], sizeof scratch[0], "/tmp/fuzz-dbfopen-XXXXXX");
        if (!::mkdtemp(scratch[0]))
            std::abort();
        std::snprintf(scratch[1], sizeof scratch[1], "%s/t.dbf", scratch[0]);
        std::snprintf(scratch[2], sizeof scratch[2], "%s/t.dbt", scratch[0]);
        std::atexit([] {
            std::remove(scratch[1]);
            std::remove(scratch[2]);
            ::rmdir(scratch[0]);
        });
    }
    return scratch[0];
}

void writeFile(const std::string& path, std::string_view bytes) {
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    scratchDir();
    const std::string dbf = scratch[1];
    const std::string dbt = scratch[2];
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto marker = input.find(kMemoMarker);
    writeFile(dbf, input.substr(0, marker));
    if (marker != std::string_view::npos)
        writeFile(dbt, input.substr(marker + kMemoMarker.size()));
    else
        std::remove(dbt.c_str());
    try {
        rozpisky::dbf::Table table(dbf);
        table.open();
        std::size_t seen = 0;
        for (table.first(); !table.eof() && seen < 10000; table.next(), ++seen)
            for (const auto& field : table.fields()) {
                try {
                    (void)table.asString(field.name);
                } catch (const rozpisky::dbf::DbfError&) {
                    // a damaged memo block is refused field by field
                }
            }
        table.last();
        table.prior();
        (void)table.recordCount();
    } catch (const rozpisky::dbf::DbfError&) {
        // a refused file is the expected outcome for most inputs
    }
    return 0;
}
