// The demonstration head office is well-formed: its settings file reads with the real reader and names only
// real options and fields, its template prints a generated document, and the data directory that
// scripts/demo-headoffice builds is served by the real rozpisky-server to the real tool.
#include "TempDir.h"
#include "TestServer.h"
#include "ToolRun.h"

#include "platform/FileRegistry.h"
#include "platform/FormatSettings.h"
#include "platform/TextCase.h"
#include "store/TableSchemas.h"
#include "store/config/ConfigOptions.h"
#include "store/config/ConfigReader.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace rozpisky {
namespace {

using test::TempDir;

const std::filesystem::path kSourceDir = std::filesystem::path(ROZPISKY_TEST_DATA).parent_path().parent_path();
const std::filesystem::path kSettings = kSourceDir / "demo" / "Rozpisky.cfg";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Characters of a UTF-8 text (continuation bytes are not counted).
std::size_t utf8Length(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Runs a shell command; returns its exit code and what it wrote on both streams.
std::pair<int, std::string> shell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

Konfigurace readDemoSettings(const std::string& idRidice) {
    TempDir dir;
    std::filesystem::copy_file(kSettings, dir.file("Rozpisky.cfg"));
    Konfigurace k;
    FileRegistry registry(dir.path());
    const FormatSettings fs = FormatSettings::fromLocale("C");
    ConfigReader reader(k, registry, fs, idRidice);
    EXPECT_TRUE(reader.NactiKonfiguraci(dir.path()));
    return k;
}

TEST(DemoSettings, ReadsWithTheCompaniesTemplateAndRounding) {
    const Konfigurace k = readDemoSettings("R1");

    // Companies 1 and 2 of the route sheets with full addresses, then the head office itself as ID 0.
    ASSERT_EQ(k.Firmy.size(), 3u);
    EXPECT_EQ(k.Firmy[0].ID, 1);
    EXPECT_EQ(k.Firmy[1].ID, 2);
    EXPECT_EQ(k.Firmy[2].ID, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        const TAdrInfo& f = k.Firmy[i];
        for (const std::string* field : {&f.Jmeno, &f.Ulice, &f.Obec, &f.PSC, &f.ICO, &f.DIC, &f.Ucet})
            EXPECT_FALSE(field->empty()) << "company " << f.ID;
    }
    EXPECT_NE(k.Firmy[0].PriponaOdeslaneRozpisky, k.Firmy[1].PriponaOdeslaneRozpisky)
        << "each company's upload needs a file name of its own";

    const TFormularInfo* sablona = k.NajitFormular(k.VychoziFormular);
    ASSERT_NE(sablona, nullptr) << "VychoziFormular \"" << k.VychoziFormular << "\" names no template";
    EXPECT_TRUE(k.BTPrinter);
    EXPECT_TRUE(k.TiskDokladuSOperacemi);

    EXPECT_EQ(k.Zaokrouhleni.step("KS"), 1.0);
    EXPECT_EQ(k.Zaokrouhleni.step("L"), 1.0);
}

// A misspelt option is silently ignored by the device, so every element of the file must be a known key.
TEST(DemoSettings, NamesOnlyKnownOptionsAndSections) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(kSettings.c_str()));
    std::set<std::string> known = {"DOKLADYSLOUPCE", "OBALKONTOSLOUPCE", "VRACENEOBALYSLOUPCE", "FIRMY",
                                   "TISKOVEFORMULARE"};
    for (const OptionDef& def : optionTable())
        known.insert(upperCase(def.key));
    const std::set<std::string> driverSections = {"R2"};
    for (const pugi::xml_node& child : doc.document_element().children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = upperCase(child.name());
        if (driverSections.count(name)) {
            for (const pugi::xml_node& option : child.children())
                EXPECT_TRUE(known.count(upperCase(option.name()))) << name << "/" << option.name();
            continue;
        }
        EXPECT_TRUE(known.count(name)) << "unknown element " << child.name();
    }
}

TEST(DemoSettings, DriverSectionAppliesOnlyToItsDriver) {
    EXPECT_EQ(readDemoSettings("R1").DelkaRadku, 32);
    EXPECT_EQ(readDemoSettings("r2").DelkaRadku, 48);
}

// A column whose field the grid's table lacks is dropped without a word on the device.
TEST(DemoSettings, ColumnLayoutsNameFieldsOfTheirTables) {
    const Konfigurace k = readDemoSettings("R1");
    const struct {
        const TSloupceArr& layout;
        TableId table;
    } cases[] = {{k.DokladySloupce, TableId::DBDoklad},
                 {k.VraceneObalySloupce, TableId::DBVraceneObaly},
                 {k.ObalKontoSloupce, TableId::DBObalKonto}};
    for (const auto& c : cases) {
        const TableSchema& schema = tableSchema(c.table);
        ASSERT_FALSE(c.layout.empty()) << schema.name;
        for (const TSloupce& column : c.layout) {
            const bool exists = std::any_of(schema.fields.begin(), schema.fields.end(), [&](const dbf::FieldDef& f) {
                return upperCase(f.name) == upperCase(column.FieldName);
            });
            EXPECT_TRUE(exists) << schema.name << " has no field \"" << column.FieldName << "\"";
            EXPECT_FALSE(column.DisplayLabel.empty()) << schema.name << "." << column.FieldName;
            EXPECT_GT(column.Width, 0) << schema.name << "." << column.FieldName;
        }
    }
}

