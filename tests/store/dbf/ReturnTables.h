// Three small tables that one packaging return changes together (document, its rows, the account), for the
// transaction tests.
#pragma once

#include "TempDir.h"

#include "store/dbf/FieldDef.h"
#include "store/dbf/Table.h"
#include "store/dbf/TableTransaction.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

namespace rozpisky::dbf::test {

// The program folder holds Doklad.dbf (+ Doklad.dbt), Radky.dbf and Konto.dbf.
//
// Before the return (created by create()):
//   Doklad: CisloDokl 100, ZaObaly 30.00, Poznamka "vydano"
//   Radky:  (100, PET, 3 x 10.00), (100, CAN, 0 x 5.00)
//   Konto:  (PET, Vraceno 3), (KEG, Vraceno 0)
// The return (vratit()) of 2 KEG at 250.00 on document 100, in this order:
//   deletes the CAN row (its quantity is 0),
//   appends the row (100, KEG, 2 x 250.00),
//   Konto KEG: Vraceno 0 + 2 = 2,
//   Doklad: ZaObaly 30.00 + 2 x 250.00 = 530.00, Poznamka "vraceno KEG" (a new memo run).
// Agreement rules, true before and after: ZaObaly = sum of Pocet x Cena over the document's rows
// (before 3 x 10 + 0 x 5 = 30; after 3 x 10 + 2 x 250 = 530); each account's Vraceno = sum of Pocet of its
// code's rows (PET 3 / 3, KEG 0 / 2).
struct ReturnTables {
    static inline const char* kFiles[] = {"Doklad.dbf", "Doklad.dbt", "Radky.dbf", "Konto.dbf"};

    explicit ReturnTables(const std::filesystem::path& folder)
        : folder(folder), doklad((folder / "Doklad.dbf").string()), radky((folder / "Radky.dbf").string()),
          konto((folder / "Konto.dbf").string()) {}

    static void create(const std::filesystem::path& folder) {
        Table::create(
            (folder / "Doklad.dbf").string(),
            {FieldDef::integer("CisloDokl", 10), FieldDef::decimal("ZaObaly", 12, 2), FieldDef::memo("Poznamka")});
        Table::create((folder / "Radky.dbf").string(),
                      {FieldDef::integer("CisloDokl", 10), FieldDef::text("Kod", 10), FieldDef::integer("Pocet", 6),
                       FieldDef::decimal("Cena", 10, 2)});
        Table::create((folder / "Konto.dbf").string(), {FieldDef::text("Kod", 10), FieldDef::integer("Vraceno", 8)});
        ReturnTables t(folder);
        t.open();
        t.doklad.append();
        t.doklad.setInteger("CisloDokl", 100);
        t.doklad.setFloat("ZaObaly", 30.0);
        t.doklad.setString("Poznamka", "vydano");
        t.doklad.post();
        t.addRow("PET", 3, 10.0);
        t.addRow("CAN", 0, 5.0);
        for (const auto& [kod, vraceno] : {std::pair<const char*, int>{"PET", 3}, {"KEG", 0}}) {
            t.konto.append();
            t.konto.setString("Kod", kod);
            t.konto.setInteger("Vraceno", vraceno);
            t.konto.post();
        }
        t.flush();
    }

    void open() {
        for (Table* t : all()) {
            t->setAutoFlush(false);
            t->open();
        }
    }

    std::array<Table*, 3> all() { return {&doklad, &radky, &konto}; }

    void flush() {
        for (Table* t : all())
            t->flush();
    }

    std::string journal() const { return (folder / "Rozpisky.jnl").string(); }

    void addRow(const std::string& kod, int pocet, double cena) {
        radky.append();
        radky.setInteger("CisloDokl", 100);
        radky.setString("Kod", kod);
        radky.setInteger("Pocet", pocet);
        radky.setFloat("Cena", cena);
        radky.post();
    }

    // The return described above; each step writes at once (no flush).
    void vratit() {
        for (radky.first(); !radky.eof();) {
            if (radky.asInteger("Pocet") == 0)
                radky.deleteRecord();
            else
                radky.next();
        }
        addRow("KEG", 2, 250.0);
        for (konto.first(); !konto.eof() && konto.asString("Kod") != "KEG"; konto.next()) {
        }
        konto.edit();
        konto.setInteger("Vraceno", konto.asInteger("Vraceno") + 2);
        konto.post();
        doklad.first();
        doklad.edit();
        doklad.setFloat("ZaObaly", doklad.asFloat("ZaObaly") + 2 * 250.0);
        doklad.setString("Poznamka", "vraceno KEG");
        doklad.post();
    }

    // The visible content of the three tables as one text (what a reader of the open tables sees).
    std::string content() {
        std::string out;
        for (Table* t : all()) {
            out += t->path().substr(t->path().find_last_of('/') + 1) + ":";
            for (t->first(); !t->eof(); t->next()) {
                out += " [";
                for (const auto& f : t->fields())
                    out += t->asString(f.name) + "|";
                out += "]";
            }
            out += "\n";
        }
        return out;
    }

    // Empty when the agreement rules hold, else what disagrees.
    std::string disagreement() {
        double value = 0;
        std::map<std::string, long long> counted;
        for (radky.first(); !radky.eof(); radky.next()) {
            value += static_cast<double>(radky.asInteger("Pocet")) * radky.asFloat("Cena");
            counted[radky.asString("Kod")] += radky.asInteger("Pocet");
        }
        std::string out;
        doklad.first();
        if (std::fabs(doklad.asFloat("ZaObaly") - value) > 0.001)
            out += "ZaObaly " + doklad.asString("ZaObaly") + " vs rows " + std::to_string(value) + "; ";
        for (konto.first(); !konto.eof(); konto.next())
            if (konto.asInteger("Vraceno") != counted[konto.asString("Kod")])
                out += konto.asString("Kod") + " Vraceno " + konto.asString("Vraceno") + "; ";
        return out;
    }

    // The bytes of the four files, the date of last update (bytes 1-3 of a .dbf) blanked so that a run across
    // midnight compares equal.
    static std::map<std::string, std::string> files(const std::filesystem::path& folder) {
        std::map<std::string, std::string> out;
        for (const char* name : kFiles) {
            std::string bytes = rozpisky::test::TempDir::read(folder / name);
            if (std::string(name).ends_with(".dbf") && bytes.size() >= 4)
                bytes.replace(1, 3, "   ");
            out[name] = bytes;
        }
        return out;
    }

    // The names of the files whose bytes differ between two results of files(); "" when none.
    static std::string differences(const std::map<std::string, std::string>& a,
                                   const std::map<std::string, std::string>& b) {
        std::string out;
        for (const char* name : kFiles)
            if (a.at(name) != b.at(name))
                out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }

    std::filesystem::path folder;
    Table doklad;
    Table radky;
    Table konto;
};

} // namespace rozpisky::dbf::test
