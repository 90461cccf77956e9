// Built-in functions on dates and times: DATE DATEVALUE DAY FORMATDATE FORMATTIME GETTIME MONTH NOW STRDATE
// STRTIME TIMEVALUE WEEKDAY YEAR.
#include "ExpressionBuiltins.h"
#include "ExpressionDateTime.h"
#include "ExpressionMachine.h"

#include <cmath>
#include <stdexcept>

namespace rozpisky::expr {

namespace {

// DATE(year, month, day), each rounded; 0 for a date that does not exist.
void fnDate(ExpressionMachine& m) {
    double y = std::round(m.argNumber(1));
    double mo = std::round(m.argNumber(2));
    double d = std::round(m.argNumber(3));
    double serial = 0;
    if (std::fabs(y) < 1e6 && std::fabs(mo) < 1e6 && std::fabs(d) < 1e6 &&
        EncodeDate(static_cast<long long>(y), static_cast<long long>(mo), static_cast<long long>(d), serial))
        m.setNumber(serial);
    else
        m.setNumber(0);
}

void fnDateValue(ExpressionMachine& m) {
    m.setNumber(ReadDate(m.argText(1)));
}

void fnDay(ExpressionMachine& m) {
    int y, mo, d;
    DecodeDate(m.argNumber(1), y, mo, d);
    m.setNumber(d);
}

void fnMonth(ExpressionMachine& m) {
    int y, mo, d;
    DecodeDate(m.argNumber(1), y, mo, d);
    m.setNumber(mo);
}

void fnYear(ExpressionMachine& m) {
    int y, mo, d;
    DecodeDate(m.argNumber(1), y, mo, d);
    m.setNumber(y);
}

void fnWeekday(ExpressionMachine& m) {
    m.setNumber(WeekDay(m.argNumber(1)));
}

// FORMATDATE(date, format): a number, or a text read as by DATEVALUE; empty unless it is greater than 1.
void fnFormatDate(ExpressionMachine& m) {
    const ExpressionValue& arg = m.argRaw(1);
    double date = arg.kind == kKindText ? ReadDate(arg.text) : arg.number;
    std::string format = m.argText(2);
    m.setText(date > 1 ? FormatDateTime(format, date, m.formats()) : std::string());
}

// FORMATTIME(time, format): a number, or a text read as a time (0 when it is none); empty when negative.
void fnFormatTime(ExpressionMachine& m) {
    const ExpressionValue& arg = m.argRaw(1);
    double time = arg.number;
    if (arg.kind == kKindText && !ReadTime(arg.text, m.formats(), time))
        time = 0;
    std::string format = m.argText(2);
    m.setText(time >= 0 ? FormatDateTime(format, time, m.formats()) : std::string());
}

void fnGetTime(ExpressionMachine& m) {
    ExpressionFormats plain;
    plain.timeSeparator = ":";
    m.setText(FormatDateTime("hh:nn:ss", CurrentDateTime(), plain));
}

void fnNow(ExpressionMachine& m) {
    m.setNumber(std::trunc(CurrentDateTime()));
}

void fnStrDate(ExpressionMachine& m) {
    m.setText(FormatDateTime(m.formats().shortDateFormat, m.argNumber(1), m.formats()));
}

void fnStrTime(ExpressionMachine& m) {
    m.setText(FormatDateTime(m.formats().longTimeFormat, m.argNumber(1), m.formats()));
}

// TIMEVALUE(text): a text that is no time ends the evaluation (error 10).
void fnTimeValue(ExpressionMachine& m) {
    double time = 0;
    if (!ReadTime(m.argText(1), m.formats(), time))
        throw std::runtime_error("not a valid time");
    m.setNumber(time);
}

} // namespace

BuiltinFunction FindDateFunction(OpId operation) {
    switch (operation) {
    case OpId::Date:
        return fnDate;
    case OpId::DateValue:
        return fnDateValue;
    case OpId::Day:
        return fnDay;
    case OpId::FormatDate:
        return fnFormatDate;
    case OpId::FormatTime:
        return fnFormatTime;
    case OpId::GetTime:
        return fnGetTime;
    case OpId::Month:
        return fnMonth;
    case OpId::Now:
        return fnNow;
    case OpId::StrDate:
        return fnStrDate;
    case OpId::StrTime:
        return fnStrTime;
    case OpId::TimeValue:
        return fnTimeValue;
    case OpId::Weekday:
        return fnWeekday;
    case OpId::Year:
        return fnYear;
    default:
        return nullptr;
    }
}

} // namespace rozpisky::expr
