// rozpisky-tool import and dump over a program directory: the import's exit status and the CSV the dump
// writes (field names, general numbers with ".", ISO dates, T/F, quoting).
#include "RouteSheetGenerator.h"
#include "TempDir.h"
#include "TestServer.h"
#include "store/config/LocalConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace rozpisky {
namespace {

// Result of one rozpisky-tool run: status is the process exit code, or -1 when popen failed or the
// process did not exit normally; out holds stdout only.
struct ToolRun {
    int status;
    std::string out;
};

// Runs rozpisky-tool with the arguments (shell-quoted by the caller); stdout only.
ToolRun tool(const std::string& args) {
    // stderr is thrown away so that diagnostics never mix into the CSV compared byte for byte
    // below; the whole string goes through the shell, so callers must quote paths themselves.
    const std::string command = std::string(ROZPISKY_BIN_DIR) + "/rozpisky-tool " + args + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, which is end of stream or an error, keeping the whole output in
    // memory.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status rather than the exit code, so WEXITSTATUS unpacks it; a run
    // ended by a signal reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ToolCommands, ImportThenDumpAsCsv) {
    test::TempDir dir;
    const auto file = dir.write("r.xml", R"(<T><Rozpisky><Rozpiska><HlavickaRozpisky>
        <Cislo t="N">77</Cislo><Datum t="D">16/03/26</Datum><Ridic t="C">Novák, Josef</Ridic>
        <Poznamka1 t="C">Řekl "ahoj"</Poznamka1><Odeslano t="L">FALSE</Odeslano></HlavickaRozpisky>
        <DokladyRozpisky><D><CisloDokl t="N">5</CisloDokl><Celkem t="N">121</Celkem><ZaokrOld t="N">0.4</ZaokrOld>
        <JeDobropis t="L">TRUE</JeDobropis><Poznamka t="C">řádek 1&#10;řádek 2</Poznamka></D></DokladyRozpisky>
        </Rozpiska></Rozpisky></T>)");
    // Single quotes keep a temporary directory path with spaces as one shell argument.
    const std::string d = "--dir '" + dir.path().string() + "' ";
    ASSERT_EQ(tool(d + "import '" + file.string() + "'").status, 0);

    // The lower-case name here and "DBDoklad.dbf" below must both be accepted as the same kind of
    // table name.
    const ToolRun header = tool(d + "dump dbrozpiska");
    EXPECT_EQ(header.status, 0);
    // Worked: Datum 16/03/26 is written as 2026-03-16, the comma in the driver's name forces
    // quotes, the inner quotes are doubled, Vystavil and PHMtyp were not sent and stay empty, and
    // FALSE becomes F.
    EXPECT_EQ(header.out, "Cislo,Datum,Ridic,Poznamka1,Vystavil,PHMtyp,Odeslano\n"
                          "77,2026-03-16,\"Novák, Josef\",\"Řekl \"\"ahoj\"\"\",,,F\n");

    const ToolRun doklad = tool(d + "dump DBDoklad.dbf");
    EXPECT_EQ(doklad.status, 0);
    const std::string fields = doklad.out.substr(0, doklad.out.find('\n'));
    EXPECT_TRUE(fields.starts_with("Poradi,IDAdresy,Rok,CisloDokl,Prijem,Sklad,TypDokladu,IDFirmy,JeDobropis,Celkem,"))
        << fields;
    const std::string record = doklad.out.substr(fields.size() + 1);
    // Worked: first document so Poradi 0, no address, Rok 1899 without a DatOdeslan, credit note
    // T, and Celkem (121 - 0.4) x -1 = -120.6 printed without trailing zeros.
    EXPECT_TRUE(record.starts_with("0,,1899,5,,,,,T,-120.6,")) << record;
    // The &#10; entity puts a real newline into the text, which must end up raw inside a quoted
    // field.
    EXPECT_NE(record.find(",\"řádek 1\nřádek 2\","), std::string::npos) << record;

    // Exit codes differ: 2 for an unknown table, 1 for an import file that does not exist.
    EXPECT_EQ(tool(d + "dump NoSuchTable").status, 2);
    EXPECT_EQ(tool(d + "import '" + dir.file("missing.xml").string() + "'").status, 1);
}

TEST(ToolCommands, DownloadFromTheConfiguredServer) {
    test::TempDir dir;
    test::TestServer server;
    sample::RouteSheetSpec spec;
    spec.number = 4321;
    spec.documents = 4;
    server.offer("Rozpiska4321", sample::generateRouteSheet(spec));
    // The tool reads the server address and login from the program directory, so the connection
    // must be written there before any download.
    LocalConfig::ZapsatPripojeni(dir.path(), server.connectInfo());
    const std::string d = "--dir '" + dir.path().string() + "' ";

    EXPECT_EQ(tool(d + "download 4322").status, 1); // no such route sheet: nothing received
    ASSERT_EQ(tool(d + "download 4321").status, 0);
    const ToolRun rozpiska = tool(d + "dump DBRozpiska");
    EXPECT_EQ(rozpiska.out.substr(rozpiska.out.find('\n') + 1, 5), "4321,");
    const ToolRun doklady = tool(d + "dump DBDoklad");
    // One header line plus four document lines gives five newlines.
    EXPECT_EQ(std::count(doklady.out.begin(), doklady.out.end(), '\n'), 5);
    const std::string log = test::TempDir::read(dir.file("Rozpisky.Log"));
    EXPECT_NE(log.find("Nacitani rozpisky 4321"), std::string::npos);
    EXPECT_EQ(log.find(server.connectInfo().Heslo), std::string::npos); // the password never reaches the log
}

} // namespace
} // namespace rozpisky
