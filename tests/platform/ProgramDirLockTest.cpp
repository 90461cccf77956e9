// The claim on a program directory: one holder at a time, the holder named for whoever is refused, released
// with the object, and a directory where no lock file can be made reported as such.
#include "platform/ProgramDirLock.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

using rozpisky::ProgramDirLock;
using rozpisky::test::TempDir;

TEST(ProgramDirLock, OneHolderAtATimeNamedInTheFileUntilItLetsGo) {
    TempDir dir;
    const std::string self = std::to_string(::getpid());
    auto first = std::make_unique<ProgramDirLock>(dir.path(), "rozpisky");
    ASSERT_EQ(first->state(), ProgramDirLock::State::Held) << first->error();
    EXPECT_EQ(TempDir::read(dir.file("Rozpisky.lck")), "rozpisky " + self + "\n");

    // A second claim (a lock opened anew counts as another holder, as another process would) is refused and
    // learns who holds the directory.
    {
        const ProgramDirLock second(dir.path(), "rozpisky-tool");
        EXPECT_EQ(second.state(), ProgramDirLock::State::Busy);
        EXPECT_EQ(second.holder(), "rozpisky " + self);
    }
    EXPECT_EQ(TempDir::read(dir.file("Rozpisky.lck")), "rozpisky " + self + "\n") << "a refused claim writes nothing";

    first.reset();
    EXPECT_EQ(TempDir::read(dir.file("Rozpisky.lck")), "") << "a released lock names nobody";
    const ProgramDirLock next(dir.path(), "rozpisky-tool");
    EXPECT_TRUE(next.held());
    EXPECT_EQ(TempDir::read(dir.file("Rozpisky.lck")), "rozpisky-tool " + self + "\n");
}

TEST(ProgramDirLock, ADirectoryWithoutRoomForTheLockFileIsUnavailable) {
    TempDir dir;
    const ProgramDirLock missing(dir.file("neni"), "rozpisky-tool");
    EXPECT_EQ(missing.state(), ProgramDirLock::State::Unavailable);
    EXPECT_FALSE(missing.error().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("neni")));
}
