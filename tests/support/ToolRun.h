// Runs the built rozpisky-tool over a program directory, as a shell would, and collects what it printed.
#pragma once

#include "TempDir.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace rozpisky::test {

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

#ifdef ROZPISKY_BIN_DIR
// `args` are appended to "rozpisky-tool --dir DIR" as they are (already quoted for the shell). Standard error
// goes to a file beside the directory, read back and removed.
inline ToolRun runToolIn(const TempDir& dir, const std::string& args) {
    const auto errFile = dir.path().parent_path() / (dir.path().filename().string() + ".err");
    const std::string command = std::string("'") + ROZPISKY_BIN_DIR + "/rozpisky-tool' --dir '" + dir.path().string() +
                                "' " + args + " 2>'" + errFile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    const int status = ::pclose(pipe);
    std::string err = TempDir::read(errFile);
    std::filesystem::remove(errFile);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}
#endif

} // namespace rozpisky::test
