// rozpisky-tool close: "Tisk dokladu" of a document without a printer: the question to close without printing.
#include "ToolCommand.h"

#include "documents/DataModuleDocuments.h"
#include "documents/DocumentMenu.h"

namespace rozpisky::tool {

namespace {

// A document with nothing to print asks whether to close it (--yes closes). A document with something to print
// would go to the print preview, which closes it only when it prints: the tool reports that and changes nothing
// (exit 1). A closed document with nothing to print: nothing happens.
int runClose(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        context.err << "usage: close NUMBER\n";
        return kExitUsage;
    }
    documents::DataModuleDocuments docs(*context.dataModule);
    docs.gotoDocument(args[0]);
    documents::DocumentMenu menu(docs.context);
    menu.filterAddress();
    bool preview = false;
    menu.TiskDokladu([&](const documents::PreviewRequest&) { preview = true; });
    menu.close();
    if (preview) {
        context.err << "rozpisky-tool: document " << args[0]
                    << " has something to print; printing closes it, the tool does not print\n";
        return kExitFailed;
    }
    context.out << "Uzavren=" << (docs.context.DBDoklad.asBoolean("Uzavren") ? "yes" : "no") << '\n';
    return kExitOk;
}

const ToolCommandRegistrar registrar({"close", "close NUMBER", runClose, true});

} // namespace

} // namespace rozpisky::tool
