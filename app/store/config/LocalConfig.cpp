// Reading and writing Rozpisky.ini.
#include "store/config/LocalConfig.h"

#include "platform/NumberText.h"
#include "platform/PasswordProtection.h"
#include "store/config/IniFile.h"

#include <charconv>

namespace rozpisky {

namespace {
constexpr const char* kConnect = "Connect";
constexpr const char* kDoklady = "Doklady";
constexpr const char* kCitac = "AutomatickeCislovaniNovychDokladu";

// Saves the file with its password in the protected form.
void saveProtected(IniFile& ini, const std::filesystem::path& programDir) {
    // Only a non-empty Heslo that is not yet protected is replaced, so a value already in the
    // protected form is not protected a second time.
    if (auto heslo = ini.read(kConnect, "Heslo"); heslo && !heslo->empty() && !PasswordProtection::isProtected(*heslo))
        ini.writeString(kConnect, "Heslo", PasswordProtection(programDir).protect(*heslo));
    ini.save();
}

} // namespace

bool LocalConfig::NactiIni(const std::filesystem::path& programDir, const TPredvolby& predvolby,
                           TConnectInfo& pripojeni) {
    const IniFile ini(programDir / kFileName);
    const std::string firma = ini.readString(kConnect, "Firma", "");
    if (!firma.empty())
        pripojeni.Firma = firma;
    // Looks up the Firma read from the file even when it is empty; NajitPredvolbu gives -1 for an
    // empty name, so pripojeni is kept. A match overwrites the whole struct, Firma included.
    if (int i = Predvolby::NajitPredvolbu(predvolby, firma); i >= 0)
        pripojeni = predvolby[static_cast<size_t>(i)];
    struct Field {
        const char* key;
        std::string TConnectInfo::*member;
    } fields[] = {{"IDRidice", &TConnectInfo::IDRidice},
                  {"IPAdresa", &TConnectInfo::IPAdresa},
                  {"Port", &TConnectInfo::Port},
                  {"Uzivatel", &TConnectInfo::Uzivatel},
                  {"Heslo", &TConnectInfo::Heslo}};
    const PasswordProtection protection(programDir);
    bool opened = true;
    // Each field replaces the preset only when its value is non-empty, so a file holding only
    // Firma leaves the preset's values.
    for (const auto& f : fields) {
        std::string value = ini.readString(kConnect, f.key, "");
        // Only Heslo sets opened. A Heslo that cannot be revealed becomes empty and so leaves the
        // password already in pripojeni.
        if (f.member == &TConnectInfo::Heslo) {
            std::optional<std::string> clear = protection.tryReveal(value);
            opened = clear.has_value();
            value = clear.value_or("");
        }
        if (!value.empty())
            pripojeni.*f.member = value;
    }
    return opened;
}

void LocalConfig::ZapsatPripojeni(const std::filesystem::path& programDir, const TConnectInfo& entries) {
    IniFile ini(programDir / kFileName);
    ini.writeString(kConnect, "Firma", entries.Firma);
    ini.writeString(kConnect, "IDRidice", entries.IDRidice);
    ini.writeString(kConnect, "IPAdresa", entries.IPAdresa);
    ini.writeString(kConnect, "Port", entries.Port);
    ini.writeString(kConnect, "Uzivatel", entries.Uzivatel);
    // Heslo is protected here already, so saveProtected finds no clear password to replace.
    ini.writeString(kConnect, "Heslo", PasswordProtection(programDir).protect(entries.Heslo));
    saveProtected(ini, programDir);
}

int LocalConfig::CitacDokladu(const std::filesystem::path& programDir) {
    // The file is read anew on each call.
    return IniFile(programDir / kFileName).readInteger(kDoklady, kCitac, 0);
}

void LocalConfig::NastavitCitacDokladu(const std::filesystem::path& programDir, int value) {
    IniFile ini(programDir / kFileName);
    ini.writeInteger(kDoklady, kCitac, value);
    saveProtected(ini, programDir);
}

std::string LocalConfig::CisloDokladu(const std::string& cisloRozpisky, long long citac) {
    // The last 4 characters (a UTF-8 character is never cut).
    int chars = 0;
    // Walks back from the end, counting only bytes that are not UTF-8 continuation bytes
    // (10xxxxxx): "123456" stops at start 2, giving "3456". A string of fewer than 4 characters is
    // taken whole.
    size_t start = cisloRozpisky.size();
    while (start > 0 && chars < 4) {
        --start;
        if ((static_cast<unsigned char>(cisloRozpisky[start]) & 0xC0) != 0x80)
            ++chars;
    }
    return cisloRozpisky.substr(start) + DoplnZleva(std::to_string(citac), '0', 3);
}

long long LocalConfig::VolnyCitacDokladu(const std::filesystem::path& programDir, const std::string& cisloRozpisky,
                                         const std::set<long long>& pouzitaCisla) {
    // The search starts one above the stored counter; the stored counter itself is not changed.
    long long citac = static_cast<long long>(CitacDokladu(programDir)) + 1;
    // At most pouzitaCisla.size() + 1 candidates are tried, and each stored number blocks at most
    // one of them. With counter 4 and {3456005} stored, 5 is blocked and 6 is returned.
    for (std::size_t step = 0; step <= pouzitaCisla.size(); ++step, ++citac) {
        const std::string cislo = CisloDokladu(cisloRozpisky, citac);
        long long value = 0;
        const auto [end, ec] = std::from_chars(cislo.data(), cislo.data() + cislo.size(), value);
        // A number that is empty, holds a character that is not a digit or overflows long long
        // cannot match any stored number, so its candidate is returned at once.
        if (cislo.empty() || ec != std::errc() || end != cislo.data() + cislo.size() || !pouzitaCisla.contains(value))
            return citac;
    }
    return citac;
}

std::string LocalConfig::NavrhnoutCisloDokladu(const std::filesystem::path& programDir,
                                               const std::string& cisloRozpisky,
                                               const std::set<long long>& pouzitaCisla) {
    return CisloDokladu(cisloRozpisky, VolnyCitacDokladu(programDir, cisloRozpisky, pouzitaCisla));
}

} // namespace rozpisky
