// The document printouts whose layout is fixed in code: receipt, cash document, addendum, and their dispatcher.
#pragma once

#include "documents/PrintTables.h"

#include <functional>
#include <string>
#include <vector>

namespace rozpisky::documents {

// The print preview's line list. An entry is one printed line; a word-wrapped text is one entry whose lines are
// joined by CR LF. Every printout appends; the caller clears the list before and shows the preview after.
using PrintLines = std::vector<std::string>;

// The template print of a document (TiskDokladuPodleSablony): fills the list for the current document.
using TemplatePrinter = std::function<void(PrintLines& lines)>;

// Line width L (DelkaRadku) and indent I (OdsazeniTiskuZlevaZnaku blanks) of every fixed-layout printout.
// Every non-empty line starts with the indent; an empty line is "".
struct PrintLayout {
    int L = 28;
    std::string I;
    static PrintLayout of(const Konfigurace& konfigurace) {
        return PrintLayout{konfigurace.DelkaRadku, konfigurace.OdsazeniTisku()};
    }
};

// True when the current document prints through a template: its type is not a cash type (990..999) and
// VychoziFormular or its IDFormular is not empty, or TiskDokladuSOperacemi is on.
bool TiskPodleSablony(const PrintTables& tables);

// Fills `lines` for the current document: the cash document for TypDokladu 990..999, else the template print
// when TiskPodleSablony, else the receipt. Throws std::runtime_error("template print not available") when
// the template print is needed and `templatePrinter` is empty. Errors of the printouts are passed on.
void PripravTiskDokladu(PrintLines& lines, PrintTables& tables, const TemplatePrinter& templatePrinter);

// The receipt for a paid invoice: the addendum when |ZaObaly| > 0.01, then the payment receipt when
// |Zaplaceno| > 0.01 (nothing at all when both are smaller). Amounts with '.' as the decimal separator.
void printReceipt(PrintLines& lines, PrintTables& tables);

// The cash document of a device-made document (types 990..999; 997 prints the addendum only).
void printCashDocument(PrintLines& lines, PrintTables& tables);

// The document addendum: returned packaging, its VAT, the combined VAT statement and the amounts. Appends the
// VAT rows missing for a packaging rate, sets ZaObaly to the packaging sum (rows with |Vraceno| >= 0.01) when
// it differs by 0.01 or more, and leaves DBVraceneObaly unfiltered.
void printAddendum(PrintLines& lines, PrintTables& tables);

} // namespace rozpisky::documents
