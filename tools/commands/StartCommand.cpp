// rozpisky-tool start: runs the application's start-up and shutdown over the program directory and nothing else
// (creates missing table files, rebuilds the indexes, tests the files; the event log tells what happened).
#include "ToolCommand.h"

namespace rozpisky::tool {

namespace {

int runStart(ToolContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        context.err << "usage: rozpisky-tool start\n";
        return kExitUsage;
    }
    return kExitOk;
}

const ToolCommandRegistrar registrar({"start", "start                 run the start-up and the shutdown only",
                                      &runStart, true});

} // namespace

} // namespace rozpisky::tool
