// Rozpisky.ini with the connection presets: building the connection in use, the stored password, the
// proposal of a device-made document number, and the service lock.
#include "store/config/LocalConfig.h"

#include "TempDir.h"
#include "platform/ServiceTextHash.h"
#include "store/config/Predvolby.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rozpisky;
using rozpisky::test::TempDir;

namespace {

// Slot numbers in the file count from 1 and land at index slot-1. Predvolba2 has no Port and so
// gets the default, and its IDRidice is not read into the preset. Predvolba16 is beyond the
// fifteen slots and is dropped.
const char* const kPresets = "; presets for the tests\n"
                             "[Predvolba1]\nFirma=Abc\nIPAdresa=10.0.0.5\nPort=5000\nUzivatel=abcuser\n"
                             "Heslo=abcpass\nSouborNastaveni=ABCPDA\n"
                             "[Predvolba2]\nFirma=Bez portu\nIPAdresa=server.example\nIDRidice=ignored\n"
                             "[Predvolba16]\nFirma=Navic\n";

// Fields go in the order the aggregate declares them, as the comparisons with NaplnitPredvolby
// results confirm: Firma, IDRidice, IPAdresa, Port, Uzivatel, Heslo, SouborNastaveni.
TConnectInfo connect(std::string firma, std::string id, std::string ip, std::string port, std::string user,
                     std::string heslo, std::string soubor) {
    return {std::move(firma), std::move(id),    std::move(ip),    std::move(port),
            std::move(user),  std::move(heslo), std::move(soubor)};
}

} // namespace

TEST(Predvolby, MissingFileGivesFifteenEmptyPresetsWithTheDefaultPort) {
    TempDir dir;
    const TPredvolby p = Predvolby::NaplnitPredvolby(dir.path());
    // Even with no file, each slot carries port 4567 and settings file PDA.
    for (const auto& preset : p)
        EXPECT_EQ(preset, connect("", "", "", "4567", "", "", "PDA"));
    EXPECT_EQ(Predvolby::NajitPredvolbu(p, ""), -1); // unused slots carry no name
}

TEST(Predvolby, ReadsPresetsAndFindsThemWithoutRegardToCase) {
    TempDir dir;
    dir.write("Predvolby.ini", kPresets);
    const TPredvolby p = Predvolby::NaplnitPredvolby(dir.path());
    EXPECT_EQ(p[0], connect("Abc", "", "10.0.0.5", "5000", "abcuser", "abcpass", "ABCPDA"));
    EXPECT_EQ(p[1], connect("Bez portu", "", "server.example", "4567", "", "", "PDA"));
    EXPECT_EQ(p[2].Firma, "");
    // Names are matched whole and without regard to case, so ABC and abc find Abc while Abcd finds
    // nothing.
    EXPECT_EQ(Predvolby::NajitPredvolbu(p, "ABC"), 0);
    EXPECT_EQ(Predvolby::NajitPredvolbu(p, "abc"), 0);
    EXPECT_EQ(Predvolby::NajitPredvolbu(p, "bez PORTU"), 1);
    EXPECT_EQ(Predvolby::NajitPredvolbu(p, "Navic"), -1); // only 15 presets
    EXPECT_EQ(Predvolby::NajitPredvolbu(p, "Abcd"), -1);
}

TEST(LocalConfig, NactiIniCombinesPresetAndFileKeys) {
    struct Case {
        const char* name;
        const char* ini; // nullptr: no Rozpisky.ini
        TConnectInfo expected;
    } cases[] = {
        {"no file", nullptr, connect("", "", "", "", "", "", "PDA")},
        {"only a preset name in another case", "[Connect]\nFirma=ABC\nIDRidice=R7\n",
         connect("Abc", "R7", "10.0.0.5", "5000", "abcuser", "abcpass", "ABCPDA")},
        {"file keys override the preset field by field",
         "[connect]\nfirma=abc\nIPAdresa=192.168.1.9\nPort=\nUzivatel=jiny\n",
         connect("Abc", "", "192.168.1.9", "5000", "jiny", "abcpass", "ABCPDA")},
        {"a name of no preset takes only the file's keys", "[Connect]\nFirma=Xyz\nIPAdresa=h\nPort=abc\n",
         connect("Xyz", "", "h", "abc", "", "", "PDA")},
        {"empty Firma keeps the default", "[Connect]\nFirma=\nUzivatel=u\n", connect("", "", "", "", "u", "", "PDA")},
    };
    // The connection starts empty, with SouborNastaveni PDA but no default port. A Firma naming a
    // preset in any letter case copies that preset, keeping the preset's spelling. Each non-empty
    // [Connect] key then overrides one field, so an empty Port keeps 5000 from the preset.
    // IDRidice comes only from the file. Port is taken as text, so abc passes unchecked.
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Predvolby.ini", kPresets);
        if (c.ini)
            dir.write("Rozpisky.ini", c.ini);
        const TPredvolby p = Predvolby::NaplnitPredvolby(dir.path());
        TConnectInfo pripojeni;
        LocalConfig::NactiIni(dir.path(), p, pripojeni);
        EXPECT_EQ(pripojeni, c.expected) << c.name;
    }
}

