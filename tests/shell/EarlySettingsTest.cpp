// The soft-keyboard option as the program reads it before its start-up: the same answer the start-up will
// reach, and not a byte of either settings file changed.
#include "shell/EarlySettings.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using rozpisky::EarlySettings;
using rozpisky::test::TempDir;

// Each case builds a fresh directory holding only the files it names and asks for the option. It
// then checks that every file given is byte-for-byte as written and that no file appears where
// none was given.
TEST(EarlySettings, ZobrazitSWKBDAsTheStartUpWillFindItWithoutChangingTheFiles) {
    // A missing optional means that file is absent from the directory, not empty; the empty-string
    // case covers an existing zero-byte file.
    struct Case {
        const char* name;
        std::optional<std::string> ini; // Rozpisky.ini
        std::optional<std::string> cfg; // Rozpisky.cfg
        bool expected;
    };
    // In the fourth case the ini names driver "r07" while the section is <R07>, so the section
    // lookup must ignore letter case for false to come out; with R08 no section matches and the
    // top-level True stands.
    const std::vector<Case> cases = {
        {"no settings file: the built-in default", std::nullopt, std::nullopt, true},
        {"switched off", std::nullopt, "<Konfigurace><ZobrazitSWKBD>False</ZobrazitSWKBD></Konfigurace>", false},
        {"switched on, any letter case", std::nullopt, "<Konfigurace><zobrazitswkbd>TRUE</zobrazitswkbd></Konfigurace>",
         true},
        {"the driver's section decides for that driver", "[Connect]\r\nIDRidice=r07\r\n",
         "<Konfigurace><ZobrazitSWKBD>True</ZobrazitSWKBD><R07><ZobrazitSWKBD>False</ZobrazitSWKBD></R07>"
         "</Konfigurace>",
         false},
        {"another driver's section does not", "[Connect]\r\nIDRidice=R08\r\n",
         "<Konfigurace><ZobrazitSWKBD>True</ZobrazitSWKBD><R07><ZobrazitSWKBD>False</ZobrazitSWKBD></R07>"
         "</Konfigurace>",
         true},
        {"a byte-order mark is read past and left in the file", std::nullopt,
         "\xEF\xBB\xBF<Konfigurace>\n<ZobrazitSWKBD>False</ZobrazitSWKBD>\n</Konfigurace>\n", false},
        {"a malformed file: the default (the start-up reports it)", std::nullopt,
         "<Konfigurace><ZobrazitSWKBD>False</ZobrazitSWKBD>", true},
        {"an empty file: the default", std::nullopt, "", true},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to every failure in this iteration, so a failing
        // expectation names its scenario.
        SCOPED_TRACE(c.name);
        // A new TempDir per case keeps one case's files out of the next.
        TempDir dir;
        if (c.ini)
            dir.write("Rozpisky.ini", *c.ini);
        if (c.cfg)
            dir.write("Rozpisky.cfg", *c.cfg);
        EXPECT_EQ(EarlySettings::ZobrazitSWKBD(dir.path()), c.expected);
        // The whole content is compared, so the byte-order-mark case shows the mark was skipped
        // while reading and the file was not rewritten.
        if (c.cfg) {
            EXPECT_EQ(TempDir::read(dir.file("Rozpisky.cfg")), *c.cfg);
        }
        if (c.ini) {
            EXPECT_EQ(TempDir::read(dir.file("Rozpisky.ini")), *c.ini);
        }
        // These checks catch a reader that writes a default settings file when none is there.
        EXPECT_EQ(std::filesystem::exists(dir.file("Rozpisky.ini")), c.ini.has_value()) << "no settings file is made";
        EXPECT_EQ(std::filesystem::exists(dir.file("Rozpisky.cfg")), c.cfg.has_value()) << "no settings file is made";
    }
}
