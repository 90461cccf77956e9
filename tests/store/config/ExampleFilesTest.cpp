// The example Predvolby.ini shipped with the program reads as presets and opens no service lock.
#include "store/config/Predvolby.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace rozpisky;
using rozpisky::test::TempDir;

TEST(ExampleFiles, PredvolbyExampleReadsAndHoldsNoSecrets) {
    TempDir dir;
    // Two parent_path() steps climb from the test data directory to the example file, and copying
    // it as Predvolby.ini lets NaplnitPredvolby read exactly the text that ships.
    std::filesystem::copy_file(std::filesystem::path(ROZPISKY_TEST_DATA).parent_path().parent_path() /
                                   "Predvolby.ini.example",
                               dir.file("Predvolby.ini"));
    const TPredvolby p = Predvolby::NaplnitPredvolby(dir.path());
    EXPECT_EQ(Predvolby::NajitPredvolbu(p, "PRIKLAD PIVOVAR"), 0);
    EXPECT_EQ(p[1].Port, "4567");
    EXPECT_EQ(p[1].SouborNastaveni, "BRNO");
    for (const auto& preset : p)
        EXPECT_EQ(preset.Heslo, "");
    // With nothing to match, the lock must stay shut even when both texts are empty.
    EXPECT_FALSE(ServiceLock::read(dir.path()).isOpen("", ""));
}