TEST(LocalConfig, PasswordWrittenByTheProgramIsNeverInClearAndReadsBack) {
    TempDir dir;
    dir.write("Rozpisky.ini", "; kept\n[Doklady]\nAutomatickeCislovaniNovychDokladu=3\n");
    // Writing the connection protects the password as an enc: value while keeping the comment and
    // the Doklady counter already in the file.
    LocalConfig::ZapsatPripojeni(dir.path(), connect("Firma X", "R7", "10.1.1.1", "5000", "user", "S3cr3t!", ""));
    const std::string file = TempDir::read(dir.file("Rozpisky.ini"));
    EXPECT_EQ(file.find("S3cr3t!"), std::string::npos);
    EXPECT_NE(file.find("Heslo=enc:"), std::string::npos);
    EXPECT_NE(file.find("; kept"), std::string::npos);
    EXPECT_EQ(LocalConfig::CitacDokladu(dir.path()), 3);

    TConnectInfo pripojeni;
    LocalConfig::NactiIni(dir.path(), Predvolby::NaplnitPredvolby(dir.path()), pripojeni);
    // Reading reveals the enc: value back to the clear password. SouborNastaveni was written empty
    // and reads as PDA again.
    EXPECT_EQ(pripojeni, connect("Firma X", "R7", "10.1.1.1", "5000", "user", "S3cr3t!", "PDA"));

    // An empty password is written empty: nothing to protect, and the preset's password is used.
    LocalConfig::ZapsatPripojeni(dir.path(), connect("Firma X", "R7", "", "", "", "", ""));
    EXPECT_NE(TempDir::read(dir.file("Rozpisky.ini")).find("Heslo=\n"), std::string::npos);
}

