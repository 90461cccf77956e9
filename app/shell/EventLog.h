// The event log "Rozpisky.Log": one time-stamped line per event, on disk as soon as it is written.
#pragma once

#include "platform/FormatSettings.h"
#include "platform/LogSink.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace rozpisky {

// Line format: date "d.M.yyyy", a blank, the time of day (hour with a leading zero only when the long
// time format asks for one, then minutes and seconds with two digits, joined by the time separator of the
// regional settings), " - ", the message unchanged, CR LF. The file is flushed after every line.
// While a line is written the settings' short date pattern is "d/m/yyyy" with the separator "."; afterwards,
// also when writing fails, the date separator is "/" and the previous short date pattern is back.
// Opening: a file larger than kMaxSize bytes is started afresh, a smaller one is appended to, a missing one
// is created.
class EventLog : public LogSink {
public:
    static constexpr const char* kFileName = "Rozpisky.Log";
    static constexpr std::uintmax_t kMaxSize = 100000;

    // Returns the current local date-time number (days since 30.12.1899); replaceable for tests.
    using Clock = std::function<double()>;

    // Opens programDir/Rozpisky.Log. fs (normally the program-wide settings) is used and switched at every
    // line as described above; it must outlive the log. Throws std::runtime_error when the file cannot be opened.
    EventLog(const std::filesystem::path& programDir, FormatSettings& fs, Clock clock = {});
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Writes one line and flushes it. Throws std::runtime_error when the line cannot be written or the
    // log is closed; the caller's error handling deals with it.
    void ZapisDoLogu(const std::string& message) override;

    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    FormatSettings& fs_;
    Clock clock_;
    std::FILE* file_ = nullptr;
};

} // namespace rozpisky
