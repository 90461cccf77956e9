// One print template of the configuration: its identifier and its template text.
#pragma once

#include <string>
#include <vector>

namespace rozpisky {

struct TFormularInfo {
    std::string ID;
    std::string Obsah;

    bool operator==(const TFormularInfo&) const = default;
};

using TFormularInfoArr = std::vector<TFormularInfo>;

} // namespace rozpisky
