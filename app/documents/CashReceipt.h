// The cash receipt of the current document without its pixels: the proposal, storing the amount, the closing check.
#pragma once

#include "documents/DocumentContext.h"

#include <string>

namespace rozpisky::documents {

// What the form TPrijemHotForm ("Příjem hotovosti") shows after opening.
struct CashReceiptView {
    long long CisloDokl = 0;
    std::string OdberneMisto;     // KJMENO, KJMENO2, KULICE, KPSC, KMESTO joined with ", ", or OdberMisto (always
                                  // OdberMisto for a document without address)
    std::string FakturacniAdresa; // Jmeno, Jmeno2, Ulice, Mesto joined with ", "
    double Celkem = 0;            // "Za doklad:"
    double Zaplaceno = 0;         // "Již zaplaceno:"
    double ZaObaly = 0;           // "Vrácené obaly:"
    std::string ZbyvaDoplatit;    // rounded to whole crowns, general format, + " Kč"
    std::string proposal;         // the amount field: what is still due after the prepayment,
                                  // Celkem - ZaObaly + ZaokrNew - ZaplSklad to the haléř, general format
};

class CashReceipt {
public:
    static constexpr const char* kCaption = "Příjem hotovosti";

    explicit CashReceipt(DocumentContext& context) : c_(context) {}

    // Opening for DBDoklad's current record: log line, address filter, the texts and the proposal.
    const CashReceiptView& open();
    const CashReceiptView& view() const { return view_; }

    // "OK" with the amount field's text (decimal separator of the regional settings). Stores DatZaplace (today)
    // and ZAPLACENO := amount + ZaplSklad, unless the text is empty; a failure is logged and shown, the edit
    // cancelled. Returns true when the form closes: after an empty text or a failure at once; otherwise after
    // the closing check, which asks when the amount differs from what is still due after the prepayment by more
    // than 0.009 (quoting both) and keeps the form open on No. failed() tells whether the last ok() failed to
    // store.
    bool ok(const std::string& amountText);
    bool failed() const { return failed_; }

    // Closing ("Zpět", key 45, or after ok() returned true): the on-screen keyboard hidden when ZobrazitSWKBD is
    // on, address filter removed, "Zadavani ukonceno." logged.
    void close();

private:
    DocumentContext& c_;
    CashReceiptView view_;
    bool failed_ = false;
};

} // namespace rozpisky::documents
