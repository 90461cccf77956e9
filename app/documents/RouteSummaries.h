// The two end-of-route printouts: the summary of returned packaging and the route sheet with payments.
#pragma once

#include "documents/DocumentPrintouts.h"

namespace rozpisky::documents {

// Every returned-packaging row of the route sheet, grouped by consecutive rows of equal name and price in the
// order chosen by SouhrnVracenychObaluPodleIDFirmy ("IDFirmyPoradi" or "Poradi"); one section per configured
// company when the option is on (rows of that company's ID), else one section covering every row under the first
// company. "Celkem za obaly" is the sum of each row's own Vraceno x CenaKAR.
// Removes the filter of DBVraceneObaly and leaves it on its first row. Amounts in the device's settings.
void printPackagingSummary(PrintLines& lines, PrintTables& tables);

// Every document of DBDoklad with its amount, packaging credit and cash taken (a cash expense, type 998,
// counts negative), in the order chosen by PlatbyRozpiskyPodleIDFirmy; companies as in the packaging summary.
// "Zbývá doplatit" is printed exactly when Celkem - ZaObaly - Zaplaceno + ZaokrNew is not 0.00.
// Leaves DBDoklad in the "Poradi" order. Amounts in the device's settings.
void printRouteSheetPayments(PrintLines& lines, PrintTables& tables);

} // namespace rozpisky::documents
