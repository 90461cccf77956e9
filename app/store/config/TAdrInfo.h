// One company of the configuration: its identifier and the texts printed and uploaded for it.
#pragma once

#include <string>
#include <vector>

namespace rozpisky {

struct TAdrInfo {
    int ID = 0;
    std::string Oznaceni;
    std::string Jmeno;
    std::string Jmeno2;
    std::string Ulice;
    std::string Obec;
    std::string PSC;
    std::string ICO;
    std::string DIC;
    std::string Telefon;
    std::string Provozovna;
    std::string Ucet;
    std::string PriponaOdeslaneRozpisky; // file-name suffix of the uploaded route sheet

    bool operator==(const TAdrInfo&) const = default;
};

using TAddrInfoArr = std::vector<TAdrInfo>;

} // namespace rozpisky
