// The local configuration file "Rozpisky.ini": the connection in use and the counter of device-made documents.
#pragma once

#include "store/TConnectInfo.h"
#include "store/config/Predvolby.h"

#include <filesystem>
#include <set>
#include <string>

namespace rozpisky {

// Rozpisky.ini in the program directory:
//   [Connect]  Firma, IDRidice, IPAdresa, Port, Uzivatel, Heslo (protected "enc:..." when the program wrote it;
//              a clear value written by hand is read as it is)
//   [Doklady]  AutomatickeCislovaniNovychDokladu: counter of device-made document numbers (missing = 0)
// A missing file reads as a file without keys. Every write of the file by these functions also stores a
// clear Heslo found in it in the protected form, so the file the program writes never holds it in clear.
class LocalConfig {
public:
    static constexpr const char* kFileName = "Rozpisky.ini";

    // NactiIni: a non-empty Firma replaces pripojeni.Firma; a preset of that name (any letter case) replaces
    // the whole of pripojeni; then each non-empty IDRidice, IPAdresa, Port, Uzivatel, Heslo replaces its
    // field. A protected Heslo that cannot be opened (key file lost or damaged) counts as not set, like an
    // empty key; the result is then false (true otherwise).
    static bool NactiIni(const std::filesystem::path& programDir, const TPredvolby& predvolby, TConnectInfo& pripojeni);

    // Writes the six "Connect" keys from the entries (Firma, IDRidice, IPAdresa, Port, Uzivatel, Heslo), every
    // key even when empty, Heslo protected; other keys and lines of the file stay. One write of the file.
    static void ZapsatPripojeni(const std::filesystem::path& programDir, const TConnectInfo& entries);

    // The counter of device-made document numbers; a value that is not a number reads as 0.
    static int CitacDokladu(const std::filesystem::path& programDir);
    static void NastavitCitacDokladu(const std::filesystem::path& programDir, int value);

    // The number of a device-made document for a counter value: the last 4 characters of the route-sheet number
    // followed by the counter padded with "0" to 3 digits (123456 and 5 give "3456005").
    static std::string CisloDokladu(const std::string& cisloRozpisky, long long citac);
    // The first counter value from the stored counter + 1 on whose number (CisloDokladu) no document is stored:
    // `pouzitaCisla` are the stored document numbers; a number that is not all digits is never in use. Every
    // stored number blocks at most one value, so the search ends. Only reads the counter.
    static long long VolnyCitacDokladu(const std::filesystem::path& programDir, const std::string& cisloRozpisky,
                                       const std::set<long long>& pouzitaCisla);
    // NavrhnoutCisloDokladu: the number of VolnyCitacDokladu (123456, counter 4 and nothing stored give
    // "3456005"; with 3456005 stored "3456006"). Only reads the counter.
    static std::string NavrhnoutCisloDokladu(const std::filesystem::path& programDir, const std::string& cisloRozpisky,
                                             const std::set<long long>& pouzitaCisla = {});
};

} // namespace rozpisky
