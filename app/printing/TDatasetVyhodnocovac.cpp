// Table fields as variables of the expression language.
#include "TDatasetVyhodnocovac.h"

#include "ExpressionValue.h"
#include "store/dbf/Value.h"

namespace rozpisky {

// Registering goes through PridejTabulku, so a null table leaves the evaluator with no tables and
// every variable unknown.
TDatasetVyhodnocovac::TDatasetVyhodnocovac(const std::string& alias, dbf::Table* table, ExpressionFormats formats)
    : TVyhodnocovac(std::move(formats)) {
    PridejTabulku(alias, table);
}

// Dots are dropped before upper-casing, so "a.b" and "A.B" both become "AB".
std::string TDatasetVyhodnocovac::NormalizujAlias(const std::string& alias) {
    std::string bezTecek;
    for (char c : alias) {
        if (c != '.')
            bezTecek += c;
    }
    return dbf::upperCase(bezTecek);
}

void TDatasetVyhodnocovac::PridejTabulku(const std::string& alias, dbf::Table* table) {
    if (table == nullptr)
        return;
    // The duplicate check compares normalized aliases, so the first table registered under an
    // alias wins and later ones are ignored.
    std::string normalized = NormalizujAlias(alias);
    for (const TDatasetInfo& info : tabulky_) {
        if (info.alias == normalized)
            return;
    }
    tabulky_.push_back({std::move(normalized), table});
}

int32_t TDatasetVyhodnocovac::NajdiPromennou(const std::string& name) {
    size_t dot = name.find('.');
    if (dot == std::string::npos)
        return 0;
    // Only the part before the first dot is the alias, so "SKLAD.CENA.X" looks for field "CENA.X"
    // in table SKLAD. Stored aliases hold no dots, so this part needs only upper-casing.
    std::string alias = dbf::upperCase(name.substr(0, dot));
    std::string field = name.substr(dot + 1);
    if (alias.empty() || field.empty())
        return 0;
    for (size_t t = 0; t < tabulky_.size(); ++t) {
        if (tabulky_[t].alias != alias)
            continue;
        int index = tabulky_[t].table->fieldIndex(field);
        // Field indexes of 1024 or more are rejected so that DejPromennou can decode the handle.
        // The +1 keeps 0 free for an unknown name, so table 1, field 3 gives 1*1024+3+1 = 1028.
        if (index < 0 || index >= kPoliNaTabulku)
            return 0;
        return int32_t(t) * kPoliNaTabulku + index + 1;
    }
    return 0;
}

bool TDatasetVyhodnocovac::DejPromennou(int32_t handle, int& kind) {
    if (handle < 1)
        return false;
    // Decoding reverses NajdiPromennou: 1028 gives table 1027/1024 = 1 and field 1027 % 1024 = 3.
    size_t t = size_t(handle - 1) / kPoliNaTabulku;
    int index = (handle - 1) % kPoliNaTabulku;
    if (t >= tabulky_.size())
        return false;
    dbf::Table& table = *tabulky_[t].table;
    if (index >= int(table.fields().size()))
        return false;
    dbf::Value value = table.fieldValue(index);
    switch (table.fieldType(index)) {
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Date:
        kind = expr::kKindNumber;
        // A text-kind value in a numeric or date field counts as 0.
        NastavVysledekCislo(value.kind == dbf::Value::Kind::Text ? 0.0 : value.number);
        return true;
    case dbf::FieldType::Logical:
        kind = expr::kKindNumber;
        NastavVysledekCislo(value.kind == dbf::Value::Kind::Logical && value.logical ? 1.0 : 0.0);
        return true;
    default:
        kind = expr::kKindText;
        NastavVysledekText(value.kind == dbf::Value::Kind::Text ? value.text : std::string());
        return true;
    }
}

} // namespace rozpisky
