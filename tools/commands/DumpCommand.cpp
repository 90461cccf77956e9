// rozpisky-tool dump TABLE: writes one table of the program directory as CSV (UTF-8) to stdout.
#include "ToolCommand.h"

#include "platform/NumberText.h"
#include "shell/TDataModule1.h"
#include "store/TableSchemas.h"
#include "store/dbf/Value.h"

namespace rozpisky::tool {

namespace {

// A CSV field: quoted (with doubled quotes) when it holds a comma, a quote or a line break.
std::string csv(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// A field's value: numbers in the general format with ".", dates yyyy-mm-dd, logicals T/F, empty when blank.
std::string text(const dbf::Table& t, const dbf::FieldDef& f) {
    const std::string raw = t.asString(f.name);
    switch (f.type) {
    case dbf::FieldType::Numeric: {
        if (raw.empty())
            return raw;
        FormatSettings dot;
        dot.decimalSeparator = ".";
        return FloatToStrGeneral(t.asFloat(f.name), dot);
    }
    case dbf::FieldType::Date:
        return raw.size() == 8 ? raw.substr(0, 4) + "-" + raw.substr(4, 2) + "-" + raw.substr(6, 2) : raw;
    case dbf::FieldType::Logical:
        return t.asBoolean(f.name) ? "T" : "F";
    default:
        return raw;
    }
}

int runDump(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        context.err << "usage: rozpisky-tool dump TABLE\n";
        return kExitUsage;
    }
    const TableSchema* schema = nullptr;
    for (const TableSchema& s : tableSchemas())
        if (dbf::upperCase(s.name) == dbf::upperCase(args[0]) || dbf::upperCase(s.fileName) == dbf::upperCase(args[0]))
            schema = &s;
    if (!schema) {
        context.err << "rozpisky-tool: no table named '" << args[0] << "'\n";
        return kExitUsage;
    }
    // After the start-up the table is open with the current index of the index rebuild.
    dbf::Table& t = context.dataModule->tabulky().tabulka(schema->id);
    const auto& fields = t.fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        context.out << (i ? "," : "") << csv(fields[i].name);
    context.out << '\n';
    for (t.first(); !t.eof(); t.next()) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            context.out << (i ? "," : "") << csv(text(t, fields[i]));
        context.out << '\n';
    }
    return kExitOk;
}

const ToolCommandRegistrar registrar({
    "dump",
    "dump TABLE           write a table (e.g. DBDoklad) as CSV: field names, then one line per record",
    &runDump,
    true,
});

} // namespace

} // namespace rozpisky::tool