TEST(LocalConfig, ClearPasswordWrittenByHandIsUsedAndProtectedAtTheNextWrite) {
    TempDir dir;
    dir.write("Rozpisky.ini", "[Connect]\r\nFirma=Xyz\r\nHeslo=rucne\r\n");
    ::chmod(dir.file("Rozpisky.ini").c_str(), 0600);
    TConnectInfo pripojeni;
    LocalConfig::NactiIni(dir.path(), Predvolby::NaplnitPredvolby(dir.path()), pripojeni);
    EXPECT_EQ(pripojeni.Heslo, "rucne");
    EXPECT_EQ(TempDir::read(dir.file("Rozpisky.ini")),
              "[Connect]\r\nFirma=Xyz\r\nHeslo=rucne\r\n"); // reading writes nothing

    // Writing only the counter also turns the hand-written clear password into an enc: value,
    // which still reads back as rucne.
    LocalConfig::NastavitCitacDokladu(dir.path(), 0);
    const std::string file = TempDir::read(dir.file("Rozpisky.ini"));
    EXPECT_EQ(file.find("rucne"), std::string::npos);
    EXPECT_NE(file.find("Heslo=enc:"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("Rozpisky.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // the rewrite keeps the file's permissions
    TConnectInfo again;
    LocalConfig::NactiIni(dir.path(), Predvolby::NaplnitPredvolby(dir.path()), again);
    EXPECT_EQ(again.Heslo, "rucne");
}

TEST(LocalConfig, ProtectedPasswordWithoutItsKeyFileCountsAsNotSet) {
    TempDir dir;
    LocalConfig::ZapsatPripojeni(dir.path(), connect("F", "R", "", "", "ridic", "heslo", ""));
    std::filesystem::remove(dir.file("Rozpisky.key"));
    TConnectInfo pripojeni;
    // Once the key file is gone the enc: value cannot be revealed. NactiIni returns false and
    // leaves Heslo empty, but it still fills Uzivatel and IDRidice.
    EXPECT_FALSE(LocalConfig::NactiIni(dir.path(), Predvolby::NaplnitPredvolby(dir.path()), pripojeni));
    EXPECT_EQ(pripojeni.Heslo, "");
    EXPECT_EQ(pripojeni.Uzivatel, "ridic");
    EXPECT_EQ(pripojeni.IDRidice, "R");
}

// The proposal is the last four characters of the number (all of it if shorter), then the stored
// counter plus one padded with zeros to at least three digits. For example, 123456 with counter 4
// gives 3456 and 005. Counter 999 gives 1000, which takes four digits. A missing or unreadable
// counter counts as 0, so 5 with x gives 5001.
TEST(LocalConfig, NavrhnoutCisloDokladu) {
    struct Case {
        const char* cislo;
        const char* counter; // nullptr: no key
        const char* expected;
    } cases[] = {
        {"123456", "4", "3456005"},  {"77", "0", "77001"}, {"77", nullptr, "77001"}, {"1234", "998", "1234999"},
        {"1234", "999", "12341000"}, {"5", "x", "5001"},   {"", "1", "002"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        if (c.counter)
            dir.write("Rozpisky.ini", std::string("[Doklady]\nAutomatickeCislovaniNovychDokladu=") + c.counter + "\n");
        EXPECT_EQ(LocalConfig::NavrhnoutCisloDokladu(dir.path(), c.cislo), c.expected) << c.cislo;
        EXPECT_FALSE(c.counter == nullptr && std::filesystem::exists(dir.file("Rozpisky.ini"))); // only read
    }
}

TEST(LocalConfig, CounterResetAndIncrementKeepTheConnection) {
    TempDir dir;
    dir.write("Rozpisky.ini", "[Connect]\nFirma=Xyz\n[Doklady]\nAutomatickeCislovaniNovychDokladu=4\n");
    LocalConfig::NastavitCitacDokladu(dir.path(), 0);
    EXPECT_EQ(LocalConfig::NavrhnoutCisloDokladu(dir.path(), "123456"), "3456001");
    // The counter moves only by reading it and writing it back plus one. A proposal does not
    // advance it, so the proposals go 001 and then 002.
    LocalConfig::NastavitCitacDokladu(dir.path(), LocalConfig::CitacDokladu(dir.path()) + 1);
    EXPECT_EQ(LocalConfig::NavrhnoutCisloDokladu(dir.path(), "123456"), "3456002");
    // Only the counter value changes; the Connect section and LF ends come back as they were.
    EXPECT_EQ(TempDir::read(dir.file("Rozpisky.ini")),
              "[Connect]\nFirma=Xyz\n[Doklady]\nAutomatickeCislovaniNovychDokladu=1\n");
}

TEST(ServiceLock, OpensOnlyForBothExactServiceTexts) {
    TempDir dir;
    // The Servis section holds salted hashes from ServiceTextHash::make, so the lock opens only
    // when both texts match exactly, letter case included.
    dir.write("Predvolby.ini", "[Servis]\nFirma=" + ServiceTextHash::make("Servisni firma") +
                                   "\nIDRidice=" + ServiceTextHash::make("R-99") + "\n");
    const ServiceLock lock = ServiceLock::read(dir.path());
    EXPECT_TRUE(lock.isOpen("Servisni firma", "R-99"));
    EXPECT_FALSE(lock.isOpen("servisni firma", "R-99"));
    EXPECT_FALSE(lock.isOpen("Servisni firma", "r-99"));
    EXPECT_FALSE(lock.isOpen("Servisni firma", ""));

    TempDir empty;
    // Without Predvolby.ini there are no hashes, and no pair of texts opens the lock.
    const ServiceLock none = ServiceLock::read(empty.path());
    EXPECT_FALSE(none.isOpen("", ""));
    EXPECT_FALSE(none.isOpen("Servisni firma", "R-99"));
}
