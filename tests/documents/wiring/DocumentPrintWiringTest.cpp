// The template document print played through the real packaging-and-VAT section, in the library and in the tool.
#include "../../printing/doctemplates/DokladFixture.h"

#include "documents/DocumentPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>

namespace rozpisky::test {
namespace {

class DocumentPrintWiring : public DokladFixture {
protected:
    // Invoice 4711 (position 7): one 21 % item, a rounding item, a 21 % VAT row, returned packaging at 21 %
    // (1 x 121 and 10 x 3) and 12 % (1 x 56) worth 207 while ZaObaly says 0, 30 paid; a 21 % row with no
    // quantity. Beside it document 4712 with rows of its own, which must stay out of the print.
    void naplnFakturu() {
        pridejDoklad({});
        Doklad jiny;
        jiny.poradi = 8;
        jiny.cislo = 4712;
        pridejDoklad(jiny);
        pridejPolozku(7, "PIVO10", "Pivo světlé 10° 0,5 l", 20, "ks", 10, 21, 42);
        pridejPolozku(8, "JINE", "Cizí položka", 3, "ks", 5, 21, 3.15);
        pridejPolozku(7, "ZAOKROUHLENÍ", "Zaokrouhlení", 1, "", 0, 0, 0);
        pridejObal(4711, "Přepravka", 121, 21, 1);
        pridejObal(4712, "Cizí obal", 99, 21, 4);
        pridejObal(4711, "Láhev 0,5 l", 3, 21, 10);
        pridejObal(4711, "Sud 50 l", 1000, 21, 0);
        pridejObal(4711, "Paleta", 56, 12, 1);
        pridejDph(4712, 21, 15, 3.15);
        pridejDph(4711, 21, 200, 42);
        vyberDoklad(4711);
    }

    documents::PrintLines print() {
        documents::PrintLines lines{"stale"};
        documents::PrintCurrentDocument(lines, tabulky, konfigurace, fs, log);
        return lines;
    }

    // The packaging-and-VAT part of a print: after the items total (macro 3), up to the payment receipt.
    static std::vector<std::string> packagingPart(const documents::PrintLines& lines) {
        const auto itemsTotal = std::find_if(lines.begin(), lines.end(),
                                             [](const std::string& l) { return l.rfind("Mezisoučet:", 0) == 0; });
        const auto receipt = std::find(lines.begin(), lines.end(), "Stvrzenka o zapl. faktury");
        if (itemsTotal == lines.end() || receipt == lines.end() || receipt < itemsTotal)
            return {};
        return {itemsTotal + 1, receipt};
    }

