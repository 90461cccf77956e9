// Reading Rozpisky.cfg: sections, options by kind, the driver section, the unit-rounding list, the current
// company rule, the byte-order mark rewrite, the registry action and the errors of a bad file.
#include "store/config/ConfigReader.h"

#include "TempDir.h"
#include "platform/FileRegistry.h"
#include "store/config/ConfigOptions.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace rozpisky;
using rozpisky::test::TempDir;

namespace {

// A program directory with a registry stand-in, reading as driver idRidice.
struct CfgDir {
    // dir is declared first because registry is built from its path, and members are initialised
    // in declaration order.
    TempDir dir;
    // The number format used to parse unit-rounding steps; tests change decimalSeparator before
    // reading.
    FormatSettings fs;
    FileRegistry registry{dir.path()};
    // k persists across reads of the same CfgDir, so a second read applies on top of the first
    // one's result.
    Konfigurace k;

    // Builds a fresh reader for each call but writes into the same k. It returns
    // NactiKonfiguraci's result, which is false when there is no Rozpisky.cfg.
    bool read(const std::string& idRidice = "") {
        ConfigReader reader(k, registry, fs, idRidice);
        return reader.NactiKonfiguraci(dir.path());
    }
    // Replaces Rozpisky.cfg with cfg and then reads it.
    bool read(const std::string& cfg, const std::string& idRidice) {
        dir.write("Rozpisky.cfg", cfg);
        return read(idRidice);
    }
};

// The sample mixes element-name case, non-numeric Width and Alignment, an unknown element, a
// comment inside Firmy, a CDATA body full of markup characters, entity references, and top-level
// options placed after the lists.
const char* const kIndented = R"(<?xml version="1.0" encoding="UTF-8"?>
<Konfigurace>
  <!-- column layouts -->
  <DokladySloupce>
    <Sloupec>
      <FieldName>CisloDokl</FieldName>
      <DisplayLabel>Doklad</DisplayLabel>
      <Width>60</Width>
    </Sloupec>
    <Sloupec>
      <fieldname>Castka</fieldname>
      <WIDTH>abc</WIDTH>
      <Alignment>1</Alignment>
      <DisplayFormat># ### ###.##</DisplayFormat>
      <ReadOnly>true</ReadOnly>
    </Sloupec>
    <Sloupec>
      <FieldName>Nazev</FieldName>
      <Alignment>x</Alignment>
      <Neznamy>1</Neznamy>
    </Sloupec>
  </DokladySloupce>
  <Firmy>
    <Firma>
      <ID>1</ID>
      <Jmeno>Abc s.r.o.</Jmeno>
      <PriponaOdeslaneRozpisky>AB1</PriponaOdeslaneRozpisky>
    </Firma>
    <!-- a comment is not a company -->
    <Firma>
      <id>2</id>
      <Obec>Brno</Obec>
    </Firma>
  </Firmy>
  <TiskoveFormulare>
    <Formular>
      <ID>Faktura</ID>
      <Obsah><![CDATA[#ZAHLAVI
  <b> & "x"
]]></Obsah>
    </Formular>
    <Formular>
      <ID>faktura</ID>
      <Obsah>druhy &amp; &lt;jiny&gt;</Obsah>
    </Formular>
  </TiskoveFormulare>
  <jmeno>Abc s.r.o.</jmeno>
  <PocetKopiiDokladu>2</PocetKopiiDokladu>
</Konfigurace>
)";

// Drops each newline and the spaces that follow it, keeping spaces elsewhere: "a\n  <b> c" becomes
// "a<b> c". Inside CDATA this also changes the text.
std::string withoutLineBreaks(const std::string& s) {
    std::string out;
    bool skipping = false;
    for (char c : s) {
        if (c == '\n') {
            skipping = true;
            continue;
        }
        if (skipping && c == ' ')
            continue;
        skipping = false;
        out += c;
    }
    return out;
}

} // namespace

