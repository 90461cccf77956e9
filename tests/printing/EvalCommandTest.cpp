// rozpisky-tool eval: the built tool prints a number, a text or an error code, and exits 0 for each.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs the tool with the arguments (each passed as one word) and collects its standard output.
ToolRun runTool(const std::vector<std::string>& args) {
    std::string command = "'" ROZPISKY_BIN_DIR "/rozpisky-tool'";
    for (const auto& a : args) {
        command += " '";
        for (char c : a)
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "'";
    }
    command += " 2>/dev/null";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        run.out.append(buf, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(EvalCommand, PrintsNumberTextOrErrorAndExitsZero) {
    const std::pair<std::string, std::string> cases[] = {
        {"1+2*3", "number 7\n"},
        {"10/4", "number 2.5\n"},
        {"1/3", "number 0.333333333333333\n"},
        {"-0", "number 0\n"},
        {"\"a\"&1", "text a1\n"},
        {"'it''s'", "error 4\n"}, // no escapes: a second literal where an operator belongs
        {"CHAR(200)&'x'", "text \xc8x\n"},
        {"STRNUM(1.5,8)", "text      1.5\n"},
        {"1/0", "error 25\n"},
        {"", "error 3\n"},
        {"LEFT(\"abc\",1", "error 16\n"},
    };
    for (const auto& [expression, expected] : cases) {
        ToolRun run = runTool({"eval", expression});
        EXPECT_EQ(run.exitCode, 0) << expression;
        EXPECT_EQ(run.out, expected) << expression;
    }
}

TEST(EvalCommand, WrongArgumentCountIsAUsageError) {
    EXPECT_EQ(runTool({"eval"}).exitCode, 2);
    EXPECT_EQ(runTool({"eval", "1", "2"}).exitCode, 2);
}

} // namespace
