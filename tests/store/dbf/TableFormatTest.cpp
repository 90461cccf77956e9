// The bytes the engine writes: a round trip of every field type, the header layout, and a standard reader's view.
#include "DbfTestTables.h"
#include "TempDir.h"

#include "store/dbf/DbfError.h"
#include "store/dbf/RecordCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace rozpisky::dbf {
namespace {

using test::everyTypeFields;

// Reads two little-endian bytes; the unsigned char casts keep bytes of 0x80 and above from turning
// negative.
unsigned u16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// Joins two u16 halves, with the low half first.
unsigned u32(const std::string& b, std::size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

// Day numbers count 1899-12-30 as day 0, as the date cases below show.
const double kDate = codec::daysFromCivil(2015, 3, 7); // 42070

// Writes two records. The first sets every field, including a 612-byte memo. The second sets only
// the code and the number, through field names written in other letter cases.
void writeSample(const std::string& path) {
    Table::create(path, everyTypeFields());
    Table t(path);
    t.open();
    t.append();
    t.setString("Kod", "Žluť 1");
    t.setInteger("Poradi", 42);
    t.setFloat("Cena", -12.5);
    t.setBoolean("Uzavren", true);
    t.setDateTime("Datum", kDate + 0.75);
    t.setString("Poznamka", std::string("line1\nline2 ") + std::string(600, 'x'));
    // The date-time value is written through setFloat, and the test reads the same number back
    // with asDateTime.
    t.setFloat("DatTisku", 42070.5);
    t.post();
    t.append();
    t.setString("kod", "second");
    t.setInteger("PORADI", 7);
    t.post();
}

TEST(TableFormat, EveryFieldTypeSurvivesCloseAndReopen) {
    rozpisky::test::TempDir dir;
    const std::string path = dir.file("Sample.dbf").string();
    writeSample(path);

    Table t(path);
    t.open();
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.asString("Kod"), "Žluť 1");
    EXPECT_EQ(t.asInteger("Poradi"), 42);
    EXPECT_DOUBLE_EQ(t.asFloat("Cena"), -12.5);
    // Read as a string, the number keeps its two stored decimals.
    EXPECT_EQ(t.asString("Cena"), "-12.50");
    EXPECT_TRUE(t.asBoolean("Uzavren"));
    EXPECT_DOUBLE_EQ(t.asDateTime("Datum"), kDate); // a D field keeps the day only
    EXPECT_EQ(t.asString("Datum"), "20150307");
    EXPECT_EQ(t.asString("Poznamka"), std::string("line1\nline2 ") + std::string(600, 'x'));
    EXPECT_DOUBLE_EQ(t.asDateTime("DatTisku"), 42070.5);

    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.asString("KOD"), "second");
    EXPECT_EQ(t.asInteger("Poradi"), 7);
    // Fields never set read as empty values.
    EXPECT_DOUBLE_EQ(t.asFloat("Cena"), 0);
    EXPECT_FALSE(t.asBoolean("Uzavren"));
    EXPECT_DOUBLE_EQ(t.asDateTime("Datum"), 0);
    EXPECT_EQ(t.asString("Poznamka"), "");
    // An unknown field name throws rather than reading as empty.
    EXPECT_THROW(t.asString("NoSuchField"), DbfError);
}

