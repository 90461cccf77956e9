// The table set-up over real files: creation, indexes, stale index files, closing all documents, filters.
#include "store/Tabulky.h"
#include "store/DocumentFilters.h"
#include "store/dbf/FaultInjection.h"

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "StoreTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

using namespace rozpisky;
using rozpisky::test::byteAt;
using rozpisky::test::RecordingLog;
using rozpisky::test::ScriptedDialogs;
using rozpisky::test::TempDir;

namespace {

// Members are built in declaration order, so tabulky is constructed after dir, konfigurace, log
// and dialogs, which it is given, and destroyed before them.
struct TableDir {
    TempDir dir;
    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky tabulky{dir.path(), konfigurace, log, dialogs};
};

// This counts log lines that begin with DBVraceneObaly's index line. The tests use it as the
// number of index rebuilds so far.
int indexRebuildLines(const RecordingLog& log) {
    return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.starts_with("Vytvareni indexu DBVraceneObaly.IndexName= >");
    }));
}

// Appends and posts one DBDoklad row whose key fields come from k. Callers give only the first key
// member, as in {1}, to tell documents apart.
void addDocument(dbf::Table& t, long long poradi, long long idFirmy, KlicDokladu k, bool uzavren) {
    t.append();
    t.setInteger("Poradi", poradi);
    t.setInteger("IDFirmy", idFirmy);
    t.setInteger("CisloDokl", k.CisloDokl);
    t.setInteger("Rok", k.Rok);
    t.setInteger("TypDokladu", k.TypDokladu);
    t.setInteger("Sklad", k.Sklad);
    t.setInteger("Prijem", k.Prijem);
    t.setBoolean("Uzavren", uzavren);
    t.post();
}

// IDFirmy and Poradi are the fields the two DBVraceneObaly index orders sort on, so callers vary
// them to check the order.
void addReturned(dbf::Table& t, long long idFirmy, long long poradi, const std::string& kod, KlicDokladu k = {}) {
    t.append();
    t.setInteger("IDFirmy", idFirmy);
    t.setInteger("Poradi", poradi);
    t.setString("Kod", kod);
    t.setInteger("CisloDokl", k.CisloDokl);
    t.setInteger("Rok", k.Rok);
    t.setInteger("TypDokladu", k.TypDokladu);
    t.setInteger("Sklad", k.Sklad);
    t.setInteger("Prijem", k.Prijem);
    t.post();
}

// The visible rows in navigation order, each as the given fields joined by "/".
std::vector<std::string> walk(dbf::Table& t, std::initializer_list<const char*> fields) {
    std::vector<std::string> rows;
    // isEmpty stops the walk at once on a table with no visible rows.
    for (t.first(); !t.eof() && !t.isEmpty();) {
        std::string row;
        for (const char* f : fields)
            row += (row.empty() ? "" : "/") + t.asString(f);
        rows.push_back(row);
        // The loop also ends when next returns false, not only when eof is set.
        if (!t.next())
            break;
    }
    return rows;
}

} // namespace