// With no file, read returns false and every field keeps its constructed value; unlike a read
// file, no current company is appended, so Firmy stays empty.
TEST(ConfigReader, NoFileKeepsEveryDefault) {
    CfgDir d;
    EXPECT_FALSE(d.read());
    const Konfigurace defaults;
    EXPECT_TRUE(d.k.Firmy.empty());
    EXPECT_TRUE(d.k.TiskoveFormulare.empty());
    EXPECT_TRUE(d.k.DokladySloupce.empty());
    EXPECT_EQ(d.k.PocetKopiiDokladu, 0);
    EXPECT_EQ(d.k.DelkaRadku, 28);
    EXPECT_TRUE(d.k.PoOdeslaniUzavrit);
    EXPECT_TRUE(d.k.ZobrazitSWKBD);
    EXPECT_TRUE(d.k.UzavritPredTiskemVsechnyDoklady);
    EXPECT_FALSE(d.k.BTPrinter);
    EXPECT_EQ(d.k.AktualniFirma.PriponaOdeslaneRozpisky, "XPR");
    EXPECT_EQ(d.k.FontCharSet, 0);
}

TEST(ConfigReader, ReadsLayoutsCompaniesAndTemplates) {
    CfgDir d;
    ASSERT_TRUE(d.read(kIndented, ""));
    // Child element names match whatever their case (fieldname, WIDTH); the comment between
    // columns is not counted.
    ASSERT_EQ(d.k.DokladySloupce.size(), 3u);
    EXPECT_EQ(d.k.DokladySloupce[0], (TSloupce{"CisloDokl", "Doklad", 60, "", 0, false}));
    EXPECT_EQ(d.k.DokladySloupce[1], (TSloupce{"Castka", "", 40, "# ### ###.##", 1, true})); // Width "abc" -> 40
    // A non-numeric Alignment gives 0, and the unknown Neznamy element is ignored.
    EXPECT_EQ(d.k.DokladySloupce[2], (TSloupce{"Nazev", "", 0, "", 0, false}));              // no Width -> 0
    // The two companies from the file plus the appended current company.
    ASSERT_EQ(d.k.Firmy.size(), 3u);
    EXPECT_EQ(d.k.Firmy[0].ID, 1);
    EXPECT_EQ(d.k.Firmy[0].Jmeno, "Abc s.r.o."); // a company keeps its case
    EXPECT_EQ(d.k.Firmy[0].PriponaOdeslaneRozpisky, "AB1");
    EXPECT_EQ(d.k.Firmy[1].ID, 2);
    EXPECT_EQ(d.k.Firmy[1].Obec, "Brno");
    // No company with ID 0: the current company from the option elements is appended.
    EXPECT_EQ(d.k.Firmy[2].ID, 0);
    EXPECT_EQ(d.k.Firmy[2].Jmeno, "ABC S.R.O."); // the option element "jmeno" is upper-cased
    EXPECT_EQ(d.k.Firmy[2].PriponaOdeslaneRozpisky, "XPR");
    EXPECT_EQ(d.k.AktualniFirma.Jmeno, "ABC S.R.O.");
    ASSERT_EQ(d.k.TiskoveFormulare.size(), 2u);
    // CDATA is kept verbatim, including the indentation and the newline before its end.
    EXPECT_EQ(d.k.TiskoveFormulare[0].Obsah, "#ZAHLAVI\n  <b> & \"x\"\n");
    // Entity references in ordinary text are decoded.
    EXPECT_EQ(d.k.TiskoveFormulare[1].Obsah, "druhy & <jiny>");
    ASSERT_NE(d.k.NajitFormular("faktura"), nullptr); // exact, case-sensitive lookup
    EXPECT_EQ(d.k.NajitFormular("faktura")->Obsah, "druhy & <jiny>");
    EXPECT_EQ(d.k.NajitFormular("FAKTURA"), nullptr);
    EXPECT_EQ(d.k.PocetKopiiDokladu, 2);
    EXPECT_TRUE(d.k.ObalKontoSloupce.empty());
}

// Whitespace-only text between elements must not matter. Only TiskoveFormulare[1] is compared,
// because joining the lines rewrites the CDATA text of [0].
TEST(ConfigReader, IndentedFileReadsLikeTheSameFileOnOneLine) {
    CfgDir indented, flat;
    indented.read(kIndented, "");
    flat.read(withoutLineBreaks(kIndented), "");
    // Guards that the join really put tags side by side, so the flat read is a distinct input.
    EXPECT_NE(withoutLineBreaks(kIndented).find("<Sloupec><FieldName>"), std::string::npos);
    EXPECT_EQ(flat.k.DokladySloupce, indented.k.DokladySloupce);
    EXPECT_EQ(flat.k.Firmy, indented.k.Firmy);
    EXPECT_EQ(flat.k.TiskoveFormulare[1], indented.k.TiskoveFormulare[1]);
}

