// rozpisky-tool summary: the lines of the returned-packaging summary or of the route sheet with payments.
#include "ToolCommand.h"

#include "documents/RouteSummaries.h"
#include "shell/TDataModule1.h"

namespace rozpisky::tool {

namespace {

int runSummary(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "packaging" && args[0] != "payments")) {
        context.err << "usage: rozpisky-tool summary packaging|payments\n";
        return kExitUsage;
    }
    TDataModule1& dm = *context.dataModule;
    documents::PrintTables tables = documents::PrintTables::of(dm.tabulky(), dm.Konfigurace, dm.formatSettings());
    documents::PrintLines lines;
    if (args[0] == "packaging")
        documents::printPackagingSummary(lines, tables);
    else
        documents::printRouteSheetPayments(lines, tables);
    // The summaries hold no word-wrapped entries except a long customer name, whose CR LF ends a line here.
    for (const std::string& entry : lines) {
        std::string text;
        for (std::size_t i = 0; i < entry.size(); ++i)
            if (!(entry[i] == '\r' && i + 1 < entry.size() && entry[i + 1] == '\n'))
                text += entry[i];
        context.out << text << '\n';
    }
    return kExitOk;
}

const ToolCommandRegistrar registrar({"summary",
                                      "summary packaging|payments  the lines of the returned-packaging summary or "
                                      "of the route sheet with payments",
                                      &runSummary, true});

} // namespace

} // namespace rozpisky::tool