// A program directory with the demo settings and generated route sheet 1001 imported.
class DemoDevice : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(kSettings, device.file("Rozpisky.cfg"));
        const auto sheet = work.file("Rozpiska1001.xml");
        auto [code, out] = shell(std::string("'") + ROZPISKY_BIN_DIR + "/rozpisky-sample' route-sheet --number 1001 " +
                                 "--documents 20 --companies 1,2 --seed 1001 --out '" + sheet.string() + "'");
        ASSERT_EQ(code, 0) << out;
        const test::ToolRun import = test::runToolIn(device, "--yes import '" + sheet.string() + "'");
        ASSERT_EQ(import.exitCode, 0) << import.err;
    }

    // The document numbers of one company (IDFirmy), from the CSV dump of DBDoklad.
    std::vector<std::string> documentsOf(int company) {
        const test::ToolRun dump = test::runToolIn(device, "dump DBDoklad");
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        const std::vector<std::string> rows = lines(dump.out);
        std::vector<std::string> header;
        std::vector<std::string> numbers;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::vector<std::string> cells;
            std::istringstream in(rows[r]);
            for (std::string cell; std::getline(in, cell, ',');)
                cells.push_back(cell);
            if (r == 0) {
                header = cells;
                continue;
            }
            const auto column = [&](const char* name) {
                return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
            };
            // Only rows whose leading fields split cleanly (no quoted commas before these columns).
            if (column("IDFirmy") < cells.size() && cells[column("IDFirmy")] == std::to_string(company))
                numbers.push_back(cells[column("CisloDokl")]);
        }
        return numbers;
    }

    TempDir device;
    TempDir work;
};

TEST_F(DemoDevice, TemplatePrintsEachCompanysHeaderWithinTheLineWidth) {
    const struct {
        int company;
        const char* heading;
    } cases[] = {{1, "PIVOVAR HORNÍ LHOTA A.S."}, {2, "LIMONÁDY LHOTA S.R.O."}};
    for (const auto& c : cases) {
        const std::vector<std::string> numbers = documentsOf(c.company);
        ASSERT_FALSE(numbers.empty()) << "no document of company " << c.company;
        const test::ToolRun print = test::runToolIn(device, "print " + numbers.front());
        ASSERT_EQ(print.exitCode, 0) << print.err;
        const std::vector<std::string> printed = lines(print.out);
        ASSERT_GT(printed.size(), 10u) << print.out;

        EXPECT_EQ(printed[0], std::string(32, '=')) << print.out;
        EXPECT_NE(printed[1].find(c.heading), std::string::npos) << print.out;
        EXPECT_NE(print.out.find("Daňový doklad č.: " + numbers.front()), std::string::npos) << print.out;
        EXPECT_NE(print.out.find("Celkem k úhradě:"), std::string::npos) << print.out;
        for (const std::string& line : printed) {
            // Unfilled fields and conditions print as written: a fault in the template shows here.
            EXPECT_EQ(line.find("#{"), std::string::npos) << line;
            EXPECT_EQ(line.find(".IF{"), std::string::npos) << line;
            EXPECT_EQ(line.find("#FIR."), std::string::npos) << line;
            EXPECT_EQ(line.find("#DOK."), std::string::npos) << line;
            EXPECT_LE(utf8Length(line), 32u) << line;
        }
    }
}

// scripts/demo-headoffice writes into the data directory of a running server; the server reads users and
// outbox at every request, so the device's settings download and route-sheet download go through at once.
TEST(DemoHeadOfficeScript, BuildsADataDirectoryTheServerServes) {
    test::TestServer server(test::TestServerOptions{{{"placeholder", "placeholder"}}});
    const std::string script = (kSourceDir / "scripts" / "demo-headoffice").string();
    auto [code, out] = shell("'" + script + "' '" + server.dataDir().string() + "' --user ridic --password " +
                             "'Tajne:heslo 1' --bin '" + ROZPISKY_BIN_DIR + "' --date 2026-03-16");
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("Tajne:heslo 1"), std::string::npos) << "a given password is not echoed";

    struct stat st {};
    ASSERT_EQ(::stat((server.dataDir() / "users").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const char* name : {"PDA.xml", "Rozpiska1001.xml", "Rozpiska1002.xml"})
        EXPECT_TRUE(std::filesystem::exists(server.outbox() / name)) << name;

    TempDir device;
    device.write("Predvolby.ini", "[Predvolba1]\nFirma=Demo\nIPAdresa=127.0.0.1\nPort=" +
                                      std::to_string(server.port()) + "\nUzivatel=ridic\nHeslo=Tajne:heslo 1\n");
    const test::ToolRun settings = test::runToolIn(device, "settings Demo R1");
    ASSERT_EQ(settings.exitCode, 0) << settings.out << settings.err << server.log();
    EXPECT_NE(settings.out.find("companies: 3"), std::string::npos) << settings.out;

    const test::ToolRun download = test::runToolIn(device, "--yes download 1001");
    ASSERT_EQ(download.exitCode, 0) << download.out << download.err << server.log();
    const test::ToolRun list = test::runToolIn(device, "list");
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(lines(list.out).size(), 1u + 20u) << list.out; // heading and the 20 documents of 1001
}

TEST(DemoHeadOfficeScript, RefusesAUserNameWithAColon) {
    TempDir dir;
    const std::string script = (kSourceDir / "scripts" / "demo-headoffice").string();
    auto [code, out] =
        shell("'" + script + "' '" + dir.path().string() + "' --user 'a:b' --bin '" + ROZPISKY_BIN_DIR + "'");
    EXPECT_EQ(code, 2) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("users")));
}

} // namespace
} // namespace rozpisky
