// Test fixture of the entry forms' GUI tests: a running application with documents, packaging and accounts in its
// real table files, helpers to read those files back, and a calculator window that types scripted keys.
#include "EntryFormsFixture.h"

#include "calculator/TNumoCalculatorDialog.h"

#include <QApplication>
#include <QTest>

namespace rozpisky::test {

// The prepare callback receives the program directory before the data module reads it: the layout
// test writes a config file there and then finds its setting loaded.
EntryForms::EntryForms(std::function<void(const std::filesystem::path&)> prepare) : gui(std::move(prepare)) {}

// One route-sheet row with only its number and sent flag set; post() writes it to the shared
// DBRozpiska table.
void EntryForms::addRouteSheet(long long cislo, bool odeslano) {
    dbf::Table& t = dm().DBRozpiska;
    t.append();
    t.setInteger("Cislo", cislo);
    t.setBoolean("Odeslano", odeslano);
    t.post();
}

// Name, street, city and postcode are fixed, so tests vary only the ID and the display name
// KJmeno.
void EntryForms::addAddress(long long id, const std::string& kjmeno) {
    dbf::Table& t = dm().DBAdresy;
    t.append();
    t.setInteger("ID", id);
    t.setString("KJmeno", kjmeno);
    t.setString("KJmeno2", "provozovna");
    t.setString("KUlice", "Hlavní 1");
    t.setString("KMesto", "Brno");
    t.setString("KPSC", "60200");
    t.post();
}

// Copies every DocRow field into a new DBDoklad row and fixes the customer texts. After post() the
// table stays on this row, so a following addReturnedRow attaches its row to this document.
void EntryForms::addDocument(const DocRow& r) {
    dbf::Table& t = dm().DBDoklad;
    t.append();
    t.setInteger("CisloDokl", r.CisloDokl);
    t.setInteger("Rok", r.Rok);
    t.setInteger("TypDokladu", r.TypDokladu);
    t.setInteger("Sklad", r.Sklad);
    t.setInteger("Prijem", r.Prijem);
    t.setInteger("IDAdresy", r.IDAdresy);
    t.setInteger("IDFirmy", r.IDFirmy);
    t.setFloat("Celkem", r.Celkem);
    t.setFloat("Zaplaceno", r.Zaplaceno);
    t.setFloat("ZaplSklad", r.ZaplSklad);
    t.setFloat("ZaObaly", r.ZaObaly);
    t.setFloat("ZaokrNew", r.ZaokrNew);
    t.setBoolean("Uzavren", r.Uzavren);
    t.setBoolean("JeDobropis", r.JeDobropis);
    t.setString("OdberMisto", r.OdberMisto);
    t.setString("Jmeno", "Hospoda s.r.o.");
    t.setString("Ulice", "Dlouhá 2");
    t.setString("Mesto", "Brno");
    t.setInteger("Poradi", r.Poradi);
    t.post();
}

// Fields are set in PackType order (Kod, Nazev, Cena, MJ, ProcDPH, IDFirmy, Poradi), matching the
// brace initialisers such as {"KEG", "Sud", 1500, "ks", 21, 42, 2} in the tests.
void EntryForms::addPackType(const PackType& p) {
    dbf::Table& t = dm().DBObaly;
    t.append();
    t.setString("Kod", p.Kod);
    t.setString("Nazev", p.Nazev);
    t.setFloat("Cena", p.Cena);
    t.setString("MJ", p.MJ);
    t.setFloat("ProcDPH", p.ProcDPH);
    t.setInteger("IDFirmy", p.IDFirmy);
    t.setInteger("Poradi", p.Poradi);
    t.post();
}

// An account row copies the type's Poradi, Kod, Nazev and price (as CenaKAR). account() later
// finds it by AdresaID and Kod and sums its Vraceno.
void EntryForms::addAccountRow(long long adresaId, const PackType& p, double zustatek, double vraceno) {
    dbf::Table& t = dm().DBObalKonto;
    t.append();
    t.setInteger("AdresaID", adresaId);
    t.setInteger("Poradi", p.Poradi);
    t.setString("Kod", p.Kod);
    t.setString("Nazev", p.Nazev);
    t.setFloat("CenaKAR", p.Cena);
    t.setFloat("Zustatek", zustatek);
    t.setFloat("Vraceno", vraceno);
    t.post();
}

// Builds the row from the type and from whatever DBDoklad row is current, so call addDocument or
// gotoDocument first.
void EntryForms::addReturnedRow(const PackType& p, double vraceno) {
    dbf::Table& d = dm().DBDoklad;
    dbf::Table& t = dm().DBVraceneObaly;
    // VkladaniObalu is raised only for the span of append and post, the state in which the row is
    // inserted; it is lowered again once post() returns.
    dm().VkladaniObalu = true;
    t.append();
    t.setInteger("Poradi", p.Poradi);
    t.setString("Kod", p.Kod);
    t.setString("Nazev", p.Nazev);
    t.setFloat("CenaKAR", p.Cena);
    t.setString("MJ", p.MJ);
    t.setFloat("ProcDPH", p.ProcDPH);
    t.setFloat("Vraceno", vraceno);
    // The row's customer comes from the document's IDAdresy.
    t.setInteger("AdresaID", d.asInteger("IDAdresy"));
    // The five key fields tie the row to the current document; returned() then matches on
    // CisloDokl alone.
    for (const char* f : {"CisloDokl", "Rok", "TypDokladu", "Sklad", "Prijem"})
        t.setInteger(f, d.asInteger(f));
    t.post();
    dm().VkladaniObalu = false;
}

// Filtering is switched off first so that a filter left by a test cannot hide the wanted document.
void EntryForms::gotoDocument(long long cislo) {
    dbf::Table& d = dm().DBDoklad;
    d.setFiltered(false);
    // Linear scan from the first row. On a match it returns with the cursor on that document; with
    // no match it records a non-fatal failure and leaves the cursor at eof.
    for (d.first(); !d.eof(); d.next())
        if (d.asInteger("CisloDokl") == cislo)
            return;
    ADD_FAILURE() << "no document " << cislo;
}

void EntryForms::useCalculator(const std::string& keys, bool accept) {
    // Only the first character of the configured decimal separator is handed to the dialog.
    const char separator = dm().formatSettings().decimalSeparator.at(0);
    // The factory captures keys and accept by value, so every window the dialog creates replays
    // the same keystrokes and gives the same OK/Esc result.
    dm().KalkulackaDialog = std::make_unique<TNumoCalculatorDialog>(
        [keys, accept](TNumoCalculatorEngine& engine) {
            return std::make_unique<TypingCalculatorWindow>(engine, keys, accept);
        },
        separator);
}

// Opens a separate Table on the shared table's file path, so the result shows what post() actually
// wrote to disk and leaves the shared table's cursor where it was. Example: two matching rows with
// Vraceno 2 and 3 give sum 5 and records 2; no match gives 0 and 0.
EntryForms::Stored EntryForms::stored(const dbf::Table& shared, const std::function<bool(const dbf::Table&)>& match,
                                      const std::string& field) const {
    dbf::Table file(shared.path());
    file.open();
    Stored s;
    for (file.first(); !file.eof(); file.next()) {
        if (match(file)) {
            s.sum += file.asFloat(field);
            ++s.records;
        }
    }
    // Closed before returning, so every call reads the file afresh.
    file.close();
    return s;
}

// Expects exactly one matching record. If a number is duplicated, the failure is recorded and the
// two values come back summed.
double EntryForms::documentField(long long cislo, const std::string& field) const {
    const Stored s = stored(
        gui.dm->DBDoklad, [cislo](const dbf::Table& t) { return t.asInteger("CisloDokl") == cislo; }, field);
    EXPECT_EQ(s.records, 1) << "document " << cislo << " in the file";
    return s.sum;
}

// The lambda captures by reference; stored() calls it only during this call.
EntryForms::Stored EntryForms::account(long long adresaId, const std::string& kod) const {
    return stored(
        gui.dm->DBObalKonto,
        [&](const dbf::Table& t) { return t.asInteger("AdresaID") == adresaId && t.asString("Kod") == kod; },
        "Vraceno");
}

// Matches on CisloDokl and Kod only, not year or type. Several rows of one code would show up as
// records > 1.
EntryForms::Stored EntryForms::returned(long long cislo, const std::string& kod) const {
    return stored(
        gui.dm->DBVraceneObaly,
        [&](const dbf::Table& t) { return t.asInteger("CisloDokl") == cislo && t.asString("Kod") == kod; }, "Vraceno");
}

// The expectation is non-fatal: if activation never arrives, the test goes on and reports it.
void showActive(QWidget* form) {
    form->show();
    form->raise();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
}

} // namespace rozpisky::test
