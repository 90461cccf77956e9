// rozpisky-tool print: the lines the print preview would hold for one document, one per line on stdout; with
// --printer also "Tisk" pressed on the preview, printing through the configured printer as a driver would.
#include "ToolCommand.h"

#include "documents/DataModuleDocuments.h"
#include "documents/DocumentMenu.h"
#include "documents/DocumentPrint.h"
#include "platform/NumberText.h"
#include "platform/ProgramPaths.h"
#include "printing/PrintPreview.h"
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

// "Tisk dokladu" of the document menu and then "Tisk" on the preview: the closing question is answered by
// --yes/--no, the document is closed and DatTisku recorded as the preview does. Exit 0 only when it printed. A write
// that fails takes the closing and the print moment back and is reported as the form reports it (a "Tisk" box).
int printOnPrinter(ToolContext& context, const std::string& number) {
    TDataModule1& dm = *context.dataModule;
    documents::DataModuleDocuments docs(dm);
    docs.gotoDocument(number);
    documents::DocumentMenu menu(docs.context);
    menu.filterAddress();
    PrintPreview preview(dm, executableDirectory());
    bool shown = false;
    bool printed = false;
    try {
        menu.TiskDokladu([&](const documents::PreviewRequest& request) {
            shown = true;
            preview.Lines().clear();
            documents::PrintCurrentDocument(preview.Lines(), dm.tabulky(), dm.Konfigurace, dm.formatSettings(), dm);
            preview.NastavKopie(request.copies);
            preview.DotazPredTiskem = request.question;
            preview.NastavZapisDataTisku(request.recordPrintMoment);
            writeLines(context.out, preview.Lines());
            printed = preview.Tisk();
            preview.FormClose();
        });
    } catch (const std::exception& e) {
        // The print could not be prepared (nothing it changed is kept): reported as the document menu does.
        dm.ZapisDoLogu(std::string("Chyba TMenuDokladForm.Button5Click: ") + e.what());
        dm.dialogs().error("Tisk dokladu", std::string("Chyba: ") + e.what());
        menu.close();
        return kExitFailed;
    }
    menu.close();
    if (!shown) {
        context.err << "rozpisky-tool: document " << number << " has nothing to print\n";
        return kExitFailed;
    }
    return printed ? kExitOk : kExitFailed;
}

int runPrint(ToolContext& context, const std::vector<std::string>& arguments) {
    std::vector<std::string> args;
    bool printer = false;
    for (const std::string& a : arguments) {
        if (a == "--printer")
            printer = true;
        else
            args.push_back(a);
    }
    const auto number = args.size() == 1 ? parseInteger(args[0]) : std::nullopt;
    if (!number) {
        context.err << "usage: rozpisky-tool print NUMBER [--printer]\n";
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
    if (printer)
        return printOnPrinter(context, args[0]);
    documents::PrintLines lines;
    documents::PrintCurrentDocument(lines, dm.tabulky(), dm.Konfigurace, dm.formatSettings(), dm);
    writeLines(context.out, lines);
    return kExitOk;
}

const ToolCommandRegistrar registrar({"print",
                                      "print NUMBER [--printer]  the print preview's lines of a document (receipt, "
                                      "cash document or template print); --printer: and print them as \"Tisk\" does",
                                      &runPrint, true});

} // namespace

} // namespace rozpisky::tool
