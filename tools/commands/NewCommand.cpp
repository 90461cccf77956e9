// rozpisky-tool new: creates a device-made document (997 packaging receipt, 998 cash expense, 999 cash receipt).
#include "ToolCommand.h"

#include "documents/DataModuleDocuments.h"
#include "documents/DocumentMenu.h"
#include "documents/NewDocument.h"
#include "platform/NumberText.h"

#include <stdexcept>

namespace rozpisky::tool {

namespace {

constexpr const char* kUsage = "new TYPE --note TEXT [--number N] [--amount A] [--varsym V] [--company I]";

// Without --number the next automatic number is used (automatic numbering must be on). --company is the position
// in the configured company list (first = 0; default the last, as the form selects). The print preview the form
// would show for 998 and 999 is reported on stdout; the tool prints nothing. Refused (exit 1) once the route sheet
// was sent, as the main menu then disables the new-document entries.
int runNew(ToolContext& context, const std::vector<std::string>& args) {
    if (args.empty()) {
        context.err << "usage: " << kUsage << '\n';
        return kExitUsage;
    }
    const std::optional<int> type = parseInteger(args[0]);
    if (!type || (*type != 997 && *type != 998 && *type != 999)) {
        context.err << "rozpisky-tool: TYPE is 997, 998 or 999\n";
        return kExitUsage;
    }
    documents::NewDocumentFields fields;
    bool numberGiven = false;
    for (size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            context.err << "usage: " << kUsage << '\n';
            return kExitUsage;
        }
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        if (key == "--note")
            fields.note = value;
        else if (key == "--number") {
            fields.number = value;
            numberGiven = true;
        } else if (key == "--amount")
            fields.amount = value;
        else if (key == "--varsym")
            fields.varSymbol = value;
        else if (key == "--company") {
            const std::optional<int> company = parseInteger(value);
            if (!company || *company < 0) {
                context.err << "rozpisky-tool: --company takes a position from 0\n";
                return kExitUsage;
            }
            fields.company = *company;
        } else {
            context.err << "usage: " << kUsage << '\n';
            return kExitUsage;
        }
    }
    documents::DataModuleDocuments docs(*context.dataModule);
    if (!documents::LzeVytvoritNovyDoklad(docs.context))
        throw std::runtime_error(documents::kNovyDokladPoOdeslani);
    documents::NewDocument doc(docs.context, *type);
    if (!numberGiven)
        fields.number = doc.proposedNumber();
    if (fields.company >= static_cast<int>(docs.context.konfigurace.Firmy.size()))
        throw std::runtime_error("there is no company at position " + std::to_string(fields.company));
    const documents::SaveOutcome outcome = doc.UlozDoklad(
        fields, [&](const documents::PreviewRequest& r) { context.out << "Nahled tisku: " << r.copies << " kopii\n"; });
    if (outcome != documents::SaveOutcome::Stored)
        return kExitFailed;
    const dbf::Table& d = docs.context.DBDoklad;
    context.out << "CisloDokl=" << d.asString("CisloDokl") << '\n'
                << "TypDokladu=" << d.asString("TypDokladu") << '\n'
                << "IDFirmy=" << d.asString("IDFirmy") << '\n';
    return kExitOk;
}

const ToolCommandRegistrar registrar({"new", kUsage, runNew, true});

} // namespace

} // namespace rozpisky::tool
