// The check of a table file's header against its size, the repair by packing, and a post that survives a kill.
#include "store/Tabulky.h"
#include "store/dbf/DbfError.h"
#include "store/dbf/TableFile.h"

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace rozpisky;
using rozpisky::test::RecordingLog;
using rozpisky::test::ScriptedDialogs;
using rozpisky::test::TempDir;

namespace {

// A table file of header length 290, record length 59 and 10 records (881 bytes with the end-of-file byte).
// Eight fields give a 289-byte header; one padding byte after the terminator makes it 290.
std::string tableOf290And59(const TempDir& dir) {
    // The file is first built through the library so its layout is valid, then patched by hand.
    // Seven text fields of width 7 and one numeric of width 9 give 1 + 7 * 7 + 9 = 59 bytes per
    // record. The header is 32 + 8 * 32 + 1 = 289 bytes.
    const std::string path = dir.file("Check.dbf").string();
    std::vector<dbf::FieldDef> fields;
    for (int i = 0; i < 7; ++i)
        fields.push_back(dbf::FieldDef::text("T" + std::to_string(i), 7));
    fields.push_back(dbf::FieldDef::integer("N", 9));
    dbf::Table::create(path, fields);
    {
        // The table's scope ends before TempDir::read below, so all ten posts are made before the
        // bytes are taken.
        dbf::Table t(path);
        t.open();
        for (int i = 0; i < 10; ++i) {
            t.append();
            // N holds the record's position, 0 to 9. SizesAroundTheHeaderClaim reads it from the
            // last record after a repair to see which records were kept.
            t.setInteger("N", i);
            t.post();
        }
    }
    std::string bytes = TempDir::read(path);
    // 289 + 590 + 1 = 880 bytes before the patch. Inserting the padding byte makes the file 881.
    EXPECT_EQ(bytes.size(), 289u + 10 * 59 + 1);
    // The NUL goes at offset 289, right after the header's terminator, so every record moves one
    // byte on and starts where the new header length of 290 says.
    bytes.insert(289, 1, '\0');
    // Bytes 8 and 9 hold the header length low byte first: 290 & 0xff is 34 and 290 >> 8 is 1.
    bytes[8] = static_cast<char>(290 & 0xff);
    bytes[9] = static_cast<char>(290 >> 8);
    dir.write("Check.dbf", bytes);
    return path;
}

// This is the log line the check writes when the size agrees with the header; records is the count
// the line reports.
std::string okLine(const std::string& path, int records) {
    return "Hlavicka souboru " + path + " a jeho velikost souhlasi. Soubor je OK. Obsahuje " + std::to_string(records) +
           " zaznamu.";
}

} // namespace

TEST(KontrolaSouboru, SizesAroundTheHeaderClaim) {
    struct Case {
        std::uint64_t size;
        int difference; // 0, -1, 1: accepted
        std::int64_t recordsAfter;
    };
    // The header claims 290 + 10 * 59 + 1 = 881 bytes. At 879 the end byte and the last byte of
    // record 10 are gone: 879 - 290 = 589 = 9 * 59 + 58, so only 9 whole records remain. At 883,
    // 593 = 10 * 59 + 3 leaves all 10 records and 3 extra bytes.
    const Case cases[] = {{880, -1, 10}, {881, 0, 10}, {882, 1, 10}, {879, -2, 9}, {883, 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        Konfigurace k;
        RecordingLog log;
        ScriptedDialogs dialogs;
        Tabulky tabulky(dir.path(), k, log, dialogs);
        const std::string path = tableOf290And59(dir);
        // Shrinking cuts bytes off the end, starting with the end-of-file byte. Growing appends
        // zero bytes.
        std::filesystem::resize_file(path, c.size);
        // probe reads only the header. It confirms that the patched lengths are what the check
        // will see.
        const auto facts = dbf::TableFile::probe(path);
        ASSERT_EQ(facts.headerLength, 290);
        ASSERT_EQ(facts.recordLength, 59);

        dbf::Table t(path);
        t.open();
        tabulky.KontrolaSouboru(t);
        EXPECT_TRUE(t.isOpen());
        // In every case the table comes back open and not exclusive, whether the check only
        // reports or repairs the file.
        EXPECT_FALSE(t.exclusive());
        EXPECT_EQ(t.recordCount(), c.recordsAfter);
        // A difference of at most one byte gives one OK line. A larger one gives the damage line
        // plus the line about the copy.
        ASSERT_EQ(log.lines.size(), std::abs(c.difference) <= 1 ? 1u : 2u);
        if (std::abs(c.difference) <= 1) {
            EXPECT_EQ(log.lines[0], okLine(path, 10));
            EXPECT_TRUE(dialogs.boxes.empty());
            EXPECT_EQ(std::filesystem::file_size(path), c.size); // untouched
            continue;
        }
        // The difference is signed, the actual size minus the claimed size: 879 - 881 = -2 and 883
        // - 881 = 2.
        EXPECT_EQ(log.lines[0], "Hlavicka souboru " + path + " a jeho velikost nesouhlasi o " +
                                    std::to_string(c.difference) + "bytu. Soubor je POSKOZEN! Obsahuje 10 zaznamu.");
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0], (rozpisky::test::RecordedBox{BoxKind::Error, "Kontrola velikosti souboru",
                                                                 "Chybná velikost souboru " + path +
                                                                     ". \r\nSoubor je POŠKOZEN!\r\nProgram se pokusi "
                                                                     "o opravu hlavicky."}));
        // The damaged file was copied aside first; a part record at the end is no record.
        EXPECT_EQ(log.lines[1], "Kopie poskozeneho souboru: " + path + ".bak. Zachovano " +
                                    std::to_string(c.recordsAfter) + " zaznamu, vynechano 0 necitelnych.");
        // The backup holds the damaged file at the size it was found with, not the repaired size.
        EXPECT_EQ(std::filesystem::file_size(path + ".bak"), c.size);
        // Repaired: the rebuilt file agrees with its header, keeps the 290-byte header and the whole records.
        EXPECT_EQ(std::filesystem::file_size(path), 290u + 59u * static_cast<std::uint64_t>(c.recordsAfter) + 1);
        t.last();
        // N counts from 0, so at 879 the last kept record holds 8.
        EXPECT_EQ(t.asInteger("N"), c.recordsAfter - 1);
        // A second check of the repaired file must log only the OK line with the new record count.
        tabulky.KontrolaSouboru(t);
        EXPECT_EQ(log.lines.back(), okLine(path, static_cast<int>(c.recordsAfter)));
        EXPECT_TRUE(t.isOpen());
    }
}

