// Commands of rozpisky-tool: each command file registers itself with a static ToolCommandRegistrar.
#pragma once

#include "platform/Dialogs.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace rozpisky::tool {

struct ToolContext {
    std::ostream& out;
    std::ostream& err;
    Dialogs& dialogs;
    std::filesystem::path programDir; // from --dir, ROZPISKY_DIR, or the executable's directory
};

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// A command's work. Arguments are what follows the command name. A command that throws fails with exit 1
// and the exception text on stderr.
using ToolFunction = int (*)(ToolContext& context, const std::vector<std::string>& args);

struct ToolCommand {
    std::string name;
    std::string usage;  // one line, e.g. "eval EXPRESSION"
    ToolFunction run = nullptr;
    bool needsStartup = true; // run the application's start-up before and its shutdown after the command
};

class ToolCommandRegistrar {
public:
    explicit ToolCommandRegistrar(ToolCommand command);
    static const std::vector<ToolCommand>& all();
};

} // namespace rozpisky::tool
