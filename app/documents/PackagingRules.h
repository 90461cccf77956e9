// The data module's table events for returned packaging: the storing rules, the insert guard, the flush after posts.
#pragma once

#include "documents/DocumentContext.h"
#include "store/config/SeznamZaokrouhleni.h"

#include <string>

namespace rozpisky::documents {

// Appends and posts a returned-packaging row with quantity 0 for the packaging type at `obaly`'s current record
// and the document at `doklad`'s current record; `adresaId` is the customer (-1 for none). The row carries the
// document's company (IDFirmy), so per-company summaries count it where its document belongs. The rules of the
// rows table run as for any append.
void appendReturnedRow(dbf::Table& rows, const dbf::Table& obaly, const dbf::Table& doklad, long long adresaId);

// Appends and posts a packaging-account row of customer `adresaId` with nothing held and nothing returned for the
// packaging type at `obaly`'s current record (its price also as CenaKAR), numbered `poradi`.
void appendAccountRow(dbf::Table& konto, const dbf::Table& obaly, long long adresaId, long long poradi);

// ZaokrouhliMnozstvi: the quantity rounded half away from zero to the unit's step from the unit-rounding list
// (unit looked up without regard to letter case); unchanged when the unit has no step or its step is 0.
double ZaokrouhliMnozstvi(double quantity, const std::string& unit, const SeznamZaokrouhleni& seznam);

// Owns PuvodniVraceno and the event handlers it installs on the shared tables (install() .. the destructor):
//   DBVraceneObaly  beforeEdit  PuvodniVraceno := the row's Vraceno
//                   afterInsert the insert is cancelled unless VkladaniObalu is true
//                   beforePost  the storing rules (below)
//   DBDoklad, DBDoklDPH, DBObalKonto, DBVraceneObaly  afterPost  the table's file is flushed to storage
//
// Storing rules, for a row stored while VkladaniObalu is false and whose Kod is not empty: the account row
// (AdresaID, Kod) of DBObalKonto is selected by filter; for a customer row (AdresaID not -1) the quantity gets
// its unit step, the account warning and the packaging-credit check (which may revert the quantity); then the
// document's ZaObaly grows by CenaKAR x (Vraceno - PuvodniVraceno), its ZaokrNew is recomputed so that the
// amount due stays whole crowns (UlozZaObaly), and the
// account row's Vraceno grows by the same change of quantity. A row of a document without address (AdresaID
// -1) moves the account row with AdresaID -1 and its Kod. A missing account row is created (AdresaID, Kod and
// the packaging data of the row, Zustatek 0), so the account always agrees with the returned rows. Any error is
// logged and shown, and the row is still stored; DBObalKonto's filter is removed in every case.
class PackagingRules {
public:
    explicit PackagingRules(DocumentContext& context) : c_(context) {}
    ~PackagingRules();
    PackagingRules(const PackagingRules&) = delete;
    PackagingRules& operator=(const PackagingRules&) = delete;

    // Installs the handlers listed above (replacing those events' handlers).
    void install();
    // Removes them again (the destructor does this too).
    void uninstall();

    // The Vraceno of the row being edited, taken when its editing started.
    double PuvodniVraceno = 0;

    // How the storing rules ended for the last row stored while VkladaniObalu was false.
    enum class Outcome {
        Stored,   // the quantity, the document's credit and the account moved together (or the Kod was empty)
        Reverted, // the packaging-credit block set the quantity back; nothing else changed
        Failed,   // an error was logged and shown
    };
    Outcome lastOutcome = Outcome::Stored;

    // Stores `quantity` on DBVraceneObaly's current row through the storing rules, as one all-or-nothing
    // operation over the row, the document and the account row (a table transaction): a kill at any moment
    // leaves all three as before or all three changed. Returns the rules' outcome; after Failed nothing is
    // changed (the rules' box was shown). A write error throws, with nothing changed.
    Outcome ulozMnozstvi(double quantity);

    // The handlers themselves, callable on their own.
    void beforeEdit(dbf::Table& rows);
    void afterInsert(dbf::Table& rows);
    void beforePost(dbf::Table& rows);

    // DoplnitOstatniObaly: adds a zero row for every packaging type of the document's company (IDFirmy below 1
    // or equal) that the document lacks and, for a customer document, an account row for every packaging type
    // the customer's account lacks. DBVraceneObaly keeps the document filter and returns to its row;
    // DBObalKonto gets back its filter and filtering state.
    void DoplnitOstatniObaly();

private:
    void storingRules(dbf::Table& rows);

    DocumentContext& c_;
    bool installed_ = false;
};

} // namespace rozpisky::documents
