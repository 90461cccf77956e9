// What the route-sheet commands show on the console: event-log lines and the form's status texts on stderr.
#pragma once

#include "platform/LogSink.h"
#include "transfer/RouteSheetView.h"

#include <ostream>
#include <string>

namespace rozpisky::tool {

// Event-log lines go to the data module's log (which masks the password) and to stderr.
class ToolLog : public LogSink {
public:
    ToolLog(LogSink& log, std::ostream& err) : log_(log), err_(err) {}
    void ZapisDoLogu(const std::string& message) override {
        log_.ZapisDoLogu(message);
        err_ << message << '\n';
    }

private:
    LogSink& log_;
    std::ostream& err_;
};

// The status texts of the route-sheet download form go to stderr.
class StatusView : public NullRouteSheetView {
public:
    explicit StatusView(std::ostream& err) : err_(err) {}
    void setStatus(const std::string& text) override { err_ << text << '\n'; }

private:
    std::ostream& err_;
};

} // namespace rozpisky::tool
