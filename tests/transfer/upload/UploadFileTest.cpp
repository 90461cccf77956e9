// The upload file of one company: its exact bytes, what goes in and what stays out, the file name check.
#include "ExpectedUpload.h"
#include "RecordingLog.h"
#include "RecordingView.h"
#include "RouteTables.h"
#include "ScriptedDialogs.h"

#include "transfer/ResultsUpload.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace rozpisky {
namespace {

// Builds uploads over the sample route for driver R07; route is declared after dir because its
// initializer uses dir.
class UploadFile : public testing::Test {
protected:
    UploadFile() {
        pripojeni.IDRidice = "R07";
        test::fillSampleRoute(route);
    }
    // Each call builds a new ResultsUpload over the fixture's members, so it must not outlive the
    // fixture.
    ResultsUpload upload() {
        return ResultsUpload(dir.path(), route.tables(), k, pripojeni, format, dialogs, log, view);
    }

    test::TempDir dir;
    test::RouteTables route{dir};
    Konfigurace k;
    TConnectInfo pripojeni;
    FormatSettings format = test::sampleFormat(); // the upload keeps a reference to it
    test::ScriptedDialogs dialogs;
    test::RecordingLog log;
    test::RecordingView view;
};

TEST_F(UploadFile, CompanyFileHasExactLayoutAndParsesBackToTheStoredValues) {
    ResultsUpload u = upload();
    // Returns the number of documents written for the company, 3 for company 1; the file name is
    // Rozp, route number 12345, a dot and the suffix.
    EXPECT_EQ(u.VytvorSouborKOdeslani(test::firma(1, "XPR")), 3);
    EXPECT_EQ(u.SouborKOdeslani(), "Rozp12345.XPR");
    const std::string bytes = test::TempDir::read(dir.file("Rozp12345.XPR"));
    EXPECT_EQ(bytes, test::expectedCompany1());

    // The expected checksum is the decimal sum of all bytes taken as unsigned, so UTF-8 bytes
    // above 127 add positive values.
    std::uint64_t sum = 0;
    for (unsigned char c : bytes)
        sum += c;
    EXPECT_EQ(u.KontrolniSoucet(), std::to_string(sum));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size()));
    auto doklady = doc.child("Transfer").child("Rozpisky").child("Rozpiska").child("DokladyRozpisky");
    auto first = doklady.child("Doklad");
    // Parsing back yields the stored text, so escaping and unescaping round-trip.
    EXPECT_STREQ(first.child_value("Poznamka2"), "Pivo & limo <sud> \"U Lva\"");
    EXPECT_STREQ(first.child("VRACENEOBALY").last_child().child_value("Kod"), "BEDNA 'A'");

    EXPECT_EQ(view.statuses, (std::vector<std::string>{"Vytváření souboru k odeslání.", "Soubor připraven."}));
    // The progress counts all 5 DBDoklad records, not only company 1's three.
    EXPECT_EQ(view.progressPosition, 5); // every DBDoklad record walked, of every company
    EXPECT_FALSE(dialogs.hourglassOn);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(UploadFile, CompanyWithoutDocumentsGetsHeaderAndClosingLinesOnly) {
    ResultsUpload u = upload();
    // A company with no documents gives 0, yet its file is still written with the empty
    // DokladyRozpisky element.
    EXPECT_EQ(u.VytvorSouborKOdeslani(test::firma(9, "X9")), 0);
    const std::string bytes = test::TempDir::read(dir.file("Rozp12345.X9"));
    EXPECT_EQ(bytes.find("<Doklad>"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("        <DokladyRozpisky>\r\n        </DokladyRozpisky>\r\n      </Rozpiska>\r\n"
                                "    </Rozpisky>\r\n  </Transfer>\r\n"));
}

TEST_F(UploadFile, SuffixThatWouldLeaveTheProgramDirectoryIsRefused) {
    struct Case {
        std::string suffix;
        std::string name; // empty: refused
    };
    // An empty suffix falls back to XPR; suffixes with a slash, backslash, tab, or just "." are
    // refused with -1 and no file.
    const Case cases[] = {
        {"XPR", "Rozp12345.XPR"},
        {"", "Rozp12345.XPR"},
        {"txt", "Rozp12345.txt"},
        {"../../x", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {".", ""},
        {"x\ty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("suffix \"" + c.suffix + "\"");
        // The recorders are cleared per case because the checks below expect exactly one log line
        // and one box.
        dialogs.boxes.clear();
        log.lines.clear();
        ResultsUpload u = upload();
        const int n = u.VytvorSouborKOdeslani(test::firma(1, c.suffix));
        if (!c.name.empty()) {
            EXPECT_EQ(n, 3);
            EXPECT_EQ(u.SouborKOdeslani(), c.name);
            // Removed so the final directory scan sees only the tables.
            EXPECT_TRUE(std::filesystem::remove(dir.file(c.name)));
            continue;
        }
        EXPECT_EQ(n, -1);
        EXPECT_EQ(view.status, "Při přípravě souboru došlo k chybě.");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.lines[0].starts_with("Chyba TPosliDataForm.VytvorSouborKOdeslani: ")) << log.lines[0];
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Warning);
        EXPECT_EQ(dialogs.boxes[0].title, "Odesílání dat");
        EXPECT_TRUE(dialogs.boxes[0].text.starts_with("Chyba: ")) << dialogs.boxes[0].text;
        // The box text is "Chyba: ", the error text, " při " and the status.
        EXPECT_TRUE(dialogs.boxes[0].text.ends_with(" při Při přípravě souboru došlo k chybě."));
        EXPECT_FALSE(dialogs.hourglassOn);
    }
    // Nothing was written anywhere but the tables.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().extension() == ".dbf" || entry.path().extension() == ".dbt") << entry.path();
}