TEST(TableFormat, HeaderRecordsAndMemoBlocksHaveTheDBaseIVLayout) {
    rozpisky::test::TempDir dir;
    const std::string path = dir.file("Sample.dbf").string();
    writeSample(path);

    const std::string b = rozpisky::test::TempDir::read(path);
    const auto fields = everyTypeFields();
    // A 32-byte prefix, a 32-byte descriptor per field and the terminator byte.
    const unsigned headerLength = 32 + 32 * static_cast<unsigned>(fields.size()) + 1;
    // The flag byte, then the widths of the seven fields in order: 12, 6, 12, 1, 8, 10 and 16,
    // matching the record offsets checked below.
    const unsigned recordLength = 1 + 12 + 6 + 12 + 1 + 8 + 10 + 16;
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x8B); // dBase IV with memo
    // The record count at offset 4.
    EXPECT_EQ(u32(b, 4), 2u);
    EXPECT_EQ(u16(b, 8), headerLength);
    EXPECT_EQ(u16(b, 10), recordLength);
    EXPECT_EQ(b[29], 0); // language driver
    // The field name is followed by a zero byte.
    EXPECT_EQ(b.substr(32, 4), std::string("Kod\0", 4));
    EXPECT_EQ(b[32 + 11], 'C');
    // The width sits at descriptor byte 16 and the decimals at byte 17.
    EXPECT_EQ(static_cast<unsigned char>(b[32 + 16]), 12u);
    EXPECT_EQ(b[64 + 11], 'N');
    EXPECT_EQ(b[96 + 11], 'N');
    EXPECT_EQ(b[96 + 17], 2); // decimals
    EXPECT_EQ(b[headerLength - 1], 0x0D);
    ASSERT_EQ(b.size(), headerLength + 2 * recordLength + 1);
    EXPECT_EQ(b.back(), 0x1A);

    const std::string rec = b.substr(headerLength, recordLength);
    // A blank flag byte marks a live record.
    EXPECT_EQ(rec[0], ' ');
    EXPECT_EQ(rec.substr(1, 12), "Žluť 1    "); // 8 bytes of UTF-8 and 4 blanks
    // Numbers are right-aligned and blank-padded to the field width.
    EXPECT_EQ(rec.substr(13, 6), "    42");
    EXPECT_EQ(rec.substr(19, 12), "      -12.50");
    EXPECT_EQ(rec.substr(31, 1), "T");
    EXPECT_EQ(rec.substr(32, 8), "20150307");
    // The memo field holds the memo's first block number, right-aligned.
    EXPECT_EQ(rec.substr(40, 10), "         1"); // memo in block 1
    // The 16-wide float field holds the value with ten decimals.
    EXPECT_EQ(rec.substr(50, 16), "42070.5000000000");

    const std::string m = rozpisky::test::TempDir::read(dir.file("Sample.dbt"));
    ASSERT_EQ(m.size(), 3u * 512); // header block and a two-block memo
    EXPECT_EQ(u32(m, 0), 3u);      // next free block
    // The table's name without its extension sits at offset 8 of the memo header, and the block
    // size sits at offset 20.
    EXPECT_EQ(m.substr(8, 6), "Sample");
    EXPECT_EQ(u16(m, 20), 512u);
    // A memo block starts with these four bytes. At offset 516 comes a length that counts these 8
    // header bytes plus the text: 8 + 12 + 600 = 620, more than one 512-byte block, hence two
    // blocks.
    EXPECT_EQ(m.substr(512, 4), std::string("\xFF\xFF\x08\x00", 4));
    EXPECT_EQ(u32(m, 516), 8u + 12 + 600);
    EXPECT_EQ(m.substr(520, 5), "line1");

    // A table without memo gets the dBase IV version byte without memo and no .dbt.
    Table::create(dir.file("Plain.dbf").string(), {FieldDef::text("A", 3)});
    const std::string plain = rozpisky::test::TempDir::read(dir.file("Plain.dbf"));
    EXPECT_EQ(static_cast<unsigned char>(plain[0]), 0x03);
    // A 32-byte prefix, one descriptor, the terminator and the end-of-file byte, with no records.
    EXPECT_EQ(plain.size(), 32u + 32 + 1 + 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Plain.dbt")));
}

TEST(TableFormat, CreateRefusesInvalidFieldLists) {
    rozpisky::test::TempDir dir;
    const std::string path = dir.file("Bad.dbf").string();
    // The cases are an empty list, an empty name, an 11-character name, two names that differ only
    // in case, widths of 0 and 300, 4 wide with 3 decimals, and a name containing a space.
    const std::vector<std::vector<FieldDef>> cases = {
        {},
        {FieldDef::text("", 3)},
        {FieldDef::text("ElevenChars", 3)},
        {FieldDef::text("Kod", 3), FieldDef::integer("KOD", 3)},
        {FieldDef::text("Kod", 0)},
        {FieldDef::text("Kod", 300)},
        {FieldDef::decimal("Cena", 4, 3)},
        {FieldDef{"Bad name", FieldType::Character, 3, 0}},
    };
    for (const auto& fields : cases)
        EXPECT_THROW(Table::create(path, fields), DbfError) << fields.size();
}