// Each case reads a file with a single element into a fresh configuration. A non-numeric value
// falls back to a value that can differ from the default: PocetKopiiDokladu "x" gives 1 while the
// default is 0. ZpusobTisku is upper-cased, VychoziFormular is trimmed and JmenoTiskarny keeps its
// spaces. BTPrinter is set only by "true" in any case, and an empty PoOdeslaniUzavrit keeps its
// default of true.
TEST(ConfigReader, OptionValuesByKind) {
    struct Case {
        const char* xml;
        bool (*check)(const Konfigurace&);
    } cases[] = {
        {"<PocetKopiiDokladu>x</PocetKopiiDokladu>", [](const Konfigurace& k) { return k.PocetKopiiDokladu == 1; }},
        {"<PocetKopiiRozpisky>3</PocetKopiiRozpisky>", [](const Konfigurace& k) { return k.PocetKopiiRozpisky == 3; }},
        {"<DelkaRadku>15</DelkaRadku>",
         [](const Konfigurace& k) { return k.DelkaRadku == 15 && k.SirkaRadkuSablony() == 28; }},
        {"<DelkaRadku>x</DelkaRadku>", [](const Konfigurace& k) { return k.DelkaRadku == 28; }},
        {"<DelkaRadku>40</DelkaRadku>", [](const Konfigurace& k) { return k.SirkaRadkuSablony() == 40; }},
        {"<FontCharSet>x</FontCharSet>", [](const Konfigurace& k) { return k.FontCharSet == 1; }},
        {"<FontCharSet>238</FontCharSet>", [](const Konfigurace& k) { return k.FontCharSet == 238; }},
        {"<FontCharSet>300</FontCharSet>", [](const Konfigurace& k) { return k.FontCharSet == 44; }},
        {"<zpusobtisku>raw</zpusobtisku>",
         [](const Konfigurace& k) { return k.ZpusobTisku == "RAW" && k.TiskNaZebru(); }},
        {"<ZpusobTisku>pdf</ZpusobTisku>", [](const Konfigurace& k) { return !k.TiskNaZebru(); }},
        {"<VychoziFormular>  F1 </VychoziFormular>", [](const Konfigurace& k) { return k.VychoziFormular == "F1"; }},
        {"<JmenoTiskarny> Zebra </JmenoTiskarny>", [](const Konfigurace& k) { return k.JmenoTiskarny == " Zebra "; }},
        {"<BTPrinter>True</BTPrinter>", [](const Konfigurace& k) { return k.BTPrinter; }},
        {"<BTPrinter>1</BTPrinter>", [](const Konfigurace& k) { return !k.BTPrinter; }},
        {"<BTPrinter/>", [](const Konfigurace& k) { return !k.BTPrinter; }},
        {"<PoOdeslaniUzavrit>false</PoOdeslaniUzavrit>", [](const Konfigurace& k) { return !k.PoOdeslaniUzavrit; }},
        {"<PoOdeslaniUzavrit></PoOdeslaniUzavrit>", [](const Konfigurace& k) { return k.PoOdeslaniUzavrit; }},
        {"<OdsazeniTiskuZlevaZnaku>3</OdsazeniTiskuZlevaZnaku>",
         [](const Konfigurace& k) { return k.OdsazeniTisku() == "   "; }},
        {"<PriponaOdeslaneRozpisky>ABC</PriponaOdeslaneRozpisky>",
         [](const Konfigurace& k) { return k.AktualniFirma.PriponaOdeslaneRozpisky == "ABC"; }},
        {"<Neznama>1</Neznama>",
         [](const Konfigurace& k) {
             Konfigurace expected; // nothing changes but the current company joining the empty company list
             expected.Firmy.push_back(expected.AktualniFirma);
             return k == expected;
         }},
    };
    for (const auto& c : cases) {
        CfgDir d;
        d.read(std::string("<K>") + c.xml + "</K>", "");
        EXPECT_TRUE(c.check(d.k)) << c.xml;
    }
}

