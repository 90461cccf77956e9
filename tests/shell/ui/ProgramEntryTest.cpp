// Which program directory the command line and the environment choose.
#include "shell/ui/ProgramEntry.h"
#include "platform/ProgramPaths.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

ProgramEntry::Arguments parse(std::vector<std::string> args) {
    args.insert(args.begin(), "rozpisky");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return ProgramEntry::parseArguments(static_cast<int>(args.size()), argv.data());
}

TEST(ProgramEntryTest, ProgramDirectoryComesFromTheOptionThenTheEnvironmentThenTheExecutable) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> env; // ROZPISKY_DIR
        std::string dir;                // expected; "EXE" for the executable's directory
        bool error;
    };
    const std::vector<Case> cases = {
        {"--dir DIR", {"--dir", "/data/a"}, std::nullopt, "/data/a", false},
        {"--dir=DIR", {"--dir=/data/b"}, std::nullopt, "/data/b", false},
        {"option beats environment", {"-platform", "offscreen", "--dir", "/data/c"}, "/env/d", "/data/c", false},
        {"environment", {}, "/env/d", "/env/d", false},
        {"empty environment", {}, "", "EXE", false},
        {"nothing", {}, std::nullopt, "EXE", false},
        {"--dir without a value", {"--dir"}, std::nullopt, "", true},
        {"--dir= without a value", {"--dir="}, std::nullopt, "", true},
    };
    const char* saved = std::getenv("ROZPISKY_DIR");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env)
            ::setenv("ROZPISKY_DIR", c.env->c_str(), 1);
        else
            ::unsetenv("ROZPISKY_DIR");
        const ProgramEntry::Arguments a = parse(c.args);
        EXPECT_EQ(!a.error.empty(), c.error) << a.error;
        if (!c.error) {
            EXPECT_EQ(a.programDir, c.dir == "EXE" ? executableDirectory() : std::filesystem::path(c.dir));
        }
    }
    if (before)
        ::setenv("ROZPISKY_DIR", before->c_str(), 1);
    else
        ::unsetenv("ROZPISKY_DIR");
}

} // namespace
} // namespace rozpisky
