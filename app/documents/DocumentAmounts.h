// The amount model of a document: the derived figures and the rounding that follows the packaging credit.
#pragma once

#include "store/dbf/Table.h"

namespace rozpisky::documents {

// The current DBDoklad record's amounts (fields read by name).
struct DocumentAmounts {
    double Celkem = 0;    // value without the rounding, negative for a credit note
    double ZaObaly = 0;   // credit for returned packaging
    double ZaokrNew = 0;  // current rounding
    double Zaplaceno = 0; // everything paid, ZaplSklad included
    double ZaplSklad = 0; // paid before the route

    static DocumentAmounts of(const dbf::Table& doklad);

    // Celkem - ZaObaly + ZaokrNew: what the cash receipt proposes and checks against.
    double amountDue() const { return Celkem - ZaObaly + ZaokrNew; }
    // Zaokrouhli(Celkem - Zaplaceno - ZaObaly + ZaokrNew, 1): "Zbývá zaplatit" / "Zbývá doplatit".
    double remainingRounded() const;
};

// The rounding after a change of the packaging credit: Zaokrouhli(Celkem - ZaObaly, 1) - (Celkem - ZaObaly)
// when Celkem > 0.009; otherwise (no goods value) Zaokrouhli(ZaObaly, 1) - ZaObaly.
double NovaZaokrouhleni(double celkem, double zaObaly);

} // namespace rozpisky::documents