// Elements apply in document order. The section whose name matches the driver ID
// case-insensitively ("r7" and <R7>) applies in place, and a list inside it replaces the earlier
// list.
TEST(ConfigReader, DriverSectionAppliesAndLaterTopLevelOptionsOverrideIt) {
    const char* cfg = "<K><PocetKopiiRozpisky>5</PocetKopiiRozpisky>"
                      "<DokladySloupce><S><FieldName>Obecny</FieldName></S></DokladySloupce>"
                      "<R7><PocetKopiiDokladu>3</PocetKopiiDokladu><PocetKopiiRozpisky>4</PocetKopiiRozpisky>"
                      "<DokladySloupce><S><FieldName>Ridicuv</FieldName></S><S><FieldName>B</FieldName></S>"
                      "</DokladySloupce><BTPrinter>TRUE</BTPrinter></R7>"
                      "<PocetKopiiDokladu>2</PocetKopiiDokladu></K>";
    CfgDir driver;
    driver.read(cfg, "r7");
    EXPECT_EQ(driver.k.PocetKopiiDokladu, 2);  // the top-level element after the section wins
    EXPECT_EQ(driver.k.PocetKopiiRozpisky, 4); // the section overrides the element before it
    EXPECT_TRUE(driver.k.BTPrinter);
    ASSERT_EQ(driver.k.DokladySloupce.size(), 2u);
    EXPECT_EQ(driver.k.DokladySloupce[0].FieldName, "Ridicuv");

    CfgDir other;
    // For another driver the R7 section is skipped entirely.
    other.read(cfg, "R8");
    EXPECT_EQ(other.k.PocetKopiiRozpisky, 5);
    EXPECT_FALSE(other.k.BTPrinter);
    ASSERT_EQ(other.k.DokladySloupce.size(), 1u);
    EXPECT_EQ(other.k.DokladySloupce[0].FieldName, "Obecny");
}

TEST(ConfigReader, UnitRoundingKeepsOnlyPositiveSteps) {
    CfgDir d;
    d.k.Zaokrouhleni.set("L", 0.5); // replaced as a whole
    // The unit-rounding list is replaced as a whole. Only steps that parse as positive numbers are
    // kept, so 0, -1, "abc" and the empty x are dropped.
    d.read("<K><ZaokrouhleniJednotek><ks>1</ks><kg>0</kg><m>-1</m><bal>abc</bal><x/></ZaokrouhleniJednotek></K>", "");
    ASSERT_EQ(d.k.Zaokrouhleni.items().size(), 1u);
    EXPECT_EQ(d.k.Zaokrouhleni.items()[0].first, "KS");
    // Unit keys are stored upper-cased and looked up case-insensitively.
    EXPECT_EQ(d.k.Zaokrouhleni.step("Ks"), 1.0);
    EXPECT_EQ(d.k.Zaokrouhleni.step("KG"), std::nullopt);
    EXPECT_EQ(d.k.Zaokrouhleni.step("L"), std::nullopt);

    CfgDir comma; // steps are in the device's number format
    comma.fs.decimalSeparator = ",";
    // With a comma separator "0,5" parses, while "0.5" does not and is dropped.
    comma.read("<K><ZaokrouhleniJednotek><kg>0,5</kg><l>0.5</l></ZaokrouhleniJednotek></K>", "");
    EXPECT_EQ(comma.k.Zaokrouhleni.step("KG"), 0.5);
    EXPECT_EQ(comma.k.Zaokrouhleni.step("L"), std::nullopt);
}

