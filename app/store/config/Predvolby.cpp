// Reading the connection presets and the service lock from Predvolby.ini.
#include "store/config/Predvolby.h"

#include "platform/PasswordProtection.h"
#include "platform/ServiceTextHash.h"
#include "platform/TextCase.h"
#include "store/config/IniFile.h"

namespace rozpisky {

TPredvolby Predvolby::NaplnitPredvolby(const std::filesystem::path& programDir, bool* hesloNeotevreno) {
    const IniFile ini(programDir / kFileName);
    const PasswordProtection protection(programDir);
    TPredvolby out;
    bool unopened = false;
    // The sections are "Predvolba1" up to "Predvolba<kPocetPredvoleb>"; a missing section gives a
    // slot with empty values and the defaults below.
    for (int i = 0; i < kPocetPredvoleb; ++i) {
        const std::string section = "Predvolba" + std::to_string(i + 1);
        TConnectInfo& p = out[static_cast<size_t>(i)];
        p.Firma = ini.readString(section, "Firma", "");
        // A preset carries no driver ID, so after NactiIni applies a preset, IDRidice comes only
        // from Rozpisky.ini.
        p.IDRidice.clear();
        p.IPAdresa = ini.readString(section, "IPAdresa", "");
        p.Port = ini.readString(section, "Port", "");
        // An empty or missing Port falls back to "4567".
        if (p.Port.empty())
            p.Port = "4567";
        p.Uzivatel = ini.readString(section, "Uzivatel", "");
        std::optional<std::string> heslo = protection.tryReveal(ini.readString(section, "Heslo", ""));
        // One unopened password in any slot sets the flag for the whole result, and that slot's
        // password becomes empty.
        unopened = unopened || !heslo;
        p.Heslo = heslo.value_or("");
        p.SouborNastaveni = ini.readString(section, "SouborNastaveni", "PDA");
    }
    if (hesloNeotevreno)
        *hesloNeotevreno = unopened;
    return out;
}

int Predvolby::NajitPredvolbu(const TPredvolby& predvolby, const std::string& name) {
    // An empty name never matches, not even a slot whose Firma is empty too.
    if (name.empty())
        return -1;
    const std::string wanted = upperCase(name);
    for (int i = 0; i < kPocetPredvoleb; ++i)
        if (upperCase(predvolby[static_cast<size_t>(i)].Firma) == wanted)
            return i;
    return -1;
}

ServiceLock ServiceLock::read(const std::filesystem::path& programDir) {
    const IniFile ini(programDir / Predvolby::kFileName);
    return ServiceLock(ini.readString("Servis", "Firma", ""), ini.readString("Servis", "IDRidice", ""));
}

bool ServiceLock::isOpen(const std::string& firma, const std::string& idRidice) const {
    // Both the company and the driver ID must pass verification against the values read from the
    // Servis section.
    return ServiceTextHash::verify(firmaHash_, firma) && ServiceTextHash::verify(ridicHash_, idRidice);
}

} // namespace rozpisky
