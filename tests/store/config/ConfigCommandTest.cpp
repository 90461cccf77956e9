// rozpisky-tool config, run as a program over a prepared program directory.
#include "store/config/LocalConfig.h"

#include "TempDir.h"
#include "platform/ServiceTextHash.h"
#include "store/config/ConfigOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>

using namespace rozpisky;
using rozpisky::test::TempDir;

namespace {

// exitCode holds the child's exit status, or -1 when it did not exit normally (for example when a
// signal ended it); out holds all it wrote to stdout.
struct ToolRun {
    int exitCode;
    std::string out;
};

// Runs rozpisky-tool with the arguments (each single-quoted for the shell); stderr goes to errFile.
ToolRun runTool(const std::string& args, const std::filesystem::path& errFile) {
    // The binary path is single-quoted, so a build directory with spaces still runs. args goes to
    // the shell verbatim, so callers quote their own values. stderr goes to the file so that out,
    // which the tests split into lines, holds only stdout.
    const std::string command =
        std::string("'") + ROZPISKY_BIN_DIR + "/rozpisky-tool' " + args + " 2>'" + errFile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buf[4096];
    size_t n;
    // Reads until fread returns 0 (end of file or error) and appends each chunk, so output of any
    // length is collected before the child is reaped.
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    // pclose waits for the child and returns a wait status, which WIFEXITED/WEXITSTATUS decode.
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Splits on '\n' and drops the separators. A trailing newline adds no empty last element: "a\nb\n"
// gives {"a","b"}, "a\n\nb" gives {"a","","b"}, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        out.push_back(text.substr(pos, end - pos));
        // With no newline left, end is npos, so substr takes the rest and pos jumps to the end to
        // stop the loop.
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

} // namespace

TEST(ConfigCommand, PrintsTheConfigurationInEffectWithoutThePassword) {
    TempDir dir;
    dir.write("Predvolby.ini", "[Predvolba1]\nFirma=Abc\nIPAdresa=10.0.0.5\nUzivatel=abc\nHeslo=presetpass\n"
                               "SouborNastaveni=ABCPDA\n");
    // Driver ID "r7" is what selects the <R7> section of Rozpisky.cfg, which is where
    // BTPrinter=TRUE comes from.
    LocalConfig::ZapsatPripojeni(dir.path(), TConnectInfo{"abc", "r7", "", "", "", "Heslo123", ""});
    // Values chosen to hit fallbacks: PocetKopiiDokladu "x" prints as 1, Width "abc" as 40, and
    // the kg step 0 is dropped. No company has ID 0, so the current company is appended as Firmy.1
    // with its name upper-cased.
    dir.write("Rozpisky.cfg",
              "\xEF\xBB\xBF<K><Jmeno>Moje firma</Jmeno><PocetKopiiDokladu>x</PocetKopiiDokladu>"
              "<OdsazeniTiskuZlevaZnaku>3</OdsazeniTiskuZlevaZnaku><FontCharSet>238</FontCharSet>"
              "<R7><BTPrinter>TRUE</BTPrinter></R7>"
              "<ZaokrouhleniJednotek><ks>1</ks><kg>0</kg><l>0.25</l></ZaokrouhleniJednotek>"
              "<Firmy><F><ID>1</ID><Jmeno>Prvni</Jmeno></F></Firmy>"
              "<TiskoveFormulare><T><ID>Faktura</ID><Obsah>radek 1\nradek 2</Obsah></T></TiskoveFormulare>"
              "<VraceneObalySloupce><S><FieldName>VRACENO</FieldName><Width>abc</Width></S></VraceneObalySloupce>"
              "</K>");
    const ToolRun run = runTool("--dir '" + dir.path().string() + "' config", dir.file("err.txt"));
    ASSERT_EQ(run.exitCode, 0) << TempDir::read(dir.file("err.txt"));
    // The password may appear nowhere in stdout; its line shows only the mask.
    EXPECT_EQ(run.out.find("Heslo123"), std::string::npos);
    const auto out = lines(run.out);

    // Every stored option by its key, in table order, first.
    std::vector<std::string> keys;
    // Action and List options are skipped because they have no single key=value line; list entries
    // print as indexed Name.N.Field lines after the plain options.
    for (const auto& def : optionTable())
        if (def.kind != OptionKind::Action && def.kind != OptionKind::List)
            keys.push_back(def.key);
    // Must be strictly greater because list and connection lines follow the plain options.
    ASSERT_GT(out.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(out[i].substr(0, out[i].find('=')), keys[i]);

    // A newline inside a value is printed as the two characters \n, so every value stays on one
    // output line.
    const std::vector<std::string> expected = {
        "Jmeno=MOJE FIRMA",
        "BTPrinter=TRUE", // from the driver section of r7
        "PocetKopiiDokladu=1",
        "OdsazeniTiskuZlevaZnaku=3",
        "FontCharSet=238",
        "PoOdeslaniUzavrit=TRUE",
        "PriponaOdeslaneRozpisky=XPR",
        "Firmy.0.ID=1",
        "Firmy.0.Jmeno=Prvni",
        "Firmy.1.ID=0",
        "Firmy.1.Jmeno=MOJE FIRMA",
        "TiskoveFormulare.0.ID=Faktura",
        "TiskoveFormulare.0.Obsah=radek 1\\nradek 2",
        "VraceneObalySloupce.0.FieldName=VRACENO",
        "VraceneObalySloupce.0.Width=40",
        "VraceneObalySloupce.0.ReadOnly=FALSE",
        "ZaokrouhleniJednotek.KS=1",
        "ZaokrouhleniJednotek.L=0.25",
        "Pripojeni.Firma=Abc",
        "Pripojeni.IDRidice=r7",
        "Pripojeni.IPAdresa=10.0.0.5",
        "Pripojeni.Port=4567",
        "Pripojeni.Heslo=***",
        "Pripojeni.SouborNastaveni=ABCPDA",
    };
    for (const auto& line : expected)
        EXPECT_NE(std::find(out.begin(), out.end(), line), out.end()) << line;
    for (const auto& line : out)
        EXPECT_FALSE(line.starts_with("ZaokrouhleniJednotek.KG") || line.starts_with("DokladySloupce.")) << line;
    // Connection values come last, and SouborNastaveni closes the output.
    EXPECT_EQ(out.back(), "Pripojeni.SouborNastaveni=ABCPDA");
}

TEST(ConfigCommand, MalformedConfigurationFailsWithItsPosition) {
    TempDir dir;
    dir.write("Rozpisky.cfg", "<K>\n<A>1</B>\n</K>");
    const ToolRun run = runTool("--dir '" + dir.path().string() + "' config", dir.file("err.txt"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(TempDir::read(dir.file("err.txt")).find("Rozpisky.cfg: line 2, column 7"), std::string::npos)
        << TempDir::read(dir.file("err.txt"));
}

TEST(ConfigCommand, HashMakesAServiceTextEntry) {
    TempDir dir;
    // The hash subcommand needs no --dir. The first stdout line is the stored form, which verifies
    // only against the exact hashed text.
    const ToolRun run = runTool("config hash 'Servis firma'", dir.file("err.txt"));
    ASSERT_EQ(run.exitCode, 0);
    const std::string stored = run.out.substr(0, run.out.find('\n'));
    EXPECT_TRUE(ServiceTextHash::verify(stored, "Servis firma"));
    EXPECT_FALSE(ServiceTextHash::verify(stored, "Servis"));
}
