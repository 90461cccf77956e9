// The two end-of-route printouts: the summary of returned packaging and the route sheet with payments.
#include "documents/RouteSummaries.h"

#include "documents/DocumentAmounts.h"
#include "documents/PrintNumbers.h"
#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cmath>

namespace rozpisky::documents {

namespace {

// The companies whose sections are printed: each of the list when `perCompany`, else only the first. A device
// with an empty company list still gets the one section covering every row (without company lines).
std::vector<TAdrInfo> sectionCompanies(const Konfigurace& k, bool perCompany) {
    if (perCompany)
        return k.Firmy;
    if (k.Firmy.empty())
        return {TAdrInfo{}};
    return {k.Firmy.front()};
}

// I + n blanks + text, n = (L - characters of text) div 2; no blanks for a text of L characters or more.
std::string centred(const PrintLayout& layout, const std::string& text) {
    const int n = (layout.L - characterCount(text)) / 2;
    return layout.I + std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ') + text;
}

void headerLines(PrintLines& lines, const PrintLayout& layout, PrintTables& tables, const TAdrInfo& firma) {
    const std::string& I = layout.I;
    lines.push_back(I + "Řidič: " + tables.DBRozpiska.asString("Ridic"));
    lines.push_back(I + DateTimeToStr(tables.now(), tables.fs));
    lines.emplace_back();
    lines.push_back(I + "Pro firmu:");
    for (const std::string* value : {&firma.Jmeno, &firma.Jmeno2, &firma.Ulice, &firma.Obec})
        if (!value->empty())
            lines.push_back(I + *value);
    lines.emplace_back();
}

void closingLines(PrintLines& lines, const PrintLayout& layout) {
    lines.push_back(layout.I + std::string(static_cast<std::size_t>(std::max(layout.L, 0)), '='));
    lines.insert(lines.end(), 3, std::string());
}

std::string dashes(const PrintLayout& layout) {
    return layout.I + std::string(static_cast<std::size_t>(std::max(layout.L, 0)), '-');
}

// The name of a document's customer: when longer than L bytes, CR LF and the indent are inserted before its
// L-th byte (moved back to the start of a UTF-8 character, so no letter is cut in two).
std::string wrappedName(std::string name, const PrintLayout& layout) {
    if (layout.L < 1 || name.size() <= static_cast<std::size_t>(layout.L))
        return name;
    std::size_t at = static_cast<std::size_t>(layout.L) - 1;
    while (at > 0 && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
        --at;
    name.insert(at, "\r\n" + layout.I);
    return name;
}

} // namespace

void printPackagingSummary(PrintLines& lines, PrintTables& tables) {
    const Konfigurace& k = tables.konfigurace;
    const FormatSettings& fs = tables.fs;
    const PrintLayout layout = PrintLayout::of(k);
    const std::string& I = layout.I;
    const int L = layout.L;
    dbf::Table& obaly = tables.DBVraceneObaly;
    const bool perCompany = k.SouhrnVracenychObaluPodleIDFirmy;
    obaly.setIndex(perCompany ? "IDFirmyPoradi" : "Poradi");
    obaly.setFiltered(false);
    obaly.setFilter("");

    for (const TAdrInfo& firma : sectionCompanies(k, perCompany)) {
        obaly.first();
        std::string groupName;
        double groupPrice = 0;
        double groupQuantity = 0;
        double total = 0;
        lines.push_back(I + "Seznam vrácených obalů");
        lines.push_back(centred(layout, "k rozpisce " + tables.DBRozpiska.asString("Cislo")));
        headerLines(lines, layout, tables, firma);
        lines.push_back(I + "Název");
        lines.push_back(I + DoplnZleva("Cena / ks", ' ', L));
        lines.push_back(dashes(layout));
        auto printGroup = [&] {
            if (std::fabs(groupQuantity) <= 0.01)
                return;
            lines.push_back(I + groupName);
            lines.push_back(I +
                            DoplnZleva(amountText(groupPrice, fs) + " / " + quantityText(groupQuantity, fs), ' ', L));
            lines.push_back(dashes(layout));
        };
        for (; !obaly.eof(); obaly.next()) {
            if (perCompany && obaly.asInteger("IDFirmy") != firma.ID)
                continue;
            const std::string nazev = obaly.asString("Nazev");
            const double vraceno = obaly.asFloat("Vraceno");
            const double cena = obaly.asFloat("CenaKAR");
            // A group is one name at one price: the same packaging returned at another (customer) price
            // starts a line of its own, so every printed line is what it says.
            if (!(nazev == groupName && std::fabs(cena - groupPrice) < 0.005)) {
                printGroup();
                groupName = nazev;
                groupPrice = cena;
                groupQuantity = 0;
            }
            groupQuantity += vraceno;
            total += cena * vraceno; // each row's own value
        }
        printGroup();
        lines.emplace_back();
        lines.push_back(I + "Celkem za obaly:");
        lines.push_back(I + DoplnZleva(amountText(total, fs), ' ', L));
        closingLines(lines, layout);
    }
    obaly.first();
}

void printRouteSheetPayments(PrintLines& lines, PrintTables& tables) {
    const Konfigurace& k = tables.konfigurace;
    const FormatSettings& fs = tables.fs;
    const PrintLayout layout = PrintLayout::of(k);
    const std::string& I = layout.I;
    const int L = layout.L;
    dbf::Table& doklad = tables.DBDoklad;
    const bool perCompany = k.PlatbyRozpiskyPodleIDFirmy;
    doklad.setIndex(perCompany ? "IDFirmyPoradi" : "Poradi");

    for (const TAdrInfo& firma : sectionCompanies(k, perCompany)) {
        doklad.first();
        double packagingTotal = 0;
        double paidTotal = 0;
        lines.push_back(I + "Výběr hotovosti za rozpisku:");
        lines.push_back(centred(layout, tables.DBRozpiska.asString("Cislo")));
        headerLines(lines, layout, tables, firma);
        lines.push_back(I + DoplnZleva("Celkem", ' ', L));
        lines.push_back(I + DoplnZleva("Za obaly / Zaplaceno", ' ', L));
        for (; !doklad.eof(); doklad.next()) {
            if (perCompany && doklad.asInteger("IDFirmy") != firma.ID)
                continue;
            const long long typ = doklad.asInteger("TypDokladu");
            if (typ >= 991)
                lines.push_back(I + (typ == 998 ? "Hotovostní platba" : "Příjem hotovosti"));
            lines.push_back(I + "Doklad číslo:" + DoplnZleva(doklad.asString("CisloDokl"), ' ', L - 13));
            const std::string jmeno = doklad.asString("Jmeno");
            if (!jmeno.empty())
                lines.push_back(I + wrappedName(trimmed(jmeno + " " + doklad.asString("Jmeno2")), layout));
            const std::string mesto = doklad.asString("Mesto");
            if (!mesto.empty())
                lines.push_back(I + mesto);
            const double sign = typ == 998 ? -1 : 1;
            const double celkem = doklad.asFloat("Celkem");
            const double zaObaly = doklad.asFloat("ZaObaly");
            const double zaplaceno = doklad.asFloat("Zaplaceno");
            const double zaplSklad = doklad.asFloat("ZaplSklad");
            const double zaokrNew = doklad.asFloat("ZaokrNew");
            lines.push_back(I + DoplnZleva(amountText(celkem + zaokrNew, fs), ' ', L));
            lines.push_back(I + DoplnZleva(trimmed(amountTextUntrimmed(zaObaly, fs) + " / " +
                                                   amountTextUntrimmed((zaplaceno - zaplSklad) * sign, fs)),
                                           ' ', L));
            // What is left after everything paid, the prepayment included: the line is printed exactly when
            // its value is not 0.00.
            const double zbyva = NaHalere(celkem - zaObaly - zaplaceno + zaokrNew);
            if (typ < 991 && std::fabs(zbyva) > 0.009)
                lines.push_back(I + "Zbývá doplatit: " + DoplnZleva(amountText(zbyva, fs), ' ', L - 16));
            packagingTotal += zaObaly * sign;
            paidTotal += (zaplaceno - zaplSklad) * sign;
            lines.push_back(dashes(layout));
        }
        lines.emplace_back();
        lines.push_back(I + "Celkem zaplaceno:");
        lines.push_back(I + DoplnZleva(amountText(paidTotal, fs), ' ', L));
        lines.push_back(I + "Za vrácené obaly:");
        lines.push_back(I + DoplnZleva(amountText(packagingTotal, fs), ' ', L));
        closingLines(lines, layout);
    }
    doklad.setIndex("Poradi");
}

} // namespace rozpisky::documents
