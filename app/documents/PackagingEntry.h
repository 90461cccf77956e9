// The returned-packaging entry without its pixels: opening (filter, order, editability) and closing (the sum).
#pragma once

#include "documents/DocumentContext.h"
#include "documents/PackagingRules.h"

#include <functional>
#include <string>

namespace rozpisky::documents {

// What the entry form (TVraceneObalyForm, "Vrácené obaly") shows after opening.
struct PackagingEntryState {
    std::string title;                // "Doklad: " + CisloDokl
    bool ostatniObalyVisible = false; // "Ostatní obaly": neither ZobrazitMenu nor a locked document
    bool calculatorVisible = false;   // only for a document that is not locked
    bool readOnly = true;             // the grid: exactly when the document is locked
};

// Works on DBDoklad's current record and the shared DBVraceneObaly. The rules object provides
// DoplnitOstatniObaly and must be the one installed on the tables.
class PackagingEntry {
public:
    PackagingEntry(DocumentContext& context, PackagingRules& rules) : c_(context), rules_(rules) {}

    // Opening the entry ("Vrácené obaly" of the document menu): log line, document filter, automatic filling,
    // row order, editability; the diagnostic lines 1 to 8 around the steps. restoreWindow and showForm are the
    // form's own steps (either may be empty); the hourglass is off again before showForm, also on error.
    const PackagingEntryState& open(const std::function<void()>& restoreWindow = {},
                                    const std::function<void()>& showForm = {});
    const PackagingEntryState& state() const { return state_; }

    // The form's show: the diagnostic line, the first row.
    void formShow();
    // Stores a quantity typed or calculated for DBVraceneObaly's current row through the storing rules
    // (PackagingRules::ulozMnozstvi: the row, the document and the account together or not at all). A write that
    // fails leaves all three as they were; it is logged ("Chyba TVraceneObalyForm.ulozMnozstvi: <text>") and shown
    // in a "Vrácení obalů" box with its text, and the outcome is Failed.
    PackagingRules::Outcome ulozMnozstvi(double quantity);

    // Closing the entry by any means: ZaObaly reset to the sum of Vraceno x CenaKAR over the document's rows when
    // it differs by 0.01 or more (with the rounding that keeps the amount due whole), the filter removed,
    // "Zadavani ukonceno." logged.
    void close();

private:
    void diagnostic(int step);

    DocumentContext& c_;
    PackagingRules& rules_;
    PackagingEntryState state_;
};

} // namespace rozpisky::documents
