// rozpisky-tool list: one line per document of the route sheet with its amounts and state.
#include "ToolCommand.h"

#include "documents/DataModuleDocuments.h"
#include "documents/DocumentMenu.h"
#include "platform/NumberText.h"

namespace rozpisky::tool {

namespace {

// Columns, tab-separated, after a header line: number, type, customer (billing name, or the delivery point when
// there is none), Celkem, ZaObaly, Zaplaceno, ZaokrNew (two decimals, "." as separator), closed, locked.
int runList(ToolContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        context.err << "usage: list\n";
        return kExitUsage;
    }
    documents::DataModuleDocuments docs(*context.dataModule);
    dbf::Table& d = docs.context.DBDoklad;
    d.setFiltered(false);
    FormatSettings dot;
    dot.decimalSeparator = ".";
    auto money = [&](const char* field) { return FloatToStrFixed(d.asFloat(field), 2, dot); };
    context.out << "CisloDokl\tTypDokladu\tZakaznik\tCelkem\tZaObaly\tZaplaceno\tZaokrNew\tUzavren\tZamcen\n";
    for (d.first(); !d.eof(); d.next()) {
        std::string customer = d.asString("Jmeno");
        if (customer.empty())
            customer = d.asString("OdberMisto");
        context.out << d.asString("CisloDokl") << '\t' << d.asString("TypDokladu") << '\t' << customer << '\t'
                    << money("Celkem") << '\t' << money("ZaObaly") << '\t' << money("Zaplaceno") << '\t'
                    << money("ZaokrNew") << '\t' << (d.asBoolean("Uzavren") ? "yes" : "no") << '\t'
                    << (documents::JeDokladUzamcen(docs.context) ? "yes" : "no") << '\n';
    }
    return kExitOk;
}

const ToolCommandRegistrar registrar({"list", "list", runList, true});

} // namespace

} // namespace rozpisky::tool
