// The amount model of a document: the derived figures and the rounding that follows the packaging credit.
#include "documents/DocumentAmounts.h"

#include "platform/NumberText.h"

namespace rozpisky::documents {

DocumentAmounts DocumentAmounts::of(const dbf::Table& doklad) {
    DocumentAmounts a;
    a.Celkem = doklad.asFloat("Celkem");
    a.ZaObaly = doklad.asFloat("ZaObaly");
    a.ZaokrNew = doklad.asFloat("ZaokrNew");
    a.Zaplaceno = doklad.asFloat("Zaplaceno");
    a.ZaplSklad = doklad.asFloat("ZaplSklad");
    return a;
}

double DocumentAmounts::remainingRounded() const {
    return Zaokrouhli(Celkem - Zaplaceno - ZaObaly + ZaokrNew, 1);
}

double NovaZaokrouhleni(double celkem, double zaObaly) {
    if (celkem > 0.009)
        return Zaokrouhli(celkem - zaObaly, 1) - (celkem - zaObaly);
    return Zaokrouhli(zaObaly, 1) - zaObaly;
}

} // namespace rozpisky::documents
