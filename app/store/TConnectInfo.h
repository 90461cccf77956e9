// The connection to head office: which server, as whom, and which settings file to ask for.
#pragma once

#include <string>

namespace rozpisky {

struct TConnectInfo {
    std::string Firma;                       // company / preset name
    std::string IDRidice;                    // driver identifier
    std::string IPAdresa;                    // server address: dotted IPv4 or host name
    std::string Port;                        // server TCP port as text; empty or not a number means 4567
    std::string Uzivatel;                    // login user name
    std::string Heslo;                       // login password (clear text in memory only)
    std::string SouborNastaveni = "PDA";     // base name of the settings file on the server

    bool operator==(const TConnectInfo&) const = default;
};

} // namespace rozpisky
