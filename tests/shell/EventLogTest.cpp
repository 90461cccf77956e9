// The event log file: line format, size rule at opening, flushing per line, no password in the file.
#include "shell/EventLog.h"

#include "TempDir.h"
#include "platform/DateTimeNumber.h"

#include <gtest/gtest.h>

using namespace rozpisky;
using rozpisky::test::TempDir;

namespace {

// A fixed clock (5 March 2015, 09:05:33) passed to the log in place of the wall clock, so every
// expected line is exact; the date is a day number and the time its fraction.
double fixedMoment() {
    return EncodeDate(2015, 3, 5) + EncodeTime(9, 5, 33);
}

} // namespace

// The date part is d.m.yyyy without leading zeros whatever shortDateFormat says, while the time
// part follows longTimeFormat and timeSeparator; the three cases vary only those two.
TEST(EventLog, WritesDateTimeDashMessageAndCrLf) {
    struct Case {
        const char* timeFormat;
        const char* timeSeparator;
        const char* expected;
    } cases[] = {
        {"h:nn:ss", ":", "5.3.2015 9:05:33 - Spusteni programu verze: 1.18.\r\n"},
        {"hh:nn:ss", ":", "5.3.2015 09:05:33 - Spusteni programu verze: 1.18.\r\n"},
        {"hh:nn:ss", ".", "5.3.2015 09.05.33 - Spusteni programu verze: 1.18.\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        FormatSettings fs;
        fs.shortDateFormat = "dd/mm/yy"; // the program-wide date pattern plays no part in the log
        // A separator other than "/" is set so the later check shows the log leaves "/" behind
        // rather than putting "-" back.
        fs.dateSeparator = "-";
        fs.longTimeFormat = c.timeFormat;
        fs.timeSeparator = c.timeSeparator;
        // The log opens Rozpisky.Log in the given directory when it is constructed.
        EventLog log(dir.path(), fs, fixedMoment);
        log.ZapisDoLogu("Spusteni programu verze: 1.18.");
        // Flushed at once: the line is in the file while the log is still open.
        EXPECT_EQ(TempDir::read(dir.file("Rozpisky.Log")), c.expected) << c.timeFormat;
        // Afterwards the pattern is back and the separator is "/".
        EXPECT_EQ(fs.shortDateFormat, "dd/mm/yy");
        EXPECT_EQ(fs.dateSeparator, "/");
    }
}

TEST(EventLog, MessageIsWrittenUnchanged) {
    TempDir dir;
    FormatSettings fs;
    EventLog log(dir.path(), fs, fixedMoment);
    // Percent signs, quotes, markup characters, non-ASCII bytes and a 300-character tail must pass
    // through with no format expansion, escaping or cutting.
    const std::string message = "Chyba 100% \"%s\" <a&b> P\xC5\x99\xC3\xADjem " + std::string(300, 'x');
    log.ZapisDoLogu(message);
    // An empty message still gives the stamp, " - " and CRLF.
    log.ZapisDoLogu("");
    const std::string content = TempDir::read(dir.file("Rozpisky.Log"));
    EXPECT_EQ(content, "5.3.2015 09:05:33 - " + message + "\r\n5.3.2015 09:05:33 - \r\n");
}

// The limit is inclusive: a file of exactly 100000 bytes is appended to, and one byte more is
// emptied before the first line. Size 0 means no file beforehand.
TEST(EventLog, LargerThan100000BytesStartsAfreshOtherwiseAppends) {
    struct Case {
        size_t existing;
        bool kept;
    } cases[] = {{0, true}, {100000, true}, {100001, false}, {250000, false}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string old(c.existing, 'o');
        if (c.existing)
            dir.write("Rozpisky.Log", old);
        FormatSettings fs;
        {
            // The inner block closes the log before the file is read.
            EventLog log(dir.path(), fs, fixedMoment);
            log.ZapisDoLogu("Spusteni programu verze: 1.18.");
        }
        const std::string line = "5.3.2015 09:05:33 - Spusteni programu verze: 1.18.\r\n";
        EXPECT_EQ(TempDir::read(dir.file("Rozpisky.Log")), c.kept ? old + line : line) << c.existing;
    }
}

TEST(EventLog, WritingToAClosedLogOrAMissingDirectoryFails) {
    TempDir dir;
    FormatSettings fs;
    EventLog log(dir.path(), fs, fixedMoment);
    // After close, writing throws instead of dropping the line.
    log.close();
    EXPECT_FALSE(log.isOpen());
    EXPECT_THROW(log.ZapisDoLogu("x"), std::runtime_error);
    // The separator is "/" after the failed write too.
    EXPECT_EQ(fs.dateSeparator, "/");
    // A log in a directory that does not exist fails at construction; this call passes no clock.
    EXPECT_THROW(EventLog(dir.path() / "missing", fs), std::runtime_error);
}
