// rozpisky-tool pay: the cash receipt of a document: stores the amount paid and runs the closing check.
#include "ToolCommand.h"

#include "documents/CashReceipt.h"
#include "documents/DataModuleDocuments.h"
#include "documents/DocumentMenu.h"
#include "platform/NumberText.h"

#include <stdexcept>

namespace rozpisky::tool {

namespace {

// Refused when the document menu would disable "Příjem hotovosti". The amount uses the decimal separator of the
// regional settings (--locale). Exit 0 when the receipt closes; 1 when the closing check's question was answered
// No (--no): the amount is stored all the same, as in the form, which then stays open; 1 also when the amount
// could not be stored (the form's message is on stderr, nothing changed).
int runPay(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 2) {
        context.err << "usage: pay NUMBER AMOUNT\n";
        return kExitUsage;
    }
    documents::DataModuleDocuments docs(*context.dataModule);
    docs.gotoDocument(args[0]);
    documents::DocumentMenu menu(docs.context);
    menu.filterAddress();
    if (!menu.ObnovStavDokladu().prijemHotovostiEnabled)
        throw std::runtime_error(documents::kHotovostNelze);
    documents::CashReceipt receipt(docs.context);
    const auto& view = receipt.open();
    context.out << "Navrh=" << view.proposal << '\n';
    const bool closes = receipt.ok(args[1]);
    receipt.close();
    menu.close();
    FormatSettings dot;
    dot.decimalSeparator = ".";
    context.out << "Zaplaceno=" << FloatToStrFixed(docs.context.DBDoklad.asFloat("Zaplaceno"), 2, dot) << '\n';
    return closes && !receipt.failed() ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({"pay", "pay NUMBER AMOUNT", runPay, true});

} // namespace

} // namespace rozpisky::tool
