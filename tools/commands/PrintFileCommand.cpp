// rozpisky-tool print-lines FILE [COPIES]: prints the UTF-8 lines of FILE through the print output with the
// configured printer, after the application's start-up; exit 0 when printed, 1 when the print failed.
#include "ToolCommand.h"

#include "platform/ProgramPaths.h"
#include "printing/Vytiskni.h"
#include "shell/TDataModule1.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rozpisky::tool {

namespace {

constexpr const char* kUsage = "usage: rozpisky-tool print-lines FILE [COPIES]\n";

// The lines of a text: ended by CR LF, LF or CR; a last line without an end counts, an end at the very end
// adds no empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

int runPrintLines(ToolContext& context, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) {
        context.err << kUsage;
        return kExitUsage;
    }
    int copies = 1;
    if (args.size() == 2) {
        const std::string& text = args[1];
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), copies);
        if (ec != std::errc() || ptr != text.data() + text.size()) {
            context.err << "rozpisky-tool: the copy count '" << text << "' is not a whole number\n" << kUsage;
            return kExitUsage;
        }
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + args[0]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    TDataModule1& dm = *context.dataModule;
    const bool printed = Vytiskni(SplitLines(text), copies, dm.Konfigurace, executableDirectory(), dm, context.dialogs);
    return printed ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({"print-lines",
                                      "print-lines FILE [COPIES]  print the UTF-8 lines of FILE on the configured "
                                      "printer",
                                      &runPrintLines, true});

} // namespace

} // namespace rozpisky::tool
