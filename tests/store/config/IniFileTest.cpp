// Initialisation files: case-insensitive names, other lines kept, whole-file writes.
#include "store/config/IniFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace rozpisky;
using rozpisky::test::TempDir;

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase) {
    TempDir dir;
    // The input mixes CRLF ends, a comment, blanks around a value and a line without '='. That
    // line must be skipped rather than fail the read.
    dir.write("a.ini", "; comment\r\n[Connect]\r\nFirma = Abc \r\nPort=4567\r\n\r\n[Doklady]\r\n"
                       "AutomatickeCislovaniNovychDokladu=4\r\nbroken line\r\n");
    IniFile ini(dir.file("a.ini"));
    EXPECT_EQ(ini.readString("CONNECT", "firma", "-"), "Abc");
    EXPECT_EQ(ini.readString("connect", "Heslo", "-"), "-");
    EXPECT_EQ(ini.readInteger("doklady", "AUTOMATICKECISLOVANINOVYCHDOKLADU", 0), 4);
    // Firma holds Abc, which is not a whole number, so readInteger gives back the default 7
    // instead of failing.
    EXPECT_EQ(ini.readInteger("Connect", "Firma", 7), 7);
    // keys() keeps the names as the file spells them and in file order, not in the spelling of the
    // query.
    EXPECT_EQ(ini.keys("Connect"), (std::vector<std::string>{"Firma", "Port"}));
    EXPECT_FALSE(ini.read("Doklady", "broken line").has_value());
}

TEST(IniFile, WritingKeepsOtherLinesAndLineEnds) {
    TempDir dir;
    dir.write("a.ini", "; comment\r\n[Connect]\r\nFirma=Abc\r\n\r\n[Jine]\r\nx=1\r\n");
    IniFile ini(dir.file("a.ini"));
    // A key written in another letter case replaces the existing Firma line in place. A new key
    // (Port) joins the end of its section, and a new section (Doklady) is added at the end of the
    // file, as the text after save() shows.
    ini.writeString("connect", "FIRMA", "Xyz");
    ini.writeString("Connect", "Port", "5000");
    ini.writeInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 0);
    // Nothing reaches the disk before save().
    EXPECT_EQ(TempDir::read(dir.file("a.ini")), "; comment\r\n[Connect]\r\nFirma=Abc\r\n\r\n[Jine]\r\nx=1\r\n");
    ini.save();
    EXPECT_EQ(TempDir::read(dir.file("a.ini")), "; comment\r\n[Connect]\r\nFirma=Xyz\r\nPort=5000\r\n\r\n[Jine]\r\n"
                                                "x=1\r\n[Doklady]\r\nAutomatickeCislovaniNovychDokladu=0\r\n");
    EXPECT_EQ(IniFile(dir.file("a.ini")).readString("Connect", "Port", ""), "5000");
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedBySave) {
    TempDir dir;
    IniFile ini(dir.file("new.ini"));
    EXPECT_FALSE(ini.sectionExists("Connect"));
    EXPECT_EQ(ini.readInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 0), 0);
    ini.writeString("Connect", "Firma", "");
    ini.save();
    // A file built from nothing gets plain LF ends, and no new.ini.tmp may be left beside it after
    // save().
    EXPECT_EQ(TempDir::read(dir.file("new.ini")), "[Connect]\nFirma=\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.ini.tmp")));
}

TEST(IniFile, RejectsNamesAndValuesThatWouldBreakTheFile) {
    TempDir dir;
    IniFile ini(dir.file("a.ini"));
    // Each of these would corrupt the line format when read back: '=' in a key, ']' in a section
    // name, or a line break in a value that would add a Firma line.
    EXPECT_THROW(ini.writeString("Connect", "a=b", "1"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("Con]nect", "a", "1"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("Connect", "Heslo", "a\nFirma=x"), std::invalid_argument);
    ini.deleteKey("Connect", "none"); // deleting what is not there is no error
}

TEST(IniFile, SaveIntoAMissingDirectoryFails) {
    TempDir dir;
    IniFile ini(dir.path() / "missing" / "a.ini");
    ini.writeString("A", "b", "c");
    // save() reports a missing directory with std::runtime_error rather than creating it.
    EXPECT_THROW(ini.save(), std::runtime_error);
}
