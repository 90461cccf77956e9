// The document print through a template: which macros are played for which part of a document.
#pragma once

#include "ExpressionFormats.h"
#include "TiskObalu.h"
#include "store/Tabulky.h"
#include "store/config/Konfigurace.h"

#include <string>
#include <vector>

namespace rozpisky {

// Prints the current DBDoklad record. The tables and the configuration are the data module's; the
// packaging-and-VAT section is borrowed. All must outlive this object.
class TiskDokladu {
public:
    TiskDokladu(Tabulky& tabulky, const Konfigurace& konfigurace, TiskObalu& tiskObalu, ExpressionFormats formaty = {});

    // Whether a document of this type and template identifier is printed through a template (otherwise the
    // fixed-layout prints apply): its type is outside 990-999, and a default template is configured, or the
    // document names a template, or items are printed (TiskDokladuSOperacemi).
    static bool PouzitSablonu(const Konfigurace& konfigurace, long long typDokladu, const std::string& idFormular);

    // Fills `lines` with the printed text of the current DBDoklad record (the preview's content):
    // the template of NactiSablonuDokladu, macro 0, macro 1 per item line and macro 3 when items are printed,
    // the packaging-and-VAT section, then macro F when something was paid. A document with nothing paid, no
    // packaging amount, no packaging mark and no item printing gives no lines. The end of the report (final
    // footer, .KS lines) is not part of `lines`.
    //
    // DBDoklDPH is opened for the print and closed at its end; the filter that restricts DBOperace to the
    // document's items is removed again, also on error. Errors of the tables and of the packaging section are
    // passed on (`lines` is then empty).
    void TiskDokladuPodleSablony(std::vector<std::string>& lines);

    // The issuing company of the current document: the company of the list whose ID is the document's
    // IDFirmy, else AktualniFirma.
    TAdrInfo FirmaDokladu() const;

private:
    Tabulky& tabulky_;
    const Konfigurace& konfigurace_;
    TiskObalu& tiskObalu_;
    ExpressionFormats formaty_;
};

} // namespace rozpisky
