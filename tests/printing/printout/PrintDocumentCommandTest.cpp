// rozpisky-tool print NUMBER --printer: the document menu's "Tisk dokladu" and the preview's "Tisk" over an
// imported route sheet, printing through the real bridge and the Bluetooth stand-in into a file.
#include "PrinterStandIns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

using namespace rozpisky::test;

namespace {

struct ToolRun {
    int exitCode;
    std::string out;
};

std::string quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class PrintDocumentCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const auto route = work.file("route.xml");
        ASSERT_EQ(run(quote(ROZPISKY_BIN_DIR "/rozpisky-sample") + " route-sheet --number 1001 --documents 3 --out " +
                      quote(route.string()))
                      .exitCode,
                  0);
        ASSERT_EQ(tool("import " + quote(route.string())).exitCode, 0) << errors();
        // Items printed through the built-in template, on the Bluetooth printer, one copy.
        work.write("Rozpisky.cfg", "<K><TiskDokladuSOperacemi>TRUE</TiskDokladuSOperacemi><BTPrinter>TRUE</BTPrinter>"
                                   "<PocetKopiiDokladu>1</PocetKopiiDokladu></K>");
    }

    ToolRun run(const std::string& command) {
        FILE* pipe = ::popen((command + " 2>>" + quote(work.file("err.txt").string())).c_str(), "r");
        if (!pipe)
            throw std::runtime_error("cannot run " + command);
        std::string out;
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
            out.append(buf, n);
        const int status = ::pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }
    ToolRun tool(const std::string& args) {
        return run(quote(ROZPISKY_BIN_DIR "/rozpisky-tool") + " --dir " + quote(work.path().string()) +
                   " --locale C " + args);
    }
    std::string errors() const { return PrinterStandIns::readIfAny(work.file("err.txt")); }
    // The document's "closed" column of `list`.
    std::string closed(const std::string& number) {
        const std::string list = tool("list").out;
        const auto at = list.find(number + "\t");
        if (at == std::string::npos)
            return "missing";
        const std::string line = list.substr(at, list.find('\n', at) - at);
        const auto lastTab = line.rfind('\t');
        const auto closedTab = line.rfind('\t', lastTab - 1);
        return line.substr(closedTab + 1, lastTab - closedTab - 1);
    }

    PrinterStandIns printers;
    TempDir work;
};

} // namespace

TEST_F(PrintDocumentCommand, YesClosesPrintsInCodePage852AndNoPrintsNothing) {
    ASSERT_EQ(tool("return 261000003 2-PR20 2").exitCode, 0) << errors();
    ASSERT_EQ(tool("return 261000002 2-PR20 1").exitCode, 0) << errors();

    // The closing question answered No: nothing printed, the document stays open.
    EXPECT_EQ(tool("--no print 261000002 --printer").exitCode, 1);
    EXPECT_EQ(printers.receipt(), "");
    EXPECT_EQ(closed("261000002"), "no");

    // Yes: the document is closed and its template print reaches the printer ("Daňový doklad č.:" in code page 852).
    const ToolRun yes = tool("--yes print 261000003 --printer");
    ASSERT_EQ(yes.exitCode, 0) << errors();
    EXPECT_EQ(yes.out.rfind("Daňový doklad č.:261000003\n", 0), 0u) << yes.out;
    const std::string printed = printers.receipt();
    EXPECT_EQ(printed.rfind("Da\xE5ov\xEC doklad \x9F.:261000003\r\n", 0), 0u) << printed.substr(0, 80);
    // "×" has its own byte in code page 852: 158 (0x9E).
    EXPECT_NE(printed.find("P\xFD" "epravka 20 \x9E 0,5 l\r\n"), std::string::npos);
    EXPECT_EQ(closed("261000003"), "yes");
}
