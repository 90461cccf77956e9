// The amount model of a document: the derived figures and the rounding that follows the packaging credit.
#include "documents/DocumentAmounts.h"

#include "platform/NumberText.h"

#include <cmath>

namespace rozpisky::documents {

double NaHalere(double amount) {
    const double rounded = std::round(amount * 100) / 100;
    return rounded == 0 ? 0.0 : rounded; // never "-0"
}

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
    return NaHalere(Zaokrouhli(NaHalere(Celkem - Zaplaceno - ZaObaly + ZaokrNew), 1));
}

double NovaZaokrouhleni(double celkem, double zaObaly) {
    const double x = NaHalere(celkem - zaObaly);
    return NaHalere(Zaokrouhli(x, 1) - x);
}

void UlozZaObaly(dbf::Table& doklad, double zaObaly) {
    const DocumentAmounts a = DocumentAmounts::of(doklad);
    const double due = a.amountDue();
    if (std::fabs(a.ZaObaly - zaObaly) < 0.005 && std::fabs(due - std::round(due)) < 0.005)
        return; // unchanged and whole: the server's own rounding of a half crown stays
    const double zaokrNew = NovaZaokrouhleni(a.Celkem, zaObaly);
    doklad.edit();
    doklad.setFloat("ZaObaly", zaObaly);
    doklad.setFloat("ZaokrNew", zaokrNew);
    doklad.post();
}

} // namespace rozpisky::documents