TEST(Tabulky, EveryCreatedFileReadsBackInStandardReaders) {
    TableDir s;
    if (!rozpisky::test::haveDbfread(s.dir.path()))
        GTEST_SKIP() << "python3-dbfread is not available";
    s.tabulky.VytvoritDbfSoubory(false);
    // The program prints each field as dbfread reads it. The expected text is built from the same
    // schema, so the program's schema and the file's bytes must agree.
    const std::string program = "import sys, dbfread\n"
                                "t = dbfread.DBF(sys.argv[1], load=False)\n"
                                "for f in t.fields:\n"
                                "    print(f.name, f.type, f.length, f.decimal_count)\n";
    for (const TableSchema& schema : tableSchemas()) {
        SCOPED_TRACE(schema.name);
        const auto file = s.dir.file(schema.fileName);
        std::ostringstream expected;
        for (const dbf::FieldDef& f : schema.fields)
            expected << f.name << ' ' << static_cast<char>(f.type) << ' ' << f.width << ' ' << f.decimals << '\n';
        EXPECT_EQ(rozpisky::test::runPython(s.dir.path(), program, file.string()), expected.str());
        // Header bytes 29 and 28 must be zero in every created file. Byte 28 is the flag that
        // StaleIndexFilesAreDeletedWithTheFlagCleared sets beside an .mdx file.
        EXPECT_EQ(byteAt(file, 29), 0);
        EXPECT_EQ(byteAt(file, 28), 0);
        EXPECT_TRUE(s.tabulky.tabulka(schema.id).isOpen());
    }
    EXPECT_EQ(tableSchema(TableId::DBDoklad).fields.size(), 66u);
    // DatTisku is the one field checked by its width and decimals, N 16 with 10.
    EXPECT_EQ(rozpisky::test::runPython(s.dir.path(),
                                        "import sys, dbfread\n"
                                        "t = dbfread.DBF(sys.argv[1], load=False)\n"
                                        "print(len(t.fields), [(f.type, f.length, f.decimal_count) for f in t.fields "
                                        "if f.name == 'DatTisku'])\n",
                                        s.dir.file("DBDoklad.dbf").string()),
              "66 [('N', 16, 10)]\n");

    // A print template with a memo text, written through the shared table and read by dbfread.
    dbf::Table& formulare = s.tabulky.DBFormulare;
    formulare.append();
    formulare.setString("ID", "Faktura");
    // The text holds a newline, Czech letters and 700 'x' bytes. Python's repr prints the newline
    // as \n, which is why the expected text has "\\n".
    formulare.setString("Formular", "Radek 1\nŘádek 2 " + std::string(700, 'x'));
    formulare.setInteger("Priznaky", 3);
    formulare.post();
    // dbfread is told utf-8, so the letters read back equal only if the memo kept the UTF-8 bytes.
    EXPECT_EQ(rozpisky::test::runPython(s.dir.path(),
                                        "import sys, dbfread\n"
                                        "for r in dbfread.DBF(sys.argv[1], encoding='utf-8'):\n"
                                        "    print(r['ID'], r['Priznaky'], repr(r['Formular']))\n",
                                        s.dir.file("DBFormulare.dbf").string()),
              "Faktura 3 'Radek 1\\nŘádek 2 " + std::string(700, 'x') + "'\n");
}

