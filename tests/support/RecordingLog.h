// Test fake for LogSink: keeps every event-log line in order.
#pragma once

#include "platform/LogSink.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rozpisky::test {

class RecordingLog : public LogSink {
public:
    void ZapisDoLogu(const std::string& message) override { lines.push_back(message); }
    bool contains(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> lines;
};

} // namespace rozpisky::test