// Companies keep file order. The current company goes last, and only when no listed company has ID
// 0; an empty list yields just the current company.
TEST(ConfigReader, CurrentCompanyIsAppendedOnlyWithoutACompanyOfIdZero) {
    struct Case {
        const char* firmy;
        std::vector<int> ids;
    } cases[] = {
        {"<Firmy><F><ID>1</ID></F><F><ID>2</ID></F></Firmy>", {1, 2, 0}},
        {"<Firmy><F><ID>0</ID><Jmeno>Nula</Jmeno></F><F><ID>2</ID></F></Firmy>", {0, 2}},
        {"<Firmy><F><ID>5</ID></F><F><ID>x</ID></F><F><Jmeno>bez ID</Jmeno></F></Firmy>", {5, 1, 0}},
        {"", {0}},
    };
    for (const auto& c : cases) {
        CfgDir d;
        d.read(std::string("<K><Jmeno>Moje</Jmeno><Ulice>Hlavni 1</Ulice>") + c.firmy + "</K>", "");
        std::vector<int> ids;
        for (const auto& f : d.k.Firmy)
            ids.push_back(f.ID);
        EXPECT_EQ(ids, c.ids) << c.firmy;
    }
    CfgDir d;
    d.read("<K><Jmeno>Moje</Jmeno><Ulice>Hlavni 1</Ulice><Firmy><F><ID>1</ID></F></Firmy></K>", "");
    // The appended company comes from top-level options: Jmeno upper-cased, Ulice as written, and
    // the default suffix XPR.
    EXPECT_EQ(d.k.Firmy.back(), (TAdrInfo{0, "", "MOJE", "", "Hlavni 1", "", "", "", "", "", "", "", "XPR"}));
}

// A leading byte-order mark is removed. Every line break, a lone \r included, is rewritten as \r\n
// with one at the end, and the file is saved back. The second read finds no mark and leaves the
// file byte for byte the same.
TEST(ConfigReader, ByteOrderMarkIsRemovedOnceAndTheFileRewritten) {
    CfgDir d;
    d.read("\xEF\xBB\xBF<K>\n<PocetKopiiDokladu>3</PocetKopiiDokladu>\r<BTPrinter>TRUE</BTPrinter>\n</K>", "");
    EXPECT_EQ(d.k.PocetKopiiDokladu, 3);
    EXPECT_TRUE(d.k.BTPrinter);
    const std::string rewritten = TempDir::read(d.dir.file("Rozpisky.cfg"));
    EXPECT_EQ(rewritten, "<K>\r\n<PocetKopiiDokladu>3</PocetKopiiDokladu>\r\n<BTPrinter>TRUE</BTPrinter>\r\n</K>\r\n");
    Konfigurace again;
    ConfigReader(again, d.registry, d.fs, "").NactiKonfiguraci(d.dir.path());
    EXPECT_EQ(again.PocetKopiiDokladu, 3);
    EXPECT_EQ(TempDir::read(d.dir.file("Rozpisky.cfg")), rewritten); // no mark: untouched
}

// UlozitKonfiguraci stores downloaded text in the same normalised form, replaces the existing file
// and leaves no Rozpisky.cfg.tmp behind.
TEST(ConfigReader, DownloadedContentIsStoredWithoutMarkAsCrLfLines) {
    CfgDir d;
    d.dir.write("Rozpisky.cfg", "<K><PocetKopiiDokladu>9</PocetKopiiDokladu></K>");
    ConfigReader::UlozitKonfiguraci(d.dir.path(), "\xEF\xBB\xBF<K>\n<A>1</A>\r<B>2</B>\r\n</K>");
    EXPECT_EQ(TempDir::read(d.dir.file("Rozpisky.cfg")), "<K>\r\n<A>1</A>\r\n<B>2</B>\r\n</K>\r\n");
    EXPECT_FALSE(std::filesystem::exists(d.dir.file("Rozpisky.cfg.tmp")));
    EXPECT_TRUE(d.read());
    // 0 because the old value 9 is gone and the elements A and B are unknown.
    EXPECT_EQ(d.k.PocetKopiiDokladu, 0);
}

TEST(ConfigReader, ReReadChangesOnlyWhatTheNewFileNames) {
    CfgDir d;
    d.read("<K><PocetKopiiDokladu>2</PocetKopiiDokladu><ZaokrouhleniJednotek><ks>1</ks></ZaokrouhleniJednotek>"
           "<Firmy><F><ID>0</ID></F></Firmy><DokladySloupce><S><FieldName>A</FieldName></S></DokladySloupce>"
           "<KontrolovatCastkuObaluNaDokladu>FALSE</KontrolovatCastkuObaluNaDokladu></K>",
           "");
    // Clears Firmy and sets KontrolovatCastkuObaluNaDokladu back to true; the other values stay.
    d.k.ObnovitPoStazeniNastaveni();
    EXPECT_TRUE(d.k.Firmy.empty());
    EXPECT_TRUE(d.k.KontrolovatCastkuObaluNaDokladu);
    // The re-read sets only BTPrinter. Copies, rounding and layouts survive from the first read.
    d.read("<K><BTPrinter>TRUE</BTPrinter></K>", "");
    EXPECT_EQ(d.k.PocetKopiiDokladu, 2);
    EXPECT_EQ(d.k.Zaokrouhleni.step("KS"), 1.0);
    ASSERT_EQ(d.k.DokladySloupce.size(), 1u);
    EXPECT_TRUE(d.k.KontrolovatCastkuObaluNaDokladu);
    EXPECT_TRUE(d.k.BTPrinter);
    ASSERT_EQ(d.k.Firmy.size(), 1u); // only the current company, appended again
}

