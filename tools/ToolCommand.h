// Commands of rozpisky-tool: each command file registers itself with a static ToolCommandRegistrar.
#pragma once

#include "platform/Dialogs.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace rozpisky {
class TDataModule1;
}

namespace rozpisky::tool {

struct ToolContext {
    std::ostream& out;
    std::ostream& err;
    Dialogs& dialogs;
    std::filesystem::path programDir; // from --dir, ROZPISKY_DIR, or the executable's directory
    // The started data module while a command that needs the start-up runs (its tables open, indexes rebuilt,
    // configuration read); null for the other commands.
    TDataModule1* dataModule = nullptr;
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
    std::string usage; // one line, e.g. "eval EXPRESSION"
    ToolFunction run = nullptr;
    // Run the application's start-up (DataModuleCreate, then the index rebuild the main menu runs) before the
    // command and its shutdown (DataModuleDestroy) after it, also when the command fails.
    bool needsStartup = true;
    // When set, decides instead of needsStartup from the command's arguments (a sub-command that works without
    // the program directory).
    bool (*needsStartupFor)(const std::vector<std::string>& args) = nullptr;

    bool startsUp(const std::vector<std::string>& args) const {
        return needsStartupFor ? needsStartupFor(args) : needsStartup;
    }
};

class ToolCommandRegistrar {
public:
    explicit ToolCommandRegistrar(ToolCommand command);
    static const std::vector<ToolCommand>& all();
};

} // namespace rozpisky::tool