// The nine tables in their order of creation, each with its fields in order as "name type width decimals",
// written down from the system's table descriptions, not from the program's own schema table.
struct PinnedTable {
    // fields is a comma-separated list of "name type width decimals", the same shape
    // FieldDescriptors produces.
    const char* name;
    const char* fields;
};
// clang-format off
const PinnedTable kPinnedTables[] = {
    {"DBRozpiska",
     "Cislo N 9 0, Datum D 8 0, Ridic C 30 0, Poznamka1 C 100 0, Vystavil C 30 0, PHMtyp C 10 0, "
     "Odeslano L 1 0"},
    {"DBObalKonto",
     "AdresaID N 6 0, Poradi N 6 0, Kod C 32 0, Nazev C 100 0, ProcDPH N 12 2, IDDPH N 6 0, "
     "PopisDPH C 30 0, Cena N 12 2, CenaKAR N 12 2, Zustatek N 12 2, Vraceno N 12 2, MJ C 6 0"},
    {"DBAdresy",
     "ID N 6 0, Prijem N 2 0, ICO C 20 0, DIC C 28 0, Jmeno C 80 0, Jmeno2 C 80 0, Ulice C 60 0, "
     "Mesto C 60 0, Dealer C 60 0, DealerJm C 120 0, PSC C 6 0, Telefon C 30 0, Telefon2 C 30 0, "
     "Telefon3 C 30 0, KJmeno C 80 0, KJmeno2 C 80 0, KUlice C 60 0, KMesto C 60 0, KPSC C 6 0, "
     "TypPlatice C 20 0, Uhrada C 20 0, Pozn1 C 160 0, Pozn2 C 160 0, Pozn3 C 160 0, "
     "DatPoslPoh D 8 0"},
    {"DBDoklad",
     "Poradi N 6 0, IDAdresy N 6 0, Rok N 4 0, CisloDokl N 10 0, Prijem N 2 0, Sklad N 5 0, "
     "TypDokladu N 3 0, IDFirmy N 6 0, JeDobropis L 1 0, Celkem N 12 2, OdberMisto C 80 0, "
     "Splatnost N 5 0, Zaplaceno N 12 2, ZaplSklad N 12 2, Uzavren L 1 0, DoplnObal L 1 0, "
     "ZaObaly N 12 2, Mena C 6 0, Uhrada C 14 0, RozvTrasa C 20 0, TypJizdy C 10 0, PoradiNaTr N 5 0, "
     "Vaha N 10 2, UcetMesic N 2 0, ICO C 20 0, DIC C 28 0, Jmeno C 80 0, Jmeno2 C 60 0, "
     "Ulice C 60 0, Mesto C 60 0, PSC C 6 0, VarSymb C 10 0, Vystavil C 40 0, Zakazka C 20 0, "
     "CisloDL C 10 0, DatumObj D 8 0, Tisky N 5 0, Stredisko N 5 0, Podnik C 30 0, DatPrijato D 8 0, "
     "DatZadano D 8 0, Kurs N 12 6, PocetPalet N 10 3, KontoS C 20 0, Poznamka C 160 0, "
     "Poznamka2 C 160 0, DatumZdani D 8 0, Priznaky N 10 0, PoslZmena N 12 0, Sleva N 12 2, "
     "ExtID C 10 0, IndivCena C 20 0, Bonus N 12 2, Priznaky2 N 10 0, CenPasmo N 3 0, "
     "StavExped C 30 0, CisloObj C 10 0, DatOdeslan D 8 0, DatZaplace D 8 0, Expedoval C 20 0, "
     "DatTisku N 16 10, ZaokrOld N 8 2, ZaokrNew N 8 2, IDFormular C 50 0, ZadanyObal N 3 0, "
     "TD_Popis C 60 0"},
    {"DBDoklDPH",
     "Poradi N 6 0, Rok N 4 0, CisloDokl N 10 0, Prijem N 2 0, Sklad N 5 0, TypDokladu N 3 0, "
     "Popis C 60 0, Procento N 12 2, Zaklad N 12 2, Dan N 12 2"},
    {"DBObaly",
     "Kod C 32 0, Poradi N 6 0, Nazev C 100 0, ProcDPH N 12 2, IDDPH N 6 0, PopisDPH C 60 0, "
     "Cena N 12 2, UrcenaCena L 1 0, MJ C 6 0, IDFirmy N 6 0"},
    {"DBVraceneObaly",
     "Poradi N 6 0, AdresaID N 6 0, Rok N 4 0, CisloDokl N 10 0, Prijem N 2 0, Sklad N 5 0, "
     "TypDokladu N 3 0, IDFirmy N 6 0, Kod C 32 0, Nazev C 100 0, CenaKAR N 12 2, ProcDPH N 12 2, "
     "IDDPH N 6 0, PopisDPH C 60 0, Vraceno N 12 2, MJ C 6 0"},
    {"DBOperace",
     "GUID N 6 0, GUIDDOKLAD N 6 0, Poradi N 6 0, Kod C 32 0, Nazev C 100 0, PocetMJ N 12 5, "
     "MJ C 6 0, VBaleni N 12 5, CenaMJ N 12 5, DPH N 12 2, SazbaDPH N 6 0, ProcDPH N 12 2, "
     "PasmoDPH N 6 0, Dodavka N 6 0, TypKarty N 6 0, Vraceno N 12 2, KodLahev C 32 0, "
     "KodPreprav C 32 0, SPDMJ N 12 5, RezimSPD N 6 0"},
    {"DBFormulare",
     "ID C 50 0, Formular M 10 0, Priznaky N 10 0"},
};
// clang-format on

// The field descriptors of a dBase file, read from its bytes: from offset 32, 32 bytes each, up to the 0x0D
// that ends the header: name (11 bytes, NUL-padded), type (byte 11), width (byte 16), decimals (byte 17).
std::vector<std::string> FieldDescriptors(const std::filesystem::path& file) {
    const std::string bytes = TempDir::read(file);
    std::vector<std::string> fields;
    // The loop stops at the 0x0D terminator, or when fewer than 32 bytes remain, so a cut-off file
    // gives a short list instead of reading past the end.
    for (std::size_t at = 32; at + 32 <= bytes.size() && bytes[at] != '\x0D'; at += 32) {
        std::string name = bytes.substr(at, 11);
        // The name is cut at its first NUL. An 11-byte name with no NUL is kept whole.
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        // The type byte is appended as a character, while width and decimals are read as unsigned
        // numbers. A descriptor of Cislo N 9 0 gives "CISLO N 9 0".
        fields.push_back(name + ' ' + bytes[at + 11] + ' ' +
                         std::to_string(static_cast<unsigned char>(bytes[at + 16])) + ' ' +
                         std::to_string(static_cast<unsigned char>(bytes[at + 17])));
    }
    return fields;
}

