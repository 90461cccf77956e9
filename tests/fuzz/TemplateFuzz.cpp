// Fuzz target of the report template engine: any bytes are a template run against a fixed set of values.
#include "printing/ESestava.h"
#include "printing/GlobalniPromenne.h"
#include "printing/TSestava.h"
#include "printing/TVyhodnocovac.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The values a document print would offer: a text and a number field, one field without a value.
class FuzzData : public rozpisky::TVyhodnocovac {
public:
    int32_t NajdiPromennou(const std::string& name) override {
        if (name == "DOK.JMENO")
            return 1;
        if (name == "DOK.CISLO")
            return 2;
        if (name == "DOK.PRAZDNA")
            return 3;
        return 0;
    }
    bool DejPromennou(int32_t handle, int& kind) override {
        kind = handle == 2 ? 0 : 2;
        if (handle == 1)
            NastavVysledekText("Novák #1\n");
        else if (handle == 2)
            NastavVysledekCislo(12345.5);
        return handle == 1 || handle == 2;
    }
};

constexpr size_t kLimit = 256 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }

    FuzzData values;
    rozpisky::SestavaVolby volby;
    volby.limitVystupu = kLimit;
    {
        rozpisky::TSestava report(volby);
        report.NastavVyhodnocovac(&values, false);
        try {
            report.ZpracujSablonu(lines);
            for (int n = 0; n < rozpisky::TSestava::kPocetMaker; ++n) {
                if (report.MaMakro(n))
                    report.TiskniMakro(n);
            }
            report.Dokonci();
        } catch (const rozpisky::ESestava&) {
            // a looping template is refused; the report must still be readable and destroyable
        }
        if (report.Vystup().size() > kLimit)
            std::abort();
        std::vector<std::string> out;
        report.DejVystup(out);
        size_t bytes = 0;
        for (const std::string& line : out)
            bytes += line.size();
        if (bytes > report.Vystup().size())
            std::abort();
    }
    if (rozpisky::GlobalniPromenne() != nullptr)
        std::abort(); // the report empties the variable table when it goes
    return 0;
}
