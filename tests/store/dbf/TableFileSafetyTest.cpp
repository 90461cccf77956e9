// Damaged files, a header that disagrees with the file size, exclusive access, and a post that survives a kill.
#include "DbfTestTables.h"
#include "TempDir.h"

#include "store/dbf/DbfError.h"
#include "store/dbf/DbfHeader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace rozpisky::dbf {
namespace {

using rozpisky::test::TempDir;
using test::appendRow;
using test::rowFields;
using test::walk;

// Writes v into b as four little-endian bytes starting at at, the order the header's counts use; b
// must already hold at + 4 bytes, because indexing does not grow the string.
void putU32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The two-byte little-endian counterpart, used for the header length at offset 8 and the record
// length at offset 10; for example, 60000 is 0xEA60 and is stored as 0x60, 0xEA.
void putU16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// The bytes of a valid table of rowFields() with `rows` records.
std::string validTable(const TempDir& dir, int rows) {
    // Every call writes the same valid.dbf in dir, so a later call replaces an earlier one;
    // callers either keep the returned bytes or probe that path before the next call.
    const std::string path = dir.file("valid.dbf").string();
    Table::create(path, rowFields());
    Table t(path);
    t.setAutoFlush(false);
    t.open();
    // Codes run from K1, so rows = 2 gives K1 and K2, which the walk checks below rely on.
    for (int i = 0; i < rows; ++i)
        appendRow(t, i + 1, 100, 1, "K" + std::to_string(i + 1));
    t.close();
    return TempDir::read(path);
}

// Each case damages one part of a valid two-record file. Opening must throw a DbfError whose text
// holds both the file's path and the case's phrase, and the table must stay closed afterwards.
TEST(TableFileSafety, DamagedFilesRaiseAClearErrorNamingTheFile) {
    TempDir dir;
    const std::string good = validTable(dir, 2);
    // The prefix, one descriptor per field and the terminator byte; the last byte of this length
    // is the one the "no terminator" case overwrites.
    const std::size_t headerLength = DbfHeader::kPrefixSize + DbfHeader::kDescriptorSize * rowFields().size() + 1;

    struct Case {
        const char* name;
        std::string bytes;
        const char* message; // a part of the error text
    };
    std::vector<Case> cases;
    cases.push_back({"empty", "", "shorter than"});
    cases.push_back({"shorter than the header", good.substr(0, 20), "shorter than"});
    // 100 bytes keeps the fixed prefix but ends inside the descriptor list.
    cases.push_back({"cut inside the field descriptors", good.substr(0, 100), "runs past the end"});
    std::string b = good;
    // A claimed header length of 60000 is far beyond a file that holds only the header and two
    // records.
    putU16(b, 8, 60000);
    cases.push_back({"header length beyond the file", b, "runs past the end"});
    b = good;
    // A header length of 12 leaves no room even for the first descriptor, which starts at offset
    // 32.
    putU16(b, 8, 12);
    cases.push_back({"header length too small", b, "too small"});
    b = good;
    // A record of rowFields() is 69 bytes long, so 7 contradicts the sum of the field widths.
    putU16(b, 10, 7);
    cases.push_back({"record length disagrees with the fields", b, "record length"});
    b = good;
    // Byte 11 of the first descriptor, which starts at offset 32, holds the field's type letter.
    b[32 + 11] = 'X';
    cases.push_back({"unknown field type", b, "unsupported type"});
    b = good;
    // The byte just before the first record must be the terminator; an 'A' there leaves the
    // descriptor list without its end.
    b[headerLength - 1] = 'A';
    cases.push_back({"no terminator", b, "damaged header"});
    b = good;
    // Byte 16 of the first descriptor holds the field's width.
    b[32 + 16] = 0;
    cases.push_back({"zero field width", b, "width"});

    for (const auto& c : cases) {
        // The case's index in the vector keeps file names apart; the fourth case, for example,
        // writes bad-3.dbf.
        const auto path = dir.write(std::string("bad-") + std::to_string(&c - cases.data()) + ".dbf", c.bytes);
        Table t(path.string());
        try {
            t.open();
            ADD_FAILURE() << c.name << ": opened";
        } catch (const DbfError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        // A failed open must leave no half-open table behind.
        EXPECT_FALSE(t.isOpen()) << c.name;
    }

    // A path with no file behind it fails with the same error type.
    Table missing(dir.file("missing.dbf").string());
    EXPECT_THROW(missing.open(), DbfError);
}

// The test runs 400 rounds that alternate between a valid file with a few bytes overwritten and a
// buffer of random bytes. In every round the table must either open and read every field of every
// record, or throw DbfError. Any other exception or a crash fails the test.
TEST(TableFileSafety, RandomBytesNeverCrashTheOpener) {
    TempDir dir;
    const std::string good = validTable(dir, 3);
    // The fixed seed gives every run the same bytes, so a failing round repeats.
    std::mt19937 random(20151);
    int opened = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = good;
        if (round % 2 == 0) { // flip a few bytes of a valid file (header included)
            // round % 7 gives 1 to 7 overwrites: round 0 overwrites one byte and round 12
            // overwrites six.
            for (int k = 0; k < 1 + round % 7; ++k)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        } else { // pure noise of any length
            // Noise lengths run from 0 to 699, which include the empty file and files shorter than
            // the header.
            bytes.assign(random() % 700, '\0');
            for (auto& c : bytes)
                c = static_cast<char>(random());
        }
        const auto path = dir.write("noise.dbf", bytes);
        Table t(path.string());
        try {
            t.open();
            // Reading every field makes the value decoders handle damaged record bytes, not just
            // the header parser.
            for (t.first(); !t.eof(); t.next())
                for (const auto& f : t.fields())
                    (void)t.asString(f.name);
            ++opened;
        } catch (const DbfError&) {
            ++refused;
        }
    }
    // Every round counts once, and both outcomes must occur; with the fixed seed they are the same
    // rounds on every run.
    EXPECT_EQ(opened + refused, 400);
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
}

// Memo text lives in Memo.dbt beside Memo.dbf. Without that file the open fails. With the file cut
// short the open succeeds, but reading the memo field throws, while other fields still read.
TEST(TableFileSafety, AMissingOrDamagedMemoFileIsReported) {
    TempDir dir;
    const std::string path = dir.file("Memo.dbf").string();
    Table::create(path, {FieldDef::text("Kod", 4), FieldDef::memo("Text")});
    {
        // t lives only in this scope, so it is destroyed before the memo file is copied and
        // removed.
        Table t(path);
        t.open();
        t.append();
        t.setString("Text", "hello");
        t.post();
    }
    const std::string memo = TempDir::read(dir.file("Memo.dbt"));
    std::filesystem::remove(dir.file("Memo.dbt"));
    Table t(path);
    EXPECT_THROW(t.open(), DbfError);

    // Only the first 512-byte block survives, so the block the record's memo field points to is
    // gone.
    dir.write("Memo.dbt", memo.substr(0, 512)); // the memo's block is gone
    t.open();
    EXPECT_THROW(t.asString("Text"), DbfError);
    // Kod was never set, and it still reads as empty next to the damaged memo.
    EXPECT_EQ(t.asString("Kod"), "");
}

TEST(TableFileSafety, MemoWritesNeverOverwriteStoredMemos) {
    TempDir dir;
    const std::string path = dir.file("Memo.dbf").string();
    Table::create(path, {FieldDef::text("Kod", 4), FieldDef::memo("Text")});
    Table t(path);
    t.open();
    for (const char* kod : {"A", "B"}) {
        t.append();
        t.setString("Kod", kod);
        t.setString("Text", std::string("memo of ") + kod);
        t.post();
    }
    t.close();

    // A next-free number that lags behind the file (a writer that died before updating it).
    std::string memo = TempDir::read(dir.file("Memo.dbt"));
    // One 512-byte header block plus one block for each short memo: 3 × 512.
    ASSERT_EQ(memo.size(), 3u * 512);
    // Sets the next-free block number at offset 0 to 1, a block already used by memo A.
    putU32(memo, 0, 1);
    dir.write("Memo.dbt", memo);
    t.open();
    t.first();
    t.edit();
    t.setString("Text", "changed A");
    // The record buffer shows the new text before it is posted.
    EXPECT_EQ(t.asString("Text"), "changed A"); // the buffer shows the pending text
    t.post();
    t.append();
    t.setString("Kod", "C");
    t.setString("Text", "memo of C");
    t.post();
    t.close();

    t.open();
    std::vector<std::string> texts;
    for (t.first(); !t.eof(); t.next())
        texts.push_back(t.asString("Kod") + ":" + t.asString("Text"));
    EXPECT_EQ(texts, (std::vector<std::string>{"A:changed A", "B:memo of B", "C:memo of C"}));
    // The changed A and the new C each took a fresh block after the three existing ones (3 + 2 =
    // 5), so B's text in block 2 survived.
    EXPECT_EQ(TempDir::read(dir.file("Memo.dbt")).size(), 5u * 512);

    // A cancelled memo edit leaves the stored text.
    t.first();
    t.edit();
    t.setString("Text", "dropped");
    t.cancel();
    // Cancel drops the pending memo text, and the field reads the stored text again.
    EXPECT_EQ(t.asString("Text"), "changed A");
}

TEST(TableFileSafety, AHeaderCountThatDisagreesWithTheSizeOpensForRepair) {
    TempDir dir;
    const std::string good = validTable(dir, 4);
    const FileFacts facts = TableFile::probe(dir.file("valid.dbf").string());
    // hl and rl come from the probed file rather than from constants, so the arithmetic below
    // follows the real layout.
    const std::size_t hl = facts.headerLength, rl = facts.recordLength;

    // A count far past the end: only the whole records present are loaded (nothing sized by the header).
    std::string lying = good.substr(0, hl + 3 * rl + rl / 2); // three and a half records, no end marker
    // The record count at offset 4 is set far beyond what the 3½ records present could hold.
    putU32(lying, 4, 0xFFFFFFF0u);
    const std::string path = dir.write("lying.dbf", lying).string();
    Table t(path);
    t.setExclusive(true);
    t.open();
    // headerRecordCount reports the header's number as read, while physicalCount counts only the
    // whole records present.
    EXPECT_EQ(t.headerRecordCount(), 0xFFFFFFF0u);
    EXPECT_EQ(t.physicalCount(), 3);
    EXPECT_EQ(walk(t, "Kod"), (std::vector<std::string>{"K1", "K2", "K3"}));
    // Pack rewrites the count to 3 and drops the half record, leaving three records plus the
    // end-of-file byte.
    t.pack();
    t.close();
    FileFacts repaired = TableFile::probe(path);
    EXPECT_EQ(repaired.headerRecordCount, 3u);
    EXPECT_EQ(repaired.fileSize, hl + 3 * rl + 1);

    // A count that lags behind appended records: the whole records with a valid flag byte are kept.
    std::string lagging = good;
    // The header claims 2 records, while 4 whole records follow it.
    putU32(lagging, 4, 2);
    const std::string lagPath = dir.write("lagging.dbf", lagging).string();
    t.setPath(lagPath);
    t.open();
    EXPECT_EQ(t.headerRecordCount(), 2u);
    // All four records are read even though the header claims two.
    EXPECT_EQ(walk(t, "Kod"), (std::vector<std::string>{"K1", "K2", "K3", "K4"}));
    t.pack();
    t.close();
    repaired = TableFile::probe(lagPath);
    EXPECT_EQ(repaired.headerRecordCount, 4u);
    // After the pack the header agrees with the file: 4 records and hl + 4·rl + 1 bytes.
    EXPECT_EQ(repaired.fileSize, hl + 4 * rl + 1);
}

TEST(TableFileSafety, AHeaderPaddedAfterItsTerminatorOpensAndPacksWithItsLength) {
    // Some writers leave bytes between the terminator and the first record: the header length decides.
    TempDir dir;
    const std::string good = validTable(dir, 2);
    const FileFacts facts = TableFile::probe(dir.file("valid.dbf").string());
    // Inserts one zero byte between the header and the first record and raises the stored header
    // length by one, so the records start one byte later.
    std::string padded = good.substr(0, facts.headerLength) + '\0' + good.substr(facts.headerLength);
    putU16(padded, 8, static_cast<std::uint16_t>(facts.headerLength + 1));
    const std::string path = dir.write("padded.dbf", padded).string();
    Table t(path);
    t.setExclusive(true);
    t.open();
    EXPECT_EQ(walk(t, "Kod"), (std::vector<std::string>{"K1", "K2"}));
    appendRow(t, 3, 100, 1, "K3");
    t.pack();
    t.close();
    const FileFacts after = TableFile::probe(path);
    // Pack keeps the longer header length rather than rebuilding a standard-size header.
    EXPECT_EQ(after.headerLength, facts.headerLength + 1);
    EXPECT_EQ(after.fileSize, after.headerLength + 3ull * after.recordLength + 1);
    t.open();
    EXPECT_EQ(walk(t, "Kod"), (std::vector<std::string>{"K1", "K2", "K3"}));
}

TEST(TableFileSafety, ExclusiveAccessRefusesASecondOpener) {
    TempDir dir;
    validTable(dir, 1);
    const std::string path = dir.file("valid.dbf").string();
    // Two Table objects on one path act as separate openers.
    Table first(path), second(path);
    first.setExclusive(true);
    first.open();
    try {
        second.open();
        ADD_FAILURE() << "a second opener was let in";
    } catch (const DbfError& e) {
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
    // Create would replace the file, so it is refused while an exclusive opener holds it.
    EXPECT_THROW(Table::create(path, rowFields()), DbfError); // cannot empty a table in use
    first.close();

    // Shared openers coexist, and keep an exclusive opener out.
    first.setExclusive(false);
    first.open();
    second.open();
    Table third(path);
    third.setExclusive(true);
    // An exclusive open is refused while shared openers hold the file.
    EXPECT_THROW(third.open(), DbfError);
    // Switching an open table to exclusive waits for no one: refused while another opener holds the file.
    EXPECT_THROW(first.setExclusive(true), DbfError);
    // After the refused switch, first stays a shared opener.
    EXPECT_FALSE(first.exclusive());
    second.close();
    // first still holds its shared lock, so third is refused even though second has closed.
    EXPECT_THROW(third.open(), DbfError); // the refused switch kept the shared lock
    // With first as the only opener, the switch to exclusive succeeds.
    first.setExclusive(true);
    EXPECT_THROW(second.open(), DbfError);
    first.close();
    // Once first closes, the exclusive opener gets in and sees the one record.
    third.open();
    EXPECT_EQ(third.recordCount(), 1);
}

// The file keeps its size and the bytes after the patched one are unchanged. An offset at the
// file's end and a missing file both throw.
TEST(TableFileSafety, PatchByteWritesOneHeaderByteInPlace) {
    TempDir dir;
    const std::string before = validTable(dir, 1);
    const std::string path = dir.file("valid.dbf").string();
    TableFile::patchByte(path, 28, 1);
    const std::string after = TempDir::read(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[28], 1);
    EXPECT_EQ(after.substr(29), before.substr(29));
    EXPECT_THROW(TableFile::patchByte(path, after.size(), 0), DbfError);
    EXPECT_THROW(TableFile::patchByte(dir.file("none.dbf").string(), 28, 0), DbfError);
}

TEST(TableFileSafety, APostedAndFlushedRecordSurvivesAKill) {
    TempDir dir;
    validTable(dir, 2);
    const std::string path = dir.file("valid.dbf").string();

    // The kill must hit a separate process, so the parent can inspect the file afterwards.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child exits with 3 on any exception. After flush returns, SIGKILL ends the process
    // without close or destructors, so only what flush put on disk remains. Exit code 4 marks a
    // child that the signal did not end.
    if (child == 0) {
        try {
            Table t(path);
            t.setAutoFlush(false);
            t.open();
            appendRow(t, 3, 777, 1, "survivor");
            t.flush();
        } catch (...) {
            ::_exit(3);
        }
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit means the child never reached the kill; WEXITSTATUS then shows whether it got
    // 3 or 4.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    const FileFacts facts = TableFile::probe(path);
    // The header already counts the third record, and the size matches three records plus the
    // end-of-file byte.
    EXPECT_EQ(facts.headerRecordCount, 3u);
    EXPECT_EQ(facts.fileSize, facts.headerLength + 3ull * facts.recordLength + 1);
    Table t(path);
    t.open();
    t.last();
    EXPECT_EQ(t.asString("Kod"), "survivor");
    EXPECT_EQ(t.asInteger("CisloDokl"), 777);
}

} // namespace
} // namespace rozpisky::dbf
