// Writing the event log.
#include "shell/EventLog.h"

#include "platform/DateTimeNumber.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace rozpisky {

EventLog::EventLog(const std::filesystem::path& programDir, FormatSettings& fs, Clock clock)
    : path_(programDir / kFileName), fs_(fs), clock_(clock ? std::move(clock) : Clock(&Now)) {
    std::error_code ec;
    const bool tooLarge = std::filesystem::exists(path_, ec) && std::filesystem::file_size(path_, ec) > kMaxSize;
    // The format is binary, so the CR LF that ZapisDoLogu appends reaches the file as it is, with
    // no newline translation.
    file_ = std::fopen(path_.c_str(), tooLarge ? "wb" : "ab");
    if (!file_)
        throw std::runtime_error("cannot open " + path_.string() + ": " + std::strerror(errno));
}

EventLog::~EventLog() {
    close();
}

void EventLog::close() {
    if (file_) {
        // Resetting file_ lets close run again harmlessly, and lets ZapisDoLogu and isOpen see
        // that the log is closed.
        std::fclose(file_);
        file_ = nullptr;
    }
}

void EventLog::ZapisDoLogu(const std::string& message) {
    // Restores the program-wide date settings however the line ends.
    struct Restore {
        FormatSettings& fs;
        std::string pattern;
        ~Restore() {
            fs.dateSeparator = "/";
            fs.shortDateFormat = pattern;
        }
    } restore{fs_, fs_.shortDateFormat};
    // The switch happens before the closed-log check, so Restore runs even when that check throws.
    fs_.shortDateFormat = "d/m/yyyy";
    fs_.dateSeparator = ".";
    if (!file_)
        throw std::runtime_error("the event log " + path_.string() + " is closed");
    // The clock is read once, so the date and the time in a line come from the same instant.
    const double now = clock_();
    // At 9:05:07 this gives "09:05:07" with a leading hour zero and "9:05:07" without.
    const std::string time = fs_.hourLeadingZero() ? "hh:nn:ss" : "h:nn:ss";
    const std::string line = DateToStr(now, fs_) + " " + FormatDateTime(time, now, fs_) + " - " + message + "\r\n";
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
        throw std::runtime_error("cannot write to " + path_.string() + ": " + std::strerror(errno));
}

} // namespace rozpisky