std::vector<std::string> PinnedFields(const char* list) {
    std::vector<std::string> fields;
    std::istringstream in(list);
    for (std::string field; std::getline(in, field, ',');) {
        // This removes the blanks that ", " leaves at the start of each entry after the first.
        field.erase(0, field.find_first_not_of(' '));
        const auto blank = field.find(' ');
        // Only the name, up to the first blank, is uppercased, so "Kod C 32 0" becomes "KOD C 32
        // 0" and the type letter is left as it is.
        std::transform(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(blank), field.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        fields.push_back(field);
    }
    return fields;
}

TEST(Tabulky, CreatedFilesHoldThePinnedFieldsOfTheNineTablesInOrder) {
    TableDir s;
    s.tabulky.VytvoritDbfSoubory(false);
    std::vector<std::string> created;
    for (const TableSchema& schema : tableSchemas())
        created.push_back(schema.name);
    std::vector<std::string> pinned;
    for (const PinnedTable& table : kPinnedTables)
        pinned.push_back(table.name);
    // The creation order of the schema table must match the pinned order name for name.
    EXPECT_EQ(created, pinned);

    // Field names are compared without letter case, which no reader relies on.
    std::size_t total = 0;
    for (const PinnedTable& table : kPinnedTables) {
        SCOPED_TRACE(table.name);
        const std::vector<std::string> expected = PinnedFields(table.fields);
        total += expected.size();
        EXPECT_EQ(FieldDescriptors(s.dir.file(std::string(table.name) + ".dbf")), expected);
    }
    // The total is 169 fields. A pinned list that lost or gained an entry would fail here even if
    // a table's comparison was miscounted.
    EXPECT_EQ(total, 7u + 12 + 25 + 66 + 10 + 10 + 16 + 20 + 3);
}

TEST(Tabulky, StartWithAllFilesPresentRecreatesNothing) {
    TempDir dir;
    Konfigurace k;
    RecordingLog log;
    ScriptedDialogs dialogs;
    {
        Tabulky first(dir.path(), k, log, dialogs);
        first.VytvoritDbfSoubory(false); // first run: every file created, DBVraceneObaly among them
        // The first run creates every file, and that counts as one index rebuild.
        EXPECT_EQ(first.pocetObnovIndexu(), 1);
        first.DBRozpiska.append();
        first.DBRozpiska.setInteger("Cislo", 123456);
        first.DBRozpiska.post();
        addReturned(first.DBVraceneObaly, 1, 1, "PREP");
    }
    log.lines.clear();

    {
        Tabulky again(dir.path(), k, log, dialogs);
        again.VytvoritDbfSoubory(false);
        // When all nine files are present, no file is created and no index is rebuilt; the rows
        // posted in the first run are still there.
        EXPECT_EQ(again.pocetObnovIndexu(), 0);
        EXPECT_EQ(indexRebuildLines(log), 0);
        for (const TableSchema& schema : tableSchemas())
            EXPECT_TRUE(again.tabulka(schema.id).isOpen()) << schema.name;
        EXPECT_EQ(again.DBRozpiska.asInteger("Cislo"), 123456);
        EXPECT_EQ(again.DBVraceneObaly.recordCount(), 1);
        again.VytvoritIndexy(); // the main menu's rebuild
        EXPECT_EQ(indexRebuildLines(log), 1);
    }

    // Only the returned-packaging file missing: created, and the indexes rebuilt by the creation.
    std::filesystem::remove(dir.file("DBVraceneObaly.dbf"));
    log.lines.clear();
    Tabulky third(dir.path(), k, log, dialogs);
    third.VytvoritDbfSoubory(false);
    EXPECT_EQ(indexRebuildLines(log), 1);
    EXPECT_EQ(third.DBVraceneObaly.recordCount(), 0);
    EXPECT_EQ(third.DBRozpiska.asInteger("Cislo"), 123456); // the others kept
    third.VytvoritIndexy();
    EXPECT_EQ(indexRebuildLines(log), 2);
    EXPECT_EQ(third.DBDoklad.indexName(), "Poradi");

    // Re-creating empties every table and leaves the indexes rebuilt.
    third.VytvoritDbfSoubory(true);
    EXPECT_EQ(third.DBRozpiska.recordCount(), 0);
    EXPECT_EQ(indexRebuildLines(log), 3);
    EXPECT_EQ(third.DBObaly.indexName(), "Kod");
    EXPECT_TRUE(third.DBObaly.exclusive());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(Tabulky, IndexOrdersFollowTheOptionAndStayCurrent) {
    struct Case {
        bool podleFirmy;
        const char* indexName;
        std::vector<std::string> order;     // IDFirmy/Poradi/Kod
        std::vector<std::string> afterEdit; // the first row's Poradi set to 99
    };
    // The orders are numeric, so 12 sorts after 2. Setting the first row's Poradi to 99 moves
    // 1/2/A to after 1/10/B under IDFirmyPoradi, and moves 12/1/A to the end under Poradi.
    const Case cases[] = {
        {true,
         "IDFirmyPoradi",
         {"1/2/A", "1/10/A", "1/10/B", "2/1/Z", "2/3/C", "12/1/A"},
         {"1/10/A", "1/10/B", "1/99/A", "2/1/Z", "2/3/C", "12/1/A"}},
        {false,
         "Poradi",
         {"12/1/A", "2/1/Z", "1/2/A", "2/3/C", "1/10/A", "1/10/B"},
         {"2/1/Z", "1/2/A", "2/3/C", "1/10/A", "1/10/B", "12/99/A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indexName);
        TableDir s;
        // The option set before creation decides which index DBVraceneObaly gets in the rebuild.
        s.konfigurace.SouhrnVracenychObaluPodleIDFirmy = c.podleFirmy;
        s.tabulky.VytvoritDbfSoubory(false);
        dbf::Table& v = s.tabulky.DBVraceneObaly;
        addReturned(v, 2, 3, "C");
        addReturned(v, 1, 10, "B");
        addReturned(v, 12, 1, "A");
        addReturned(v, 1, 2, "A");
        addReturned(v, 2, 1, "Z");
        s.tabulky.VytvoritIndexy();
        EXPECT_TRUE(s.log.contains(std::string("Vytvareni indexu DBVraceneObaly.IndexName= >") + c.indexName + "<"));
        EXPECT_EQ(v.indexName(), c.indexName);
        // This row is added after the rebuild and must still land in its place, so the index is
        // kept current on append.
        addReturned(v, 1, 10, "A"); // appended after the rebuild
        EXPECT_EQ(walk(v, {"IDFirmy", "Poradi", "Kod"}), c.order);
        // An edit moves the row to its new place.
        v.first();
        v.edit();
        v.setInteger("Poradi", 99);
        v.post();
        EXPECT_EQ(walk(v, {"IDFirmy", "Poradi", "Kod"}), c.afterEdit);
    }

    TableDir s;
    s.tabulky.VytvoritDbfSoubory(false);
    for (long long poradi : {30, 4, 12})
        addDocument(s.tabulky.DBDoklad, poradi, 1, {}, false);
    auto& obaly = s.tabulky.DBObaly;
    for (const char* kod : {"KEG50", "BAG", "CRATE"}) {
        obaly.append();
        obaly.setString("Kod", kod);
        obaly.post();
    }
    auto& operace = s.tabulky.DBOperace;
    for (auto [doklad, poradi] : {std::pair{12, 2}, {4, 7}, {12, 1}, {100, 1}}) {
        operace.append();
        operace.setInteger("GUIDDOKLAD", doklad);
        operace.setInteger("Poradi", poradi);
        operace.post();
    }
    s.tabulky.VytvoritIndexy();
    EXPECT_EQ(walk(s.tabulky.DBDoklad, {"Poradi"}), (std::vector<std::string>{"4", "12", "30"}));
    EXPECT_EQ(walk(obaly, {"Kod"}), (std::vector<std::string>{"BAG", "CRATE", "KEG50"}));
    // DBOperace's Doklad order sorts by GUIDDOKLAD and then Poradi, numerically: 100 comes after
    // 12.
    EXPECT_EQ(walk(operace, {"GUIDDOKLAD", "Poradi"}), (std::vector<std::string>{"4/7", "12/1", "12/2", "100/1"}));
    EXPECT_EQ(operace.indexName(), "Doklad");
    EXPECT_TRUE(obaly.exclusive());
    EXPECT_EQ(s.tabulky.DBDoklad.indexNames().size(), 2u);
}

TEST(Tabulky, StaleIndexFilesAreDeletedWithTheFlagCleared) {
    TableDir s;
    s.tabulky.VytvoritDbfSoubory(false);
    s.tabulky.DBDoklad.close();
    // Byte 28 is set to 1 next to an .mdx file. SmazatIndexovySoubor must clear it and delete the
    // file.
    dbf::TableFile::patchByte(s.dir.file("DBDoklad.dbf").string(), 28, 1); // as an index-keeping program leaves it
    s.dir.write("DBDoklad.mdx", "stale index of an earlier run");
    s.tabulky.SmazatIndexovySoubor("DBDoklad.dbf");
    EXPECT_EQ(byteAt(s.dir.file("DBDoklad.dbf"), 28), 0);
    EXPECT_FALSE(std::filesystem::exists(s.dir.file("DBDoklad.mdx")));
    // A second call finds no .mdx and must not throw.
    s.tabulky.SmazatIndexovySoubor("DBDoklad.dbf"); // nothing to delete: no error

    // The rebuild deletes the stale index files of the four indexed tables and writes none.
    s.tabulky.DBDoklad.open();
    for (const char* name : {"DBDoklad", "DBVraceneObaly", "DBObaly", "DBOperace"})
        s.dir.write(std::string(name) + ".mdx", "stale");
    // DBAdresy is not among the four indexed tables, so its .mdx must be left in place.
    s.dir.write("DBAdresy.mdx", "not ours to touch");
    s.tabulky.VytvoritIndexy();
    for (const char* name : {"DBDoklad", "DBVraceneObaly", "DBObaly", "DBOperace"}) {
        EXPECT_FALSE(std::filesystem::exists(s.dir.file(std::string(name) + ".mdx"))) << name;
        EXPECT_EQ(byteAt(s.dir.file(std::string(name) + ".dbf"), 28), 0) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(s.dir.file("DBAdresy.mdx")));
    EXPECT_TRUE(s.dialogs.boxes.empty());
}

TEST(Tabulky, AnIndexRebuildErrorIsLoggedAndShownAndTheProgramGoesOn) {
    TableDir s;
    s.tabulky.VytvoritDbfSoubory(false);
    s.tabulky.DBDoklad.close();
    // One hundred 'x' bytes are not a valid table, so the rebuild fails when it reaches DBDoklad.
    s.dir.write("DBDoklad.dbf", std::string(100, 'x'));
    s.tabulky.VytvoritIndexy();
    ASSERT_FALSE(s.log.lines.empty());
    const std::string line = s.log.lines.back();
    EXPECT_TRUE(line.starts_with("Chyba TDataModule.VytvoritIndexy: ")) << line;
    ASSERT_EQ(s.dialogs.boxes.size(), 1u);
    EXPECT_EQ(s.dialogs.boxes[0].kind, BoxKind::Warning);
    EXPECT_EQ(s.dialogs.boxes[0].title, "Obnova indexů");
    // The box repeats the error text that follows the log prefix, so the log and the box show the
    // same message.
    EXPECT_EQ(s.dialogs.boxes[0].text, "Při obnově indexů došlo k chybě: " +
                                           line.substr(std::string("Chyba TDataModule.VytvoritIndexy: ").size()) +
                                           "\r\nProgram nebude pracovat správně.\r\nPři novém načtení rozpisky by "
                                           "se chyba měla opravit.");
    EXPECT_EQ(indexRebuildLines(s.log), 1); // only from the first creation: the rebuild stopped at DBDoklad
}

TEST(Tabulky, ClosingAllDocumentsKeepsThePosition) {
    TableDir s;
    s.tabulky.VytvoritDbfSoubory(false);
    dbf::Table& d = s.tabulky.DBDoklad;
    // An empty table counts as all closed, and closing it adds no rows.
    EXPECT_TRUE(s.tabulky.VsechnyDokladyUzavreny()); // empty table
    s.tabulky.UzavritVsechnyDoklady();
    EXPECT_EQ(d.physicalCount(), 0);

    addDocument(d, 1, 1, {1}, true);
    addDocument(d, 2, 1, {2}, false);
    addDocument(d, 3, 1, {3}, false);
    addDocument(d, 4, 1, {4}, true);
    d.first();
    d.next();
    d.next(); // on the third document
    EXPECT_FALSE(s.tabulky.VsechnyDokladyUzavreny());
    EXPECT_EQ(d.asInteger("Poradi"), 3);
    s.tabulky.UzavritVsechnyDoklady();
    // The current row is still the third document after the closing and after the query.
    EXPECT_EQ(d.asInteger("Poradi"), 3);
    EXPECT_TRUE(s.tabulky.VsechnyDokladyUzavreny());
    EXPECT_EQ(d.asInteger("Poradi"), 3);
    EXPECT_EQ(walk(d, {"Uzavren"}), (std::vector<std::string>{"T", "T", "T", "T"}));

    // The closing reached the file.
    dbf::Table reread(s.dir.file("DBDoklad.dbf").string());
    s.tabulky.DBDoklad.close();
    reread.open();
    EXPECT_EQ(walk(reread, {"Uzavren"}), (std::vector<std::string>{"T", "T", "T", "T"}));
}

// Closing every document before a summary print is one change: a write that fails at any point of it leaves, after
// the next start-up, either every document closed or every document as it was (1 and 4 closed, 2 and 3 open) —
// never 2 closed and 3 open.
TEST(Tabulky, ClosingAllDocumentsIsStoredWhollyOrNotAtAll) {
    const std::vector<std::string> before{"T", "F", "F", "T"};
    const std::vector<std::string> closed{"T", "T", "T", "T"};
    // Runs the closing with the write `failing` operations after its start failing (0: none); returns whether it
    // threw, the operations it made and the documents' Uzavren as a start-up over the same folder reads them.
    struct Outcome {
        bool threw = false;
        std::uint64_t operations = 0;
        std::vector<std::string> uzavren;
    };
    // Each run works in a fresh folder with four documents, 1 and 4 closed. The start-up at its
    // end is a new Tabulky over the same folder.
    const auto run = [](std::uint64_t failing) {
        Outcome outcome;
        TempDir dir;
        Konfigurace konfigurace;
        {
            RecordingLog log;
            ScriptedDialogs dialogs;
            Tabulky tabulky(dir.path(), konfigurace, log, dialogs);
            tabulky.VytvoritDbfSoubory(false);
            addDocument(tabulky.DBDoklad, 1, 1, {1}, true);
            addDocument(tabulky.DBDoklad, 2, 1, {2}, false);
            addDocument(tabulky.DBDoklad, 3, 1, {3}, false);
            addDocument(tabulky.DBDoklad, 4, 1, {4}, true);
            dbf::FaultInjection::reset();
            if (failing > 0)
                dbf::FaultInjection::failAt(failing, EIO);
            try {
                tabulky.UzavritVsechnyDoklady();
            } catch (const std::exception&) {
                outcome.threw = true;
            }
            // The count is taken before the reset; run(0) uses it to give the number of failure
            // points to try.
            outcome.operations = dbf::FaultInjection::count();
            dbf::FaultInjection::reset();
            // Every table is closed before the scope ends, so the start-up below works from the
            // files alone.
            for (const TableSchema& schema : tableSchemas())
                tabulky.tabulka(schema.id).close();
        }
        RecordingLog log;
        ScriptedDialogs dialogs;
        Tabulky startUp(dir.path(), konfigurace, log, dialogs);
        // The start-up's VytvoritDbfSoubory is where an unfinished operation is rolled back before
        // the rows are read.
        startUp.VytvoritDbfSoubory(false);
        outcome.uzavren = walk(startUp.DBDoklad, {"Uzavren"});
        return outcome;
    };

    const Outcome whole = run(0);
    ASSERT_FALSE(whole.threw);
    EXPECT_EQ(whole.uzavren, closed);
    ASSERT_GT(whole.operations, 2u); // at least the two posts
    // Each operation from 1 to the last is failed once. A run that threw must show all four
    // documents as before; one that did not must show all closed.
    for (std::uint64_t n = 1; n <= whole.operations; ++n) {
        const Outcome o = run(n);
        EXPECT_EQ(o.uzavren, o.threw ? before : closed) << "failing operation " << n << " of " << whole.operations;
    }
}

TEST(DocumentFilters, TextsAreFixed) {
    EXPECT_EQ(FiltrDokladu(KlicDokladu{1234, 2015, 1, 2, 0}),
              "(CisloDokl = 1234) and (Rok = 2015) and (TypDokladu = 1) and (Sklad = 2) and (Prijem = 0)");
    EXPECT_EQ(FiltrAdresy(77), "ID = 77");
    EXPECT_EQ(FiltrObalKonta(1500000), "AdresaID = 1500000");
    // The code is put in double quotes, keeping its inner blank.
    EXPECT_EQ(FiltrObalKontaKod(5, "KEG 50"), "(AdresaID = 5) and (Kod = \"KEG 50\")");
    EXPECT_EQ(FiltrOperaci(12), "GUIDDOKLAD =12");
}

TEST(DocumentFilters, TheDocumentKeySelectsExactlyOneDocumentsRows) {
    TableDir s;
    s.tabulky.VytvoritDbfSoubory(false);
    const KlicDokladu chosen{1234, 2015, 1, 2, 0};
    // Documents that differ from the chosen one in a single key field each.
    const KlicDokladu others[] = {{1235, 2015, 1, 2, 0},
                                  {1234, 2014, 1, 2, 0},
                                  {1234, 2015, 2, 2, 0},
                                  {1234, 2015, 1, 3, 0},
                                  {1234, 2015, 1, 2, 1}};
    dbf::Table& rows = s.tabulky.DBVraceneObaly;
    int poradi = 0;
    for (const KlicDokladu& k : others)
        addReturned(rows, 1, ++poradi, "X", k);
    addReturned(rows, 1, ++poradi, "MINE1", chosen);
    addReturned(rows, 1, ++poradi, "MINE2", chosen);
    // The document with others[4] comes first and the chosen one second, so last() selects the
    // chosen key.
    addDocument(s.tabulky.DBDoklad, 1, 1, others[4], false);
    addDocument(s.tabulky.DBDoklad, 2, 1, chosen, false);

    s.tabulky.DBDoklad.last();
    // The filter comes from the current DBDoklad row and is turned on. Of the seven rows, only
    // those matching all five key fields stay visible.
    NastavitFiltrDokladu(rows, s.tabulky.DBDoklad);
    EXPECT_TRUE(rows.filtered());
    EXPECT_EQ(walk(rows, {"Kod"}), (std::vector<std::string>{"MINE1", "MINE2"}));
    EXPECT_EQ(rows.recordCount(), 2);

    // The filter on the address, account and line tables compiles and selects.
    auto& dph = s.tabulky.DBDoklDPH;
    // DBDoklDPH has no rows, so 0 shows that the filter compiles on that table and selects
    // nothing.
    NastavitFiltrDokladu(dph, s.tabulky.DBDoklad);
    EXPECT_EQ(dph.recordCount(), 0);
    auto& konto = s.tabulky.DBObalKonto;
    for (auto [adresa, kod] : {std::pair{5, "A"}, {5, "B"}, {6, "A"}}) {
        konto.append();
        konto.setInteger("AdresaID", adresa);
        konto.setString("Kod", kod);
        konto.post();
    }
    konto.setFilter(FiltrObalKontaKod(5, "B"));
    konto.setFiltered(true);
    EXPECT_EQ(walk(konto, {"AdresaID", "Kod"}), (std::vector<std::string>{"5/B"}));
    // The filter is replaced while filtering is on. AdresaID 5 then selects both A and B.
    konto.setFilter(FiltrObalKonta(5));
    EXPECT_EQ(konto.recordCount(), 2);
    s.tabulky.DBOperace.setFilter(FiltrOperaci(2));
    s.tabulky.DBOperace.setFiltered(true);
    s.tabulky.DBAdresy.setFilter(FiltrAdresy(5));
    s.tabulky.DBAdresy.setFiltered(true);
    // Both tables are empty, so 0 only shows that the filters were accepted.
    EXPECT_EQ(s.tabulky.DBOperace.recordCount(), 0);
    EXPECT_EQ(s.tabulky.DBAdresy.recordCount(), 0);
}
