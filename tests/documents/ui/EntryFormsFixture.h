// Test fixture of the entry forms' GUI tests: a running application with documents, packaging and accounts in its
// real table files, helpers to read those files back, and a calculator window that types scripted keys.
#pragma once

#include "../DocumentTables.h"
#include "GuiApp.h"
#include "calculator/CalculatorWindow.h"
#include "calculator/TNumoCalculatorEngine.h"

#include <QWidget>

#include <functional>
#include <string>

namespace rozpisky::test {

// A calculator window that, instead of showing itself, types `keys` into the engine as the keyboard would and
// closes with "OK" (accept) or "Esc".
class TypingCalculatorWindow : public CalculatorWindow {
public:
    TypingCalculatorWindow(TNumoCalculatorEngine& engine, std::string keys, bool accept)
        : engine_(engine), keys_(std::move(keys)), accept_(accept) {}
    void setCaption(const std::string&) override {}
    void refresh() override {}
    bool showModal() override {
        for (char c : keys_)
            engine_.keyboard(static_cast<unsigned char>(c));
        return accept_;
    }

private:
    TNumoCalculatorEngine& engine_;
    std::string keys_;
    bool accept_;
};

// The application of one test: the data module started on a fresh program directory (the table files are
// created by its start-up) and every form created. Rows are added through the shared tables, as the route-sheet
// import leaves them.
class EntryForms {
public:
    explicit EntryForms(std::function<void(const std::filesystem::path&)> prepare = {});

    TDataModule1& dm() { return *gui.dm; }
    TAplikace& app() { return *gui.app; }

    void addRouteSheet(long long cislo, bool odeslano);
    void addAddress(long long id, const std::string& kjmeno);
    // Appends a document and leaves DBDoklad on it.
    void addDocument(const DocRow& row);
    void addPackType(const PackType& type);
    void addAccountRow(long long adresaId, const PackType& type, double zustatek, double vraceno);
    // A returned-packaging row of the current document, inserted as the program inserts it.
    void addReturnedRow(const PackType& type, double vraceno);
    // Moves DBDoklad (filter off) to the document with this number.
    void gotoDocument(long long cislo);

    // Gives the data module a calculator whose window types `keys` and closes with "OK" or "Esc".
    void useCalculator(const std::string& keys, bool accept = true);

    // Reads a table file afresh from disk: the value of `field` in the records that `match` selects, summed
    // (numbers), and how many records matched.
    struct Stored {
        double sum = 0;
        int records = 0;
    };
    Stored stored(const dbf::Table& shared, const std::function<bool(const dbf::Table&)>& match,
                  const std::string& field) const;
    // Shorthands over stored(): a document's field; an account row's Vraceno; a returned row's Vraceno.
    double documentField(long long cislo, const std::string& field) const;
    Stored account(long long adresaId, const std::string& kod) const;
    Stored returned(long long cislo, const std::string& kod) const;

    GuiApp gui;
};

// Shows a form and makes it the active window, so that keys and focus reach its controls.
void showActive(QWidget* form);

} // namespace rozpisky::test
