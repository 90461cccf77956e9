// rozpisky-tool config: prints the configuration in effect after the application's start-up (Predvolby.ini,
// Rozpisky.ini and Rozpisky.cfg of the program directory, as the data module read them), and makes service-text
// hashes for Predvolby.ini.
#include "ToolCommand.h"

#include "platform/FormatSettings.h"
#include "platform/NumberText.h"
#include "platform/ServiceTextHash.h"
#include "shell/TDataModule1.h"
#include "store/config/ConfigOptions.h"

#include <stdexcept>

namespace rozpisky::tool {

namespace {

// Values are printed on one line: a backslash, CR and LF are written as \\, \r and \n.
std::string oneLine(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

void printLayout(std::ostream& out, const std::string& name, const TSloupceArr& layout) {
    for (size_t i = 0; i < layout.size(); ++i) {
        const TSloupce& c = layout[i];
        const std::string p = name + "." + std::to_string(i) + ".";
        out << p << "FieldName=" << oneLine(c.FieldName) << '\n'
            << p << "DisplayLabel=" << oneLine(c.DisplayLabel) << '\n'
            << p << "Width=" << c.Width << '\n'
            << p << "DisplayFormat=" << oneLine(c.DisplayFormat) << '\n'
            << p << "Alignment=" << c.Alignment << '\n'
            << p << "ReadOnly=" << (c.ReadOnly ? "TRUE" : "FALSE") << '\n';
    }
}

void printConfiguration(std::ostream& out, const Konfigurace& k, const TConnectInfo& pripojeni) {
    for (const OptionDef& def : optionTable())
        if (def.kind != OptionKind::Action && def.kind != OptionKind::List)
            out << def.key << '=' << oneLine(optionValueText(def, k)) << '\n';
    for (size_t i = 0; i < k.Firmy.size(); ++i) {
        const TAdrInfo& f = k.Firmy[i];
        const std::string p = "Firmy." + std::to_string(i) + ".";
        const std::pair<const char*, const std::string*> texts[] = {
            {"Oznaceni", &f.Oznaceni}, {"Jmeno", &f.Jmeno},
            {"Jmeno2", &f.Jmeno2},     {"Ulice", &f.Ulice},
            {"Obec", &f.Obec},         {"PSC", &f.PSC},
            {"ICO", &f.ICO},           {"DIC", &f.DIC},
            {"Telefon", &f.Telefon},   {"Provozovna", &f.Provozovna},
            {"Ucet", &f.Ucet},         {"PriponaOdeslaneRozpisky", &f.PriponaOdeslaneRozpisky}};
        out << p << "ID=" << f.ID << '\n';
        for (const auto& [name, value] : texts)
            out << p << name << '=' << oneLine(*value) << '\n';
    }
    for (size_t i = 0; i < k.TiskoveFormulare.size(); ++i) {
        const std::string p = "TiskoveFormulare." + std::to_string(i) + ".";
        out << p << "ID=" << oneLine(k.TiskoveFormulare[i].ID) << '\n'
            << p << "Obsah=" << oneLine(k.TiskoveFormulare[i].Obsah) << '\n';
    }
    printLayout(out, "DokladySloupce", k.DokladySloupce);
    printLayout(out, "ObalKontoSloupce", k.ObalKontoSloupce);
    printLayout(out, "VraceneObalySloupce", k.VraceneObalySloupce);
    const FormatSettings point; // steps are printed with "." whatever the locale
    for (const auto& [unit, step] : k.Zaokrouhleni.items())
        out << "ZaokrouhleniJednotek." << oneLine(unit) << '=' << FloatToStrGeneral(step, point) << '\n';
    out << "Pripojeni.Firma=" << oneLine(pripojeni.Firma) << '\n'
        << "Pripojeni.IDRidice=" << oneLine(pripojeni.IDRidice) << '\n'
        << "Pripojeni.IPAdresa=" << oneLine(pripojeni.IPAdresa) << '\n'
        << "Pripojeni.Port=" << oneLine(pripojeni.Port) << '\n'
        << "Pripojeni.Uzivatel=" << oneLine(pripojeni.Uzivatel) << '\n'
        << "Pripojeni.Heslo=" << (pripojeni.Heslo.empty() ? "" : "***") << '\n'
        << "Pripojeni.SouborNastaveni=" << oneLine(pripojeni.SouborNastaveni) << '\n';
}

int runConfig(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "hash") {
        context.out << ServiceTextHash::make(args[1]) << '\n';
        return kExitOk;
    }
    if (!args.empty()) {
        context.err << "usage: rozpisky-tool config [hash TEXT]\n";
        return kExitUsage;
    }
    // The start-up read the presets, Rozpisky.ini, then Rozpisky.cfg over the built-in defaults.
    // A Rozpisky.cfg the start-up could not read leaves the defaults printed, and the command fails.
    const TDataModule1& dm = *context.dataModule;
    printConfiguration(context.out, dm.Konfigurace, dm.Pripojeni);
    if (!dm.ChybaKonfigurace.empty()) {
        context.err << "rozpisky-tool: " << dm.ChybaKonfigurace << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

// "config hash TEXT" needs no program directory.
bool configNeedsStartup(const std::vector<std::string>& args) {
    return args.empty();
}

const ToolCommandRegistrar registrar({
    "config",
    "config [hash TEXT]   print the configuration in effect as Name=value lines (\\, CR, LF escaped); "
    "with hash: a service-text hash for Predvolby.ini",
    &runConfig,
    true,
    &configNeedsStartup,
});

} // namespace

} // namespace rozpisky::tool
