// rozpisky-tool eval EXPRESSION: compiles and evaluates one expression and prints "number V", "text T" or
// "error N" on one line (exit 0 in all three cases).
#include "ToolCommand.h"

#include "printing/TVyhodnocovac.h"

#include <cstdio>

namespace rozpisky::tool {

namespace {

int runEval(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        context.err << "usage: rozpisky-tool eval EXPRESSION\n";
        return kExitUsage;
    }
    TVyhodnocovac evaluator;
    uint8_t error = evaluator.Preloz(args[0]);
    int kind = 2;
    if (error == 0)
        evaluator.Vyhodnot(error, kind);
    if (error != 0) {
        context.out << "error " << static_cast<int>(error) << '\n';
    } else if (kind == 0) {
        double v = evaluator.VysledekCislo();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v == 0 ? 0.0 : v); // no "-0"
        context.out << "number " << buf << '\n';
    } else {
        context.out << "text ";
        context.out.write(evaluator.VysledekText().data(),
                          static_cast<std::streamsize>(evaluator.VysledekText().size()));
        context.out << '\n';
    }
    context.out.flush();
    return kExitOk;
}

// The start-up of the data module is not needed by the evaluator; regional settings keep their defaults.
const ToolCommandRegistrar registrar({"eval", "eval EXPRESSION", runEval, false});

} // namespace

} // namespace rozpisky::tool
