// Where core operations write event-log lines. The data module's event log is the real sink; tests
// record the lines.
#pragma once

#include <string>

namespace rozpisky {

class LogSink {
public:
    virtual ~LogSink() = default;
    // Writes one event-log line (the message without date and time; the sink adds them). UTF-8.
    virtual void ZapisDoLogu(const std::string& message) = 0;
};

// A sink that drops every line.
class NullLog : public LogSink {
public:
    void ZapisDoLogu(const std::string&) override {}
};

} // namespace rozpisky
