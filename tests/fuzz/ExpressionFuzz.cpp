// Fuzz target of the expression evaluator: any bytes are compiled and, when that succeeds, evaluated twice.
#include "printing/GlobalniPromenne.h"
#include "printing/TVyhodnocovac.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Knows the names a data-bound evaluator would (one number, one text, the empty name) so that variable
// references are compiled and run too.
class FuzzEvaluator : public rozpisky::TVyhodnocovac {
public:
    int32_t NajdiPromennou(const std::string& name) override {
        if (name == "DOK.CISLO")
            return 1;
        if (name == "DOK.JMENO")
            return 2;
        return name.empty() ? 3 : 0;
    }
    bool DejPromennou(int32_t handle, int& kind) override {
        if (handle == 1 || handle == 3) {
            kind = 0;
            NastavVysledekCislo(handle == 1 ? 12345.5 : 1);
            return true;
        }
        kind = 2;
        if (handle != 2)
            return false;
        NastavVysledekText("Novák");
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    FuzzEvaluator evaluator;
    uint8_t error = evaluator.Preloz(source);
    if (error == 0 && evaluator.Program().size() > rozpisky::TVyhodnocovac::kProgramBufferSize)
        std::abort(); // the program must fit the compile buffer
    for (int run = 0; run < 2; ++run) {
        uint8_t runError = 0;
        int kind = 0;
        evaluator.Vyhodnot(runError, kind);
        if (runError == 0 && kind != 0 && kind != 2)
            std::abort();
        if (error != 0 && runError != 26)
            std::abort(); // no program after a failed compile
    }
    rozpisky::ZrusGlobalniPromenne();
    return 0;
}
