// rozpisky-tool return: stores a returned quantity of one packaging type on a document through the storing rules.
#include "ToolCommand.h"

#include "documents/DataModuleDocuments.h"
#include "documents/DocumentMenu.h"
#include "documents/PackagingEntry.h"
#include "platform/NumberText.h"

#include <stdexcept>

namespace rozpisky::tool {

namespace {

// Works as the returned-packaging entry does: opens it on the document (filter, automatic filling, order),
// stores the quantity on the row of the code (the warnings of the rules go to stderr as boxes), and closes it
// (the closing sum). A code the document lacks is added first as "Ostatní obaly" would. Refused, with the
// message on stderr and exit 1, where the form would not let the driver: a document without address (other than
// a 997 receipt), a locked document. Exit 1 also when the packaging-credit block reverted the quantity or the
// storing failed (the rules' box or the entry's "Vrácení obalů" box is on stderr; nothing was changed).
int runReturn(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 3) {
        context.err << "usage: return NUMBER CODE QUANTITY\n";
        return kExitUsage;
    }
    documents::DataModuleDocuments docs(*context.dataModule);
    docs.gotoDocument(args[0]);
    const std::optional<double> quantity = parseDecimal(args[2], docs.context.fs);
    if (!quantity)
        throw std::runtime_error("'" + args[2] + "' is no quantity");
    if (!documents::LzeVracetObaly(docs.context))
        throw std::runtime_error(documents::kObalyBezAdresy);
    if (documents::JeDokladUzamcen(docs.context))
        throw std::runtime_error(documents::kDokladUzamcen);

    dbf::Table& rows = docs.context.DBVraceneObaly;
    auto findRow = [&] {
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.asString("Kod") == args[1])
                return true;
        return false;
    };
    documents::PackagingEntry entry(docs.context, docs.rules);
    entry.open();
    entry.formShow();
    if (!findRow()) {
        docs.rules.DoplnitOstatniObaly();
        if (!findRow()) {
            entry.close();
            throw std::runtime_error("there is no packaging type " + args[1]);
        }
    }
    const auto outcome = entry.ulozMnozstvi(*quantity);
    const double stored = rows.asFloat("Vraceno");
    entry.close();

    FormatSettings dot;
    dot.decimalSeparator = ".";
    const dbf::Table& d = docs.context.DBDoklad;
    context.out << "Vraceno=" << FloatToStrGeneral(stored, dot) << '\n'
                << "ZaObaly=" << FloatToStrFixed(d.asFloat("ZaObaly"), 2, dot) << '\n'
                << "ZaokrNew=" << FloatToStrFixed(d.asFloat("ZaokrNew"), 2, dot) << '\n';
    // The rules' own box (the credit block, or the error) is already on stderr.
    return outcome == documents::PackagingRules::Outcome::Stored ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({"return", "return NUMBER CODE QUANTITY", runReturn, true});

} // namespace

} // namespace rozpisky::tool
