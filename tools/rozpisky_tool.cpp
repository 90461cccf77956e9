// rozpisky-tool: a command line over the core, for working a route and a program directory without a screen.
#include "ToolCommand.h"

#include "platform/FormatSettings.h"
#include "platform/ProgramDirLock.h"
#include "shell/TDataModule1.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <locale.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace rozpisky::tool {

namespace {

std::vector<ToolCommand>& registry() {
    static std::vector<ToolCommand> commands;
    return commands;
}

// Message boxes go to stderr as "[title] text"; questions are answered as --yes/--no said.
class ConsoleDialogs : public Dialogs {
public:
    explicit ConsoleDialogs(bool yes) : yes_(yes) {}
    void message(BoxKind, const std::string& title, const std::string& text) override {
        std::cerr << '[' << title << "] " << text << '\n';
    }
    bool question(const std::string& title, const std::string& text) override {
        std::cerr << '[' << title << "] " << text << (yes_ ? " -> Ano" : " -> Ne") << '\n';
        return yes_;
    }
    void hourglass(bool) override {}
    void repaint() override {}
    void softKeyboard(bool) override {}

private:
    bool yes_;
};

std::filesystem::path executableDir() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

int usage(std::ostream& s) {
    s << "usage: rozpisky-tool [--dir DIR] [--locale NAME] [--yes|--no] COMMAND ...\ncommands:\n";
    auto commands = registry();
    std::sort(commands.begin(), commands.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const auto& c : commands)
        s << "  " << c.usage << '\n';
    return kExitUsage;
}

// True when the system can load the POSIX locale of that name.
bool localeExists(const std::string& name) {
    locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!loc)
        return false;
    freelocale(loc);
    return true;
}

// Runs a command inside the application's start-up and shutdown, as the program runs its forms: the data
// module starts, the indexes are rebuilt, the command runs and the data module shuts down. The directory is
// claimed first: one that a running rozpisky (or another rozpisky-tool) holds is refused before anything in it
// is opened. The tool is not a run of the program: the program's running marker, and with it the warning about
// the program's unclean end, is left as it is.
int runStarted(const ToolCommand& command, ToolContext& context, const std::vector<std::string>& args) {
    if (!std::filesystem::is_directory(context.programDir))
        throw std::runtime_error("the program directory " + context.programDir.string() + " does not exist");
    const ProgramDirLock claim(context.programDir, "rozpisky-tool");
    if (claim.state() == ProgramDirLock::State::Busy)
        throw std::runtime_error("the program directory " + context.programDir.string() + " is in use by " +
                                 (claim.holder().empty() ? std::string("a running rozpisky") : claim.holder()) +
                                 "; end that program first (nothing was changed)");
    if (!claim.held())
        throw std::runtime_error("cannot claim the program directory: " + claim.file().string() + ": " + claim.error());
    TDataModule1 dataModule(context.programDir, context.dialogs, 0, 0);
    dataModule.setRunMarkerTracked(false);
    dataModule.DataModuleCreate();
    dataModule.VytvoritIndexy();
    context.dataModule = &dataModule;
    int result = kExitFailed;
    try {
        result = command.run(context, args);
    } catch (...) {
        context.dataModule = nullptr;
        dataModule.DataModuleDestroy();
        throw;
    }
    context.dataModule = nullptr;
    dataModule.DataModuleDestroy();
    return result;
}

} // namespace

ToolCommandRegistrar::ToolCommandRegistrar(ToolCommand command) {
    registry().push_back(std::move(command));
}

const std::vector<ToolCommand>& ToolCommandRegistrar::all() {
    return registry();
}

int runTool(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path dir;
    if (const char* env = std::getenv("ROZPISKY_DIR"); env && *env)
        dir = env;
    bool yes = false;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--dir" && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == "--locale" && i + 1 < args.size()) {
            const std::string name = args[++i];
            if (!localeExists(name)) {
                std::cerr << "rozpisky-tool: unknown locale '" << name << "'\n";
                return kExitUsage;
            }
            programFormatSettings() = FormatSettings::fromLocale(name);
        } else if (args[i] == "--yes")
            yes = true;
        else if (args[i] == "--no")
            yes = false;
        else if (args[i] == "--help" || args[i] == "-h") {
            usage(std::cout);
            return kExitOk;
        } else
            break;
    }
    if (i >= args.size() || args[i].starts_with("--"))
        return usage(std::cerr);
    if (dir.empty())
        dir = executableDir();
    const auto& commands = registry();
    auto it = std::find_if(commands.begin(), commands.end(), [&](const ToolCommand& c) { return c.name == args[i]; });
    if (it == commands.end()) {
        std::cerr << "rozpisky-tool: unknown command '" << args[i] << "'\n";
        return usage(std::cerr);
    }
    ConsoleDialogs dialogs(yes);
    ToolContext context{std::cout, std::cerr, dialogs, dir};
    std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    try {
        return it->startsUp(rest) ? runStarted(*it, context, rest) : it->run(context, rest);
    } catch (const std::exception& e) {
        std::cerr << "rozpisky-tool: " << e.what() << '\n';
        return kExitFailed;
    }
}

} // namespace rozpisky::tool

int main(int argc, char** argv) {
    return rozpisky::tool::runTool(argc, argv);
}
