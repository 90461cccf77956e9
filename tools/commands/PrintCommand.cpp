// rozpisky-tool print: the lines the print preview would hold for one document, one per line on stdout.
#include "ToolCommand.h"

#include "documents/DocumentPrint.h"
#include "platform/NumberText.h"
#include "shell/TDataModule1.h"

#include <stdexcept>

namespace rozpisky::tool {

namespace {

// Writes the entries of a line list, one printed line per output line (an entry's CR LF become line breaks).
void writeLines(std::ostream& out, const documents::PrintLines& lines) {
    for (const std::string& entry : lines) {
        std::string text;
        for (std::size_t i = 0; i < entry.size(); ++i) {
            if (entry[i] == '\r' && i + 1 < entry.size() && entry[i + 1] == '\n')
                continue;
            text += entry[i];
        }
        out << text << '\n';
    }
}

int runPrint(ToolContext& context, const std::vector<std::string>& args) {
    const auto number = args.size() == 1 ? parseInteger(args[0]) : std::nullopt;
    if (!number) {
        context.err << "usage: rozpisky-tool print NUMBER\n";
        return kExitUsage;
    }
    TDataModule1& dm = *context.dataModule;
    dbf::Table& doklad = dm.DBDoklad;
    bool found = false;
    for (doklad.first(); !doklad.eof(); doklad.next())
        if (doklad.asInteger("CisloDokl") == *number) {
            found = true;
            break;
        }
    if (!found) {
        context.err << "document " << *number << " not found\n";
        return kExitFailed;
    }
    documents::PrintLines lines;
    documents::PrintCurrentDocument(lines, dm.tabulky(), dm.Konfigurace, dm.formatSettings(), dm);
    writeLines(context.out, lines);
    return kExitOk;
}

const ToolCommandRegistrar registrar({"print",
                                      "print NUMBER          the print preview's lines of a document (receipt, cash "
                                      "document or template print)",
                                      &runPrint, true});

} // namespace

} // namespace rozpisky::tool
