// The CPCL jobs for Zebra mobile printers: preparing the print text and building the two job layouts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rozpisky {

// One piece of a job, sent with one library call.
struct ZebraJobPart {
    enum class Call {
        SendArray,  // a text built from the print text: sent as bytes with ASCII_SendArray
        SendString, // a fixed command: sent as a UTF-16 text with ASCII_SendString
    };
    Call call;
    std::string bytes; // the bytes that reach the printer (ASCII for SendString)
    bool operator==(const ZebraJobPart&) const = default;
};

// Splits a text into lines at CR LF, a lone CR or a lone LF. A line break at the very end starts no further
// line, so an empty text has no lines and "A\r\n" has one.
std::vector<std::string> SplitPrintLines(std::string_view text);

// The lines a Zebra job prints: the UTF-8 text in plain ASCII (PrevedNaAscii: every letter without its marks,
// readable stand-ins for other characters), split into lines.
std::vector<std::string> PrepareZebraLines(std::string_view text);

// Dot layout (model MZ220), for n lines:
//   "! <offset> 384 200 <n*24> <copies>" CR LF               SendArray
//   "<command> <i*24> <line i>" CR LF for each line i from 0  SendArray
//   "FORM" CR LF, "PRINT" CR LF                               SendString each
// <command> is "TEXT 7 0 0" unless `textCommand` has more than blanks, which then stands in its place.
std::vector<ZebraJobPart> BuildDotLayoutJob(const std::vector<std::string>& lines, int offset, int copies,
                                            std::string_view textCommand = {});

// Millimetre layout (every other supported model), for n lines:
//   "! <offset> 200 200 <(n+4)*3> <copies>" CR LF            SendArray
//   "IN-MILLIMETERS" CR LF                                    SendString
//   "<command> <i*3> <line i>" CR LF for each line i from 0   SendArray
//   "PRINT" CR LF                                             SendString
// <command> is "TEXT 0 3 0" unless `textCommand` has more than blanks.
std::vector<ZebraJobPart> BuildMillimetreLayoutJob(const std::vector<std::string>& lines, int offset, int copies,
                                                   std::string_view textCommand = {});

} // namespace rozpisky