// Company 1's file must stay byte for byte the sample, and company 2's two documents must carry
// CIZI but not KEG50.
TEST_F(UploadFile, RowsOfAnotherDocumentWithTheSameNumberStayOut) {
    // Document 1001 of warehouse 3 shares number, year and type with the sample's 1001 of warehouse 2.
    test::TestDocument other{.poradi = 9, .idFirmy = 2, .cisloDokl = 1001, .sklad = 3};
    route.add(other);
    route.add(other, test::TestPackaging{.poradi = 1, .kod = "CIZI", .cenaKAR = 10, .vraceno = 7});
    ResultsUpload u = upload();
    ASSERT_EQ(u.VytvorSouborKOdeslani(test::firma(1)), 3);
    EXPECT_EQ(test::TempDir::read(dir.file("Rozp12345.XPR")), test::expectedCompany1());
    // firma(1) and firma(2) share the default suffix, so this build overwrites the same
    // Rozp12345.XPR.
    ASSERT_EQ(u.VytvorSouborKOdeslani(test::firma(2)), 2);
    const std::string second = test::TempDir::read(dir.file("Rozp12345.XPR"));
    EXPECT_NE(second.find("<Kod>CIZI</Kod>"), std::string::npos);
    EXPECT_EQ(second.find("KEG50"), std::string::npos);
}

TEST_F(UploadFile, DecimalSeparatorOfTheDeviceIsUsed) {
    FormatSettings comma = test::sampleFormat();
    comma.decimalSeparator = ",";
    // The writer builds the file in memory, so the separator can be checked without the upload's
    // file handling.
    UploadFileWriter writer(route.rozpiska, route.doklad, route.vraceneObaly, comma);
    std::string out;
    ASSERT_EQ(writer.build(test::firma(1), "R07", out), 3);
    EXPECT_NE(out.find("<ZaObaly>75,5</ZaObaly>"), std::string::npos);
    EXPECT_NE(out.find("<Vraceno>1,5</Vraceno>"), std::string::npos);
    EXPECT_NE(out.find("<Zaplaceno>-250,4</Zaplaceno>"), std::string::npos);
}

TEST(UploadFileEscapes, EveryMarkupCharacterOfAValueIsEscaped) {
    // All five markup characters are escaped, non-ASCII text passes unchanged, and an existing
    // entity is escaped again rather than kept.
    EXPECT_EQ(UploadFileWriter::escapeXml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    EXPECT_EQ(UploadFileWriter::escapeXml("Žluťoučký kůň"), "Žluťoučký kůň");
    EXPECT_EQ(UploadFileWriter::escapeXml("&amp;"), "&amp;amp;");
}

} // namespace
} // namespace rozpisky
