// rozpisky-tool check: the file test of every table (header against size, damaged files repaired by packing),
// between the start-up and the shutdown. The outcome is in the event log; boxes go to stderr.
#include "ToolCommand.h"

#include "shell/TDataModule1.h"

namespace rozpisky::tool {

namespace {

int runCheck(ToolContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        context.err << "usage: rozpisky-tool check\n";
        return kExitUsage;
    }
    Tabulky& tabulky = context.dataModule->tabulky();
    for (const TableSchema& schema : tableSchemas())
        tabulky.KontrolaSouboru(tabulky.tabulka(schema.id));
    return kExitOk;
}

const ToolCommandRegistrar registrar({"check",
                                      "check                 test (and repair) every table file; results in "
                                      "Rozpisky.Log",
                                      &runCheck, true});

} // namespace

} // namespace rozpisky::tool