TEST(KontrolaSouboru, TheRepairKeepsACopyAndOnlyRecordsThatDecode) {
    // Table N C(10), P N(5,0), D D, L L: header 32 + 4 * 32 + 1 = 161 bytes, record 1 + 10 + 5 + 8 + 1 = 25
    // bytes; three records "Rohlik" 1 20150305 T, "Chleba" 2 (no date) F, "Mleko" 3 20151231 T make
    // 161 + 3 * 25 + 1 = 237 bytes. Every damage below is 25 bytes or more away from what the header claims.
    auto record = [](char flag, std::string_view n, std::string_view p, std::string_view d, char l) {
        // The record is built as the flag byte, N left-aligned in 10 bytes, P right-aligned in 5,
        // D left-aligned in 8 and L in 1, making 25 bytes. The builder relies on every value
        // fitting its width.
        std::string r(1, flag);
        r += std::string(n) + std::string(10 - n.size(), ' ');
        r += std::string(5 - p.size(), ' ') + std::string(p);
        r += std::string(d) + std::string(8 - d.size(), ' ');
        r += l;
        return r;
    };
    // This fourth record is used by the lost-header-update case and the deleted-record case.
    const std::string fourth = record(' ', "Maslo", "4", "20160101", 'F');
    struct Case {
        const char* name;
        std::string data;               // what replaces the records and end byte of the good file
        // Only byte 4 is written, so the count must stay below 256.
        int headerCount;                // the record count written into the header
        std::vector<std::string> names; // the N values left after the repair
        // This is the count of unreadable slots that the copy line reports.
        int dropped;
    };
    // good is the 75 bytes of the three records, without an end-of-file byte; each case appends
    // its own ending.
    const std::string good = record(' ', "Rohlik", "1", "20150305", 'T') + record(' ', "Chleba", "2", "", 'F') +
                             record(' ', "Mleko", "3", "20151231", 'T');
    // The first garbage is exactly 25 bytes, one slot with a blank flag, whose P field "e nen" is
    // not a number. The second garbage is a 25-byte slot starting with *. The torn record has "x2"
    // in P and a four-digit date. Both the header count of 2 and the count of 5 are overruled by
    // the records actually present. A decodable record flagged * is packed away without counting
    // as unreadable.
    const Case cases[] = {
        {"garbage after the records, starting with a blank",
         good + " Ahoj, tohle neni zaznam!",
         3,
         {"Rohlik", "Chleba", "Mleko"},
         1},
        {"garbage starting with *",
         good + "*\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a" + std::string(14, 'x'),
         3,
         {"Rohlik", "Chleba", "Mleko"},
         1},
        {"an append whose header update was lost",
         good + fourth + "\x1a",
         2,
         {"Rohlik", "Chleba", "Mleko", "Maslo"},
         0},
        {"a record torn in the middle",
         good.substr(0, 25) + record(' ', "Chl", "x2", "2015", 'F') + good.substr(50) + "\x1a",
         1,
         {"Rohlik", "Mleko"},
         1},
        {"a count past the end of the data", good + "\x1a", 5, {"Rohlik", "Chleba", "Mleko"}, 0},
        {"a deleted record is packed away",
         good.substr(0, 25) + "*" + good.substr(26) + fourth,
         1,
         {"Rohlik", "Mleko", "Maslo"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Konfigurace k;
        RecordingLog log;
        ScriptedDialogs dialogs;
        Tabulky tabulky(dir.path(), k, log, dialogs);
        const std::string path = dir.file("Zbozi.dbf").string();
        dbf::Table::create(path, {dbf::FieldDef::text("N", 10), dbf::FieldDef::integer("P", 5),
                                  dbf::FieldDef::date("D"), dbf::FieldDef::logical("L")});
        std::string bytes = TempDir::read(path);
        // An empty table is the 161-byte header plus the end-of-file byte.
        ASSERT_EQ(bytes.size(), 162u);
        // The end byte is dropped so that each case's data follows the header directly.
        bytes.resize(161);
        bytes += c.data;
        bytes[4] = static_cast<char>(c.headerCount);
        dir.write("Zbozi.dbf", bytes);

        dbf::Table t(path);
        // The check runs on a table that was never opened and repairs it before the first open at
        // the next step.
        tabulky.KontrolaSouboru(t);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(path + ".bak"));
        if (std::filesystem::exists(path + ".bak")) {
            // This compares against bytes, the file exactly as written above, which shows the copy
            // is taken before any repair.
            EXPECT_EQ(TempDir::read(path + ".bak"), bytes); // the file as it was found
        }
        EXPECT_EQ(log.lines.size(), 2u);
        const std::string copied = log.lines.back();
        EXPECT_TRUE(copied.starts_with("Kopie poskozeneho souboru: " + path + ".bak. ")) << copied;
        // Only the dropped count is checked in the text. The kept records are checked through
        // names below.
        EXPECT_TRUE(copied.ends_with(", vynechano " + std::to_string(c.dropped) + " necitelnych.")) << copied;
        t.open();
        std::vector<std::string> names;
        for (t.first(); !t.eof(); t.next())
            names.push_back(t.asString("N"));
        EXPECT_EQ(names, c.names);
        t.close();
        // For three kept records this is 161 + 75 + 1 = 237 bytes, the same size as the undamaged
        // file.
        EXPECT_EQ(std::filesystem::file_size(path), 161u + 25u * c.names.size() + 1u);
    }
    // A second repair of a file keeps the first copy and writes the next one.
    TempDir dir;
    Konfigurace k;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky tabulky(dir.path(), k, log, dialogs);
    const std::string path = dir.file("Zbozi.dbf").string();
    // A one-field table is enough here: only the naming of the copies is checked.
    dbf::Table::create(path, {dbf::FieldDef::text("N", 10)});
    dbf::Table t(path);
    for (const char* garbage : {"first garbage of many bytes", "second garbage of many bytes"}) {
        // Each append adds dozens of bytes, well past the one-byte tolerance, so each check
        // repairs the file. The second repair finds .bak already there.
        std::ofstream(path, std::ios::app) << garbage;
        tabulky.KontrolaSouboru(t);
    }
    EXPECT_NE(TempDir::read(path + ".bak").find("first garbage"), std::string::npos);
    EXPECT_NE(TempDir::read(path + ".1.bak").find("second garbage"), std::string::npos);
}

TEST(KontrolaSouboru, FreshTablesAreOkAndTablesComeBackAsTheyWere) {
    TempDir dir;
    Konfigurace k;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky tabulky(dir.path(), k, log, dialogs);
    // With false, VytvoritDbfSoubory creates the missing files and leaves every table open.
    tabulky.VytvoritDbfSoubory(false);
    // The creation's own log lines are cleared so that only the check's line is compared.
    log.lines.clear();
    tabulky.KontrolaSouboru(tabulky.DBFormulare);
    EXPECT_EQ(log.lines, (std::vector<std::string>{okLine(dir.file("DBFormulare.dbf").string(), 0)}));
    EXPECT_TRUE(tabulky.DBFormulare.isOpen());

    // An indexed table keeps its indexes, current index and filter through the check, also through a repair.
    tabulky.VytvoritIndexy();
    for (long long poradi : {3, 1, 2}) {
        tabulky.DBDoklad.append();
        tabulky.DBDoklad.setInteger("Poradi", poradi);
        tabulky.DBDoklad.post();
    }
    // The filter hides Poradi 1, leaving 3 and 2, which the Poradi index orders as 2 then 3.
    tabulky.DBDoklad.setFilter("Poradi > 1");
    tabulky.DBDoklad.setFiltered(true);
    // The table is closed before its file is grown, then reopened with its indexes and filter set
    // again as before the check.
    tabulky.DBDoklad.close();
    // Five extra bytes are past the one-byte tolerance, so this check repairs the file.
    std::filesystem::resize_file(dir.file("DBDoklad.dbf"), std::filesystem::file_size(dir.file("DBDoklad.dbf")) + 5);
    tabulky.DBDoklad.open();
    tabulky.VytvoritIndexy();
    tabulky.DBDoklad.setFilter("Poradi > 1");
    tabulky.DBDoklad.setFiltered(true);
    tabulky.KontrolaSouboru(tabulky.DBDoklad);
    EXPECT_EQ(dialogs.boxes.size(), 1u); // damaged by 5 bytes: repaired
    EXPECT_EQ(tabulky.DBDoklad.indexName(), "Poradi");
    EXPECT_EQ(tabulky.DBDoklad.indexNames().size(), 2u);
    tabulky.DBDoklad.first();
    // After the repair, the current index, both index names and the filter are back: the first
    // visible row is 2 and only 2 rows are visible.
    EXPECT_EQ(tabulky.DBDoklad.asInteger("Poradi"), 2);
    EXPECT_EQ(tabulky.DBDoklad.recordCount(), 2);
    tabulky.KontrolaSouboru(tabulky.DBDoklad);
    EXPECT_EQ(tabulky.DBDoklad.indexName(), "Poradi");
    // The boxes are cleared so the last assertion covers only the DBAdresy check.
    dialogs.boxes.clear();

    tabulky.DBAdresy.close();
    // A closed table is checked from its file and left closed.
    tabulky.KontrolaSouboru(tabulky.DBAdresy);
    EXPECT_FALSE(tabulky.DBAdresy.isOpen());
    EXPECT_EQ(log.lines.back(), okLine(tabulky.adresar() + "DBAdresy.dbf", 0));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(KontrolaSouboru, MissingOrShortFilesRaiseAndLeaveTheTableClosed) {
    TempDir dir;
    Konfigurace k;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky tabulky(dir.path(), k, log, dialogs);
    // A file that does not exist throws before anything is logged.
    EXPECT_THROW(tabulky.KontrolaSouboru(tabulky.DBRozpiska), std::exception); // never created
    EXPECT_TRUE(log.lines.empty());
    tabulky.VytvoritDbfSoubory(false);
    log.lines.clear();
    // Five bytes are shorter than any header. The check throws DbfError, leaves the table closed
    // and neither logs nor shows a box.
    dir.write("DBRozpiska.dbf", "short"); // cut short under the open table
    EXPECT_THROW(tabulky.KontrolaSouboru(tabulky.DBRozpiska), dbf::DbfError);
    EXPECT_FALSE(tabulky.DBRozpiska.isOpen());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(KontrolaSouboru, APostSurvivesAKill) {
    TempDir dir;
    Konfigurace k;
    // The child is killed by SIGKILL right after the post, so no destructor or close runs in it.
    // The parent then sees only what the post itself put in the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NullLog log;
        SilentDialogs dialogs;
        Tabulky tabulky(dir.path(), k, log, dialogs);
        tabulky.VytvoritDbfSoubory(false);
        tabulky.DBDoklad.append();
        tabulky.DBDoklad.setInteger("CisloDokl", 4242);
        tabulky.DBDoklad.setFloat("Zaplaceno", 150.5);
        tabulky.DBDoklad.post();
        ::raise(SIGKILL);
        ::_exit(3); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // This confirms the child died by the signal rather than by exiting.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky tabulky(dir.path(), k, log, dialogs);
    // The check runs before the parent opens any table. It must find the header and size in
    // agreement with the one posted record.
    tabulky.KontrolaSouboru(tabulky.DBDoklad);
    EXPECT_EQ(log.lines, (std::vector<std::string>{okLine(dir.file("DBDoklad.dbf").string(), 1)}));
    EXPECT_TRUE(dialogs.boxes.empty());
    // The tables are opened only after the check, to read back the values the killed child posted.
    tabulky.VytvoritDbfSoubory(false);
    ASSERT_EQ(tabulky.DBDoklad.recordCount(), 1);
    EXPECT_EQ(tabulky.DBDoklad.asInteger("CisloDokl"), 4242);
    EXPECT_DOUBLE_EQ(tabulky.DBDoklad.asFloat("Zaplaceno"), 150.5);
}