// A VymazatRegistry value of "true" in any case deletes only TD under the Today key and keeps the
// sibling value Jina; "FALSE" and "ano" delete nothing.
TEST(ConfigReader, VymazatRegistryDeletesTheTodayValue) {
    struct Case {
        const char* value;
        bool deleted;
    } cases[] = {{"TRUE", true}, {"true", true}, {"FALSE", false}, {"ano", false}};
    for (const auto& c : cases) {
        CfgDir d;
        d.registry.writeValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "TD", "1");
        d.registry.writeValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "Jina", "2");
        d.read(std::string("<K><VymazatRegistry>") + c.value + "</VymazatRegistry></K>", "");
        EXPECT_EQ(d.registry.readValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "TD").has_value(),
                  !c.deleted)
            << c.value;
        EXPECT_EQ(d.registry.readValue("HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Today", "Jina"), "2");
    }
    CfgDir none; // without the key nothing is created
    none.read("<K><VymazatRegistry>TRUE</VymazatRegistry></K>", "");
    EXPECT_FALSE(std::filesystem::exists(none.registry.path()));
}

// A bad file throws ConfigError with a 1-based line and column and a message naming Rozpisky.cfg.
// Example: in "  <A>1</B>" the B of </B> is column 9. A file holding only the mark is as empty as
// one with no bytes, and whitespace alone fails just past its end, at 2,3.
TEST(ConfigReader, EmptyOrMalformedFileSaysWhereItFailed) {
    struct Case {
        const char* content;
        int line, column;
        const char* text;
    } cases[] = {
        {"", 1, 1, "empty"},
        {"\xEF\xBB\xBF", 1, 1, "empty"},
        {"  \n  ", 2, 3, "No document element"},
        {"<K>\n  <A>1</B>\n</K>", 2, 9, "mismatch"},
        {"<K>\n<A>1</A>\n", 2, 9, "mismatch"},
        {"<K/>\n<L/>", 2, 2, "more than one root element"},
        {"<K><A>1</A></K>x", 1, 16, "content outside the root element"},
        {"<K a='>'></K>\n<!-- c --> &amp;", 2, 12, "content outside the root element"},
        {"<K><![CDATA[</K>]]></K><![CDATA[x]]>", 1, 24, "content outside the root element"},
        {"zbytek<K/>", 1, 1, "content outside the root element"},
        {"<K a=1/>", 1, 6, "attribute"},
    };
    for (const auto& c : cases) {
        CfgDir d;
        try {
            d.read(c.content, "");
            // A bad file must throw rather than make read return false.
            ADD_FAILURE() << "no error for " << c.content;
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.line, c.line) << c.content << ": " << e.what();
            EXPECT_EQ(e.column, c.column) << c.content << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Rozpisky.cfg"), std::string::npos) << e.what();
        }
    }
}

// An XML declaration, a DOCTYPE, comments and processing instructions before or after the root are
// accepted.
TEST(ConfigReader, CommentsAndInstructionsAroundTheRootElementAreNoDamage) {
    CfgDir d;
    EXPECT_TRUE(d.read("<?xml version=\"1.0\"?>\n<!DOCTYPE K [<!ELEMENT K ANY>]>\n<!-- z centraly -->\n"
                       "<K><PocetKopiiDokladu>2</PocetKopiiDokladu></K>\n<!-- konec -->\n<?konec?>\n",
                       ""));
    EXPECT_EQ(d.k.PocetKopiiDokladu, 2);
}

