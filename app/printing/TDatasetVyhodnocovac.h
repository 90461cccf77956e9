// An evaluator that reads the fields of open tables as variables named ALIAS.FIELD.
#pragma once

#include "TDatasetInfo.h"
#include "TVyhodnocovac.h"

#include <string>
#include <vector>

namespace rozpisky {

// A name is split at its first '.': the part before it (upper-cased) is the alias, the rest the field name,
// looked up in that table without regard to letter case. A name without '.' has the empty alias, which is
// never registered, so it is unknown. Handle = table index × 1024 + field index + 1.
//
// Values are read from the table's current record each time a variable is evaluated: numeric fields give
// numbers (an empty one 0), logical fields 1 or 0, date fields the date-time number (an empty one 0), character
// and memo fields texts. The tables are borrowed and must outlive the evaluator.
class TDatasetVyhodnocovac : public TVyhodnocovac {
public:
    static constexpr int kPoliNaTabulku = 1024;

    TDatasetVyhodnocovac(const std::string& alias, dbf::Table* table, ExpressionFormats formats = {});

    // Registers a further table; ignored when the table is absent or the alias is already registered.
    void PridejTabulku(const std::string& alias, dbf::Table* table);
    const std::vector<TDatasetInfo>& Tabulky() const { return tabulky_; }

    int32_t NajdiPromennou(const std::string& name) override;
    bool DejPromennou(int32_t handle, int& kind) override;

    // The alias form of a text: upper-cased, dots removed.
    static std::string NormalizujAlias(const std::string& alias);

private:
    std::vector<TDatasetInfo> tabulky_;
};

} // namespace rozpisky
