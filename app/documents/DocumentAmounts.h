// The amount model of a document: the derived figures and the rounding that follows the packaging credit.
#pragma once

#include "store/dbf/Table.h"

namespace rozpisky::documents {

// An amount rounded half away from zero to the haléř: what is shown, printed or compared, so that the binary
// noise of sums (1250.30 - 50 - 0.30 - 1200 is not 0 in doubles) never reaches the driver.
double NaHalere(double amount);

// The current DBDoklad record's amounts (fields read by name).
struct DocumentAmounts {
    double Celkem = 0;    // value without the rounding, negative for a credit note
    double ZaObaly = 0;   // credit for returned packaging
    double ZaokrNew = 0;  // current rounding
    double Zaplaceno = 0; // everything paid, ZaplSklad included
    double ZaplSklad = 0; // paid before the route

    static DocumentAmounts of(const dbf::Table& doklad);

    // Celkem - ZaObaly + ZaokrNew, to the haléř: the whole amount due (whole crowns, whatever the sign).
    double amountDue() const { return NaHalere(Celkem - ZaObaly + ZaokrNew); }
    // The amount due less what was paid before the route, to the haléř: what the cash receipt proposes and
    // checks the entered amount against.
    double dueOnRoute() const { return NaHalere(Celkem - ZaObaly + ZaokrNew - ZaplSklad); }
    // Zaokrouhli(Celkem - Zaplaceno - ZaObaly + ZaokrNew, 1): "Zbývá zaplatit" / "Zbývá doplatit".
    double remainingRounded() const;
    // Celkem - ZaObaly - Zaplaceno + ZaokrNew to the haléř: the printed "Zbývá doplatit" / "Zbývá k úhradě".
    double remaining() const { return NaHalere(Celkem - ZaObaly - Zaplaceno + ZaokrNew); }
};

// The rounding that makes the amount due whole crowns after a change of the packaging credit, for every sign
// of Celkem (goods, credit notes, documents without goods value): with x = Celkem - ZaObaly to the haléř,
// Zaokrouhli(x, 1) - x, to the haléř.
double NovaZaokrouhleni(double celkem, double zaObaly);

// Stores a new packaging credit on the current DBDoklad record (edit, post) together with the rounding of
// NovaZaokrouhleni, so that the amount due stays whole crowns. Does nothing when the credit is unchanged and the
// amount due already whole (a half crown the server rounded its own way stays as it came).
void UlozZaObaly(dbf::Table& doklad, double zaObaly);

} // namespace rozpisky::documents