// An out-of-range number is clamped to its option's range, and the clamp is noted as "key=value,
// pouzito stored (rozsah lo..hi)". Text that is no number takes the fallback without a note, and
// an in-range value gives no note.
TEST(ConfigReader, SizeLikeOptionsAreKeptInTheirRangesAndTheClampsNoted) {
    struct Case {
        const char* key;
        const char* value;
        const char* stored;
        const char* note; // empty: nothing was clamped
    };
    const Case cases[] = {
        {"DelkaRadku", "2000000000", "200", "DelkaRadku=2000000000, pouzito 200 (rozsah 10..200)"},
        {"DelkaRadku", "5", "10", "DelkaRadku=5, pouzito 10 (rozsah 10..200)"},
        {"DelkaRadku", "15", "15", ""},
        {"DelkaRadku", "abc", "28", ""}, // the fallback of a text that is no number
        {"OdsazeniTiskuZlevaZnaku", "2000000000", "40",
         "OdsazeniTiskuZlevaZnaku=2000000000, pouzito 40 (rozsah 0..40)"},
        {"OdsazeniTiskuZlevaZnaku", "-3", "0", "OdsazeniTiskuZlevaZnaku=-3, pouzito 0 (rozsah 0..40)"},
        {"PocetKopiiDokladu", "1000000", "20", "PocetKopiiDokladu=1000000, pouzito 20 (rozsah 0..20)"},
        {"PocetKopiiRozpisky", "-1", "0", "PocetKopiiRozpisky=-1, pouzito 0 (rozsah 0..20)"},
        {"PocetKopiiVracenychObalu", "20", "20", ""},
        {"ZebraHorizontalOffset", "-5000", "-2000", "ZebraHorizontalOffset=-5000, pouzito -2000 (rozsah -2000..2000)"},
        {"LimitStahovaniMB", "0", "1", "LimitStahovaniMB=0, pouzito 1 (rozsah 1..4096)"},
        {"LimitStahovaniMB", "x", "256", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        CfgDir d;
        d.dir.write("Rozpisky.cfg", std::string("<K><") + c.key + ">" + c.value + "</" + c.key + "></K>");
        ConfigReader reader(d.k, d.registry, d.fs, "");
        ASSERT_TRUE(reader.NactiKonfiguraci(d.dir.path()));
        // Finds the option's table entry by key so that optionValueText can render the stored
        // value as text.
        const auto def = std::find_if(optionTable().begin(), optionTable().end(),
                                      [&](const OptionDef& o) { return std::string(o.key) == c.key; });
        ASSERT_NE(def, optionTable().end());
        EXPECT_EQ(optionValueText(*def, d.k), c.stored);
        // An empty note means the reader must have recorded no adjustment.
        EXPECT_EQ(reader.upraveneHodnoty(), *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
    }
    // A column width is a size too.
    CfgDir d;
    // A column width is clamped to 0..2000. Each clamp is noted in document order under the
    // element name Width.
    d.dir.write("Rozpisky.cfg", "<K><DokladySloupce><S><FieldName>A</FieldName><Width>100000</Width></S>"
                                "<S><Width>-4</Width></S></DokladySloupce></K>");
    ConfigReader reader(d.k, d.registry, d.fs, "");
    reader.NactiKonfiguraci(d.dir.path());
    ASSERT_EQ(d.k.DokladySloupce.size(), 2u);
    EXPECT_EQ(d.k.DokladySloupce[0].Width, 2000);
    EXPECT_EQ(d.k.DokladySloupce[1].Width, 0);
    EXPECT_EQ(reader.upraveneHodnoty(), (std::vector<std::string>{"Width=100000, pouzito 2000 (rozsah 0..2000)",
                                                                  "Width=-4, pouzito 0 (rozsah 0..2000)"}));
}

// Port names match case-insensitively ("com1" gives 1). Names outside the table, including the
// empty string, "BT" and "COM13", all give 6.
TEST(Konfigurace, ZebraPortNumbers) {
    struct Case {
        const char* port;
        int number;
    } cases[] = {{"IR", 0},     {"com1", 1},   {"COM8", 8},   {"FILE", 9},  {"net", 10}, {"COM9", 11},
                 {"COM10", 12}, {"COM11", 13}, {"COM12", 14}, {"COM13", 6}, {"", 6},     {"BT", 6}};
    for (const auto& c : cases) {
        Konfigurace k;
        k.BTComPortTiskarny = c.port;
        EXPECT_EQ(k.CisloPortuTiskarny(), c.number) << c.port;
    }
}