TEST(TableFormat, NumbersDatesAndTextsEncodeAtTheirWidth) {
    struct NumberCase {
        double value;
        int width, decimals;
        const char* bytes; // nullptr: does not fit
    };
    // A false return means the value needs more characters than the width: 1000000 needs 7 of 6.
    // The cases also show −0.001 at 2 decimals written as 0.00 without a sign and −0.125 written
    // as −0.13.
    const NumberCase numbers[] = {
        {0, 6, 0, "     0"},      {-0.001, 6, 2, "  0.00"}, {1234.565, 10, 2, "   1234.57"}, {999999, 6, 0, "999999"},
        {1000000, 6, 0, nullptr}, {-99999, 6, 0, "-99999"}, {-100000, 6, 0, nullptr},        {1.5, 3, 1, "1.5"},
        {12.25, 5, 1, " 12.3"},   {-0.125, 6, 2, " -0.13"},
    };
    for (const auto& c : numbers) {
        char field[32];
        const bool fits = codec::putNumber(field, c.width, c.decimals, c.value);
        ASSERT_EQ(fits, c.bytes != nullptr) << c.value;
        if (fits) {
            EXPECT_EQ(std::string(field, static_cast<std::size_t>(c.width)), c.bytes) << c.value;
            // The value read back must lie within 0.51 units of the last decimal, which is 0.0051
            // at 2 decimals.
            EXPECT_NEAR(codec::getNumber(field, c.width), c.value, 0.51 * std::pow(10, -c.decimals));
        }
    }

    struct DateCase {
        int y, m, d;
        double days;
    };
    const DateCase dates[] = {
        {1899, 12, 30, 0}, {1900, 1, 1, 2}, {2000, 2, 29, 36585}, {2015, 3, 7, 42070}, {1800, 1, 1, -36522}};
    for (const auto& c : dates) {
        EXPECT_EQ(codec::daysFromCivil(c.y, c.m, c.d), c.days);
        char field[8];
        codec::putDate(field, c.days);
        // Day 0 is written as eight blanks (checked below), so its round trip is not compared.
        if (c.days != 0) {
            EXPECT_DOUBLE_EQ(codec::getDate(field), c.days);
        }
    }
    char date[8];
    codec::putDate(date, 0);
    EXPECT_EQ(std::string(date, 8), "        ");
    // A non-digit or a month of 13 reads as 0.
    EXPECT_EQ(codec::getDate("2015x307"), 0);
    EXPECT_EQ(codec::getDate("20151307"), 0);

    // A text cut to the width never splits a UTF-8 character.
    char text[5];
    codec::putText(text, 5, "abcdž"); // ž takes bytes 5 and 6
    // ž does not fit whole into the fifth byte, so it is left out and a blank pads the field.
    EXPECT_EQ(std::string(text, 5), "abcd ");
    // Trailing blanks and the zero byte are not part of the text that is read.
    EXPECT_EQ(codec::getText("ab \0 ", 5), "ab");
}

// Runs `interpreter -<flag> 'program' 'argument'` and returns its output; empty when it cannot run.
// The program must not contain a single quote.
std::string runScript(const char* interpreter, const char* flag, const std::string& program,
                      const std::string& argument) {
    // Callers also test the interpreter's path, because empty output also means a program ran and
    // printed nothing.
    if (!std::filesystem::exists(interpreter))
        return {};
    // The single quotes wrap the program and the argument, and stderr is merged in, so an import
    // error comes back as the output.
    const std::string command = std::string(interpreter) + " " + flag + " '" + program + "' '" + argument + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    std::array<char, 4096> chunk{};
    // fread returns 0 at the end of the pipe, which ends the loop.
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        out.append(chunk.data(), n);
    ::pclose(pipe);
    return out;
}

