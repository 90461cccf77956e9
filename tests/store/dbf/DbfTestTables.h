// Field lists and small helpers shared by the tests of the dBase engine.
#pragma once

#include "store/dbf/FieldDef.h"
#include "store/dbf/Table.h"

#include <string>
#include <vector>

namespace rozpisky::dbf::test {

// One field of every type the engine writes.
inline std::vector<FieldDef> everyTypeFields() {
    return {FieldDef::text("Kod", 12),
            FieldDef::integer("Poradi", 6),
            FieldDef::decimal("Cena", 12, 2),
            FieldDef::logical("Uzavren"),
            FieldDef::date("Datum"),
            FieldDef::memo("Poznamka"),
            FieldDef::decimal("DatTisku", 16, 10)};
}

// A document-row table: the five document key fields and a code.
inline std::vector<FieldDef> rowFields() {
    return {FieldDef::integer("Poradi", 6),     FieldDef::integer("CisloDokl", 10), FieldDef::integer("Rok", 4),
            FieldDef::integer("TypDokladu", 3), FieldDef::integer("Sklad", 5),      FieldDef::integer("Prijem", 2),
            FieldDef::integer("IDFirmy", 6),    FieldDef::text("Kod", 32)};
}

// Appends and posts one row of rowFields().
inline void appendRow(Table& t, int poradi, int cisloDokl, int idFirmy, const std::string& kod) {
    t.append();
    t.setInteger("Poradi", poradi);
    t.setInteger("CisloDokl", cisloDokl);
    t.setInteger("Rok", 2015);
    t.setInteger("TypDokladu", 1);
    t.setInteger("Sklad", 2);
    t.setInteger("Prijem", 0);
    t.setInteger("IDFirmy", idFirmy);
    t.setString("Kod", kod);
    t.post();
}

// The values of one field over the visible records in navigation order.
inline std::vector<std::string> walk(Table& t, const std::string& field) {
    std::vector<std::string> out;
    for (t.first(); !t.eof(); t.next())
        out.push_back(t.asString(field));
    return out;
}

} // namespace rozpisky::dbf::test
