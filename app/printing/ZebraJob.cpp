// The CPCL jobs for Zebra mobile printers: preparing the print text and building the two job layouts.
#include "printing/ZebraJob.h"

#include "printing/CodePage852.h"

namespace rozpisky {

namespace {

// Ends every line command and the header.
constexpr std::string_view kCrLf = "\r\n";

// The override when it holds more than blanks and control characters, else the layout's own command.
std::string_view TextCommand(std::string_view override, std::string_view standard) {
    // The byte is compared as unsigned, so UTF-8 bytes of 128 and above count as content. An empty
    // override, or one of only blanks or tabs, falls back to the standard command.
    for (char c : override) {
        if (static_cast<unsigned char>(c) > ' ')
            return override;
    }
    return standard;
}

// Line i is placed at vertical position i*step. With step 24, the third line (i=2) sits at 48. The
// index is widened to long long before multiplying.
std::vector<ZebraJobPart> BuildLines(const std::vector<std::string>& lines, std::string_view command, int step) {
    std::vector<ZebraJobPart> parts;
    parts.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string text(command);
        text.append(" ").append(std::to_string(static_cast<long long>(i) * step)).append(" ");
        text.append(lines[i]).append(kCrLf);
        parts.push_back({ZebraJobPart::Call::SendArray, std::move(text)});
    }
    return parts;
}

// The geometry carries its own leading and trailing blanks. With offset 0, the dot geometry, a
// height of 72 and 1 copy, the header is "! 0 384 200 72 1" CR LF.
std::string Header(int offset, std::string_view geometry, long long height, int copies) {
    std::string header = "! " + std::to_string(offset);
    header.append(geometry).append(std::to_string(height)).append(" ").append(std::to_string(copies));
    header.append(kCrLf);
    return header;
}

// Moves the parts into the job, keeping their order.
void Append(std::vector<ZebraJobPart>& job, std::vector<ZebraJobPart>&& more) {
    for (ZebraJobPart& part : more)
        job.push_back(std::move(part));
}

} // namespace

// `start` marks where the current line begins.
std::vector<std::string> SplitPrintLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // A CR followed by LF is consumed as a single break, so "A\r\nB" gives A and B.
            // "A\r\r" gives A and an empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Text after the last break becomes a line. A text that ends with a break leaves `start` at
    // its end, so no empty line is added.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> PrepareZebraLines(std::string_view text) {
    // The text is converted to ASCII before splitting, so the line commands carry only ASCII
    // bytes.
    return SplitPrintLines(PrevedNaAscii(text));
}

std::vector<ZebraJobPart> BuildDotLayoutJob(const std::vector<std::string>& lines, int offset, int copies,
                                            std::string_view textCommand) {
    const auto n = static_cast<long long>(lines.size());
    std::vector<ZebraJobPart> job;
    // The height equals the line step times the line count. For 10 lines it is 240, and the last
    // line starts at 216.
    job.push_back({ZebraJobPart::Call::SendArray, Header(offset, " 384 200 ", n * 24, copies)});
    Append(job, BuildLines(lines, TextCommand(textCommand, "TEXT 7 0 0"), 24));
    job.push_back({ZebraJobPart::Call::SendString, "FORM\r\n"});
    job.push_back({ZebraJobPart::Call::SendString, "PRINT\r\n"});
    return job;
}

std::vector<ZebraJobPart> BuildMillimetreLayoutJob(const std::vector<std::string>& lines, int offset, int copies,
                                                   std::string_view textCommand) {
    const auto n = static_cast<long long>(lines.size());
    std::vector<ZebraJobPart> job;
    // The height leaves four line heights after the last line. For 10 lines it is 42, and the last
    // line starts at 27.
    job.push_back({ZebraJobPart::Call::SendArray, Header(offset, " 200 200 ", (n + 4) * 3, copies)});
    // Sent after the header and before the line commands, whose positions 0, 3, 6 and so on follow
    // it.
    job.push_back({ZebraJobPart::Call::SendString, "IN-MILLIMETERS\r\n"});
    Append(job, BuildLines(lines, TextCommand(textCommand, "TEXT 0 3 0"), 3));
    // Unlike the dot layout, this job has no FORM command before PRINT.
    job.push_back({ZebraJobPart::Call::SendString, "PRINT\r\n"});
    return job;
}

} // namespace rozpisky