std::string runPython(const std::string& program, const std::string& argument) {
    return runScript("/usr/bin/python3", "-c", program, argument);
}

// The sample file with one more record, deleted: standard readers must not show it.
void writeSampleWithDeletedRecord(const std::string& path) {
    // Adds a third record and deletes it; a reader that skips deleted records still shows only the
    // two records of writeSample.
    writeSample(path);
    Table t(path);
    t.open();
    t.append();
    t.setString("Kod", "gone");
    t.post();
    t.deleteRecord();
}

TEST(TableFormat, DbfreadReadsWhatTheEngineWrote) {
    // A successful import prints nothing, so non-empty output is the error text. The output is
    // also empty when python3 is missing, hence the path check.
    const std::string probe = runPython("import dbfread", "");
    if (!probe.empty() || !std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "python3-dbfread is not available: " << probe;

    rozpisky::test::TempDir dir;
    const std::string path = dir.file("Sample.dbf").string();
    writeSampleWithDeletedRecord(path);
    // The script prints the record count, then each record as name=value pairs joined by "|", with
    // dates shown by isoformat.
    const std::string program = "import sys, dbfread\n"
                                "t = dbfread.DBF(sys.argv[1], encoding=\"utf-8\", char_decode_errors=\"strict\")\n"
                                "print(len(t.records) if hasattr(t, \"records\") else len(list(t)))\n"
                                "for r in t:\n"
                                "    print(\"|\".join(k + \"=\" + (v.isoformat() if hasattr(v, \"isoformat\") else "
                                "repr(v)) for k, v in r.items()))\n";
    const std::string out = runPython(program, path);
    const std::string memo = "'line1\\nline2 " + std::string(600, 'x') + "'";
    // The count of 2 excludes the deleted record, and the second record's unset fields read as
    // None.
    const std::string expected =
        "2\n"
        "Kod='Žluť 1'|Poradi=42|Cena=-12.5|Uzavren=True|Datum=2015-03-07|Poznamka=" +
        memo +
        "|DatTisku=42070.5\n"
        "Kod='second'|Poradi=7|Cena=None|Uzavren=None|Datum=None|Poznamka=None|DatTisku=None\n";
    EXPECT_EQ(out, expected);
}

TEST(TableFormat, PerlXBaseReadsWhatTheEngineWrote) {
    // A successful load of the module with program 1 prints nothing.
    if (runScript("/usr/bin/perl", "-MXBase -e", "1", "") != "" || !std::filesystem::exists("/usr/bin/perl"))
        GTEST_SKIP() << "libdbd-xbase-perl is not available";

    rozpisky::test::TempDir dir;
    const std::string path = dir.file("Sample.dbf").string();
    writeSampleWithDeletedRecord(path);
    // Each live record as field values joined by "|" (undef for a null), newlines shown as \n.
    const std::string program = "my $t = XBase->new(name => $ARGV[0]) or die XBase->errstr;"
                                "print $t->version, qq{\n};"
                                "for my $i (0 .. $t->last_record) {"
                                "  my @r = $t->get_record($i); next if $r[0];"
                                "  print join(qq{|}, map { my $v = defined $_ ? $_ : qq{undef}; $v =~ s/\\n/\\\\n/g; "
                                "$v } @r[1 .. $#r]), qq{\n};"
                                "}";
    const std::string out = runScript("/usr/bin/perl", "-MXBase -e", program, path);
    // 139 is the version byte 0x8B checked in the layout test, printed in decimal; the unset
    // fields of the second record read as undef.
    const std::string expected = "139\n"
                                 "Žluť 1|42|-12.5|1|20150307|line1\\nline2 " +
                                 std::string(600, 'x') +
                                 "|42070.5\n"
                                 "second|7|undef|undef|undef|undef|undef\n";
    EXPECT_EQ(out, expected);
}

} // namespace
} // namespace rozpisky::dbf