    FormatSettings fs;
};

const std::vector<std::string> kPackagingLines = sekceObaluFaktury();

TEST_F(DocumentPrintWiring, InvoicePrintsItsPackagingAndVatThroughTheRealSection) {
    naplnFakturu();
    const documents::PrintLines lines = print();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Daňový doklad č.:4711");
    EXPECT_EQ(packagingPart(lines), kPackagingLines);
    // The payment receipt (macro F) follows, with the corrected packaging amount.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Za vr.obaly :     207.00"), lines.end());
    // The section's diagnostic lines reach the log given to the print.
    EXPECT_TRUE(log.contains("4711-Pocet obalu: 2"));
    EXPECT_TRUE(log.contains("Obal0  -\tProcento:\t21\tDPH:\t26.21\tsDPH:\t151"));
    EXPECT_TRUE(log.contains("Obal1  -\tProcento:\t12\tDPH:\t6\tsDPH:\t56"));
}

TEST_F(DocumentPrintWiring, PrintStoresThePackagingSumAndTheZeroVatRowOnDisk) {
    naplnFakturu();
    print();
    EXPECT_FALSE(tabulky.DBDoklDPH.filtered());
    EXPECT_EQ(tabulky.DBDoklDPH.filter(), "");
    EXPECT_FALSE(tabulky.DBVraceneObaly.filtered());

    // Read back from the files, apart from the tables the print used.
    dbf::Table doklad(tabulky.DBDoklad.path());
    doklad.open();
    std::vector<std::pair<long long, double>> zaObaly;
    for (doklad.first(); !doklad.eof(); doklad.next())
        zaObaly.emplace_back(doklad.asInteger("CisloDokl"), doklad.asFloat("ZaObaly"));
    EXPECT_EQ(zaObaly, (std::vector<std::pair<long long, double>>{{4711, 207}, {4712, 0}}));

    dbf::Table dph(tabulky.DBDoklDPH.path());
    dph.open();
    std::vector<std::tuple<long long, long long, double, double, double>> rows;
    for (dph.first(); !dph.eof(); dph.next())
        rows.emplace_back(dph.asInteger("CisloDokl"), dph.asInteger("Rok"), dph.asFloat("Procento"),
                          dph.asFloat("Zaklad"), dph.asFloat("Dan"));
    EXPECT_EQ(rows, (std::vector<std::tuple<long long, long long, double, double, double>>{
                        {4712, 2026, 21, 15, 3.15}, {4711, 2026, 21, 200, 42}, {4711, 2026, 12, 0, 0}}));
}

TEST_F(DocumentPrintWiring, SecondPrintAddsNoFurtherRowAndPrintsTheSame) {
    naplnFakturu();
    const documents::PrintLines first = print();
    const documents::PrintLines second = print();
    EXPECT_EQ(second, first);
    tabulky.DBDoklDPH.open();
    EXPECT_EQ(tabulky.DBDoklDPH.physicalCount(), 3);
}

TEST_F(DocumentPrintWiring, DocumentsWithoutTemplatePrintTheFixedLayouts) {
    konfigurace.TiskDokladuSOperacemi = false;
    Doklad receipt;
    receipt.zaplaceno = 242;
    pridejDoklad(receipt);
    Doklad cash;
    cash.poradi = 8;
    cash.cislo = 5001;
    cash.typ = 998;
    cash.zaplaceno = 500;
    pridejDoklad(cash);
    struct Case {
        long long cislo;
        std::string firstLine;
    };
    for (const Case& c : {Case{4711, "Stvrzenka o zapl. faktury"}, Case{5001, "Doklad č.: 5001"}}) {
        vyberDoklad(c.cislo);
        const documents::PrintLines lines = print();
        ASSERT_FALSE(lines.empty()) << c.cislo;
        EXPECT_EQ(lines.front().rfind(c.firstLine, 0), 0u) << c.cislo << ": " << lines.front();
        EXPECT_FALSE(tabulky.DBDoklDPH.filtered()) << c.cislo;
    }
}

// The tool over a program directory filled by importing a sample route sheet.
struct ToolRun {
    int exitCode;
    std::string out;
};

ToolRun runTool(const std::string& args, const std::filesystem::path& errFile) {
    const std::string command = std::string("'") + ROZPISKY_BIN_DIR + "/" + args + " 2>>'" + errFile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(DocumentPrintTool, PrintsATemplateDocumentWithItsReturnedPackaging) {
    TempDir work;
    const auto programDir = work.path() / "program";
    std::filesystem::create_directory(programDir);
    const std::string dirArg = "' --dir '" + programDir.string() + "' --locale C ";
    const auto err = work.file("err.txt");
    ASSERT_EQ(runTool("rozpisky-sample' route-sheet --number 1001 --documents 3 --out '" +
                          work.file("route.xml").string() + "'",
                      err)
                  .exitCode,
              0)
        << TempDir::read(err);
    ASSERT_EQ(runTool("rozpisky-tool" + dirArg + "import '" + work.file("route.xml").string() + "'", err).exitCode, 0)
        << TempDir::read(err);
    // Items printed: every ordinary document prints through the built-in template.
    work.write("program/Rozpisky.cfg", "<K><TiskDokladuSOperacemi>TRUE</TiskDokladuSOperacemi></K>");
    ASSERT_EQ(runTool("rozpisky-tool" + dirArg + "return 261000003 2-PR20 2", err).exitCode, 0) << TempDir::read(err);

    const ToolRun run = runTool("rozpisky-tool" + dirArg + "print 261000003", err);
    ASSERT_EQ(run.exitCode, 0) << TempDir::read(err);
    EXPECT_EQ(run.out.rfind("Daňový doklad č.:261000003\n", 0), 0u) << run.out;
    // The returned row (macro 5) and its VAT (macro 8): gross 200, tax 200 - round(200 / 1.21) = 34.71.
    EXPECT_NE(run.out.find("\nPřepravka 20 × 0,5 l\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  21%" + sp(9) + "165.29 / 34.71\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nCelkové vyúčtování DPH:\n"), std::string::npos) << run.out;
}

} // namespace
} // namespace rozpisky::test
